/*
 * Gives the menu screens shared helpers that hold no state of their own: each call works on the
 * references passed in and on the current engine's services. The scene loader and the advertising
 * loader are reached through static instances, which are checked before use because a screen may
 * run without them.
 */
#include "menus/screen_actions.h"

#include <string>

#include "ads/ads_loader.h"
#include "core/loading_manager.h"
#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/device/device_services.h"
#include "platform/input/input.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/text.h"

namespace sky::screen {

void show(const ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

void click(const ComponentRef<AudioSource>& player) {
    if (AudioSource* source = player.get(); source && source->isActiveAndEnabled()) source->play();
}

void showBalance(const ComponentRef<Text>& label, int& shown) {
    const int balance = readBalance(Engine::current().prefs());
    Text* text = label.get();
    // A missing label returns before `shown` is updated, so the balance is still written once a
    // label is there.
    if (!text || balance == shown) return;
    text->text = formatXp(balance);
    shown = balance;
}

void leaveFor(const ObjectRef& loadingPanel, const char* scene) {
    // The loader is checked before the loading panel appears; otherwise a screen without one would
    // stay covered by a panel that nothing takes away.
    if (!LoadingManager::instance) {
        logWarning("this screen has no scene loader; \"" + std::string(scene) + "\" is not loaded");
        return;
    }
    show(loadingPanel, true);
    LoadingManager::instance->LoadLevel(scene);
    if (AdsLoader::instance) AdsLoader::instance->HideBanner();
}

// A false result has already told the player why, so the caller can simply stop.
bool onlineOrToast() {
    DeviceServices& device = Engine::current().device();
    if (device.online()) return true;
    device.showToast("No Internet Available..");
    return false;
}

void requestFreeCash() {
    if (AdsLoader::instance) AdsLoader::instance->FreeCash();
}

bool backPressed() {
    return Engine::current().input().getKeyDown("escape");
}

void openLink(const std::string& url) {
    if (url.empty()) {
        logInfo("no link to open");
        return;
    }
    Engine::current().device().openUrl(url);
}

}  // namespace sky::screen
