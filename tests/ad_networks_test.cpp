#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_ids.h"
#include "ads/ads_loader.h"
#include "app/command_line.h"
#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "platform/ads/stand_in_ad_network.h"
#include "platform/device/device_services.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/remote_settings.h"
#include "platform/scene/scene_manager.h"
#include "support/case_names.h"
#include "support/game_process.h"
#include "support/recording_ad_network.h"
#include "support/scene_flow.h"
#include "support/stand_in_networks.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

using Calls = std::vector<std::string>;
using Id = AdNetworkId;
constexpr AdFormat kI = AdFormat::Interstitial;
constexpr AdFormat kR = AdFormat::Rewarded;

// Network B is given no identifier at all and C only an app key, so the tests can see what is
// passed on for missing ones. The OnRewardedComplete object is in the scene for the test that
// expects a reward to be paid.
constexpr const char* kIds = R"({ "objects": [
  { "name": "AdIds", "components": [ { "type": "AdIds", "networkAAppId": "a-app",
    "networkABannerId": "a-banner", "networkAInterstitialId": "a-inter",
    "networkARewardedId": "a-rew", "networkDGameId": "d-game", "networkCAppKey": "c-key" } ] },
  { "name": "Rewards", "components": [ { "type": "OnRewardedComplete" } ] } ] })";

// An advertising service built on four recorders handed in, on a phone, started with the
// identifiers of kIds.
class HandedIn : public ::testing::Test {
protected:
    // The order matters: the scene is loaded first so that AdIds::_instance exists when the
    // networks are started, and one frame runs between adding the loader and starting them. Each
    // test therefore begins with the start-up calls already recorded.
    void SetUp() override {
        game.engine().device().setPlatform(DevicePlatform::Android);
        game.loadJson(kIds);
        AdNetworkSet set;
        for (std::size_t i = 0; i < 4; ++i) {
            auto network = std::make_unique<RecordingAdNetwork>(std::string(1, char('A' + i)));
            // The plain pointer is taken before ownership moves into the set, and the set then
            // moves into the loader. The pointers in `nets` are only for looking and are usable as
            // long as the loader keeps its networks.
            nets[i] = network.get();
            set.networks[i] = std::move(network);
        }
        loader = &game.engine().createObject("AdsLoader").addComponent<AdsLoader>(std::move(set));
        game.frames(1);
        loader->startNetworks(AdIds::_instance);
    }
    RecordingAdNetwork& net(Id id) { return *nets[std::size_t(id)]; }
    // What each network was asked since the last look.
    Calls fresh(Id id) {
        // A moved-from vector is valid but its contents are unspecified, so it is cleared
        // explicitly before the network records anything more.
        Calls calls = std::move(net(id).calls);
        net(id).calls.clear();
        return calls;
    }

    TestGame game;
    AdsLoader* loader = nullptr;
    std::array<RecordingAdNetwork*, 4> nets{};
};

// The recorder writes app, banner, interstitial and rewarded identifiers separated by single
// spaces, so a missing one leaves a gap. B, with none, gives "init" and four spaces; D has no
// banner, hence the two spaces after d-game. Its "video" and "rewardedVideo" are not in kIds, so
// they come from the service itself.
TEST_F(HandedIn, EachNetworkIsStartedWithEveryIdentifierItHasAfterThePrivacyAnswer) {
    EXPECT_EQ(AdsLoader::instance, loader);
    EXPECT_EQ(fresh(Id::A), (Calls{"consent false", "init a-app a-banner a-inter a-rew"}));
    EXPECT_EQ(fresh(Id::B), (Calls{"consent false", "init    "}));
    EXPECT_EQ(fresh(Id::C),
              (Calls{"consent false", "client side callbacks true", "init c-key   "}));
    EXPECT_EQ(fresh(Id::D), (Calls{"consent false", "init d-game  video rewardedVideo"}));

    // Every queue was emptied by the checks above, so the pause must be the one new call on each
    // network.
    loader->pauseNetworks(true);
    for (Id id : {Id::A, Id::B, Id::C, Id::D})
        EXPECT_EQ(fresh(id), Calls{"pause true"});
}

TEST_F(HandedIn, RequestsCarryTheUnitOfTheirNetwork) {
    // The first entry of `has` stands for an interstitial and the second for a rewarded advert.
    // With both present A answers all three requests itself, and each show is followed at once by
    // a load of the same unit to replace the advert used.
    net(Id::A).has = {true, true};
    loader->MainMenu_Ads();
    loader->ShowBanner_Top();
    loader->FreeCash();
    EXPECT_EQ(fresh(Id::A),
              (Calls{"consent false", "init a-app a-banner a-inter a-rew",
                     "show interstitial a-inter", "load interstitial a-inter",
                     "banner top a-banner", "show rewarded a-rew", "load rewarded a-rew"}));
    net(Id::D).has = {true, true};
    // Drops D's start-up calls so that the comparison below sees the show alone.
    fresh(Id::D);
    // The counter selects whose turn it is on the main menu. Setting it to 3 goes straight to D's
    // turn without making the requests in between.
    loader->mainMenuCounter = 3;
    loader->MainMenu_Ads();
    EXPECT_EQ(fresh(Id::D), Calls{"show interstitial video"});
}

// A network that answers later that it could not show its advert hands the request on, on the
// game's next frame and never inside its own call.
TEST_F(HandedIn, AFailureAnsweredLaterGoesOnAlongTheChain) {
    // A and B stay empty, so the interstitial order A, C, B, D can be followed step by step: C
    // shows first, and after its failure B has nothing and D is reached.
    net(Id::C).has[0] = true;
    net(Id::D).has[0] = true;
    for (Id id : {Id::A, Id::B, Id::C, Id::D})
        fresh(id);
    loader->MainMenu_Ads();  // turn 0: A has none, C shows
    // C has no interstitial unit, so the recorded text ends in a space. Unlike A's show in the
    // test before, no load follows yet; it comes with the handover a frame later.
    EXPECT_EQ(fresh(Id::C), Calls{"show interstitial "});
    // C is emptied before it reports the failure, so that it cannot be found ready again when the
    // chain moves on.
    net(Id::C).has[0] = false;
    net(Id::C).say(AdAnswer::Failed, kI);
    EXPECT_TRUE(fresh(Id::B).empty()) << "not inside the network's answer";
    game.frames(1);
    EXPECT_EQ(fresh(Id::C), Calls{"load interstitial "});
    EXPECT_EQ(fresh(Id::B), Calls{"load interstitial "});
    EXPECT_EQ(fresh(Id::D), Calls{"show interstitial video"});
    EXPECT_TRUE(game.logged("ad network C: interstitial failed"));

    // The last of the chain failing ends it.
    net(Id::D).say(AdAnswer::Failed, kI);
    // D is last, so there is nobody left to ask: the outcome is a log line and not another show.
    game.frames(1);
    EXPECT_TRUE(game.logged("ad network D has no video ready; no interstitial is shown"));
}

TEST_F(HandedIn, AnEarnedRewardIsPaidOnTheNextFrame) {
    net(Id::A).has[1] = true;
    loader->FreeCash();
    PreferenceStore& prefs = game.engine().prefs();
    // All three answers arrive within one frame, in the order of a real showing. The balance must
    // still be zero after the last of them, which proves that the payment waits for the frame and
    // is not made inside the network's call.
    net(Id::A).say(AdAnswer::Shown, kR);
    net(Id::A).say(AdAnswer::Earned, kR);
    net(Id::A).say(AdAnswer::Closed, kR);
    EXPECT_EQ(readBalance(prefs), 0);
    game.frames(1);
    EXPECT_EQ(readBalance(prefs), AdsLoader::kFreeXpReward);
    // The FreeCash preference has to read zero once the reward is paid.
    EXPECT_EQ(prefs.getInt(prefkeys::FreeCash), 0);
    EXPECT_TRUE(game.logged("ad network A: rewarded advert earned"));
}

// The answer to the privacy notice reaches every network before its first advert, and again
// the moment the player accepts it on the shipped main menu.
TEST(AdConsent, ReachesEveryNetworkBeforeItsFirstRequestAndWhenThePlayerAccepts) {
    TestGame game;
    game.engine().device().setPlatform(DevicePlatform::Android);
    game.engine().scenes().loadNow("Splash");
    game.frames(1);
    for (Id id : {Id::A, Id::B, Id::C, Id::D}) {
        ASSERT_FALSE(standIn(id).calls().empty());
        // The front of the list is checked, not just its presence: the privacy answer has to come
        // before initialisation, and on a fresh game that answer is still no.
        EXPECT_EQ(standIn(id).calls().front(), "consent false");
        EXPECT_EQ(standIn(id).consent(), false);
    }
    ASSERT_TRUE(runUntilScene(game, "Main Menu", 400));
    game.seconds(1.3);
    game.click("Canvas/PrivacyPolicy/Box/Accept");
    for (Id id : {Id::A, Id::B, Id::C, Id::D}) {
        EXPECT_EQ(standIn(id).calls().back(), "consent true");
        EXPECT_EQ(standIn(id).consent(), true);
    }
    // It is said once, not with every advert.
    game.click("Canvas/MainMenuPanel/Next");
    // The tap on Next asks for another advert, so an answer repeated with each request would raise
    // this count above one.
    EXPECT_EQ(
        std::count(standIn(Id::A).calls().begin(), standIn(Id::A).calls().end(), "consent true"),
        1);
}

TEST(AdConsent, AnAnswerGivenInAnotherCopyOfTheGameCountsAtTheNextAdvert) {
    TestGame game;
    game.engine().device().setPlatform(DevicePlatform::Android);
    game.engine().scenes().loadNow("Splash");
    game.frames(1);
    // Writing the preference directly stands for the other copy: no Accept button is tapped here,
    // so the loader can learn of the change only by reading the preference again when the advert
    // is requested.
    game.engine().prefs().setInt(prefkeys::PrivacyPolicy, 1);
    AdsLoader::instance->PauseMenuAds();
    const Calls& calls = standIn(Id::A).calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(*(std::find(calls.begin(), calls.end(), "show interstitial") - 1), "consent true");
}

TEST(AdStartUp, TheSplashStartsEveryNetworkWithTheIdentifiersOfTheBuild) {
    TestGame game;
    game.engine().scenes().loadNow("Splash");
    game.frames(1);
    ASSERT_NE(AdIds::_instance, nullptr);
    const AdIds& ids = *AdIds::_instance;
    EXPECT_EQ(standIn(Id::A).ids().app, ids.networkAAppId);
    EXPECT_EQ(standIn(Id::A).ids().banner, ids.networkABannerId);
    EXPECT_EQ(standIn(Id::A).ids().interstitial, ids.networkAInterstitialId);
    EXPECT_EQ(standIn(Id::A).ids().rewarded, ids.networkARewardedId);
    EXPECT_EQ(standIn(Id::D).ids().app, ids.networkDGameId);
    EXPECT_EQ(standIn(Id::C).ids().app, SKYSHIFT_TEST_AD_NETWORK_C_APP_KEY);
    for (Id id : {Id::A, Id::C, Id::D})
        EXPECT_EQ(standIn(id).calls().back(), "init");
    // The shipped build has no identifier for B. It is still called, and records that it could not
    // be given an app id.
    EXPECT_EQ(standIn(Id::B).calls().back(), "init without an app id") << "network B has none";
    // The identifiers are handed to the networks but must not leak into the game's log, so every
    // line is searched for two of them.
    for (const std::string& line : game.log()) {
        EXPECT_EQ(line.find(ids.networkAAppId), std::string::npos) << line;
        EXPECT_EQ(line.find(SKYSHIFT_TEST_AD_NETWORK_C_APP_KEY), std::string::npos) << line;
    }
}

TEST(AdFillSettings, ComeFromTheRemoteSettingsClampedAndEachNetworkDrawsItsOwnSequence) {
    RemoteSettings settings;
    // The settings cover each case: 0 and 0.25 are kept, 7 is clamped to 1, and D is left out to
    // get the default of 1. The networks share one AdFillSeed, yet A and B must end up with
    // different seeds, or they would fill and fail in step.
    settings.readJson(R"({"AdFillA": 0, "AdFillB": 0.25, "AdFillC": 7, "AdFillSeed": 3})", "t");
    const std::array<AdFill, 4> fills = adFills(settings);
    EXPECT_EQ(fills[0].fraction, 0.0);
    EXPECT_EQ(fills[1].fraction, 0.25);
    EXPECT_EQ(fills[2].fraction, 1.0);
    EXPECT_EQ(fills[3].fraction, 1.0) << "unset: always";
    EXPECT_NE(fills[0].seed, fills[1].seed);

    // A fraction fills about that share of the loads, the same ones again with the same seed.
    auto draws = [](AdFill fill) {
        // Each call builds a new network, so the sequence starts from its seed again and two calls
        // with the same fill can be compared.
        StandInAdNetwork network("B", {"interstitial", "rewarded interstitial"}, fill);
        std::string filled;
        for (int i = 0; i < 400; ++i) {
            // The advert from the round before is taken away first; otherwise one successful load
            // would leave the network ready and hide the later draws.
            network.setReady(kI, false);
            network.load(kI, "");
            filled += network.ready(kI) ? '1' : '0';
        }
        return filled;
    };
    const std::string quarter = draws(fills[1]);
    const auto hits = std::count(quarter.begin(), quarter.end(), '1');
    // A quarter of 400 loads is 100, with a standard deviation of about 8.7, so the limits of 60
    // and 140 lie more than four deviations away. The seed is fixed, so the result does not vary
    // from run to run.
    EXPECT_GT(hits, 60);
    EXPECT_LT(hits, 140);
    EXPECT_EQ(draws(fills[1]), quarter);
    EXPECT_NE(draws(AdFill{0.25, fills[1].seed + 4}), quarter);
    // The two ends are exact, not just likely: 0 may not fill a single load and 1 may not miss
    // one.
    EXPECT_EQ(draws(AdFill{0.0, 1}), std::string(400, '0'));
    EXPECT_EQ(draws(AdFill{1.0, 1}), std::string(400, '1'));
}

// Every fallback chain of the policy, run through the shipped main menu with the fills a
// remote-settings.json gives: PLAY asks for the interstitial placement's first turn (network
// A), FREE XP for the rewarded chain.
struct FillCase {
    const char* name;
    const char* fills;  // the settings file's text
    const char* button;
    const char* shown;  // the log line of the network that shows, or of the chain's end
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FallbackThroughTheMenus : public ::testing::TestWithParam<FillCase> {};

// Checks both the network that shows and that it is the only one, by counting the show lines in
// the whole log.
TEST_P(FallbackThroughTheMenus, LandsOnTheNetworkThePolicyNames) {
    const FillCase& c = GetParam();
    TestGame game("", [&](const std::string& dir) {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the scene is loaded.
        std::ofstream(std::filesystem::path(dir) / "remote-settings.json") << c.fills;
    });
    game.engine().device().setPlatform(DevicePlatform::Android);
    // The privacy notice counts as accepted from the start, so the menu buttons can be tapped
    // without going through it.
    game.engine().prefs().setInt(prefkeys::PrivacyPolicy, 1);
    game.engine().scenes().loadNow("Splash");
    ASSERT_TRUE(runUntilScene(game, "Main Menu", 400));
    game.seconds(1.3);
    // The field is a plain character pointer; making it a string compares the text and not the
    // addresses.
    if (std::string(c.button) == "FreeXP") {
        game.click("Canvas/MainMenuPanel/FreeXP");
        game.click("Canvas/WatchVideoPanel/Box/Watch");
    } else {
        game.click("Canvas/MainMenuPanel/Next");
    }
    game.frames(2);
    EXPECT_TRUE(game.logged(c.shown)) << c.shown;
    int shows = 0;
    for (const std::string& line : game.log())
        shows += line.starts_with("ad network ") && line.find(": show ") != std::string::npos;
    // The expected count comes from the expected line: "ad network D: show video" contains ": show
    // " and asks for one show. The line that ends with "no interstitial is shown" lacks the colon,
    // so it asks for none.
    EXPECT_EQ(shows, std::string(c.shown).find(": show ") != std::string::npos ? 1 : 0);
}

// Networks left out of a settings text are always filled, which makes the order visible. With A
// and C empty, B and D could both show an interstitial, and B must win. With A and D empty, B and
// C could both show a rewarded advert, and again B must win. The rewarded chain is thus A, D, B,
// C, against A, C, B, D for interstitials.
INSTANTIATE_TEST_SUITE_P(
    AdFill, FallbackThroughTheMenus,
    ::testing::Values(
        FillCase{"InterstitialFromA", R"({})", "Next", "ad network A: show interstitial"},
        FillCase{"InterstitialAEmptyGoesToC", R"({"AdFillA": 0, "AdFillB": 0})", "Next",
                 "ad network C: show interstitial"},
        FillCase{"InterstitialAAndCEmptyGoToB", R"({"AdFillA": 0, "AdFillC": 0})", "Next",
                 "ad network B: show interstitial"},
        FillCase{"InterstitialOnlyDsVideo", R"({"AdFillA": 0, "AdFillB": 0, "AdFillC": 0})", "Next",
                 "ad network D: show video"},
        FillCase{"InterstitialNowhere",
                 R"({"AdFillA": 0, "AdFillB": 0, "AdFillC": 0, "AdFillD": 0})", "Next",
                 "ad network D has no video ready; no interstitial is shown"},
        FillCase{"RewardedFromA", R"({})", "FreeXP", "ad network A: show rewarded video"},
        FillCase{"RewardedAEmptyGoesToD", R"({"AdFillA": 0, "AdFillB": 0, "AdFillC": 1})", "FreeXP",
                 "ad network D: show rewardedVideo"},
        FillCase{"RewardedAAndDEmptyGoToB", R"({"AdFillA": 0, "AdFillD": 0})", "FreeXP",
                 "ad network B: show rewarded interstitial"},
        FillCase{"RewardedOnlyC", R"({"AdFillA": 0, "AdFillB": 0, "AdFillD": 0})", "FreeXP",
                 "ad network C: show rewarded video"},
        FillCase{"RewardedNowhere", R"({"AdFillA": 0, "AdFillB": 0, "AdFillC": 0, "AdFillD": 0})",
                 "FreeXP", "ad network C has no rewarded video ready; the rewarded chain ends"}),
    NamedByPrintTo());

TEST(AdFillOption, ReadsEachNetworksFillAndTheSeedAndRefusesAnythingElse) {
    using Fill = std::vector<std::pair<std::string, double>>;
    // The parsed fills keep the order of the command line and use the same key names as the remote
    // settings; the seed travels in the same list as a number.
    CommandLineResult r = parseCommandLine({"--ad-fill", "A=1,B=0,C=0.5,D=1,seed=7"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.adFill, (Fill{{"AdFillA", 1.0},
                                      {"AdFillB", 0.0},
                                      {"AdFillC", 0.5},
                                      {"AdFillD", 1.0},
                                      {"AdFillSeed", 7.0}}));
    // In the joined form only the first equals sign separates the option from its value, so the
    // one in C=0.25 is left for the fill itself.
    EXPECT_EQ(parseCommandLine({"--ad-fill=C=0.25"}).options.adFill, (Fill{{"AdFillC", 0.25}}));
    // Most of these would slip past a loose parser. The C library's number conversion accepts both
    // "nan" and "0x1", and a NaN compares false with both ends of a range, so testing for "below 0
    // or above 1" would let it through. Stray commas, lower-case names and fractional or negative
    // seeds are refused too.
    for (const char* bad : {"", "A", "A=", "E=1", "a=1", "A=1.5", "A=-0.1", "A=nan", "A=1,", ",A=1",
                            "A=1;B=0", "seed=-1", "seed=1.5", "AB=1", "A=0x1"}) {
        CommandLineResult refused = parseCommandLine({"--ad-fill", bad});
        EXPECT_TRUE(refused.error.starts_with("--ad-fill expects NETWORK=FILL"))
            << bad << ": " << refused.error;
    }
    // Plain http is accepted for the machine's own loopback address and refused for another host.
    EXPECT_EQ(
        parseCommandLine({"--native-ads-url", "http://127.0.0.1:9/n.json"}).options.nativeAdsUrl,
        "http://127.0.0.1:9/n.json");
    EXPECT_TRUE(parseCommandLine({"--native-ads-url", "http://ads.example.com/n.json"})
                    .error.starts_with("--native-ads-url expects an https address"));
}

// Every placement through the shipped scenes, in the game itself as a player's bug report would
// run it: the fills come from --ad-fill, the taps from a script, the verdict from the log.
struct PlacementRun {
    const char* name;
    const char* fill;
    const char* start;  // the options that open the scene
    const char* steps;  // the script
    // The name that follows "ad request: " in the output; it marks where the search for `shown`
    // begins.
    const char* request;
    const char* shown;
};

void PrintTo(const PlacementRun& c, std::ostream* os) {
    *os << c.name;
}

constexpr const char* kMenu = "";
constexpr const char* kPlay =
    "--scene 'Scifi Gameplay' --set-pref SelectedMode=2 "
    "--set-pref selectedLevelNumber=1";
// Each step is a time in seconds and an action on its own line. The last line needs its line break
// too, because the test appends the quit step directly to the text.
constexpr const char* kPaused =
    "0.5 tap Panels/Instructions/Ok\n1 tap Controls/MskControls/Pause\n";
// One fill that tells the two chains apart: with A and B empty, an interstitial lands on C and a
// rewarded advert on D.
constexpr const char* kCToD = "A=0,B=0,C=1,D=1";

class PlacementsInTheGame : public ::testing::TestWithParam<PlacementRun> {};

TEST_P(PlacementsInTheGame, FallBackToTheNetworkThePolicyNames) {
    const PlacementRun& c = GetParam();
    // The process number and the case name keep test processes running side by side out of each
    // other's folders. Anything left under the same name is removed first, so the game starts with
    // an empty data folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("skyshift-ad-fill-" + std::to_string(::getpid()) + "-" + c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    // The quit step at nine seconds comes after every scripted tap and ends the run. The temporary
    // stream closes the file here, before the game is started to read it.
    std::ofstream(dir / "steps.txt") << c.steps << "9 quit\n";
    const GameRun r =
        runGameIn((dir / "data").string(), std::string("--headless --verbose --platform android ") +
                                               c.start + " --ad-fill " + c.fill + " --script " +
                                               (dir / "steps.txt").string());
    // The folder is removed before the checks, since a failed ASSERT returns at once and would
    // leave it behind.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::size_t asked = r.out.find(std::string("ad request: ") + c.request);
    ASSERT_NE(asked, std::string::npos) << r.out;
    // Searches from the request onward, so an advert shown for an earlier placement cannot satisfy
    // the check. In the in-game restart case, for example, pausing has already shown C's
    // interstitial before the restart asks for its own advert.
    EXPECT_NE(r.out.find(c.shown, asked), std::string::npos) << r.out;
}

// The in-game restart first closes the advert that pausing brought up, then taps Restart, and its
// request is GameOver_RestartAds; the restart button of the Pause scene asks for Pause_RestartAds
// instead. The menu cases tap Accept first because their data folder starts empty and the privacy
// notice is still unanswered.
INSTANTIATE_TEST_SUITE_P(
    AdFill, PlacementsInTheGame,
    ::testing::Values(
        PlacementRun{"MainMenuPlayAEmptyGoesToC", kCToD, kMenu,
                     "4 expect-scene Main Menu\n4.5 tap Accept\n4.7 tap PLAY\n", "MainMenu_Ads",
                     "ad network C: show interstitial"},
        PlacementRun{
            "FreeXpAEmptyGoesToD", kCToD, kMenu,
            "4 expect-scene Main Menu\n4.5 tap Accept\n"
            "4.7 tap Canvas/MainMenuPanel/FreeXP\n5 tap Canvas/WatchVideoPanel/Box/Watch\n",
            "FreeCash", "ad network D: show rewardedVideo"},
        PlacementRun{"GamePauseAEmptyGoesToC", kCToD, kPlay, kPaused, "PauseMenuAds",
                     "ad network C: show interstitial"},
        PlacementRun{"GameRestartAEmptyGoesToD", kCToD, kPlay,
                     "0.5 tap Panels/Instructions/Ok\n1 tap Controls/MskControls/Pause\n"
                     "1.5 tap AdPlaceholder/Backdrop/Close\n2 tap Panels/Paused/Restart\n",
                     "GameOver_RestartAds", "ad network D: show rewardedVideo"},
        PlacementRun{"PauseHomeAEmptyGoesToC", kCToD, "--scene Pause", "1.5 tap Canvas/Home\n",
                     "Pause_HomeAds", "ad network C: show interstitial"},
        PlacementRun{"PauseRestartAEmptyGoesToD", kCToD, "--scene Pause",
                     "1.5 tap Canvas/Restart\n", "Pause_RestartAds",
                     "ad network D: show rewardedVideo"},
        PlacementRun{"GameOverHomeAEmptyGoesToC", kCToD, "--scene 'Game Over'",
                     "1.5 tap Canvas/Home\n", "GameOver_HomeAds",
                     "ad network C: show interstitial"},
        PlacementRun{"GameOverNextAEmptyGoesToC", kCToD, "--scene 'Game Over'",
                     "1.5 tap Canvas/Next\n", "GameOver_NextAds",
                     "ad network C: show interstitial"},
        PlacementRun{"GameOverRestartAEmptyGoesToD", kCToD, "--scene 'Game Over'",
                     "1.5 tap Canvas/Restart\n", "GameOver_RestartAds",
                     "ad network D: show rewardedVideo"},
        PlacementRun{"MainMenuPlayOnlyB", "A=0,B=1,C=0,D=0", kMenu,
                     "4 expect-scene Main Menu\n4.5 tap Accept\n4.7 tap PLAY\n", "MainMenu_Ads",
                     "ad network B: show interstitial"},
        PlacementRun{"PauseRestartOnlyB", "A=0,B=1,C=0,D=0", "--scene Pause",
                     "1.5 tap Canvas/Restart\n", "Pause_RestartAds",
                     "ad network B: show rewarded interstitial"},
        PlacementRun{"GameOverNextOnlyDsVideo", "A=0,B=0,C=0,D=1", "--scene 'Game Over'",
                     "1.5 tap Canvas/Next\n", "GameOver_NextAds", "ad network D: show video"},
        PlacementRun{"GameOverRestartNowhere", "A=0,B=0,C=0,D=0", "--scene 'Game Over'",
                     "1.5 tap Canvas/Restart\n", "GameOver_RestartAds",
                     "ad network C has no rewarded video ready; the rewarded chain ends"}),
    NamedByPrintTo());

}  // namespace
}  // namespace sky::test
