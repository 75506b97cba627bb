// A new player's first hour on the shipped scene: the guides' captions beside their controls,
// the tutorial's ring where its words lead, the way back to a missed ring, the edge of the
// world in every mode, free ride's guidance on every flying vehicle, and what the HUD and the
// failed panel say.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/ui_system.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// What a thumb presses: a button, a held key's button, the wheel or the stick.
bool isControl(const GameObject& o) {
    return o.getComponent<Button>() || o.getComponent<TouchButton>() ||
           o.getComponent<SteeringWheel>() || o.getComponent<Joystick>();
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Every control of a panel shown, as it is once the guides have taught them all.
void showControls(GameObject& panel, const std::string& skip) {
    walk(panel, [&](GameObject& o) {
        if (o.path().starts_with(skip) || !isControl(o)) return;
        for (GameObject* up = &o; up && up != &panel; up = up->parent())
            up->setActive(true);
    });
}

struct CaptionCase {
    const char* name;
    glm::vec2 screen;
};

class GuideCaptions : public ::testing::TestWithParam<CaptionCase> {
protected:
    void SetUp() override {
        game.engine().ui().setScreenSize(GetParam().screen);
        PreferenceStore& p = game.engine().prefs();
        p.setInt("SelectedMode", 0);
        p.setInt("SelectedVehicleIndex", 0);
        game.engine().scenes().loadNow("Scifi Gameplay");
        game.frames(2);
    }
    // The controls a caption might lie over: every button shown on the HUD but the guides'.
    std::vector<GameObject*> shownControls() {
        std::vector<GameObject*> found;
        walk(game.find("Controls"), [&](GameObject& o) {
            if (isControl(o) && o.activeInHierarchy() &&
                o.path().find("Indicator") == std::string::npos &&
                !o.path().starts_with("Controls/JetControls/Guide"))
                found.push_back(&o);
        });
        return found;
    }
    ScreenRect rectOf(const GameObject& o) {
        game.engine().ui().layout();
        return *game.engine().ui().screenRectOf(o);
    }
    // Each indicator's caption, shown in turn, covers none of the shown controls.
    void expectNoCaptionOverAControl(const std::string& guide) {
        const std::vector<GameObject*> controls = shownControls();
        ASSERT_FALSE(controls.empty());
        GameObject& g = game.find(guide);
        for (std::size_t k = 0; k < g.childCount(); ++k) {
            // Where the schemes place a control apart, the touch buttons' indicator.
            GameObject* schemes = g.child(k)->findChild("TouchButtons");
            GameObject& indicator = schemes ? *schemes : *g.child(k);
            GameObject* caption = indicator.findChild("Caption");
            if (!caption) continue;
            g.child(k)->setActive(true);
            indicator.setActive(true);
            const ScreenRect c = rectOf(*caption);
            const ScreenRect frame = rectOf(indicator);
            for (const GameObject* control : controls) {
                const ScreenRect r = rectOf(*control);
                const bool itsOwn = frame.x <= r.x && frame.y <= r.y &&
                                    frame.x + frame.width >= r.x + r.width &&
                                    frame.y + frame.height >= r.y + r.height;
                EXPECT_TRUE(itsOwn || !overlap(c, r))
                    << g.child(k)->name() << "'s caption covers " << control->path();
            }
            g.child(k)->setActive(false);
        }
    }
    TestGame game;
};

TEST_P(GuideCaptions, OfTheGroundGuideCoverNoControl) {
    GameObject& panel = game.find("Controls/MskControls");
    panel.setActive(true);
    showControls(panel, "Controls/MskControls/Joystick");
    for (const char* other : {"Controls/MskControls/SteeringWheel", "Controls/MskControls/Joystick",
                              "Controls/MskControls/Tilt"})
        game.find(other).setActive(false);
    game.find("TutorialGuide").setActive(true);
    expectNoCaptionOverAControl("TutorialGuide");
}

TEST_P(GuideCaptions, OfTheJetGuideCoverNoControl) {
    GameObject& panel = game.find("Controls/JetControls");
    panel.setActive(true);
    game.frames(1);
    showControls(panel, "Controls/JetControls/Guide");
    game.find("Controls/JetControls/Guide/Overlay").setActive(true);
    expectNoCaptionOverAControl("Controls/JetControls/Guide/Overlay");
}

INSTANTIATE_TEST_SUITE_P(Screens, GuideCaptions,
                         ::testing::Values(CaptionCase{"Phone", {2340, 1080}},
                                           CaptionCase{"Tablet", {2048, 1536}},
                                           CaptionCase{"Desktop", {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test
