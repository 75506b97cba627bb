/*
 * Lays out menu screens at several resolutions and measures the resulting rectangles. Each test
 * parameter pairs an index into the state table with a screen size. The body writes the
 * preferences and the size, opens the scene, performs the state's presses and runs one more frame
 * before it reads the elements. Text and selectable elements must fit the screen, filled text must
 * be tall enough, and buttons that can be reached must not overlap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "support/menu_screen.h"

namespace sky::test {
namespace {

// A menu screen in one of the states a player meets it in: the fitted part and whether the
// privacy notice was accepted, then what the player pressed.
struct MenuState {
    const char* name;
    const char* scene;
    // Runs after the scene is open and receives the whole screen, so it can both click and let
    // time pass.
    std::function<void(MenuScreen&)> act;
    // Written to the preference PartAttached before the scene opens. The defaults of this field
    // and the next let most rows stop after the action.
    int part = 0;
    int privacyAccepted = 1;
};

const std::vector<MenuState>& menuStates() {
    // Built once, on the first call, and shared by the test bodies and the name generator. The
    // number of rows must agree with the range given at the bottom of the file: a row added here
    // is not run until that range grows.
    static const std::vector<MenuState> states = {
        {"MainMenu", "Main Menu", [](MenuScreen&) {}},
        {"PrivacyNotice", "Main Menu", [](MenuScreen&) {}, 0, 0},
        {"ModeSelection", "Main Menu",
         [](MenuScreen& s) { s.game.click("Canvas/MainMenuPanel/Next"); }},
        {"Settings", "Main Menu",
         [](MenuScreen& s) { s.game.click("Canvas/MainMenuPanel/Settings"); }},
        {"ExitConfirmation", "Main Menu",
         [](MenuScreen& s) { s.game.click("Canvas/MainMenuPanel/Exit"); }},
        {"RatePrompt", "Main Menu",
         [](MenuScreen& s) { s.game.click("Canvas/MainMenuPanel/RateUs"); }},
        {"LevelGrid", "Level Selection",
         [](MenuScreen& s) {
             // The same press as in the WingsWarning row below; what differs is the fitted part, 0
             // here and 1 there, and how long the screen is left to run.
             s.game.click("Canvas/Levels/Level2");
             s.game.seconds(2);
         }},
        {"WingsWarning", "Level Selection",
         [](MenuScreen& s) {
             s.game.click("Canvas/Levels/Level2");
             s.game.seconds(1.5);  // the bounce has settled
         },
         1},
    };
    return states;
}

struct Screen {
    const char* name;
    float width, height;
};

// Each difference is the length shared along one axis and is negative when the rectangles are
// apart. Both must exceed half a pixel: buttons spanning 0 to 100 and 99.8 to 200 share 0.2 across
// and count as apart, so touching edges and rounding do not fail.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    const float dx = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float dy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return dx > 0.5f && dy > 0.5f;
}

class MenuLayout : public ::testing::TestWithParam<std::tuple<std::size_t, Screen>> {};

// On a phone or a tablet held sideways everything is on screen, big enough to read, and no
// two buttons the player can press share a spot.
TEST_P(MenuLayout, KeepsEverythingOnScreenReadableAndApart) {
    const MenuState& state = menuStates()[std::get<0>(GetParam())];
    const Screen screen = std::get<1>(GetParam());
    MenuScreen s;
    s.setPref("PrivacyPolicy", state.privacyAccepted);
    s.setPref("PartAttached", state.part);
    s.setPref("careerModeLevelsCompleted", 3);
    // Set ahead of the open, so the scene starts and is pressed at the size it is measured at.
    s.game.engine().ui().setScreenSize({screen.width, screen.height});
    s.open(state.scene);
    state.act(s);
    s.game.frames(1);

    const UiSystem& ui = s.game.engine().ui();
    std::vector<const UiElement*> pressable;
    for (const UiCanvasView& view : ui.canvases()) {
        // The elements of all canvases lie in one array; a view names its own run by start and
        // length, and its scale factor applies to that run alone.
        for (std::size_t i = view.first; i < view.first + view.count; ++i) {
            const UiElement& e = ui.elements()[i];
            const std::string path = e.object->path();
            if (path.find("/Loading") != std::string::npos) continue;  // hidden until leaving
            const ScreenRect& r = e.rect;
            // Plain pictures are exempt, so a background may reach past the edges. Half a pixel of
            // slack absorbs rounding.
            if (e.text || e.selectable) {
                EXPECT_GE(r.x, -0.5f) << path;
                EXPECT_GE(r.y, -0.5f) << path;
                EXPECT_LE(r.x + r.width, screen.width + 0.5f) << path;
                EXPECT_LE(r.y + r.height, screen.height + 0.5f) << path;
            }
            if (e.text && !e.text->text.empty()) {
                // Font size times canvas scale is the height in pixels. The limit grows with the
                // screen: about 23.6 pixels at a height of 720 and 50.4 at 1536.
                EXPECT_GE(e.text->fontSize * view.scaleFactor, screen.height / 30.5f)
                    << path << " is too small to read";
            }
            // A button counts only if a press at its centre lands on that very element. One
            // covered by an open dialogue is therefore left out and may overlap the buttons of
            // that dialogue.
            if (e.selectable && e.selectable->interactable && ui.hit(r.centre()) == &e)
                pressable.push_back(&e);
        }
    }
    // With an empty list the loop below would compare nothing and pass.
    EXPECT_FALSE(pressable.empty());
    for (std::size_t a = 0; a < pressable.size(); ++a)
        for (std::size_t b = a + 1; b < pressable.size(); ++b)
            EXPECT_FALSE(overlap(pressable[a]->rect, pressable[b]->rect))
                << pressable[a]->object->path() << " and " << pressable[b]->object->path();
}

// The range excludes its end, so 0 to 8 yields indices 0 to 7. Eight states on four screens make
// 32 tests.
INSTANTIATE_TEST_SUITE_P(ShippedMenus, MenuLayout,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 8),
                                            ::testing::Values(Screen{"Wide", 1280, 720},
                                                              Screen{"Phone", 2340, 1080},
                                                              Screen{"SmallPhone", 1334, 750},
                                                              Screen{"Tablet", 2048, 1536})),
                         [](const auto& info) {
                             // Gives names such as WingsWarningOnTablet. GoogleTest requires them
                             // to be unique and made of letters and digits, which binds the names
                             // in both tables.
                             return std::string(menuStates()[std::get<0>(info.param)].name) + "On" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace sky::test
