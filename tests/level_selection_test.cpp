/*
 * Drives the Level Selection screen with clicks, the back key and game time, and checks its
 * buttons, panels, preferences and log. A test saves the progress and the attached part, opens the
 * scene on them, picks a level and waits while the mission is typed out, since neither Play nor
 * another pick works before that. Play then leads by way of a loading panel to the gameplay scene.
 * The level grid is checked against a table of expected looks.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/ads_loader.h"
#include "menus/bubble_fast.h"
#include "menus/button_state.h"
#include "menus/level_selection.h"
#include "platform/ui/image.h"
#include "support/menu_screen.h"
#include "support/scene_flow.h"

namespace sky::test {
namespace {

std::string level(int n) {
    return "Canvas/Levels/Level" + std::to_string(n);
}

constexpr const char* kPlay = "Canvas/Play";
constexpr const char* kWarning = "Canvas/WarningPanel";
constexpr const char* kMission = "Canvas/Mission/Description";

class LevelSelectionScreen : public MenuScreen, public ::testing::Test {
protected:
    // Both preferences are written before the scene opens, because the grid is checked as it
    // stands right after opening. A `part` of 0 means the wings are fitted; 1 and 2 bring up the
    // warning on a pick.
    void openWith(int completed, int part = 0) {
        setPref("careerModeLevelsCompleted", completed);
        setPref("PartAttached", part);
        open("Level Selection");
    }
    bool pulsing(const std::string& path) { return game.component<BubbleFast>(path).enabled(); }
    // A pick typed far enough for Play: seven letters, six pauses of 0.2 s and six frames.
    void pickAndType(int n) {
        game.click(level(n));
        // At 60 frames a second that comes to 1.2 + 0.1 = 1.3 s, so 1.4 s is past the seventh
        // letter and short of the eighth, due at about 1.52 s.
        game.seconds(1.4);
    }
};

// What each level button shows once the screen is open, and whether it can be picked after a
// pick has been typed out.
struct Look {
    const char* caption;
    const char* sprite;
    // `pulse` is checked only before a pick, which moves the pulse to the picked level; the rest
    // must hold afterwards too.
    bool chain, shine, pulse, pickable;
};
constexpr Look kUnlocked{"UNLOCKED", "level_unlocked", false, false, false, true};
constexpr Look kNew{"NEW", "level_unlocked", false, true, true, true};
constexpr Look kLocked{"LOCKED", "level_locked", true, false, false, false};

struct Grid {
    int completed;
    Look (*look)(int level);
};

class LevelGrid : public LevelSelectionScreen, public ::testing::WithParamInterface<Grid> {};

TEST_P(LevelGrid, ShowsLockedUnlockedAndNewLevels) {
    openWith(GetParam().completed);
    // Run on the fresh screen and again after a pick: the buttons are blocked while the mission is
    // typed, and giving them back must not open a locked level.
    auto check = [&](bool afterPick) {
        for (int n = 1; n <= 15; ++n) {
            SCOPED_TRACE("level " + std::to_string(n) + (afterPick ? " after a pick" : ""));
            const Look want = GetParam().look(n);
            EXPECT_EQ(textOf(level(n) + "/Status"), want.caption);
            EXPECT_EQ(game.component<Image>(level(n)).sprite, want.sprite);
            EXPECT_EQ(shown(level(n) + "/Chain"), want.chain);
            EXPECT_EQ(shown(level(n) + "/Shine"), want.shine);
            EXPECT_EQ(textOf(level(n) + "/Number"), std::to_string(n));
            if (!afterPick) {
                EXPECT_EQ(pulsing(level(n)), want.pulse);
            }
            EXPECT_EQ(interactable(level(n)), want.pickable);
        }
    };
    check(false);
    EXPECT_TRUE(
        game.logged("Career Mode Completed Levels --->>> " + std::to_string(GetParam().completed)));
    pickAndType(1);
    check(true);
}

// With 3 completed, levels 1 to 3 are unlocked, 4 is new and 5 to 15 are locked. The ends differ:
// with 0 completed level 1 reads UNLOCKED, not NEW, and with 15 no new level is left.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelGrid,
    ::testing::Values(Grid{0, [](int n) { return n == 1 ? kUnlocked : kLocked; }},
                      Grid{3, [](int n) { return n <= 3   ? kUnlocked
                                                 : n == 4 ? kNew
                                                          : kLocked; }},
                      Grid{15, [](int) { return kUnlocked; }}),
    [](const auto& info) { return std::to_string(info.param.completed) + "Completed"; });

TEST_F(LevelSelectionScreen, APickTypesTheMissionAndPlayWakesAboutASecondLater) {
    openWith(3);
    EXPECT_FALSE(interactable(kPlay)) << "nothing picked yet";
    EXPECT_TRUE(shown("Canvas/Mission/Hint"));
    game.click(level(2));
    EXPECT_FALSE(shown("Canvas/Mission/Hint")) << "the hint has been followed";
    EXPECT_EQ(pref("selectedLevelNumber"), 2);
    EXPECT_TRUE(shown(level(2) + "/Highlight"));
    EXPECT_FALSE(shown(level(4) + "/Highlight"));
    EXPECT_TRUE(pulsing(level(2)));
    EXPECT_FALSE(pulsing(level(4))) << "the pick's pulse replaces the new level's";
    EXPECT_EQ(textOf(kMission), "c");
    EXPECT_FALSE(interactable(level(1))) << "no second pick while typing";
    // The first letter came with the click. Five gaps take about 1.08 s, so six letters are out
    // here; the 0.3 s below pass the sixth gap at 1.3 s.
    game.seconds(1.1);
    EXPECT_FALSE(interactable(kPlay));
    EXPECT_LT(textOf(kMission).size(), 7u);
    game.seconds(0.3);
    EXPECT_TRUE(interactable(kPlay));
    EXPECT_TRUE(pulsing(kPlay));
    EXPECT_TRUE(interactable(level(1)));
    EXPECT_TRUE(game.logged("Active Play Button (1-15)"));
    // Play woke at the seventh letter; the eighth and last needs this further wait.
    game.seconds(0.3);
    EXPECT_EQ(textOf(kMission), "cfsdfssf");
    game.click(kPlay);
    EXPECT_EQ(pref("SelectedMode"), 2);
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_TRUE(runUntilScene(game, "Scifi Gameplay"));
}

TEST_F(LevelSelectionScreen, EveryLevelTypesTheSameMission) {
    openWith(15);
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        // The picks share one open screen, so the exact text below also shows that a new pick
        // starts the text afresh instead of adding to the last one.
        pickAndType(n);
        game.seconds(0.3);
        EXPECT_EQ(textOf(kMission), "cfsdfssf");
        EXPECT_TRUE(game.logged("i = " + std::to_string(n - 1)));
        EXPECT_EQ(pref("selectedLevelNumber"), n);
    }
}

TEST_F(LevelSelectionScreen, TheWingsWarningShowsAtOnceAndDoesNotBlockPlay) {
    for (int part : {1, 2}) {
        SCOPED_TRACE(part);
        openWith(0, part);
        // Emptied so that the count below covers this pick alone.
        game.clearLog();
        game.click(level(1));
        ASSERT_TRUE(shown(kWarning));
        EXPECT_EQ(textOf(std::string(kWarning) + "/Box/Message"),
                  "You Need Jet Wings for this mission");
        EXPECT_TRUE(game.logged("Warning...."));
        game.seconds(1.4);
        EXPECT_TRUE(interactable(kPlay)) << "typed out behind the warning";
        EXPECT_EQ(game.countLogged("Warning...."), 1);
        game.click(std::string(kWarning) + "/Box/OK");
        EXPECT_FALSE(shown(kWarning));
        game.click(kPlay);
        EXPECT_TRUE(runUntilScene(game, "Scifi Gameplay"));
    }
    openWith(0, 0);
    game.click(level(1));
    EXPECT_FALSE(shown(kWarning)) << "the wings fitted";
}

TEST_F(LevelSelectionScreen, EscapeClosesTheWarningElseGoesBackToTheGarage) {
    openWith(0, 1);
    game.click(level(1));
    ASSERT_TRUE(shown(kWarning));
    back();
    EXPECT_FALSE(shown(kWarning));
    EXPECT_FALSE(shown("Canvas/Loading"));
    const int before = clicks();
    back();
    EXPECT_TRUE(runUntilScene(game, "ScifiGarage"));
    // Two for Escape here, and the garage's own as it fits the wings on opening.
    EXPECT_EQ(clicks() - before, 2 + 1);
}

TEST_F(LevelSelectionScreen, SoundAndMusicOffSilenceTheScreen) {
    // For both preferences 1 means off.
    setPref("Sound", 1);
    setPref("Music", 1);
    openWith(0);
    EXPECT_FALSE(shown("Audio/Click"));
    EXPECT_FALSE(shown("Audio/Music"));
    const int before = clicks();
    game.click(level(1));
    EXPECT_EQ(clicks(), before);
}

}  // namespace
}  // namespace sky::test
