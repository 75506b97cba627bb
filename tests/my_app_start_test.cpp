#include <gtest/gtest.h>

#include "ads/ads_loader.h"
#include "platform/ads/ad_network.h"
#include "platform/scene/scene_manager.h"
#include "support/stand_in_networks.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

using Calls = std::vector<std::string>;

StandInAdNetwork& networkC() {
    return standIn(AdNetworkId::C);
}

// The application key is a secret of the maker's account.
void expectNeverLogged(const TestGame& game, const std::string& secret) {
    for (const std::string& line : game.log())
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

constexpr const char* kStartUp = R"({ "objects": [
  { "name": "AdsLoader", "components": [ { "type": "AdsLoader" } ] },
  { "name": "AdIds", "components": [ { "type": "AdIds", "networkCAppKey": "key-c" } ] },
  { "name": "Start", "components": [ { "type": "MyAppStart" } ] } ] })";

TEST(MyAppStart, StartsNetworkCOnItsFirstFrameWithTheKeyOfTheIdentifiers) {
    TestGame game;
    game.loadJson(kStartUp);
    // Loading alone must make no calls; this is what lets the list below be credited to the first
    // frame.
    EXPECT_TRUE(networkC().calls().empty());
    game.frames(1);
    EXPECT_TRUE(game.logged("MyAppStart: the game starts"));
    // The whole list is compared, so an extra, missing or reordered call fails: the consent and
    // user id calls must come before "init".
    EXPECT_EQ(networkC().calls(),
              (Calls{"consent false", "client side callbacks true", "advertiser id requested",
                     "user id uniqueUserId", "init"}));
    EXPECT_EQ(networkC().ids().app, "key-c");
    expectNeverLogged(game, "key-c");
}

TEST(MyAppStart, PassesPauseAndResumeToNetworkC) {
    TestGame game;
    game.loadJson(kStartUp);
    game.frames(1);
    game.engine().notifyAppPause(true);
    game.engine().notifyAppPause(false);
    EXPECT_TRUE(game.logged("MyAppStart: application paused: true"));
    EXPECT_TRUE(game.logged("MyAppStart: application paused: false"));
    const Calls& calls = networkC().calls();
    // Stepping two back from the end of a shorter vector would be undefined, so the test stops
    // here first.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(Calls(calls.end() - 2, calls.end()), (Calls{"pause true", "pause false"}));
}

TEST(MyAppStart, WithoutTheAdvertisingServiceItSaysSoAndCarriesOn) {
    TestGame game;
    game.loadJson(
        R"({ "objects": [ { "name": "Start", "components": [ { "type": "MyAppStart" } ] } ] })");
    game.frames(2);
    game.engine().notifyAppPause(true);
    EXPECT_TRUE(
        game.logged("warning: no advertising service is running; the ad networks are not started"));
}

TEST(MyAppStart, TheSplashStartsNetworkCWithTheKeyOfTheBuild) {
    TestGame game;
    game.engine().scenes().loadNow("Splash");
    game.frames(1);
    ASSERT_FALSE(networkC().calls().empty());
    // Only the last call is checked here; the full order is covered by the small scene above.
    EXPECT_EQ(networkC().calls().back(), "init");
    EXPECT_EQ(networkC().ids().app, SKYSHIFT_TEST_AD_NETWORK_C_APP_KEY);
    expectNeverLogged(game, SKYSHIFT_TEST_AD_NETWORK_C_APP_KEY);
}

}  // namespace
}  // namespace sky::test
