#pragma once

#include "platform/core/component.h"

namespace sky {

// The play actions of the "Game Over" scene.
class GameOverScript : public Component {
public:
    void describe(Fields& f) override;
    void GOHome();          // the game-over-home placement, then "Main Menu"
    void GO_NextPlay();     // the game-over-next placement, then "Main Menu"
    void GO_RestartPlay();  // the game-over-restart placement, then "Game Over" again
};

}  // namespace sky
