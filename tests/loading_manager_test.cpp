/*
 * Checks the loading panel: its progress bar and percentage, its row of lights, and what happens
 * when loads overlap or fail. Small components added to the scene write down what was shown and
 * when, because the panel belongs to the old scene and is gone once the load ends. The tests then
 * compare those records after the frames have run. Progress of 0.9 counts as a full bar, so the
 * bar value is the reported progress divided by 0.9.
 */
#include <gtest/gtest.h>

#include "core/loading_manager.h"
#include "platform/core/scene.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// Notes the game time whenever its object is shown or hidden.
class ShowClock : public Component {
public:
    // Adding this to an active object already records one showing, so lists may need clearing
    // before a measurement.
    std::vector<double> shown, hidden;
    void onEnable() override { shown.push_back(Engine::current().time().time()); }
    void onDisable() override { hidden.push_back(Engine::current().time().time()); }
};

// Writes down what the loading panel shows at the end of each frame, as the player would see it,
// into a list that outlives the scene.
class PanelWatcher : public Component {
public:
    // Must be set before the first frame ends, as it is used without a check. The list belongs to
    // the test.
    std::vector<std::pair<float, std::string>>* seen = nullptr;
    void onLateUpdate() override {
        const GameObject& panel = *Engine::current().find("Canvas/Loading");
        seen->emplace_back(panel.find("Bar")->getComponent<Slider>()->value,
                           panel.find("Percent")->getComponent<Text>()->text);
    }
};

class Loading : public ::testing::Test {
protected:
    void SetUp() override { game.loadFixture("loading_panel.json"); }
    LoadingManager& loader() { return game.component<LoadingManager>("LoadingManager"); }
    Slider& bar() { return game.component<Slider>("Canvas/Loading/Bar"); }
    const std::string& percent() { return game.component<Text>("Canvas/Loading/Percent").text; }

    // "Big" is ten objects: with five built per frame the load reports 0.45, then 0.9.
    TestGame game{fixturePath("assets")};
};

TEST_F(Loading, TheNewSceneLoaderBecomesTheInstanceAndLeavesWithItsScene) {
    EXPECT_EQ(LoadingManager::instance, &loader());
    game.engine().scenes().loadNow("Big");
    // The pointer is cleared when its scene goes, so it does not outlive the loader it names.
    EXPECT_EQ(LoadingManager::instance, nullptr);
}

TEST_F(Loading, TheBarAndPercentageFollowTheLoadUntilTheSceneSwitches) {
    std::vector<std::pair<float, std::string>> seen;
    game.find("LoadingManager").addComponent<PanelWatcher>().seen = &seen;
    // Ten objects at five a frame take two frames: 0.45 / 0.9 shows as 50 %, then 0.9 / 0.9 as 100
    // %.
    game.engine().scenes().buildBudgetPerFrame = 5;
    loader().LoadLevel("Big");
    EXPECT_FLOAT_EQ(bar().value, 0.0f);
    EXPECT_EQ(percent(), "0 %");
    game.frames(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[1].first, 0.5f);
    EXPECT_EQ(seen[1].second, "50 %");
    EXPECT_FLOAT_EQ(seen[2].first, 1.0f);
    EXPECT_EQ(seen[2].second, "100 %");
    // The third record still came from the old panel, so the full bar is seen before the scene
    // switches in that same frame.
    EXPECT_EQ(game.engine().activeScene().name(), "Big");
}

TEST_F(Loading, ASecondLoadWhileOneIsUnderWayIsIgnored) {
    loader().LoadLevel("Big");
    loader().LoadLevel("Arena");
    game.frames(5);
    EXPECT_EQ(game.engine().activeScene().name(), "Big");
    // The further frames show that the refused load was dropped and not kept waiting for its turn.
    game.frames(5);
    EXPECT_EQ(game.engine().activeScene().name(), "Big");
    EXPECT_TRUE(game.logged("warning: a scene is already loading; \"Arena\" is not loaded"));
}

TEST_F(Loading, AMissingSceneLeavesThePanelAsItWasAndAnotherLoadMayFollow) {
    loader().LoadLevel("Atlantis");
    game.frames(3);
    EXPECT_EQ(percent(), "0 %");
    EXPECT_EQ(game.engine().activeScene().name(), "loading_panel");
    // Works only if the failed load no longer counts as one under way; otherwise this one would be
    // ignored too.
    loader().LoadLevel("Big");
    game.frames(5);
    EXPECT_EQ(game.engine().activeScene().name(), "Big");
}

TEST(LoadingPercent, RoundsToTheNearestWithHalvesToEven) {
    struct Case {
        float progress;
        int percent;
    };
    // Progress outside the range is held to it: 1.0 / 0.9 gives 100, not 111, and -0.2 gives 0.
    for (Case c :
         {Case{0.0f, 0}, Case{0.45f, 50}, Case{0.9f, 100}, Case{1.0f, 100}, Case{-0.2f, 0}})
        EXPECT_EQ(LoadingManager::percentOf(LoadingManager::barValue(c.progress)), c.percent)
            << c.progress;
    // These fractions are exact in binary, so they give true halves: 12.5 goes to 12, 37.5 to 38
    // and 62.5 to 62.
    EXPECT_EQ(LoadingManager::percentOf(0.125f), 12);
    EXPECT_EQ(LoadingManager::percentOf(0.375f), 38);
    EXPECT_EQ(LoadingManager::percentOf(0.625f), 62);
}

TEST_F(Loading, ImagesLightEveryHalfSecondAfterEachStartAndTheNextStartClearsThem) {
    game.find("Canvas/Loading").setActive(true);
    std::vector<ShowClock*> clocks;
    for (const char* name : {"L1", "L2", "L3", "L4"})
        clocks.push_back(
            &game.find(std::string("Canvas/Loading/Lights/") + name).addComponent<ShowClock>());
    for (ShowClock* c : clocks)
        c->shown.clear();  // adding it to a shown image counts as showing
    // Long enough for two rounds: the last lighting checked comes 4.0 s after the first start.
    game.seconds(4.6);

    const double frame = TestGame::kFrameTime;
    // The first hiding marks the first start, and all later times are measured from it, so a small
    // delay there does not add to the other errors.
    const double start = clocks[0]->hidden.at(0);
    EXPECT_NEAR(start, LoadingManager::kFirstLighting, frame * 2);
    for (std::size_t i = 0; i < clocks.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(clocks[i]->shown.size(), 2u);
        // L1 lights 0.5 s after the start and L4 2.0 s after it; the second round runs from 2.5 s
        // to 4.0 s.
        EXPECT_NEAR(clocks[i]->shown[0], start + 0.5 * double(i + 1), frame);
        EXPECT_NEAR(clocks[i]->shown[1], start + 2.0 + 0.5 * double(i + 1), frame);
        // Each start hides every image, the last one lit in the very frame of the next start.
        ASSERT_GE(clocks[i]->hidden.size(), 2u);
        // Half a frame of slack is less than the gap between frames, so all four must be hidden in
        // the same one.
        EXPECT_NEAR(clocks[i]->hidden[0], start, frame / 2);
        EXPECT_NEAR(clocks[i]->hidden[1], start + 2.0, frame / 2);
    }
}

}  // namespace
}  // namespace sky::test
