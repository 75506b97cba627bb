// Stunt rings, coins, collision penalties and water, on a small scene: the player's vehicle has
// two colliders, as the shipped vehicles do.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "flight/take_off_steps.h"
#include "gameplay/balance_display.h"
#include "gameplay/deduction_count.h"
#include "gameplay/game_manager.h"
#include "gameplay/ignore.h"
#include "gameplay/stunts_count.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class Scoring : public ::testing::Test {
protected:
    void start(int balance, int mode = 2) {
        game.engine().prefs().setInt("SelectedMode", mode);
        game.engine().prefs().setInt("TotalEarning", balance);
        game.loadFixture("stunts.json");
        game.frames(1);
        stunts().seedPraise(3);
    }
    GameObject& player() { return game.find("Player"); }
    StuntsCount& stunts() { return game.component<StuntsCount>("Player"); }
    DeductionCount& penalties() { return game.component<DeductionCount>("Player"); }
    int balance() { return game.engine().prefs().getInt("TotalEarning"); }
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    std::string text(std::string_view path) { return game.component<Text>(path).text; }
    float timeScale() { return game.engine().time().timeScale; }

    void placeAt(const glm::vec3& at) {
        player().transform().setPosition(at);
        game.component<Rigidbody>("Player").setVelocity(glm::vec3(0.0f));
        game.frames(3);
    }
    // Into the middle of a trigger, and out again far away.
    void passThrough(std::string_view path) {
        placeAt(game.find(path).transform().position());
        away();
    }
    // Against the near face of a solid box, and away again.
    void bump(std::string_view path) {
        placeAt(game.find(path).transform().position() + glm::vec3(0, 0, -2.9f));
        away();
    }
    void away() { placeAt({0, 0, -50}); }
    int played(std::string_view clip) {
        const auto& all = game.sounds().played();
        return int(std::count_if(all.begin(), all.end(),
                                 [&](const PlayedSound& p) { return p.clip == clip; }));
    }

    TestGame game;
};

struct PenaltyCase {
    int balance;
    int after;
    bool failed;
};

void PrintTo(const PenaltyCase& c, std::ostream* os) {
    *os << "a balance of " << c.balance;
}

class PenaltyByBalance : public Scoring, public ::testing::WithParamInterface<PenaltyCase> {};

// The penalty is 10 XP: a balance that covers it pays and shows the pop-up, one that does not
// is emptied and the level fails.
TEST_P(PenaltyByBalance, IsPaidWhileTheBalanceCoversItAndFailsTheLevelOtherwise) {
    const PenaltyCase& c = GetParam();
    start(c.balance);
    placeAt(game.find("Wall").transform().position() + glm::vec3(0, 0, -2.9f));
    EXPECT_EQ(balance(), c.after);
    EXPECT_EQ(text("Canvas/Earning/Text"), std::to_string(c.after) + " XP");
    EXPECT_EQ(text("Canvas/JetEarning/Text"), std::to_string(c.after) + " XP");
    EXPECT_EQ(shown("Canvas/Failed"), c.failed);
    EXPECT_EQ(penalties().penaltyUnpaid(), c.failed);
    EXPECT_FLOAT_EQ(timeScale(), c.failed ? 0.0f : 1.0f);
    EXPECT_EQ(shown("Canvas/Penalty"), !c.failed);
    EXPECT_EQ(text("Canvas/Penalty/Amount"), c.failed ? "" : "10 XP");
    EXPECT_EQ(game.countLogged("vibrate"), 1);
}

INSTANTIATE_TEST_SUITE_P(DeductionCount, PenaltyByBalance,
                         ::testing::Values(PenaltyCase{25, 15, false}, PenaltyCase{10, 0, false},
                                           PenaltyCase{9, 0, true}, PenaltyCase{0, 0, true}),
                         [](const ::testing::TestParamInfo<PenaltyCase>& info) {
                             return "Balance" + std::to_string(info.param.balance);
                         });

TEST_F(Scoring, TrafficAndUntaggedSceneryCostTheGroundAndTheOtherFormDoNot) {
    const std::pair<const char*, int> cases[] = {
        {"Ground", 100}, {"OtherForm", 100}, {"Wall", 90}, {"Traffic", 90}};
    for (auto [what, after] : cases) {
        start(100);
        bump(what);
        EXPECT_EQ(balance(), after) << what;
    }
}

// A touch starts a 2 s cool-down: the pop-up goes after 1 s, and only after 2 s does the next
// touch cost again.
TEST_F(Scoring, TwoCollisionsHalfASecondApartCostOnce) {
    start(100);
    bump("Wall");
    game.seconds(0.5);
    bump("Traffic");
    EXPECT_EQ(balance(), 90);
    EXPECT_TRUE(penalties().coolingDown());
    game.seconds(0.5);
    EXPECT_FALSE(shown("Canvas/Penalty"));
    game.seconds(1.0);
    EXPECT_FALSE(penalties().coolingDown());
    bump("Wall");
    EXPECT_EQ(balance(), 80);
}

// The vehicle is hidden (a conversion) during the cool-down: the pop-up still goes and the
// cool-down still ends, so the vehicle pays again when it is back.
TEST_F(Scoring, TheCoolDownEndsWhileTheVehicleIsHidden) {
    start(100);
    bump("Wall");
    player().setActive(false);
    game.seconds(2.1);
    EXPECT_FALSE(shown("Canvas/Penalty"));
    player().setActive(true);
    bump("Wall");
    EXPECT_EQ(balance(), 80);
}

TEST_F(Scoring, TheTutorialChargesNothing) {
    start(5, 0);
    bump("Wall");
    bump("Traffic");
    EXPECT_EQ(balance(), 5);
    EXPECT_FALSE(shown("Canvas/Failed"));
    EXPECT_FALSE(penalties().coolingDown());
}

class WaterInMode : public Scoring, public ::testing::WithParamInterface<int> {};

// The fall goes on at half speed behind the failed panel, the flight controls and the follow
// camera stop, and a second entry changes nothing.
TEST_P(WaterInMode, FailsTheLevelAndSlowsTheFallToHalfSpeed) {
    start(100, GetParam());
    passThrough("Sea");
    EXPECT_TRUE(shown("Canvas/Failed"));
    EXPECT_FLOAT_EQ(timeScale(), 0.5f);
    EXPECT_TRUE(penalties().fellInWater());
    EXPECT_FALSE(shown("FlyControl"));
    EXPECT_FALSE(game.component<MotorbikeCamera>("MainCamera").enabled());
    EXPECT_EQ(balance(), 100);
    game.engine().time().timeScale = 1;
    passThrough("Sea");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(DeductionCount, WaterInMode, ::testing::Values(0, 1, 2), kModeNames);

// Behind the complete panel the jet flies on by itself: what it meets there neither costs XP
// nor fails the finished level.
TEST_F(Scoring, NothingIsChargedOnceTheLevelIsComplete) {
    start(5);
    game.find("Canvas/Complete").setActive(true);
    bump("Wall");
    passThrough("Sea");
    EXPECT_EQ(balance(), 5);
    EXPECT_FALSE(shown("Canvas/Failed"));
    EXPECT_FALSE(penalties().fellInWater());
}

// ---- stunts and coins ---------------------------------------------------------------------

TEST_F(Scoring, TwoStuntRingsWithin1_9SecondsPayOnce) {
    start(100);
    passThrough("StuntA");
    EXPECT_EQ(balance(), 125);
    EXPECT_TRUE(shown("Canvas/Praise"));
    const auto& praise = StuntsCount::praiseMessages();
    EXPECT_NE(std::find(praise.begin(), praise.end(), text("Canvas/Praise/Text")), praise.end());
    EXPECT_EQ(played("cheer"), 1);
    EXPECT_EQ(text("Canvas/Earning/Text"), "125 XP");
    EXPECT_EQ(game.countLogged("Stunt"), 1);
    game.seconds(1.5);
    passThrough("StuntB");
    EXPECT_EQ(balance(), 125);
    EXPECT_EQ(played("cheer"), 1);
    // The praise clears 1.9 s after the first exit; then the next ring pays.
    game.seconds(0.5);
    EXPECT_FALSE(shown("Canvas/Praise"));
    EXPECT_FALSE(stunts().praising());
    game.seconds(1.5);
    passThrough("StuntB");
    EXPECT_EQ(balance(), 150);
}

// Both of the vehicle's colliders reach the coin in the same step: it pays 2 XP once, also
// during the praise of a stunt, and shows its pick-up effect in its place.
TEST_F(Scoring, ACoinInThePraisePeriodPaysTwo) {
    start(100);
    passThrough("StuntA");
    ASSERT_TRUE(stunts().praising());
    passThrough("CoinSpot");
    EXPECT_EQ(balance(), 127);
    EXPECT_FALSE(game.find("CoinSpot/Coin").activeSelf());
    EXPECT_TRUE(shown("CoinSpot/Sparkle"));
    EXPECT_EQ(played("coin"), 1);
    EXPECT_EQ(text("Canvas/JetEarning/Text"), "127 XP");
}

TEST_F(Scoring, EveryPraiseMessageCanAppear) {
    start(0);
    std::set<std::string> seen;
    for (int pass = 0; pass < 40 && seen.size() < 4; ++pass) {
        passThrough("StuntA");
        seen.insert(text("Canvas/Praise/Text"));
        game.seconds(2.1);  // the praise clears and the ring is a trigger again
    }
    const auto& praise = StuntsCount::praiseMessages();
    EXPECT_EQ(seen, std::set<std::string>(praise.begin(), praise.end()));
}

// The end of a praise period stops the sound on the vehicle itself, as well as the message.
TEST_F(Scoring, TheEndOfThePraiseStopsTheVehiclesOwnSound) {
    start(0);
    ASSERT_TRUE(game.component<AudioSource>("Player").isPlaying());
    passThrough("StuntA");
    game.seconds(2);
    EXPECT_FALSE(game.component<AudioSource>("Player").isPlaying());
}

// ---- on the shipped scene ---------------------------------------------------------------

// Career level 1 with bike 0, briefed and riding, on the balance of a new player.
class ShippedScoring : public ::testing::Test {
protected:
    void start(int mode = 2) {
        PreferenceStore& prefs = game.engine().prefs();
        prefs.setInt("SelectedMode", mode);
        prefs.setInt("selectedLevelNumber", 1);
        prefs.setInt("SelectedVehicleIndex", 0);
        prefs.setInt("TotalEarning", 250);
        game.engine().scenes().loadNow("Scifi Gameplay");
        game.frames(2);
        if (mode == 2) game.click("Panels/Instructions/Ok");
    }
    GameObject& bike() { return game.find("Bikes/Bike0"); }
    int balance() { return game.engine().prefs().getInt("TotalEarning"); }
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    // Moves a vehicle's middle in half-metre steps from 10 m before `from` to 10 m past `to`.
    void driveThrough(GameObject& vehicle, const glm::vec3& from, const glm::vec3& to) {
        vehicle.getComponent<Rigidbody>()->setKinematic(true);
        const glm::vec3 way = glm::normalize(to - from);
        for (float d = -10; d <= glm::distance(from, to) + 10; d += 0.5f) {
            vehicle.transform().setPosition(from + way * d - glm::vec3(0, 0.85f, 0));
            game.frames(1);
        }
    }
    void driveThrough(GameObject& vehicle, const Transform& ring) {
        driveThrough(vehicle, ring.position(), ring.position() + ring.forward());
    }
    // A flying vehicle of bike 0 where a take-off makes it.
    GameObject* flyingVehicle(const std::string& kind) {
        return createFlyingVehicle(TemplateRef{"flying_" + kind + "0"},
                                   ObjectRef(&game.find("Bikes/Bike0/TakeOffSpawn")));
    }

    TestGame game;
};

// The bikes, their flying twins and every vehicle a take-off makes score stunts and coins and
// pay for collisions, reporting to the HUD.
TEST_F(ShippedScoring, EveryPlayerVehicleCarriesTheScorers) {
    start();
    std::vector<GameObject*> vehicles;
    for (int i = 0; i < 5; ++i) {
        vehicles.push_back(&game.find("Bikes/Bike" + std::to_string(i)));
        vehicles.push_back(&game.find("Jets/Jet" + std::to_string(i)));
    }
    for (const char* kind : {"jet", "aircraft", "helicopter"})
        vehicles.push_back(flyingVehicle(kind));
    for (GameObject* v : vehicles) {
        ASSERT_NE(v, nullptr);
        const auto* stunts = v->getComponent<StuntsCount>();
        const auto* penalties = v->getComponent<DeductionCount>();
        ASSERT_TRUE(stunts && penalties && v->getComponent<Ignore>()) << v->path();
        EXPECT_GT(stunts->rewardOnStuntComplete, 0) << v->path();
        EXPECT_GT(penalties->amount, 0) << v->path();
        for (const ObjectRef* ref :
             {&stunts->soundMasterAudioSource, &stunts->stuntCrossedMeassage,
              &stunts->scoreCountText, &stunts->scoreEarninJetUi, &penalties->earningImage,
              &penalties->earningJetUI, &penalties->deductionImage})
            EXPECT_TRUE(*ref) << v->path();
    }
}

// Riding through the first stunt ring on the Skyway pays its reward with the praise over the
// HUD; the ground rings show in career only.
TEST_F(ShippedScoring, AGroundStuntRingPaysAndPraisesInCareer) {
    start();
    GameObject& ring = game.find("GroundStunts/StuntRing1");
    ASSERT_TRUE(ring.activeInHierarchy());
    const glm::vec3 low = ring.transform().position() - glm::vec3(0, 1.4f, 0);
    driveThrough(bike(), low, low + glm::vec3(1, 0, 0));
    EXPECT_EQ(balance(), 275);
    EXPECT_TRUE(shown("Controls/StuntMessage"));
    const auto& praise = StuntsCount::praiseMessages();
    EXPECT_NE(std::find(praise.begin(), praise.end(),
                        game.component<Text>("Controls/StuntMessage/Text").text),
              praise.end());
    game.seconds(2);
    EXPECT_FALSE(shown("Controls/StuntMessage"));
}

TEST_F(ShippedScoring, TheGroundStuntRingsStayHiddenInTheTutorial) {
    start(0);
    EXPECT_FALSE(shown("GroundStunts"));
}

TEST_F(ShippedScoring, TheJetScoresAnAirStuntRing) {
    start();
    game.component<GameManager>("GameManager").ToJet();
    game.seconds(1.8);
    const GameObject& ring = game.find("AirStunts/StuntRing1");
    driveThrough(game.find("Jets/Jet0"), ring.transform());
    EXPECT_EQ(balance(), 275);
}

// A row of coins along a city avenue: each pays 2 XP as the bike rides down the lane.
TEST_F(ShippedScoring, EachCoinOfARowPaysTwo) {
    start();
    GameObject& row = game.find("Coins");
    GameObject& first = *row.child(0)->child(0);
    GameObject& last = *row.child(4)->child(0);
    driveThrough(bike(), first.transform().position(), last.transform().position());
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(row.child(k)->child(0)->activeSelf()) << k;
    EXPECT_EQ(balance(), 260);
}

TEST_F(ShippedScoring, ATowerCostsTenXpAndTheSeaFailsTheLevelAtHalfSpeed) {
    start();
    const Transform& tower = game.find("World/NeonCity/Tower15").transform();
    bike().transform().setPosition(
        tower.position() - glm::vec3(tower.lossyScale().x / 2 + 0.3f, tower.position().y, 0));
    game.frames(3);
    EXPECT_EQ(balance(), 240);
    EXPECT_TRUE(shown("Controls/Penalty"));
    EXPECT_EQ(game.component<Text>("Controls/Penalty/Amount").text, "10 XP");
    // The balance counts down beside the pop-up, the loss in red.
    game.seconds(1);
    const Text& loss = game.component<Text>("Controls/Earning/Gain");
    EXPECT_EQ(loss.text, "-10");
    const Color lossColor = game.component<BalanceDisplay>("Controls/Earning").lossColor;
    EXPECT_EQ((Color{loss.color.r, loss.color.g, loss.color.b, 1}), lossColor);
    bike().transform().setPosition({0, -10, -600});
    game.frames(3);
    EXPECT_TRUE(shown("Panels/Failed"));
    EXPECT_FLOAT_EQ(game.engine().time().timeScale, 0.5f);
}

// The scorer on the helicopter's root stops the root's own sound as a praise ends: its engine
// hums on a child, so it keeps humming through rings and coins.
TEST_F(ShippedScoring, TheHelicoptersEngineHumsOnAfterAPraise) {
    start();
    GameObject* heli = flyingVehicle("helicopter");
    ASSERT_NE(heli, nullptr);
    game.frames(2);
    auto& engine = game.component<AudioSource>(heli->path() + "/EngineSound");
    engine.play();
    heli->getComponent<StuntsCount>()->unChecked();
    EXPECT_TRUE(engine.isPlaying());
}

}  // namespace
}  // namespace sky::test
