/*
 * Swaps the screen between the information panel and the flight controls through ShowInfoPanel,
 * which the start, ShowInfo and HideInfo share, and loads the scene "Main" to restart.
 */
#include "flight/ui_game_controller.h"

#include "core/play_action.h"
#include "flight/take_off_steps.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sky {

UIGameController* UIGameController::runtime = nullptr;

void UIGameController::describe(Fields& f) {
    f("EngineForceView", EngineForceView)("RestartButton", RestartButton);
    f("InfoButton", InfoButton)("InfoPanel", InfoPanel);
    f.method("ShowInfo", &UIGameController::ShowInfo)
        .method("HideInfo", &UIGameController::HideInfo);
    f.method("RestartGame", &UIGameController::RestartGame);
}

// The instance goes with its scene; nothing may reach it afterwards.
void UIGameController::onDestroy() {
    // A new instance may already have put itself in runtime from onCreate before this one goes,
    // and its pointer must stay.
    if (runtime == this) runtime = nullptr;
}

void UIGameController::ShowInfoPanel(bool isShow) {
    setShown(InfoPanel, isShow);
    if (Text* view = EngineForceView.get()) view->gameObject().setActive(!isShow);
    setShown(RestartButton, !isShow);
    setShown(InfoButton, !isShow);
}

void UIGameController::RestartGame() {
    loadSceneDirectly("Main");
}

}  // namespace sky
