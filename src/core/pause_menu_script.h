#pragma once

#include "platform/core/component.h"

namespace sky {

// The play actions of the "Pause" scene.
class PauseMenuScript : public Component {
public:
    void describe(Fields& f) override;
    void PauseMenuPlay();          // the pause placement; stays here
    void PauseMenu_HomePlay();     // the pause-home placement, then "Main Menu"
    void PauseMenu_RestartPlay();  // the pause-restart placement, then "Pause" again
    void Next_Scene();             // the pause-restart placement, then "Game Over"
};

}  // namespace sky
