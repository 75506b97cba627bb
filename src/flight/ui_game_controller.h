#pragma once

#include "platform/core/component.h"

namespace sky {

class Text;

// The helicopter's information panel and its flight interface: one or the other is shown. It
// opens on the panel.
class UIGameController : public Component {
public:
    ComponentRef<Text> EngineForceView;
    ObjectRef RestartButton;
    ObjectRef InfoButton;
    ObjectRef InfoPanel;
    static UIGameController* runtime;

    void describe(Fields& f) override;
    void onCreate() override { runtime = this; }
    void onStart() override { ShowInfoPanel(true); }
    void onDestroy() override;

    void ShowInfoPanel(bool isShow);
    void ShowInfo() { ShowInfoPanel(true); }
    void HideInfo() { ShowInfoPanel(false); }
    void RestartGame();
};

}  // namespace sky
