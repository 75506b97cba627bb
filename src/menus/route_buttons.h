#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace sky {

// Plain buttons that walk the usual path between the menu screens until the screens get their
// own controllers (main menu, mode selection, garage, level selection): each writes the keys the
// next screen reads, shows the loading panel and asks the scene loader for the next scene.
class RouteButtons : public Component {
public:
    ObjectRef loading;  // the loading panel of this screen

    void describe(Fields& f) override;

    // Mode choices, as the mode selection makes them.
    void Tutorial();  // "SelectedMode" 0, straight to gameplay
    void FreeRide();  // "SelectedMode" 1, to the garage
    void Career();    // "SelectedMode" 2, to the garage
    void Garage();    // the garage, the mode unchanged
    // The garage's Play, routed by the chosen mode as the garage routes it.
    void GaragePlay();
    // Career level `level`: "selectedLevelNumber" and "SelectedMode" 2, then gameplay.
    void PlayLevel(int level);
    void BackToMainMenu();
    void BackToGarage();

    // The scene the garage's Play leads to for the stored mode and tutorial state.
    static const char* garagePlayScene(int mode, int tutorialDone);

private:
    void leaveFor(std::string_view scene);
};

}  // namespace sky
