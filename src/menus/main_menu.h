#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/device/device_services.h"

namespace sky {

class AudioSource;
class Text;

// The main menu panel of "Main Menu": the balance, Next on to the mode selection, the settings,
// the rate prompt, the privacy notice, the maker's other apps, the free-XP video and the exit
// confirmation. The first start grants the starting balance. Escape closes the dialogue it
// recorded as open, else asks whether to quit; while the mode selection shows, Escape is the
// mode selection's (it goes back to this panel).
class MainMenu : public Component {
public:
    bool isanOtherDialougeOpened = false;
    ObjectRef openenedDialouge;
    int settingsPanelCounter = 0;
    ComponentRef<AudioSource> btnClick;
    ComponentRef<Text> mainMenuEarningTxt;
    ObjectRef watchVideoPanel;
    ObjectRef exitPanel;
    ObjectRef rateUsPanel;
    ObjectRef privacyPolicy;
    ObjectRef settingsPanel;
    ObjectRef modePanel;
    ObjectRef mainMenuPanel;

    static constexpr int kStartingBalance = 250;

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;

    void Next();
    void Exit();
    void Yes();
    void No();
    void SettingPanelShow();
    void closeSettingsPanel();
    void RateUs();
    void rateUsYes();
    void rateUsNo();
    void showPrivacyPolicy();
    void acceptPrivacyPolicy();
    void applyPrivacyPolicy();
    void visitWebsite();
    void moreApps();
    void showWatchVideoPanel();
    void closeWatchVideoPanel();
    void watchRewardVideo();
    void BtnClickSound();

    // The links of this build: the store's page of the maker's apps and the privacy policy.
    // The maker's page in the running platform's store.
    static const char* developerPageUrl(DevicePlatform platform);
    static const char* privacyPolicyUrl();

private:
    void record(const ObjectRef& dialogue);
    void clearRecord();
    void escapePressed();

    int shownBalance_ = -1;
};

}  // namespace sky
