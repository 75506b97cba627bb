#include <gtest/gtest.h>

#include "ads/ads_loader.h"
#include "platform/core/scene.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

constexpr const char* kWithAds = R"({ "objects": [
  { "name": "AdsLoader", "components": [ { "type": "AdsLoader" } ] },
  { "name": "Other" } ] })";

using Request = void (AdsLoader::*)();

TEST(AdsLoaderStandIn, EachRequestIsLoggedAndRecordedInOrder) {
    TestGame game;
    game.loadJson(kWithAds);
    const std::vector<std::pair<Request, std::string_view>> all = {
        {&AdsLoader::MainMenu_Ads, "MainMenu_Ads"},
        {&AdsLoader::PauseMenuAds, "PauseMenuAds"},
        {&AdsLoader::Pause_HomeAds, "Pause_HomeAds"},
        {&AdsLoader::Pause_RestartAds, "Pause_RestartAds"},
        {&AdsLoader::GameOver_HomeAds, "GameOver_HomeAds"},
        {&AdsLoader::GameOver_NextAds, "GameOver_NextAds"},
        {&AdsLoader::GameOver_RestartAds, "GameOver_RestartAds"},
        {&AdsLoader::FreeCash, "FreeCash"},
        {&AdsLoader::HideBanner, "HideBanner"}};
    std::vector<std::string_view> expected;
    for (auto [request, name] : all) {
        (AdsLoader::instance->*request)();
        expected.push_back(name);
        EXPECT_TRUE(game.logged("ad request: " + std::string(name)));
    }
    EXPECT_EQ(AdsLoader::instance->requests(), expected);
}

TEST(AdsLoaderStandIn, SurvivesSceneLoadsAndASecondCopyDestroysItself) {
    TestGame game;
    game.loadJson(kWithAds, "First");
    AdsLoader* first = AdsLoader::instance;
    ASSERT_NE(first, nullptr);
    first->PauseMenuAds();
    EXPECT_EQ(first->gameObject().scene(), &game.engine().persistentScene());

    game.loadJson(kWithAds, "Second");
    game.frames(1);
    EXPECT_EQ(AdsLoader::instance, first);
    EXPECT_EQ(game.engine().activeScene().find("AdsLoader"), nullptr);
    EXPECT_NE(game.engine().activeScene().find("Other"), nullptr);
    EXPECT_EQ(first->requests(), std::vector<std::string_view>{"PauseMenuAds"});
}

TEST(AdsLoaderStandIn, TheInstanceLeavesWithTheGame) {
    {
        TestGame game;
        game.loadJson(kWithAds);
        EXPECT_NE(AdsLoader::instance, nullptr);
    }
    EXPECT_EQ(AdsLoader::instance, nullptr);
}

}  // namespace
}  // namespace sky::test
