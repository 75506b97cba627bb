#pragma once

#include "platform/core/component.h"

namespace sky {

// Plain buttons that walk the garage's part of the usual path until the garage gets its own
// controller: its Play routed by the chosen mode, and Back to the main menu. Each shows the
// loading panel and asks the scene loader for the next scene.
class RouteButtons : public Component {
public:
    ObjectRef loading;  // the loading panel of this screen

    void describe(Fields& f) override;

    // The garage's Play, routed by the chosen mode as the garage routes it.
    void GaragePlay();
    void BackToMainMenu();

    // The scene the garage's Play leads to for the stored mode and tutorial state.
    static const char* garagePlayScene(int mode, int tutorialDone);
};

}  // namespace sky
