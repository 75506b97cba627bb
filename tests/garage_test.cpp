/*
 * Plays the shipped garage scene with clicks, key presses and direct calls, then reads the outcome
 * from the preference store, from what the scene shows and from the sounds heard. The Garage
 * fixture owns one TestGame per test; open() loads the scene on whatever preferences the test has
 * written, and the helpers look objects up by path in the scene then running. What must be known
 * at loading, such as an owned vehicle, is written before open(); balances are often written after
 * it, because the garage follows the store while it runs. Parameterised fixtures add tables for
 * opening, play routes and purchases. The last two tests stand apart: one feeds small JSON scenes
 * to the loader, the other runs the game as its own process with a tap script.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/ads_loader.h"
#include "garage/vehicle_selection.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/device/device_services.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/game_process.h"
#include "support/scene_flow.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// The shipped garage, opened on a store prepared by each test.
class Garage : public ::testing::Test {
protected:
    // Writes to the store the running engine uses, so a call after open() reaches the open garage
    // too: the balance label shows a new TotalEarning one frame later.
    void setPref(std::string_view key, int value) { game.engine().prefs().setInt(key, value); }
    // A key that was never written reads as 0, so an expected 0 cannot tell a missing key from a
    // stored 0.
    int pref(std::string_view key) { return game.engine().prefs().getInt(key, 0); }
    // Loads the scene and runs one frame, so that checks see a garage that has already run. A
    // second call in the same test loads the garage afresh.
    void open() {
        game.engine().scenes().loadNow("ScifiGarage");
        game.frames(1);
    }
    // Looked up again on each call, so it finds the component of the scene now loaded. Do not keep
    // the reference across a scene load.
    VehicleSelection& garage() { return game.component<VehicleSelection>("Garage"); }
    // An object counts as shown only if its parents are active as well, so a part of a hidden
    // vehicle reads as hidden whatever its own state.
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    bool interactable(std::string_view path) { return game.component<Button>(path).interactable; }
    std::string label(std::string_view path) { return game.component<Text>(path).text; }
    // Counts from the last sounds().clear(), or from the start of the game. Opening with sound on
    // already gives one click, so tests that count a single action clear the list first.
    int clicks() { return game.sounds().heardCount("click"); }
    // Browses to the right only, and does nothing when the garage is already at or past the index.
    // The index must be 0 to 4: at vehicle 4 further clicks move nothing, so a larger one would
    // loop forever.
    void browseTo(int index) {
        while (garage().activeObjectIdx < index)
            game.click("Canvas/Right");
    }
    // part(2, "Wings") gives "Showroom/Turntable/Vehicles/Vehicle2/Wings". With an empty child the
    // path ends in a slash, and the tests use that form for the vehicle itself.
    std::string part(int vehicle, const char* child) {
        return "Showroom/Turntable/Vehicles/Vehicle" + std::to_string(vehicle) + "/" + child;
    }
    bool dialogueOpen() { return shown("Canvas/NotEnoughXp"); }
    TestGame game;
};

// One stored Sound value and what opening the garage with it must do.
struct Opening {
    const char* name;
    // 0 is sound on and 1 is sound off; the table also tries 7, which is neither.
    int sound;
    int expectedClicks;
    bool clickSourceShown;
    const char* logLine;  // "" for none
};

// The parameter interface is mixed in beside Garage, which already derives from Test;
// TestWithParam would bring in a second Test base.
class GarageOpening : public Garage, public ::testing::WithParamInterface<Opening> {};

TEST_P(GarageOpening, OwnsVehicleZeroAndItsWingsAndClicksOnlyWithSoundOn) {
    setPref("Sound", GetParam().sound);
    // Starts from a rotor left fitted (0 is wings, 1 propeller, 2 rotor), so the 0 expected below
    // proves that opening writes the key and does not just leave it unset.
    setPref("PartAttached", 2);
    open();
    EXPECT_EQ(pref("Vehicle0"), 1);
    EXPECT_EQ(pref("wings0"), 1);
    EXPECT_EQ(pref("PartAttached"), 0) << "an owned vehicle is shown with its wings";
    EXPECT_EQ(clicks(), GetParam().expectedClicks);
    EXPECT_EQ(shown("Sounds/Click"), GetParam().clickSourceShown);
    // Compares two booleans: whether either line was logged, and whether one is expected. For the
    // value 7 neither may appear; for 0 and 1 the next check says which of them it must be.
    EXPECT_EQ(game.logged("BG Sound ON") || game.logged("BG Sound OFF"), *GetParam().logLine != 0);
    if (*GetParam().logLine) {
        EXPECT_TRUE(game.logged(GetParam().logLine));
    }
    EXPECT_TRUE(shown(part(0, "Wings")));
    EXPECT_FALSE(shown(part(0, "Propeller")));
    EXPECT_FALSE(shown(part(0, "Rotor")));
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(shown(part(i, ""))) << i;
    EXPECT_TRUE(interactable("Canvas/Play"));
    EXPECT_FALSE(shown("Canvas/Buy"));
    EXPECT_FALSE(shown("Canvas/Lock"));
    // TotalEarning was never written in this test, so the balance reads as 0.
    EXPECT_EQ(label("Canvas/BalanceBox/Balance"), "0 XP");
}

// The lambda turns each case's name into part of the test's name, so names must be unique and free
// of spaces. The value 7 mixes the two known outcomes: the click source stays shown, as with sound
// on, but no click is heard, as with sound off.
INSTANTIATE_TEST_SUITE_P(Garage, GarageOpening,
                         ::testing::Values(Opening{"SoundOn", 0, 1, true, "BG Sound ON"},
                                           Opening{"SoundOff", 1, 0, false, "BG Sound OFF"},
                                           Opening{"UnknownSoundValue", 7, 0, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Garage, BrowseButtonsStopAtBothEndsAndShowEachVehicleWithItsPrice) {
    open();
    EXPECT_FALSE(interactable("Canvas/Left"));
    EXPECT_TRUE(interactable("Canvas/Right"));
    const std::vector<int> prices = garage().prices;
    // Starts at 1 because vehicle 0 is owned from the opening on, and an owned vehicle shows
    // "Owned" where these show a price.
    for (int i = 1; i < 5; ++i) {
        game.click("Canvas/Right");
        // Stops the test here if the click did not move on, since the checks below compare against
        // vehicle i.
        ASSERT_EQ(garage().activeObjectIdx, i);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(shown(part(j, "")), i == j) << i << " " << j;
        EXPECT_EQ(label("Canvas/PriceBox/Price"), std::to_string(prices[i]) + " XP");
        const bool last = i == 4;
        EXPECT_TRUE(interactable("Canvas/Left")) << i;
        EXPECT_EQ(interactable("Canvas/Right"), !last) << i;
        // Not owned: all three parts hidden, the lock and the buy button up, Play asleep.
        EXPECT_FALSE(shown(part(i, "Wings")) || shown(part(i, "Propeller")) ||
                     shown(part(i, "Rotor")));
        EXPECT_TRUE(shown("Canvas/Lock") && shown("Canvas/Buy"));
        EXPECT_TRUE(shown("Canvas/Play"));
        EXPECT_FALSE(interactable("Canvas/Play"));
    }
    // A call past the end keeps the last vehicle.
    garage().RightFun();
    EXPECT_EQ(garage().activeObjectIdx, 4);
    EXPECT_TRUE(shown(part(4, "")));
    for (int i = 3; i >= 0; --i)
        game.click("Canvas/Left");
    EXPECT_EQ(garage().activeObjectIdx, 0);
    EXPECT_FALSE(interactable("Canvas/Left"));
    EXPECT_TRUE(shown(part(0, "Wings")));
    EXPECT_FALSE(shown("Canvas/Lock"));
}

TEST_F(Garage, BrowsingFillsTheEightBarsWithTheVehiclesStatsWithinHalfASecond) {
    open();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        browseTo(i);
        // A little over the half second in the test's name, so the bars have finished filling when
        // they are read.
        game.seconds(0.55);
        const VehicleInfo& info = garage().vehicleInfo_List[i];
        // Pairs each bar with the field that feeds it, and the two names often differ. Eight bars
        // show five fields: handling fills handling, flySpeed and damage, while stars fills
        // maxHeight and fireRange. The price used here is a bar's fill, not the XP price kept in
        // prices.
        const std::pair<const char*, float> bars[] = {
            {"speed", info.speed},       {"acceleration", info.acceleration},
            {"handling", info.handling}, {"maxHeight", info.stars},
            {"wingSpan", info.price},    {"flySpeed", info.handling},
            {"fireRange", info.stars},   {"damage", info.handling}};
        for (const auto& [bar, value] : bars)
            EXPECT_NEAR(
                game.component<Image>(std::string("Canvas/Stats/") + bar + "Track/Fill").fillAmount,
                value, 1e-4f)
                << bar;
    }
}

TEST_F(Garage, EscapeWithNoDialogueGoesBackToTheMainMenuWithTwoClicks) {
    open();
    // Drops the click made by opening the garage, which would turn the expected 2 into 3.
    game.sounds().clear();
    game.pressKey("escape");
    EXPECT_EQ(clicks(), 2);
    // Read right after the key press and before the frames that bring in the main menu, so
    // HideBanner is the garage's own last request.
    EXPECT_EQ(AdsLoader::instance->requests().back(), "HideBanner");
    EXPECT_TRUE(runUntilScene(game, "Main Menu", 600));
}

// The direct way back loads the main menu once: the menu it opens stays the one that runs.
TEST_F(Garage, BackPressedOpensTheMainMenuOnce) {
    open();
    garage().backPressed();
    EXPECT_TRUE(shown("Canvas/Loading"));
    ASSERT_TRUE(runUntilScene(game, "Main Menu", 600));
    // The reference turns false once the object it points to is destroyed. A second load would
    // replace this canvas, and the 120 frames below give such a load time to happen.
    const ObjectRef menu(&game.find("Canvas"));
    game.frames(120);
    EXPECT_TRUE(menu) << "the main menu was built a second time";
}

TEST_F(Garage, AClosedVideoOfferTakesOneEscapeToForgetAndTheNextToLeave) {
    open();
    game.click("Canvas/FreeCash/FreeXp");
    EXPECT_TRUE(shown("Canvas/WatchVideo"));
    game.click("Canvas/WatchVideo/Close");
    EXPECT_FALSE(shown("Canvas/WatchVideo"));
    // From here one click means that escape was spent on the closed offer: it clears
    // isanOtherDialougeOpened and stays in the garage. An escape that leaves makes two clicks.
    game.sounds().clear();
    game.pressKey("escape");
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(garage().isanOtherDialougeOpened);
    // A scene change may take some frames to show, so the test lets 30 pass before it says that
    // the garage has stayed.
    game.frames(30);
    EXPECT_EQ(game.engine().activeScene().name(), "ScifiGarage");
    game.pressKey("escape");
    EXPECT_TRUE(runUntilScene(game, "Main Menu", 600));
}

TEST_F(Garage, EscapeClosesTheInsufficientXpDialogueAsItsButtonDoes) {
    open();
    browseTo(1);
    // Both ways of closing run in the same open garage, so the second round also shows that the
    // dialogue opens again after an escape. The balance is 0 throughout, which is why Buy always
    // ends in the dialogue here.
    for (bool byEscape : {true, false}) {
        game.click("Canvas/Buy");
        ASSERT_TRUE(dialogueOpen());
        if (byEscape)
            game.pressKey("escape");
        else
            game.click("Canvas/NotEnoughXp/Cancel");
        EXPECT_FALSE(dialogueOpen()) << byEscape;
        EXPECT_FALSE(garage().isanOtherDialougeOpened);
        // The loading panel would show that escape had left the garage instead of just closing the
        // dialogue.
        EXPECT_FALSE(shown("Canvas/Loading"));
    }
}

TEST_F(Garage, TheSettingsPanelTogglesAndEscapeStillLeavesTheGarage) {
    open();
    game.click("Canvas/Settings");
    EXPECT_TRUE(shown("SettingsPanel/Panel"));
    // The menus' own panel: its switches act from the garage too.
    game.click("SettingsPanel/Panel/Box/SoundOff");
    EXPECT_EQ(pref("Sound"), 1);
    game.click("SettingsPanel/Panel/Box/Close");
    EXPECT_FALSE(shown("SettingsPanel/Panel"));
    // If the garage missed that Close had hidden the panel, this click would count as the second
    // half of a toggle and leave it hidden.
    game.click("Canvas/Settings");
    EXPECT_TRUE(shown("SettingsPanel/Panel")) << "Close counts as the garage's own toggle";
    // Pressed with the settings panel open: unlike the dialogues, the panel does not use up the
    // escape.
    game.pressKey("escape");
    EXPECT_TRUE(runUntilScene(game, "Main Menu", 600));
}

// A stored mode and tutorial state, with the scene Play must then load. Mode 0 is listed with both
// tutorial values because there the value decides: 0 leads to "Scifi Gameplay", 1 to "Level
// Selection".
struct PlayRoute {
    const char* name;
    int mode, tutorialDone;
    const char* scene;
};

class GaragePlay : public Garage, public ::testing::WithParamInterface<PlayRoute> {};

TEST_P(GaragePlay, WritesTheShownVehicleAndLoadsTheModesScene) {
    setPref("SelectedMode", GetParam().mode);
    setPref("Tutorial", GetParam().tutorialDone);
    // Play is not interactable on a vehicle that is not owned, so vehicle 2 has to be owned before
    // the test browses to it.
    setPref("Vehicle2", 1);
    open();
    browseTo(2);
    game.click("Canvas/Play");
    // The shown index goes to two keys, and both must agree.
    EXPECT_EQ(pref("SelectedVehicleIndex"), 2);
    EXPECT_EQ(pref("Vehicle"), 2);
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_TRUE(runUntilScene(game, GetParam().scene, 600));
}

INSTANTIATE_TEST_SUITE_P(Garage, GaragePlay,
                         ::testing::Values(PlayRoute{"FreeRide", 1, 0, "Scifi Gameplay"},
                                           PlayRoute{"TutorialNotDone", 0, 0, "Scifi Gameplay"},
                                           PlayRoute{"TutorialDone", 0, 1, "Level Selection"},
                                           PlayRoute{"Career", 2, 0, "Level Selection"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One press of a buy button, with the balance before it and what it may change.
struct Purchase {
    const char* name;
    int balance;  // -1: the shown vehicle's price
    int vehicle;
    bool vehicleOwned;
    const char* button;
    int balanceAfter;  // -1: 0 after paying the price
    const char* key;   // the ownership keys that must read 1 ("wings1" comes with "Vehicle1")
    // 0, 1 or 2 is the part fitted by the purchase; 5 means the press left the test's own marker
    // alone.
    int partAttached;
    bool dialogue;
    int clicks;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the struct's
// raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const Purchase& c, std::ostream* os) {
    *os << c.name;
}

class GaragePurchases : public Garage, public ::testing::WithParamInterface<Purchase> {};

TEST_P(GaragePurchases, ChargeWhatTheRulesSayAndNothingElse) {
    const Purchase& c = GetParam();
    if (c.vehicleOwned) setPref("Vehicle" + std::to_string(c.vehicle), 1);
    open();
    browseTo(c.vehicle);
    const int price = garage().prices[c.vehicle];
    // Set after browsing, when the price that stands for -1 is known. The case with 1199 needs
    // vehicle 1 to cost more than that in the scene, so a lower price there means changing the
    // table too.
    setPref("TotalEarning", c.balance < 0 ? price : c.balance);
    // 5 matches no part, so reading it back proves that nothing was fitted. It must be written
    // after browsing, because showing an owned vehicle fits its wings and writes 0.
    setPref("PartAttached", 5);
    // Ownership keys of vehicles 0 and 1, the two in the table. Their values are noted before the
    // press so that a purchase touching the wrong key is caught.
    const std::vector<std::string> before = {"Vehicle1", "wings1",     "propeller0",
                                             "heli0",    "propeller1", "heli1"};
    std::vector<int> keysBefore;
    for (const std::string& k : before)
        keysBefore.push_back(pref(k));
    game.sounds().clear();
    game.click(std::string("Canvas/") + c.button);
    EXPECT_EQ(pref("TotalEarning"), c.balanceAfter < 0 ? 0 : c.balanceAfter);
    EXPECT_EQ(dialogueOpen(), c.dialogue);
    EXPECT_EQ(pref("PartAttached"), c.partAttached);
    EXPECT_EQ(clicks(), c.clicks);
    // Compares the keys this purchase should not touch. With "propeller0" the other five must be
    // unchanged; with "Vehicle1" wings1 is left out as well, which leaves four; with no key all
    // six are compared.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!(*c.key && (before[i] == c.key ||
                         (std::string(c.key) == "Vehicle1" && before[i] == "wings1")))) {
            EXPECT_EQ(pref(before[i]), keysBefore[i]) << before[i];
        }
    if (*c.key) {
        EXPECT_EQ(pref(c.key), 1) << c.key;
    }
    if (std::string(c.key) == "Vehicle1") {
        EXPECT_EQ(pref("wings1"), 1);
    }
}

// The propeller asks for a balance of 3000 but takes 1500, so 3000 leaves 1500 and 2999 is
// refused. The rotor asks for 3000 and takes it whole. For a vehicle not owned, a balance of 5000
// gives no sale and no dialogue, while 2000 does open the dialogue: too small a balance is
// reported even where the part could not be bought.
INSTANTIATE_TEST_SUITE_P(
    Garage, GaragePurchases,
    ::testing::Values(
        Purchase{"VehicleAtExactlyTheBalance", -1, 1, false, "Buy", -1, "Vehicle1", 0, false, 2},
        Purchase{"VehicleOneShort", 1199, 1, false, "Buy", 1199, "", 5, true, 1},
        Purchase{"PropellerOn3000", 3000, 0, true, "PropellerButton", 1500, "propeller0", 1, false,
                 1},
        Purchase{"RotorOn3000", 3000, 0, true, "RotorButton", 0, "heli0", 2, false, 1},
        Purchase{"PropellerOn1500", 1500, 0, true, "PropellerButton", 1500, "", 5, true, 1},
        Purchase{"PropellerOn2999", 2999, 0, true, "PropellerButton", 2999, "", 5, true, 1},
        Purchase{"RotorOn2999", 2999, 0, true, "RotorButton", 2999, "", 5, true, 1},
        Purchase{"PropellerForAVehicleNotOwned", 5000, 1, false, "PropellerButton", 5000, "", 5,
                 false, 1},
        Purchase{"RotorForAVehicleNotOwnedOnASmallBalance", 2000, 1, false, "RotorButton", 2000, "",
                 5, true, 1},
        Purchase{"PropellerOnABoughtVehicle", 3000, 1, true, "PropellerButton", 1500, "propeller1",
                 1, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Garage, BuyingAVehicleFitsItsWingsAndWakesPlayAtOnce) {
    open();
    browseTo(1);
    setPref("TotalEarning", 5000);
    game.frames(1);
    EXPECT_FALSE(interactable("Canvas/Play"));
    // Called directly, not by a click, and followed by no frame: the wings, their key and the Play
    // button must be right when Buy() returns. The locks and the balance label are checked after
    // one more frame.
    garage().Buy();
    EXPECT_EQ(pref("wings1"), 1);
    EXPECT_TRUE(interactable("Canvas/Play"));
    EXPECT_TRUE(shown(part(1, "Wings")));
    game.frames(1);
    EXPECT_FALSE(shown("Canvas/Buy") || shown("Canvas/Lock") ||
                 shown("Canvas/WingsButton/WingsLock"));
    // A vehicle comes with its wings alone; its propeller stays locked until it is bought.
    EXPECT_TRUE(shown("Canvas/PropellerButton/PropellerLock"));
    EXPECT_EQ(label("Canvas/BalanceBox/Balance"),
              std::to_string(5000 - garage().prices[1]) + " XP");
}

// The mouse's hint shows on the desktop until a finger touches the screen, never on a phone.
TEST_F(Garage, TheMouseHintShowsOnlyWhereThereIsAMouse) {
    // The platform is set before each open(), so every round loads the garage on the device it
    // checks.
    for (DevicePlatform phone : {DevicePlatform::Android, DevicePlatform::IOS}) {
        game.engine().device().setPlatform(phone);
        open();
        game.frames(1);
        EXPECT_FALSE(shown("Canvas/Hint"));
    }
    game.engine().device().setPlatform(DevicePlatform::Desktop);
    open();
    game.frames(1);
    EXPECT_TRUE(shown("Canvas/Hint"));
    game.click("Canvas/Right");
    EXPECT_TRUE(shown("Canvas/Hint")) << "the mouse clicked";
    game.pointerDown({5, 5}, 1);
    game.pointerUp({5, 5}, 1);
    EXPECT_FALSE(shown("Canvas/Hint")) << "a finger touched";
}

// What the price box and the part buttons say, as the player browses, buys and fits.
TEST_F(Garage, SaysWhatIsOwnedAndWhatIsFitted) {
    setPref("TotalEarning", 5000);
    open();
    // Joins the names of the buttons that carry the Fitted mark. Comparing with a single name
    // therefore also proves that no second mark is up, since two would read
    // "WingsButtonPropellerButton".
    const auto fitted = [&] {
        std::string which;
        for (const char* button : {"WingsButton", "PropellerButton", "RotorButton"})
            if (shown(std::string("Canvas/") + button + "/Fitted")) which += button;
        return which;
    };
    EXPECT_EQ(label("Canvas/PriceBox/Price"), "Owned") << "vehicle 0 is the player's";
    EXPECT_EQ(fitted(), "WingsButton");
    // A locked part says what the balance must hold to buy it.
    EXPECT_EQ(label("Canvas/PropellerButton/PropellerLock/Price"),
              std::to_string(garage().propellerNeeded) + " XP");
    EXPECT_EQ(label("Canvas/RotorButton/RotorLock/Price"),
              std::to_string(garage().heliPrice) + " XP");
    browseTo(1);
    EXPECT_EQ(label("Canvas/PriceBox/Price"), std::to_string(garage().prices[1]) + " XP");
    EXPECT_EQ(fitted(), "") << "nothing is fitted to a vehicle not yet bought";
    game.click("Canvas/Buy");
    EXPECT_EQ(label("Canvas/PriceBox/Price"), "Owned");
    EXPECT_EQ(fitted(), "WingsButton");
    // Buying the vehicle has lowered the balance by its price; this puts it back to what the
    // propeller asks for, whatever the vehicle cost.
    setPref("TotalEarning", 3000);
    game.click("Canvas/PropellerButton");
    ASSERT_EQ(pref("propeller1"), 1);
    EXPECT_EQ(fitted(), "PropellerButton");
    game.click("Canvas/WingsButton");
    EXPECT_EQ(fitted(), "WingsButton");
}

TEST_F(Garage, ABoughtPropellerIsFittedAgainForFreeAndBrowsingRefitsTheWings) {
    setPref("Vehicle2", 1);
    setPref("TotalEarning", 3000);
    open();
    browseTo(2);
    game.click("Canvas/PropellerButton");
    ASSERT_EQ(pref("TotalEarning"), 1500);
    EXPECT_TRUE(shown(part(2, "Propeller")));
    EXPECT_FALSE(shown(part(2, "Wings")));
    EXPECT_FALSE(shown("Canvas/PropellerButton/PropellerLock"));
    game.click("Canvas/WingsButton");
    EXPECT_EQ(pref("PartAttached"), 0);
    // The balance is now 1500, below the 3000 a purchase asks for. Were the bought propeller
    // treated as a new sale, the dialogue would open here.
    game.click("Canvas/PropellerButton");
    EXPECT_EQ(pref("PartAttached"), 1);
    EXPECT_EQ(pref("TotalEarning"), 1500);
    EXPECT_FALSE(dialogueOpen());
    // Going away and back fits the wings again, but the propeller stays bought: PartAttached
    // returns to 0 while propeller2 keeps its 1.
    game.click("Canvas/Left");
    game.click("Canvas/Right");
    EXPECT_EQ(pref("PartAttached"), 0);
    EXPECT_TRUE(shown(part(2, "Wings")));
    EXPECT_EQ(pref("propeller2"), 1);
    EXPECT_FALSE(shown("Canvas/PropellerButton/PropellerLock"));
}

TEST_F(Garage, BuyNeverSellsVehicleZeroOrAVehicleAlreadyOwned) {
    setPref("Vehicle3", 1);
    open();
    setPref("TotalEarning", 10000);
    // Even with 10000 to spend, vehicle 0 answers with the dialogue. Vehicle 3, owned as well,
    // gets neither a dialogue nor a charge, and the balance check at the end covers both calls.
    garage().Buy();  // vehicle 0
    EXPECT_TRUE(dialogueOpen());
    game.click("Canvas/NotEnoughXp/Cancel");
    browseTo(3);
    garage().Buy();
    EXPECT_EQ(pref("TotalEarning"), 10000);
    EXPECT_FALSE(dialogueOpen());
}

TEST_F(Garage, TheBalanceLabelFollowsTheStoreWithinAFrame) {
    open();
    setPref("TotalEarning", 777);
    game.frames(1);
    EXPECT_EQ(label("Canvas/BalanceBox/Balance"), "777 XP");
}

TEST_F(Garage, TheVideoOfferAsksForTheRewardedVideoOnlyWhenOnline) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        open();
        // Set once the garage is open and before Watch is clicked, so it is the connection at that
        // moment that counts.
        game.engine().device().setReachability(online ? NetworkReachability::ViaLocalArea
                                                      : NetworkReachability::NotReachable);
        // The loader's list may already hold requests from the opening or the round before, so the
        // test compares the growth of the list and not its size.
        const std::size_t asked = AdsLoader::instance->requests().size();
        game.click("Canvas/FreeCash/FreeXp");
        game.click("Canvas/WatchVideo/Watch");
        EXPECT_FALSE(shown("Canvas/WatchVideo"));
        const auto& requests = AdsLoader::instance->requests();
        EXPECT_EQ(requests.size(), asked + (online ? 1 : 0));
        if (online) {
            EXPECT_EQ(requests.back(), "FreeCash");
        }
        const std::string* toast = game.engine().device().activeToast();
        // No toast gives a null pointer, which makes the left side false as the online round
        // expects. That round comes first, so no toast from the offline one can still be up.
        EXPECT_EQ(toast && *toast == "No Internet Available..", !online);
    }
    game.click("Canvas/FreeCash/NoThanks");
    EXPECT_FALSE(shown("Canvas/FreeCash"));
}

// Every showcase model carries its three part models, in the order the garage fits them, each
// with something to see, and the bike after them.
TEST_F(Garage, EveryShowcaseVehicleHasItsWingsPropellerAndRotor) {
    open();
    for (const ObjectRef& model : garage().vehicleList) {
        SCOPED_TRACE(model->name());
        // Must stop the test for this model when it fails, since children 0 to 3 are read below.
        ASSERT_GE(model->childCount(), 4u);
        // The first three positions match the PartAttached values 0, 1 and 2, so the order of a
        // model's children matters as much as their names.
        const char* names[] = {"Wings", "Propeller", "Rotor", "Body"};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(model->child(k)->name(), names[k]);
            EXPECT_GE(model->child(k)->childCount(), 2u);
        }
    }
}

// Scene values the garage cannot work with stop the load, naming the field.
TEST(GarageSceneValues, AreCheckedWhenTheSceneLoads) {
    // The message is a piece of the expected error; an empty one means the scene must load without
    // any.
    struct Case {
        const char* name;
        const char* fields;
        const char* message;
    };
    // The scene lists one model, so one price and one info entry are right. Each failing case
    // breaks a single value and leaves the others valid, so the error can be pinned on that value.
    const Case cases[] = {
        {"FewerPricesThanVehicles", R"("prices": [], "vehicleInfo_List": [{}])",
         "one entry per vehicle"},
        {"NegativePrice", R"("prices": [-5], "vehicleInfo_List": [{}])", "below 0"},
        {"BarPastItsEnd", R"("prices": [0], "vehicleInfo_List": [{"speed": 1.5}])",
         "\"speed\" is a bar value from 0 to 1"},
        {"UnknownStat", R"("prices": [0], "vehicleInfo_List": [{"colour": 1}])",
         "unknown key \"colour\""},
        {"NegativePart", R"("prices": [0], "vehicleInfo_List": [{}], "heliPrice": -1)",
         "a part's price cannot be below 0"},
        {"Fine", R"("prices": [0], "vehicleInfo_List": [{"name": "A", "speed": 0.5}])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        std::string error;
        try {
            // The case's fields are pasted straight after the comma that follows vehicleList, so
            // they must not be empty or end in a comma of their own.
            game.loadJson(std::string(R"({ "objects": [ { "name": "Model" },
                { "name": "Garage", "components": [ { "type": "VehicleSelection",
                  "vehicleList": ["Model"], )") +
                          c.fields + "} ] } ] }");
        } catch (const SceneError& e) {
            error = e.what();
        }
        if (*c.message) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, "");
        }
    }
}

// The player's own way through: a script taps the browse and buy buttons of the running game.
TEST(GarageScript, TapsTheNextVehicleAndBuysIt) {
    // Read from the scene in a block of its own, so the expected balance follows the scene's price
    // and this game is gone before the scripted one starts.
    int price = 0;
    {
        TestGame game;
        game.engine().scenes().loadNow("ScifiGarage");
        price = game.component<VehicleSelection>("Garage").prices.at(1);
    }
    // The process id keeps test processes running side by side out of each other's folder; a
    // leftover folder of the same name is removed first.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("skyshift-garage-script-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "buy.txt";
    // The temporary stream closes at the end of the statement, so the whole script is on disk
    // before the game reads it. The first tap finds the browse button by its text, ">".
    std::ofstream(script) << "0.5 tap >\n1.0 tap Buy\n2 print-prefs\n3 quit\n";
    GameRun r = runGameIn(
        (dir / "data").string(),
        "--headless --scene ScifiGarage --set-pref TotalEarning=5000 --script " + script.string());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.out;
    // The line end is part of each search, so "Vehicle1=1" cannot be matched by a longer value
    // such as 10.
    for (const std::string& line : {std::string("Vehicle1=1\n"), std::string("wings1=1\n"),
                                    "TotalEarning=" + std::to_string(5000 - price) + "\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
}

}  // namespace
}  // namespace sky::test
