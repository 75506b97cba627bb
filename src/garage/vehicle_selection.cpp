/*
 * Runs the garage screen around one index, activeObjectIdx: the arrows move it, and the model,
 * price, stat bars, locks and sales work from it. describe exchanges the scene's fields and checks
 * that the lists agree in length, and onCreate must build the preference keys before onEnable
 * marks the first vehicle owned. After that the stored preferences decide what is shown: button
 * handlers write them, through the purchase functions for sales, and onUpdate reads them again
 * each frame to redraw the balance, locks and overlays. Leaving goes through leaveFor, except in
 * backPressed.
 */
#include "garage/vehicle_selection.h"

#include <string>

#include "ads/ads_loader.h"
#include "core/loading_manager.h"
#include "core/play_action.h"
#include "core/scene_names.h"
#include "core/xp_balance.h"
#include "garage/purchases.h"
#include "menus/bubble_fast.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/device/device_services.h"
#include "platform/input/input.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/field_io.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

namespace keys = prefkeys;

PreferenceStore& prefs() {
    return Engine::current().prefs();
}

void show(const ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

void setText(const ComponentRef<Text>& label, std::string text) {
    if (Text* t = label.get()) t->text = std::move(text);
}

void setInteractable(const ComponentRef<Button>& button, bool interactable) {
    if (Button* b = button.get()) b->interactable = interactable;
}

// A sound setting of 0 (on) shows the source's object and 1 (off) hides it; any other value
// leaves it as the scene has it.
void showBySetting(AudioSource* source, std::string_view key, std::string_view onLine,
                   std::string_view offLine) {
    // A setting not stored yet reads as 0, so sound and music start switched on.
    const int setting = prefs().getInt(key, 0);
    if (setting != 0 && setting != 1) return;
    if (source) source->gameObject().setActive(setting == 0);
    logDebug(setting == 0 ? onLine : offLine);
}

constexpr float kBarSeconds = 0.5f;
constexpr int kEngineNeverSleep = -1;

}  // namespace

void VehicleSelection::describe(Fields& f) {
    f("soundAudioSource", soundAudioSource)("musicAudioSource", musicAudioSource);
    f("playButton", playButton)("loadingPanel", loadingPanel)("watchVideoPanel", watchVideoPanel);
    f("totalEarningTxt", totalEarningTxt)("priceText", priceText);
    f("rightButton", rightButton)("leftButton", leftButton);
    f("insuficientCash", insuficientCash)("freeCash", freeCash)("buybutton", buybutton);
    f("lockSprite", lockSprite)("settingsPanel", settingsPanel);
    f("speed", speed)("acceleration", acceleration)("handling", handling);
    f("maxHeight", maxHeight)("wingSpan", wingSpan)("flySpeed", flySpeed);
    f("fireRange", fireRange)("damage", damage);
    f("vehicleList", vehicleList)("prices", prices);
    // The stats pass through f as JSON, so the order depends on the direction: unless f is a
    // FieldReader the entries are built from the records before f sees them, and with a reader the
    // records are parsed after f has filled the entries.
    auto* reader = dynamic_cast<FieldReader*>(&f);
    if (!reader) {
        infoEntries_ = nlohmann::json::array();
        for (const VehicleInfo& info : vehicleInfo_List)
            infoEntries_.push_back(info.toJson());
    }
    f("vehicleInfo_List", infoEntries_);
    f("wings", wings)("propeller", propeller)("heli", heli);
    f("propellerPrice", propellerPrice)("propellerNeeded", propellerNeeded)("heliPrice", heliPrice);

    f.method("LeftFun", &VehicleSelection::LeftFun).method("RightFun", &VehicleSelection::RightFun);
    f.method("Play", &VehicleSelection::Play).method("Back", &VehicleSelection::Back);
    f.method("backPressed", &VehicleSelection::backPressed);
    f.method("SettingPanelShow", &VehicleSelection::SettingPanelShow);
    f.method("showWatchVideoPanel", &VehicleSelection::showWatchVideoPanel);
    f.method("closeWatchVideoPanel", &VehicleSelection::closeWatchVideoPanel);
    f.method("watchRewardVideo", &VehicleSelection::watchRewardVideo);
    f.method("noThanks", &VehicleSelection::noThanks);
    f.method("changeColor", &VehicleSelection::changeColor);
    f.method("watchVideo", &VehicleSelection::watchVideo);
    f.method("FreeCash", &VehicleSelection::FreeCash);
    f.method("assignDefaultColors", &VehicleSelection::assignDefaultColors);
    f.method("BtnClickSound", &VehicleSelection::BtnClickSound);
    f.method("statsHolderDataAssigning", &VehicleSelection::statsHolderDataAssigning);
    f.method("Buy", &VehicleSelection::Buy);
    f.method("wingsPartAssigning", &VehicleSelection::wingsPartAssigning);
    f.method("propellerPartAssigning", &VehicleSelection::propellerPartAssigning);
    f.method("heliPropellerPartAssigning", &VehicleSelection::heliPropellerPartAssigning);
    f.method("assigningDefaultPart", &VehicleSelection::assigningDefaultPart);
    f.method("inSufficientCashCancel", &VehicleSelection::inSufficientCashCancel);
    f.method("setLocks", &VehicleSelection::setLocks)
        .method("LockFree", &VehicleSelection::LockFree);
    f.method("checkWingsPartsUnlocked", &VehicleSelection::checkWingsPartsUnlocked);
    f.method("checkPropellerUnlocked", &VehicleSelection::checkPropellerUnlocked);
    f.method("checkHeliPropellerUnlocked", &VehicleSelection::checkHeliPropellerUnlocked);

    if (!reader) return;
    if (!infoEntries_.is_array()) reader->fail("vehicleInfo_List", "expected a list of stats");
    // Starts from one default record per entry, so indexing by i below stays in range and no stats
    // of an earlier read remain.
    vehicleInfo_List.assign(infoEntries_.size(), VehicleInfo{});
    for (std::size_t i = 0; i < infoEntries_.size(); ++i)
        if (std::string problem = VehicleInfo::read(infoEntries_[i], vehicleInfo_List[i]);
            !problem.empty())
            reader->fail("vehicleInfo_List", "vehicle " + std::to_string(i) + ": " + problem);
    if (std::string problem = checkSceneValues(); !problem.empty())
        reader->fail("vehicleList", problem);
}

// One entry per vehicle in each list, and no price that would pay the player.
std::string VehicleSelection::checkSceneValues() const {
    const std::size_t n = vehicleList.size();
    if (n < 1 || n > std::size_t(kVehicleCount))
        return "the garage shows 1 to " + std::to_string(kVehicleCount) + " vehicles";
    // activeObjectIdx indexes all three lists, so with two vehicles and one price the second
    // vehicle would have no price to show or charge.
    if (prices.size() != n || vehicleInfo_List.size() != n)
        return "vehicleList, prices and vehicleInfo_List need one entry per vehicle";
    for (int price : prices)
        if (price < 0) return "a vehicle's price cannot be below 0";
    if (propellerPrice < 0 || propellerNeeded < 0 || heliPrice < 0)
        return "a part's price cannot be below 0";
    return {};
}

void VehicleSelection::onCreate() {
    // The order must follow the Family enum, since its values pick the row of keys_: with the
    // first two swapped, owned(kOwnedVehicle, i) would read the wings flag.
    constexpr std::string_view kFamilies[kFamilyCount] = {keys::VehicleFamily, keys::WingsFamily,
                                                          keys::PropellerFamily, keys::HeliFamily};
    for (int family = 0; family < kFamilyCount; ++family)
        for (int i = 0; i < kVehicleCount; ++i)
            keys_[family][i] = keys::familyKey(kFamilies[family], i);
}

void VehicleSelection::onEnable() {
    Engine::current().audio().setMasterVolume(1);
    showBalance();
    // Vehicle 0 is the player's from the start, and buyVehicle refuses to sell it, so its flags
    // are set here. They must be stored before assigningDefaultPart and wingsPartAssigning below,
    // which fit nothing on a vehicle whose flag is not 1.
    prefs().setInt(keys_[kOwnedVehicle][0], 1);
    prefs().setInt(keys_[kOwnedWings][0], 1);
    showBySetting(soundAudioSource.get(), keys::Sound, "BG Sound ON", "BG Sound OFF");
    showBySetting(musicAudioSource.get(), keys::Music, "BG Music oN", "BG MUSIC oFF");
    statsHolderDataAssigning();
    assigningDefaultPart();
    wingsPartAssigning();
}

void VehicleSelection::onStart() {
    Engine::current().time().timeScale = 1;
    Engine::current().device().setSleepTimeout(kEngineNeverSleep);
}

// The locks and overlays are worked out again each frame from the index and the stored flags, so a
// handler need not refresh them after a sale. LockFree follows setLocks and so has the last word
// on the buy button, the lock and whether play can be pressed.
void VehicleSelection::onUpdate() {
    showBalance();
    setLeftRightButtons(activeObjectIdx, 0, int(vehicleList.size()) - 1);
    setLocks();
    LockFree();
    checkWingsPartsUnlocked();
    checkPropellerUnlocked();
    checkHeliPropellerUnlocked();
    if (!Engine::current().input().getKeyDown("escape")) return;
    if (isanOtherDialougeOpened) {
        BtnClickSound();
        show(openenedDialouge, false);
        isanOtherDialougeOpened = false;
    } else {
        Back();
        BtnClickSound();
    }
}

// The label follows the stored balance within a frame; it is rewritten only when it changes.
void VehicleSelection::showBalance() {
    const int balance = readBalance(prefs());
    // shownBalance_ starts at -1, so a first balance of 0 still differs and gets written.
    if (balance == shownBalance_) return;
    shownBalance_ = balance;
    setText(totalEarningTxt, formatXp(balance));
}

int VehicleSelection::owned(Family family, int index) const {
    if (index < 0 || index >= kVehicleCount) return 0;
    return prefs().getInt(keys_[family][index], 0);
}

// With five vehicles the range is 0 to 4: index 0 turns the left arrow off, 4 the right one, and 1
// to 3 leave both on.
void VehicleSelection::setLeftRightButtons(int number, int min, int max) {
    if (number != min && number != max) {
        setInteractable(leftButton, true);
        setInteractable(rightButton, true);
    }
    if (number == min) {
        setInteractable(leftButton, false);
        setInteractable(rightButton, true);
    }
    if (number == max) {
        setInteractable(rightButton, false);
        setInteractable(leftButton, true);
    }
}

// The browse buttons at the ends are not interactable; a call from elsewhere stops at the end
// of the list rather than showing a vehicle the garage does not have.
void VehicleSelection::LeftFun() {
    BtnClickSound();
    if (activeObjectIdx > 0) --activeObjectIdx;
    showOnly(activeObjectIdx);
}

void VehicleSelection::RightFun() {
    BtnClickSound();
    if (activeObjectIdx < int(vehicleList.size()) - 1) ++activeObjectIdx;
    showOnly(activeObjectIdx);
}

// Hides all the models first, so no earlier one can stay up. The index must already be stored in
// activeObjectIdx, because the part and stat steps at the end read that member and not the
// parameter.
void VehicleSelection::showOnly(int index) {
    for (const ObjectRef& model : vehicleList)
        show(model, false);
    if (index < 0 || index >= int(vehicleList.size())) return;
    show(vehicleList[index], true);
    if (index < int(prices.size())) setText(priceText, formatXp(prices[index]));
    assigningDefaultPart();
    statsHolderDataAssigning();
}

void VehicleSelection::statsHolderDataAssigning() {
    if (activeObjectIdx < 0 || activeObjectIdx >= int(vehicleInfo_List.size())) return;
    const VehicleInfo& info = vehicleInfo_List[activeObjectIdx];
    // Some stats drive several bars: a handling of 0.8 fills handling, flySpeed and damage to 0.8.
    // A row's position is also its slot in barTweens_, which holds eight, so a new bar needs a
    // larger array.
    const std::pair<ComponentRef<Image>*, float> bars[] = {
        {&speed, info.speed},       {&acceleration, info.acceleration},
        {&handling, info.handling}, {&maxHeight, info.stars},
        {&wingSpan, info.price},    {&flySpeed, info.handling},
        {&fireRange, info.stars},   {&damage, info.handling}};
    TweenSystem& tweens = Engine::current().tweens();
    for (std::size_t i = 0; i < std::size(bars); ++i) {
        Image* bar = bars[i].first->get();
        if (!bar) continue;
        // A bar still moving toward the last vehicle's value turns to the new one from where it is.
        tweens.cancel(barTweens_[i]);
        barTweens_[i] = tweens.fill(*bar, bars[i].second, kBarSeconds);
    }
}

void VehicleSelection::Play() {
    prefs().setInt(keys::Vehicle, activeObjectIdx);
    prefs().setInt(keys::SelectedVehicleIndex, activeObjectIdx);
    leaveFor(playScene(prefs().getInt(keys::SelectedMode, 0), prefs().getInt(keys::Tutorial, 0)));
    BtnClickSound();
    if (AdsLoader::instance) AdsLoader::instance->HideBanner();
}

// A stored tutorial state of 0 means not done: tutorial mode goes to the gameplay scene with 0 and
// to level selection with 1. A mode not tested here ends at level selection too.
const char* VehicleSelection::playScene(int mode, int tutorialDone) {
    if (mode == kModeFreeRide) return scenes::ScifiGameplay;
    if (mode == kModeTutorial && tutorialDone == 0) return scenes::ScifiGameplay;
    return scenes::LevelSelection;
}

void VehicleSelection::Back() {
    BtnClickSound();
    leaveFor(scenes::MainMenu);
    if (AdsLoader::instance) AdsLoader::instance->HideBanner();
}

// Raises the loading panel before asking for the scene, so it is already up when the load begins.
// LoadingManager::instance can be null, in which case the request is only logged.
void VehicleSelection::leaveFor(const char* scene) {
    show(loadingPanel, true);
    if (LoadingManager::instance) {
        LoadingManager::instance->LoadLevel(scene);
    } else {
        logError(std::string("VehicleSelection: the garage has no scene loader; \"") + scene +
                 "\" is not loaded");
    }
}

// The direct load already takes the player to the main menu; asking the scene loader for it as
// well would build the main menu twice, one copy after the other.
void VehicleSelection::backPressed() {
    BtnClickSound();
    loadSceneDirectly(scenes::MainMenu);
    show(loadingPanel, true);
}

// settingsPanelCounter is the toggle: 0 means closed and 1 open, and any other value makes the
// press do nothing.
void VehicleSelection::SettingPanelShow() {
    if (settingsPanelCounter == 0) {
        show(settingsPanel, true);
        settingsPanelCounter = 1;
    } else if (settingsPanelCounter == 1) {
        show(settingsPanel, false);
        settingsPanelCounter = 0;
    }
}

void VehicleSelection::showWatchVideoPanel() {
    BtnClickSound();
    openDialogue(watchVideoPanel);
}

void VehicleSelection::closeWatchVideoPanel() {
    BtnClickSound();
    show(watchVideoPanel, false);
}

void VehicleSelection::watchRewardVideo() {
    const bool online = Engine::current().device().online();
    closeWatchVideoPanel();
    if (!online) {
        Engine::current().device().showToast("No Internet Available..");
        return;
    }
    if (AdsLoader::instance) {
        AdsLoader::instance->FreeCash();
    } else {
        logError("VehicleSelection: the garage has no AdsLoader; no video is asked for");
    }
    showBalance();
}

void VehicleSelection::noThanks() {
    show(freeCash, false);
}

void VehicleSelection::changeColor(int) {
    BtnClickSound();
}

void VehicleSelection::BtnClickSound() {
    if (prefs().getInt(keys::Sound, 0) != 0) return;
    if (AudioSource* sound = soundAudioSource.get()) sound->play();
}

void VehicleSelection::openDialogue(const ObjectRef& dialogue) {
    show(dialogue, true);
    isanOtherDialougeOpened = true;
    openenedDialouge = dialogue;
}

// Buying and fitting.

void VehicleSelection::Buy() {
    const int n = activeObjectIdx;
    logDebug("Active Object Index " + std::to_string(n));
    // Guards prices[n] below, which is evaluated only when this is true. Index 0 is left out
    // because that vehicle is never for sale.
    const bool forSale = n >= 1 && n < int(prices.size());
    switch (forSale ? buyVehicle(prefs(), n, prices[n]) : SaleOutcome::NotForSale) {
        case SaleOutcome::Bought:
            // The transaction has stored the owned flag by now, which wingsPartAssigning checks
            // before it fits the wings and enables the play button.
            wingsPartAssigning();
            break;
        // The buy button is hidden for an owned vehicle; a press that reaches Buy anyway (or
        // one made after another copy of the game bought it) sells nothing.
        case SaleOutcome::Fitted:
            logWarning("vehicle " + std::to_string(n) + " is owned already; nothing is charged");
            break;
        case SaleOutcome::NotEnoughXp:
        case SaleOutcome::NotForSale:
            openDialogue(insuficientCash);
            break;
    }
    BtnClickSound();
}

// Not a plain test: a balance that falls short also opens the insufficient-XP dialogue. It reads
// the stored balance, not the one last shown.
bool VehicleSelection::IsEnoughCash(int amount) {
    if (readBalance(prefs()) >= amount) return true;
    openDialogue(insuficientCash);
    return false;
}

// Clears the record as well as hiding the dialogue; with it left set, the next Escape would be
// spent on this dialogue instead of leaving the garage.
void VehicleSelection::inSufficientCashCancel() {
    BtnClickSound();
    isanOtherDialougeOpened = false;
    openenedDialouge = {};
    show(insuficientCash, false);
}

// The part numbers double as child indexes of the model, so a model's children must stand in the
// order of kPartWings to kPartRotor. A kind that matches none, such as -1, hides all the parts,
// and a model with fewer children is accepted.
void VehicleSelection::showPart(int kind) {
    if (activeObjectIdx < 0 || activeObjectIdx >= int(vehicleList.size())) return;
    GameObject* model = vehicleList[activeObjectIdx].get();
    if (!model) return;
    for (int k = kPartWings; k <= kPartRotor; ++k)
        if (std::size_t(k) < model->childCount()) model->child(k)->setActive(k == kind);
}

// Changes what is on screen and stores the part for the next ride. After a sale buyPart has stored
// the same value; for the wings, which are not sold separately, this is the write that counts.
void VehicleSelection::fitPart(PartKind kind, const ObjectRef& overlay) {
    showPart(kind);
    show(overlay, false);
    prefs().setInt(keys::PartAttached, kind);
    logDebug("Part Selected Value--->> " + std::to_string(prefs().getInt(keys::PartAttached, 0)));
}

// A vehicle not owned shows no part, and the stored part stays as it was, so looking at a locked
// vehicle does not change what is fitted.
void VehicleSelection::assigningDefaultPart() {
    if (owned(kOwnedVehicle, activeObjectIdx) != 1) {
        showPart(-1);
        return;
    }
    showPart(kPartWings);
    prefs().setInt(keys::PartAttached, kPartWings);
    logDebug("Part Selected Value--->> " + std::to_string(prefs().getInt(keys::PartAttached, 0)));
}

void VehicleSelection::wingsPartAssigning() {
    if (IsEnoughCash(0) && owned(kOwnedVehicle, activeObjectIdx) == 1) {
        fitPart(kPartWings, wings);
        if (playButton) {
            if (Button* button = playButton->getComponent<Button>()) button->interactable = true;
            if (BubbleFast* pulse = playButton->getComponent<BubbleFast>()) pulse->setEnabled(true);
        }
    }
    BtnClickSound();
}

void VehicleSelection::propellerPartAssigning() {
    buyOrFitPart(kPartPropeller, propeller, propellerPrice, propellerNeeded);
}

void VehicleSelection::heliPropellerPartAssigning() {
    // The price is passed twice because the rotor needs no more than it costs, unlike the
    // propeller.
    buyOrFitPart(kPartRotor, heli, heliPrice, heliPrice);
}

// A part already bought for the shown vehicle is fitted for free; the sale itself is decided on
// the stored values.
void VehicleSelection::buyOrFitPart(PartKind kind, const ObjectRef& overlay, int price,
                                    int needed) {
    // The stored balance decides: with 2000 XP the default propeller (1500, needing 3000) opens
    // the dialogue, while with 5000 XP on a vehicle not owned the result is NotForSale and nothing
    // but the click follows.
    switch (buyPart(prefs(), kind, activeObjectIdx, price, needed)) {
        case SaleOutcome::Bought:
        case SaleOutcome::Fitted:
            fitPart(kind, overlay);
            break;
        case SaleOutcome::NotEnoughXp:
            openDialogue(insuficientCash);
            break;
        case SaleOutcome::NotForSale:
            break;
    }
    BtnClickSound();
}

// The lock refresh.

void VehicleSelection::showShopState(bool isOwned, bool showPlay) {
    if (playButton) {
        if (BubbleFast* pulse = playButton->getComponent<BubbleFast>()) pulse->setEnabled(isOwned);
        if (Button* button = playButton->getComponent<Button>()) button->interactable = isOwned;
        // Only activates play and never hides it: on a locked vehicle a visible button stays
        // visible, without its pulse and not pressable.
        if (isOwned && showPlay) playButton->setActive(true);
    }
    show(buybutton, !isOwned);
    show(lockSprite, !isOwned);
}

// Counts any flag other than 0 as owned, and an index outside the garage too, and may bring a
// hidden play button back.
void VehicleSelection::setLocks() {
    const int n = activeObjectIdx;
    const bool inGarage = n >= 0 && n < kVehicleCount;
    showShopState(!inGarage || owned(kOwnedVehicle, n) != 0, true);
}

// Stricter than setLocks: only a flag of exactly 1 is owned. For flags 0 and 1 the two agree.
void VehicleSelection::LockFree() {
    showShopState(owned(kOwnedVehicle, activeObjectIdx) == 1, false);
}

// The overlay covers a part until its flag is 1. An index outside the garage reads as 0 and keeps
// the overlay shown.
void VehicleSelection::showOverlay(const ObjectRef& overlay, Family family) {
    show(overlay, owned(family, activeObjectIdx) != 1);
}

void VehicleSelection::checkWingsPartsUnlocked() {
    showOverlay(wings, kOwnedWings);
}

void VehicleSelection::checkPropellerUnlocked() {
    showOverlay(propeller, kOwnedPropeller);
}

void VehicleSelection::checkHeliPropellerUnlocked() {
    showOverlay(heli, kOwnedHeli);
}

}  // namespace sky
