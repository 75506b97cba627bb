#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/ad_ids.h"
#include "ads/ads_loader.h"
#include "ads/on_rewarded_complete.h"
#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_placeholder.h"
#include "platform/core/scene.h"
#include "platform/device/device_services.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/remote_settings.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "support/stand_in_networks.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// The object "Other" has no components; its presence in a loaded scene shows that the scene itself
// arrived, even where the loader's object is gone.
constexpr const char* kWithAds = R"({ "objects": [
  { "name": "AdsLoader", "components": [ { "type": "AdsLoader" } ] },
  { "name": "Rewards", "components": [ { "type": "OnRewardedComplete" } ] },
  { "name": "Other" } ] })";

using Placement = void (AdsLoader::*)();
using Id = AdNetworkId;
constexpr AdFormat kI = AdFormat::Interstitial;
constexpr AdFormat kR = AdFormat::Rewarded;
// toastShown compares the whole text, so this must equal the loader's message to the letter.
constexpr const char* kNoVideo = "Sorry! No Video Available";

struct Shown {
    Id network;
    AdFormat format;
    bool operator==(const Shown&) const = default;
};

// Lets a failed gtest comparison print a readable advert, such as "network C rewarded". Indexing
// the letters by the enum value relies on A to D being numbered 0 to 3.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "network "
               << "ABCD"[int(s.network)] << (s.format == kR ? " rewarded" : " interstitial");
}

// A phone with the advertising service running and every network holding adverts.
AdsLoader& startPhone(TestGame& game) {
    game.engine().device().setPlatform(DevicePlatform::Android);
    game.loadJson(kWithAds);
    game.frames(1);
    return *AdsLoader::instance;
}

// Only the networks listed have an advert of `format`, and none gets another.
void onlyReady(AdsLoader& loader, AdFormat format, const std::vector<Id>& ready) {
    // All four networks are set, not just the listed ones, because a started phone has adverts
    // everywhere and an unlisted network would otherwise still answer.
    for (Id id : {Id::A, Id::B, Id::C, Id::D}) {
        // An empty network that is asked for an advert starts a load. With a fill of zero that
        // load brings nothing, so the set of ready networks stays fixed while the chain passes
        // through.
        standIn(loader, id).setFill(0.0);
        standIn(loader, id)
            .setReady(format, std::find(ready.begin(), ready.end(), id) != ready.end());
    }
}

// gtest builds a new fixture for each TEST_F, so every test here starts with a new game, its
// placement counters at their first turn and no calls recorded on the networks.
class Ads : public ::testing::Test {
protected:
    void SetUp() override { startPhone(game); }

    AdsLoader& ads() { return *AdsLoader::instance; }
    StandInAdNetwork& net(Id id) { return standIn(ads(), id); }
    PreferenceStore& prefs() { return game.engine().prefs(); }

    // The advert on screen now, if any, ended with `outcome`.
    std::optional<Shown> endShown(AdOutcome outcome = AdOutcome::Skipped) {
        std::optional<Shown> shown;
        // Looks at all four networks instead of stopping at the first one showing, so that a
        // request which opened two adverts fails the test. With nothing on screen the result stays
        // empty, which is how tests check that a chain ended without an advert.
        for (Id id : {Id::A, Id::B, Id::C, Id::D}) {
            if (!net(id).showing()) continue;
            EXPECT_FALSE(shown) << "two adverts at once";
            shown = Shown{id, net(id).showingFormat()};
            net(id).finish(outcome);
        }
        game.frames(1);  // the networks' answers
        return shown;
    }

    void setReady(AdFormat format, const std::vector<Id>& ready) {
        onlyReady(ads(), format, ready);
    }

    bool toastShown() {
        // The pointer is null while no toast is up, so it is tested before the text is compared.
        const std::string* toast = game.engine().device().activeToast();
        return toast && *toast == kNoVideo;
    }

    TestGame game;
};

// Seven placements run one after another in a single game, five turns each. Every case expects to
// begin with network A, which holds only if each placement has its own counter: a shared one would
// stand one turn into the cycle after the first case, and PauseMenuAds would then open with C
// instead of A.
TEST_F(Ads, EachPlacementRotatesThroughItsFourRequestsAndStartsAgain) {
    struct Case {
        const char* name;
        Placement placement;
        std::vector<Shown> shown;
    };
    // D's advert is asked for in the interstitial format and takes one of the four turns like the
    // others. In the rewarded cycles D has no turn, and A takes every second one.
    const Shown aI{Id::A, kI}, bI{Id::B, kI}, cI{Id::C, kI}, dVideo{Id::D, kI};
    const Shown aR{Id::A, kR}, bR{Id::B, kR}, cR{Id::C, kR};
    // The fifth entry repeats the first, which proves that the cycle closes after four requests.
    // All networks hold adverts here, so a turn shows the very network it names and no request is
    // handed on.
    const std::vector<Case> cases = {
        {"MainMenu_Ads", &AdsLoader::MainMenu_Ads, {aI, bI, cI, dVideo, aI}},
        {"PauseMenuAds", &AdsLoader::PauseMenuAds, {aI, cI, bI, dVideo, aI}},
        {"Pause_HomeAds", &AdsLoader::Pause_HomeAds, {aI, bI, cI, dVideo, aI}},
        {"GameOver_HomeAds", &AdsLoader::GameOver_HomeAds, {aI, bI, cI, dVideo, aI}},
        {"GameOver_NextAds", &AdsLoader::GameOver_NextAds, {aI, cI, dVideo, bI, aI}},
        {"Pause_RestartAds", &AdsLoader::Pause_RestartAds, {aR, bR, aR, cR, aR}},
        {"GameOver_RestartAds", &AdsLoader::GameOver_RestartAds, {aR, cR, aR, bR, aR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t turn = 0; turn < c.shown.size(); ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            (ads().*c.placement)();
            EXPECT_EQ(endShown(), c.shown[turn]);
        }
    }
}

TEST(AdsChains, ANetworkWithNothingReadyAsksForAnAdvertAndHandsTheRequestOn) {
    struct Case {
        const char* name;
        Placement placement;
        AdFormat format;
        // Some cases list a second ready network further along the chain, which pins the order.
        // With C and B ready, PauseMenuAds must stop at C; with B and D ready it must stop at B
        // before reaching D.
        std::vector<Id> ready;
        std::optional<Shown> shown;
        // The loads show which empty networks were asked on the way. For "A and C empty go to B"
        // that is one load each for A and C and none for B, which had its advert. An interstitial
        // request that gets as far as D expects two loads from A. D's list is empty in every case,
        // even where D was asked and had nothing.
        std::vector<std::vector<std::string>> loads;  // A, B, C, D
    };
    const std::vector<Case> cases = {
        {"interstitial: A empty goes to C",
         &AdsLoader::PauseMenuAds,
         kI,
         {Id::C, Id::B},
         Shown{Id::C, kI},
         {{"load interstitial"}, {}, {}, {}}},
        {"interstitial: A and C empty go to B",
         &AdsLoader::PauseMenuAds,
         kI,
         {Id::B, Id::D},
         Shown{Id::B, kI},
         {{"load interstitial"}, {}, {"load interstitial"}, {}}},
        {"interstitial: only D's video",
         &AdsLoader::PauseMenuAds,
         kI,
         {Id::D},
         Shown{Id::D, kI},
         {{"load interstitial", "load interstitial"},
          {"load interstitial"},
          {"load interstitial"},
          {}}},
        {"interstitial: nothing anywhere",
         &AdsLoader::MainMenu_Ads,
         kI,
         {},
         std::nullopt,
         {{"load interstitial", "load interstitial"},
          {"load interstitial"},
          {"load interstitial"},
          {}}},
        {"rewarded: A empty goes to D",
         &AdsLoader::Pause_RestartAds,
         kR,
         {Id::D, Id::B},
         Shown{Id::D, kR},
         {{"load rewarded video"}, {}, {}, {}}},
        {"rewarded: A and D empty go to B",
         &AdsLoader::GameOver_RestartAds,
         kR,
         {Id::B, Id::C},
         Shown{Id::B, kR},
         {{"load rewarded video"}, {}, {}, {}}},
        {"rewarded: C is the last",
         &AdsLoader::Pause_RestartAds,
         kR,
         {Id::C},
         Shown{Id::C, kR},
         {{"load rewarded video"}, {"load rewarded interstitial"}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps the placement on its first turn, which names A, and keeps
        // the loads of earlier cases out of the call lists.
        TestGame game;
        AdsLoader& loader = startPhone(game);
        onlyReady(loader, c.format, c.ready);
        (loader.*c.placement)();
        std::optional<Shown> shown;
        for (Id id : {Id::A, Id::B, Id::C, Id::D}) {
            StandInAdNetwork& network = standIn(loader, id);
            if (network.showing()) shown = Shown{id, network.showingFormat()};
            std::vector<std::string> loads;
            // The call list also holds other entries, such as the consent answer, so only those
            // beginning with "load " are compared.
            for (const std::string& call : network.calls())
                if (call.starts_with("load ")) loads.push_back(call);
            EXPECT_EQ(loads, c.loads[std::size_t(id)]) << "network "
                                                       << "ABCD"[int(id)];
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(Ads, AMidChainTurnFollowsTheChainFromItsOwnNetwork) {
    // MainMenu_Ads' second turn names network B: with B empty it goes on to D, never back to A.
    ads().MainMenu_Ads();
    // Ends the first turn's advert from A. Left open, it would be counted together with the second
    // one in the next endShown.
    endShown();
    // A and C do have adverts here, so reaching D shows that the chain passed them over and did
    // not merely find them empty.
    setReady(kI, {Id::A, Id::C, Id::D});
    ads().MainMenu_Ads();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(endShown(), (Shown{Id::D, kI}));
}

TEST(AdsFreeXp, PaysOnlyForAFinishedRewardedVideoAndOnlyOnce) {
    struct Case {
        const char* name;
        AdOutcome outcome;
        int balance;
        int freeCash;
    };
    // FreeCash() sets the debt to 1, and only a finished video turns it into 100 XP and clears it.
    // A skipped or failed video pays 0 and leaves the 1 in place, so the XP can still be earned
    // later.
    const std::vector<Case> cases = {
        {"finished", AdOutcome::Finished, 100, 0},
        {"skipped", AdOutcome::Skipped, 0, 1},
        {"failed", AdOutcome::Failed, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        AdsLoader& loader = startPhone(game);
        PreferenceStore& store = game.engine().prefs();
        // A is left empty so that the request moves on to D, which checks the reward through a
        // network other than the first.
        onlyReady(loader, kR, {Id::D, Id::B, Id::C});

        loader.FreeCash();
        EXPECT_EQ(store.getString(prefkeys::IsFreeCash), "Yes");
        EXPECT_EQ(store.getInt(prefkeys::FreeCash), 1);
        StandInAdNetwork& d = standIn(loader, Id::D);
        ASSERT_TRUE(d.showing());
        EXPECT_EQ(d.formatName(d.showingFormat()), "rewardedVideo");
        d.finish(c.outcome);
        game.frames(1);  // the network's answer comes with the next frame
        EXPECT_EQ(readBalance(store), c.balance);
        EXPECT_EQ(store.getInt(prefkeys::FreeCash), c.freeCash);

        // A second earned reward pays only what is still owed.
        OnRewardedComplete::instance->GiveReward();
        // All three cases meet at 100 by different ways. After a finished video the debt is
        // already 0 and this call adds nothing; after a skipped or failed one the debt is still 1
        // and this call pays it. The second call then finds nothing owed in any case.
        EXPECT_EQ(readBalance(store), 100);
        OnRewardedComplete::instance->GiveReward();
        EXPECT_EQ(readBalance(store), 100);
    }
}

TEST_F(Ads, AFinishedInterstitialOrVideoPaysNothingEvenWhileFreeXpIsOwed) {
    // The debt is set by hand so that a payment would be possible; without it the balance would
    // stay 0 for the wrong reason.
    prefs().setInt(prefkeys::FreeCash, 1);
    // Four turns take PauseMenuAds through A, C, B and D, so each network finishes one advert. D
    // comes last, which is why its last call is checked below.
    for (int turn = 0; turn < 4; ++turn) {
        ads().PauseMenuAds();
        ASSERT_TRUE(endShown(AdOutcome::Finished));
    }
    EXPECT_EQ(readBalance(prefs()), 0);
    EXPECT_EQ(prefs().getInt(prefkeys::FreeCash), 1);
    EXPECT_EQ(net(Id::D).calls().back(), "video finished");
}

TEST_F(Ads, ARewardedVideoOfARestartPaysOnlyWhileFreeXpIsOwed) {
    ads().Pause_RestartAds();
    EXPECT_EQ(prefs().getString(prefkeys::IsFreeCash), "No");
    endShown(AdOutcome::Finished);
    EXPECT_EQ(readBalance(prefs()), 0);

    // Only the debt changes between the two halves. The first finished video paid nothing because
    // FreeCash was 0; now a restart's video pays 100 although FreeCash() was never called.
    prefs().setInt(prefkeys::FreeCash, 1);
    ads().GameOver_RestartAds();
    endShown(AdOutcome::Finished);
    EXPECT_EQ(readBalance(prefs()), 100);
}

TEST_F(Ads, AnEmptyRewardedChainEndsSilentlyForARestartAndWithAToastForThePlayer) {
    setReady(kR, {});
    ads().Pause_RestartAds();
    EXPECT_FALSE(endShown());
    EXPECT_FALSE(toastShown());
    ads().GameOver_RestartAds();
    EXPECT_FALSE(toastShown());

    // This comes after both restarts because its toast would spoil their checks. The debt stays at
    // 1 although no video was found, so the next finished rewarded video pays it.
    ads().FreeCash();
    EXPECT_FALSE(endShown());
    EXPECT_TRUE(toastShown());
    EXPECT_EQ(prefs().getInt(prefkeys::FreeCash), 1);
}

TEST_F(Ads, WithAdsSwitchedOffRemotelyNothingMovesAndNothingIsStored) {
    game.engine().remoteSettings().setBool("AdsStatus", false);
    // This value is a marker: a restart placement that got past the switch would overwrite it with
    // "No". FreeCash() would write the same "Yes", so it is caught by the debt, which must stay 0.
    prefs().setString(prefkeys::IsFreeCash, "Yes");
    const std::vector<Placement> all = {
        &AdsLoader::MainMenu_Ads,        &AdsLoader::PauseMenuAds,
        &AdsLoader::Pause_HomeAds,       &AdsLoader::Pause_RestartAds,
        &AdsLoader::GameOver_HomeAds,    &AdsLoader::GameOver_NextAds,
        &AdsLoader::GameOver_RestartAds, &AdsLoader::FreeCash,
        &AdsLoader::ShowBanner_Bottom,   &AdsLoader::ShowBanner,
        &AdsLoader::HideBanner};
    for (Placement p : all)
        (ads().*p)();
    for (std::int32_t counter :
         {ads().mainMenuCounter, ads().pauseCounter, ads().pauseRestartCounter,
          ads().pauseHomeCounter, ads().GOhomeCounter, ads().GONextCounter, ads().GOrestartCounter})
        EXPECT_EQ(counter, 0);
    // Not even the consent answer has been sent, since it goes out just ahead of the first request
    // that reaches a network.
    for (Id id : {Id::A, Id::B, Id::C, Id::D})
        EXPECT_TRUE(net(id).calls().empty());
    EXPECT_EQ(prefs().getString(prefkeys::IsFreeCash), "Yes");
    EXPECT_EQ(prefs().getInt(prefkeys::FreeCash), 0);

    // Destroying the banner has no gate; the privacy notice's answer comes first.
    ads().DestroyBanners();
    EXPECT_EQ(net(Id::A).calls(), (std::vector<std::string>{"consent false", "banner destroy"}));
}

TEST_F(Ads, OnTheDesktopNoRequestReachesANetworkButTheCountersStillTurn) {
    // SetUp started the service on a phone, so changing the platform only now shows that it is
    // looked at when a request is made, not just at the start.
    game.engine().device().setPlatform(DevicePlatform::Desktop);
    ads().PauseMenuAds();
    ads().PauseMenuAds();
    ads().Pause_RestartAds();
    ads().ShowBanner_Top();
    ads().ShowNetworkB_Banner();
    EXPECT_EQ(ads().pauseCounter, 2);
    EXPECT_EQ(ads().pauseRestartCounter, 1);
    for (Id id : {Id::A, Id::B, Id::C, Id::D})
        EXPECT_TRUE(net(id).calls().empty());
    EXPECT_FALSE(toastShown());
}

// Free XP on the desktop, where no video can play: the player is told, and nothing is stored
// that a later video would pay out.
TEST_F(Ads, FreeXpOnTheDesktopSaysThereIsNoVideoAndOwesNothing) {
    // This differs from an empty chain on a phone, which shows the same toast but leaves FreeCash
    // at 1. Here the debt must stay 0, or a restart's video on a phone could later pay for it.
    game.engine().device().setPlatform(DevicePlatform::Desktop);
    ads().FreeCash();
    EXPECT_TRUE(toastShown());
    EXPECT_EQ(prefs().getString(prefkeys::IsFreeCash), "");
    EXPECT_EQ(prefs().getInt(prefkeys::FreeCash), 0);
    for (Id id : {Id::A, Id::B, Id::C, Id::D})
        EXPECT_TRUE(net(id).calls().empty());
}

TEST_F(Ads, BannersAreNetworkAsAtThePositionAskedFor) {
    ads().ShowBanner_TopLeft();
    EXPECT_TRUE(net(Id::A).bannerVisible());
    ads().HideBanner();
    EXPECT_FALSE(net(Id::A).bannerVisible());
    ads().ShowBanner();
    EXPECT_TRUE(net(Id::A).bannerVisible());
    ads().ShowNetworkB_Banner();
    // Hiding keeps the banner and its position, so showing it again needs one call and no new
    // placing. B's banner leaves no trace in A's list, and each network receives the consent
    // answer itself before its first banner call.
    EXPECT_EQ(net(Id::A).calls(), (std::vector<std::string>{"consent false", "banner top left",
                                                            "banner hide", "banner show"}));
    EXPECT_EQ(net(Id::B).calls(),
              (std::vector<std::string>{"consent false", "banner bottom centred", "banner show"}));
}

TEST_F(Ads, ACounterSetOutOfRangeStartsItsCycleAgain) {
    // The four turns use small counter values, so 9 names none of them. It is taken as the first
    // turn: A shows, and the counter goes on to 1 and not to 10.
    ads().pauseCounter = 9;
    ads().PauseMenuAds();
    EXPECT_EQ(endShown(), (Shown{Id::A, kI}));
    EXPECT_EQ(ads().pauseCounter, 1);
}

TEST_F(Ads, TheAdvertCoversTheScreenWithACountdownAndACloseButton) {
    prefs().setInt(prefkeys::FreeCash, 1);
    net(Id::A).setAdSeconds(3.0f);
    ads().FreeCash();
    game.frames(2);
    GameObject& placeholder = game.find("AdPlaceholder");
    // Being in the persistent scene, the placeholder is not tied to the scene from which the
    // advert was opened.
    EXPECT_EQ(placeholder.scene(), &game.engine().persistentScene());
    EXPECT_EQ(game.component<Text>("AdPlaceholder/Backdrop/Title").text, "Advertisement");
    EXPECT_EQ(game.component<Text>("AdPlaceholder/Backdrop/Countdown").text, "Ends in 3 s");

    // Closed early: skipped, nothing paid; the next one watched to the end pays.
    game.click("AdPlaceholder/Backdrop/Close");
    game.frames(1);
    EXPECT_FALSE(net(Id::A).showing());
    EXPECT_EQ(game.engine().find("AdPlaceholder"), nullptr);
    EXPECT_EQ(readBalance(prefs()), 0);

    ads().FreeCash();
    game.engine().time().timeScale = 0.0f;  // a paused game does not stop the advert
    // Runs past the 3 seconds set above. The same Close button that counted as a skip before now
    // ends a finished advert, and the countdown text is gone.
    game.seconds(3.2);
    EXPECT_EQ(game.component<Text>("AdPlaceholder/Backdrop/Countdown").text.find("Ends in"),
              std::string::npos);
    game.click("AdPlaceholder/Backdrop/Close");
    EXPECT_EQ(readBalance(prefs()), 100);
}

// The whole flow on the shipped main menu of a phone: the offer, the advert, the reward; the
// same taps on the desktop show no advert and pay nothing.
TEST(AdsOnTheShippedMainMenu, WatchingTheFreeXpVideoToTheEndPaysItsXp) {
    for (DevicePlatform platform : {DevicePlatform::Android, DevicePlatform::Desktop}) {
        const bool phone = platform == DevicePlatform::Android;
        SCOPED_TRACE(phone ? "android" : "desktop");
        TestGame game;
        game.engine().device().setPlatform(platform);
        game.engine().prefs().setInt(prefkeys::PrivacyPolicy, 1);
        game.engine().scenes().loadNow("Main Menu");
        game.frames(2);
        // Read after the menu has started, because its first start grants 250 XP. A balance taken
        // earlier would count that grant as part of the advert's reward.
        const int before = readBalance(game.engine().prefs());
        game.click("Canvas/MainMenuPanel/FreeXP");
        game.click("Canvas/WatchVideoPanel/Box/Watch");
        // The placeholder must exist on the phone and must not on the desktop. This is an ASSERT
        // because the steps below look inside it.
        ASSERT_EQ(game.engine().find("AdPlaceholder") != nullptr, phone);
        if (!phone) {
            EXPECT_EQ(readBalance(game.engine().prefs()), before);
            continue;
        }
        EXPECT_EQ(game.component<Text>("AdPlaceholder/Backdrop/Caption").text,
                  "network A  -  rewarded video");
        game.seconds(5.5);
        game.click("AdPlaceholder/Backdrop/Close");
        game.frames(2);
        EXPECT_EQ(game.engine().find("AdPlaceholder"), nullptr);
        EXPECT_EQ(readBalance(game.engine().prefs()), before + AdsLoader::kFreeXpReward);
        EXPECT_EQ(game.component<Text>("Canvas/MainMenuPanel/Balance/Value").text,
                  formatXp(before + AdsLoader::kFreeXpReward));
    }
}

TEST(AdsLoaderService, SurvivesSceneLoadsAndASecondCopyDestroysItself) {
    TestGame game;
    game.loadJson(kWithAds, "First");
    // Kept to compare addresses later: after the second load the instance must be this same
    // object, with its counter and its list of requests intact.
    AdsLoader* first = AdsLoader::instance;
    ASSERT_NE(first, nullptr);
    game.frames(1);
    first->PauseMenuAds();
    EXPECT_EQ(first->gameObject().scene(), &game.engine().persistentScene());
    EXPECT_EQ(game.engine().device().sleepTimeout(), -1);

    game.loadJson(kWithAds, "Second");
    game.frames(1);
    EXPECT_EQ(AdsLoader::instance, first);
    EXPECT_EQ(game.engine().activeScene().find("AdsLoader"), nullptr);
    // Shows that the second scene did load, so the missing AdsLoader above means that the copy
    // removed itself and not that the scene was empty.
    EXPECT_NE(game.engine().activeScene().find("Other"), nullptr);
    EXPECT_EQ(first->pauseCounter, 1);
    EXPECT_EQ(first->requests(), std::vector<std::string_view>{"PauseMenuAds"});
}

TEST(AdsLoaderService, TheInstanceLeavesWithTheGame) {
    {
        // The inner block ends the game before the check. A pointer left behind would dangle into
        // the next test of the same process.
        TestGame game;
        game.loadJson(kWithAds);
        EXPECT_NE(AdsLoader::instance, nullptr);
    }
    EXPECT_EQ(AdsLoader::instance, nullptr);
}

TEST(AdsLoaderService, AWatchedVideoPaysEvenInASceneWithoutTheRewardComponent) {
    TestGame game;
    game.engine().device().setPlatform(DevicePlatform::Android);
    game.loadJson(R"({ "objects": [ { "name": "AdsLoader",
      "components": [ { "type": "AdsLoader" } ] } ] })");
    game.frames(1);
    // Makes sure of the premise: this scene has no reward component, so the 100 XP below must be
    // paid without one.
    ASSERT_EQ(OnRewardedComplete::instance, nullptr);
    AdsLoader::instance->FreeCash();
    standIn(Id::A).finish(AdOutcome::Finished);
    game.frames(1);
    EXPECT_EQ(readBalance(game.engine().prefs()), 100);
}

TEST(AdIdentifiers, ComeFromTheBuildUnlessTheSceneSetsThemAndAreNeverLogged) {
    TestGame game;
    // Only D's identifier is set in the scene, so the others must come from the build, while D's
    // shows that the scene's value wins.
    game.loadJson(R"({ "objects": [ { "name": "AdIds",
      "components": [ { "type": "AdIds", "networkDGameId": "scene-game-id" } ] } ] })");
    game.frames(1);
    ASSERT_NE(AdIds::_instance, nullptr);
    EXPECT_EQ(AdIds::_instance->networkCAppKey, SKYSHIFT_TEST_AD_NETWORK_C_APP_KEY);
    EXPECT_EQ(AdIds::_instance->networkDGameId, "scene-game-id");
    EXPECT_FALSE(AdIds::_instance->networkAAppId.empty());
    // The build has to supply a key that is not empty: an empty search text matches at position 0
    // of any line, and the check would fail.
    for (const std::string& line : game.log())
        EXPECT_EQ(line.find(SKYSHIFT_TEST_AD_NETWORK_C_APP_KEY), std::string::npos) << line;
}

}  // namespace
}  // namespace sky::test
