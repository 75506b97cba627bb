/*
 * Drives the main menu through button handlers that show or hide one panel each, and through the
 * Escape key. The handlers share a two-part record, the flag isanOtherDialougeOpened and the
 * reference openenedDialouge, which escapePressed reads to choose between closing a dialogue and
 * asking whether to quit. A handler that opens a dialogue therefore has to record it, or Escape
 * will not close it. onStart settles the starting balance and the privacy notice, and onUpdate
 * keeps the balance text current before it looks at the back key.
 */
#include "menus/main_menu.h"

#include "ads/ads_loader.h"
#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "menus/screen_actions.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/device/device_services.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sky {

namespace keys = prefkeys;

namespace {
PreferenceStore& prefs() {
    return Engine::current().prefs();
}
}  // namespace

// The platform gets the fields and button handlers under these strings, so a handler missing here
// cannot be found by its name.
void MainMenu::describe(Fields& f) {
    f("btnClick", btnClick)("mainMenuEarningTxt", mainMenuEarningTxt);
    f("watchVideoPanel", watchVideoPanel)("exitPanel", exitPanel)("rateUsPanel", rateUsPanel);
    f("privacyPolicy", privacyPolicy)("settingsPanel", settingsPanel)("modePanel", modePanel);
    f("mainMenuPanel", mainMenuPanel);
    f.method("Next", &MainMenu::Next).method("Exit", &MainMenu::Exit);
    f.method("Yes", &MainMenu::Yes).method("No", &MainMenu::No);
    f.method("SettingPanelShow", &MainMenu::SettingPanelShow);
    f.method("closeSettingsPanel", &MainMenu::closeSettingsPanel);
    f.method("RateUs", &MainMenu::RateUs).method("rateUsYes", &MainMenu::rateUsYes);
    f.method("rateUsNo", &MainMenu::rateUsNo);
    f.method("showPrivacyPolicy", &MainMenu::showPrivacyPolicy);
    f.method("acceptPrivacyPolicy", &MainMenu::acceptPrivacyPolicy);
    f.method("applyPrivacyPolicy", &MainMenu::applyPrivacyPolicy);
    f.method("visitWebsite", &MainMenu::visitWebsite).method("moreApps", &MainMenu::moreApps);
    f.method("showWatchVideoPanel", &MainMenu::showWatchVideoPanel);
    f.method("closeWatchVideoPanel", &MainMenu::closeWatchVideoPanel);
    f.method("watchRewardVideo", &MainMenu::watchRewardVideo);
    f.method("BtnClickSound", &MainMenu::BtnClickSound);
}

void MainMenu::onStart() {
    settingsPanelCounter = 0;
    isanOtherDialougeOpened = false;
    // Comes before the first showBalance, so that the amount shown already includes the grant.
    grantStartingBalance(prefs(), kStartingBalance);
    screen::showBalance(mainMenuEarningTxt, shownBalance_);
    // Shown by itself, the notice is not recorded: Escape over it asks whether to quit.
    if (prefs().getInt(keys::PrivacyPolicy) == 0) screen::show(privacyPolicy, true);
}

void MainMenu::onUpdate() {
    screen::showBalance(mainMenuEarningTxt, shownBalance_);
    if (screen::backPressed()) escapePressed();
}

// The mode selection shares the scene and takes the back key while it shows (it handles the key
// after every per-frame update, so what showed when the key went down decides). Next records
// the main menu panel itself; that record only means "the mode selection was opened", so it is
// never hidden by Escape here.
void MainMenu::escapePressed() {
    if (modePanel && modePanel->activeInHierarchy()) return;
    // The flag is tested along with the reference because some handlers clear only the flag and
    // leave the old panel in openenedDialouge.
    if (isanOtherDialougeOpened && openenedDialouge && !(openenedDialouge == mainMenuPanel)) {
        BtnClickSound();
        screen::show(openenedDialouge, false);
        isanOtherDialougeOpened = false;
        return;
    }
    // Drops a leftover record such as the one from Next; Exit then records exitPanel. So with
    // nothing open, a first Escape shows the confirmation, a second hides it and a third shows it
    // again.
    clearRecord();
    Exit();
    BtnClickSound();
}

// Keeps one dialogue only; a later call replaces the earlier panel without hiding it.
void MainMenu::record(const ObjectRef& dialogue) {
    isanOtherDialougeOpened = true;
    openenedDialouge = dialogue;
}

void MainMenu::clearRecord() {
    isanOtherDialougeOpened = false;
    openenedDialouge = ObjectRef();
}

void MainMenu::Next() {
    BtnClickSound();
    screen::show(modePanel, true);
    // Without a mode panel nothing was opened, so the earlier record stays as it was.
    if (modePanel) record(mainMenuPanel);
    screen::show(mainMenuPanel, false);
    // The loader may not exist, in which case the menu moves on without an ad.
    if (AdsLoader::instance) AdsLoader::instance->MainMenu_Ads();
}

void MainMenu::Exit() {
    BtnClickSound();
    screen::show(exitPanel, true);
    record(exitPanel);
}

void MainMenu::Yes() {
    BtnClickSound();
    Engine::current().device().quit();
}

// Clearing the record lets the next Escape ask again instead of hiding a panel that is already
// closed.
void MainMenu::No() {
    BtnClickSound();
    screen::show(exitPanel, false);
    clearRecord();
}

void MainMenu::SettingPanelShow() {
    BtnClickSound();
    screen::show(settingsPanel, true);
    record(settingsPanel);
}

// Only hides the panel; the choices are applied and stored by GameSettingsManager, not here.
void MainMenu::closeSettingsPanel() {
    BtnClickSound();
    screen::show(settingsPanel, false);
    clearRecord();
}

void MainMenu::RateUs() {
    BtnClickSound();
    screen::show(rateUsPanel, true);
    record(rateUsPanel);
}

void MainMenu::rateUsYes() {
    BtnClickSound();
    DeviceServices& device = Engine::current().device();
    screen::openLink(device.ownStorePageUrl());
    screen::show(rateUsPanel, false);
    // The flag alone is enough to keep Escape from acting on rateUsPanel, which stays in
    // openenedDialouge until the next record or clearRecord.
    isanOtherDialougeOpened = false;
}

void MainMenu::rateUsNo() {
    BtnClickSound();
    screen::show(rateUsPanel, false);
    isanOtherDialougeOpened = false;
}

// Opened by button, the notice is recorded, so Escape closes it, unlike the one onStart shows.
void MainMenu::showPrivacyPolicy() {
    BtnClickSound();
    record(privacyPolicy);
    screen::show(privacyPolicy, true);
}

void MainMenu::acceptPrivacyPolicy() {
    BtnClickSound();
    screen::show(privacyPolicy, false);
    clearRecord();
    // onStart shows the notice while this value is 0, so storing 1 keeps it from opening by itself
    // at later starts.
    prefs().setInt(keys::PrivacyPolicy, 1);
}

// Closes the notice for this run only: it opens again at the next start. There is no page to
// open for it, so no link is handed on.
void MainMenu::applyPrivacyPolicy() {
    BtnClickSound();
    screen::show(privacyPolicy, false);
    clearRecord();
}

void MainMenu::visitWebsite() {
    BtnClickSound();
    screen::openLink(privacyPolicyUrl());
    record(privacyPolicy);
}

void MainMenu::moreApps() {
    BtnClickSound();
    screen::openLink(developerPageUrl(Engine::current().device().platform()));
}

void MainMenu::showWatchVideoPanel() {
    BtnClickSound();
    screen::show(watchVideoPanel, true);
    record(watchVideoPanel);
}

void MainMenu::closeWatchVideoPanel() {
    BtnClickSound();
    screen::show(watchVideoPanel, false);
}

void MainMenu::watchRewardVideo() {
    // When this returns false nothing has changed yet: the panel stays open and no reward is
    // requested.
    if (!screen::onlineOrToast()) return;
    closeWatchVideoPanel();
    screen::requestFreeCash();
}

void MainMenu::BtnClickSound() {
    screen::click(btnClick);
}

// Any platform other than IOS gets the second page, including a value added to DevicePlatform
// later.
const char* MainMenu::developerPageUrl(DevicePlatform platform) {
    return platform == DevicePlatform::IOS ? SKYSHIFT_APPSTORE_DEVELOPER_PAGE_URL
                                           : SKYSHIFT_DEVELOPER_PAGE_URL;
}

const char* MainMenu::privacyPolicyUrl() {
    return SKYSHIFT_PRIVACY_POLICY_URL;
}

}  // namespace sky
