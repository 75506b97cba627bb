#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/preference_keys.h"
#include "garage/vehicle_info.h"
#include "platform/anim/tween_system.h"
#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sky {

class AudioSource;
class Button;
class Image;
class Text;

// The garage's controller: shows one vehicle at a time on the turntable, browses the five with
// the arrow buttons, fills the stat bars, shows the balance and the shown vehicle's price, sells
// vehicles and their propeller and rotor for XP, fits the part for the next ride, and hands over
// to the next screen. Escape closes the dialogue it recorded as open, else leaves the garage.
class VehicleSelection : public Component {
public:
    ComponentRef<AudioSource> soundAudioSource;
    ComponentRef<AudioSource> musicAudioSource;
    ObjectRef playButton;
    ObjectRef loadingPanel;
    ObjectRef watchVideoPanel;
    ComponentRef<Text> totalEarningTxt;
    ComponentRef<Text> priceText;
    ComponentRef<Button> rightButton, leftButton;
    ObjectRef insuficientCash;
    ObjectRef freeCash;
    ObjectRef buybutton;
    ObjectRef lockSprite;
    ObjectRef settingsPanel;
    ComponentRef<Image> speed, acceleration, handling, maxHeight, wingSpan, flySpeed, fireRange,
        damage;
    std::vector<ObjectRef> vehicleList;
    std::vector<int> prices;
    std::vector<VehicleInfo> vehicleInfo_List;
    ObjectRef wings, propeller, heli;
    int activeObjectIdx = 0;
    int settingsPanelCounter = 0;
    bool isanOtherDialougeOpened = false;
    ObjectRef openenedDialouge;

    // What the parts cost: the propeller is paid with `propellerPrice` but sold only on a
    // balance of `propellerNeeded`; the rotor costs and needs `heliPrice`.
    int propellerPrice = 1500;
    int propellerNeeded = 3000;
    int heliPrice = 3000;

    void describe(Fields& f) override;
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    void LeftFun();
    void RightFun();
    void Play();
    void Back();
    void backPressed();
    void SettingPanelShow();
    void showWatchVideoPanel();
    void closeWatchVideoPanel();
    void watchRewardVideo();
    void noThanks();
    void changeColor(int index);
    void watchVideo() {}
    void FreeCash() {}
    void assignDefaultColors() {}
    void BtnClickSound();
    void statsHolderDataAssigning();
    void setLeftRightButtons(int number, int min, int max);

    void Buy();
    void wingsPartAssigning();
    void propellerPartAssigning();
    void heliPropellerPartAssigning();
    void assigningDefaultPart();
    bool IsEnoughCash(int amount);
    void inSufficientCashCancel();
    void setLocks();
    void LockFree();
    void checkWingsPartsUnlocked();
    void checkPropellerUnlocked();
    void checkHeliPropellerUnlocked();

    // What the garage keeps per vehicle, under the family's prefix and the vehicle's index.
    enum Family { kOwnedVehicle, kOwnedWings, kOwnedPropeller, kOwnedHeli, kFamilyCount };
    // The stored flag of vehicle `index`; 0 for an index outside the garage.
    int owned(Family family, int index) const;

    // The scene Play leads to for the stored mode and tutorial state: a free ride and a
    // tutorial not yet done start at once, the rest pick a level first.
    static const char* playScene(int mode, int tutorialDone);

private:
    void buyOrFitPart(PartKind kind, const ObjectRef& overlay, int price, int needed);
    void fitPart(PartKind kind, const ObjectRef& overlay);
    void showPart(int kind);
    void showOnly(int index);
    void showShopState(bool owned, bool showPlay);
    void showOverlay(const ObjectRef& overlay, Family family);
    void openDialogue(const ObjectRef& dialogue);
    void leaveFor(const char* scene);
    void showBalance();
    std::string checkSceneValues() const;

    // Keys by family and index, made once so the per-frame refresh builds no text.
    std::array<std::array<std::string, kVehicleCount>, kFamilyCount> keys_;
    nlohmann::json infoEntries_ = nlohmann::json::array();
    std::array<TweenId, 8> barTweens_{};
    int shownBalance_ = -1;
};

}  // namespace sky
