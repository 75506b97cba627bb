/*
 * Carries out what the game asks of the device, or keeps it as state for others to read. A link
 * reaches openLinkOnDevice only after acceptableUrl has passed it, and a headless run stops at the
 * log line. Store pages are built from ids checked for their form; a bad id gives an empty string,
 * which openUrl then refuses. Quality level and safe area are brought into range as they are set,
 * so their readers need no checks. A toast is a text with an end time that activeToast compares
 * with the clock.
 */
#include "platform/device/device_services.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/device/system_actions.h"
#include "platform/render/renderer.h"

namespace sky {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() > prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool plainPackageName(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}

bool appStoreNumber(std::string_view id) {
    return !id.empty() && id.size() <= 12 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

}  // namespace

void DeviceServices::vibrate() {
    logInfo("vibrate");
    if (!headless_) vibrateDevice();
}

void DeviceServices::quit() {
    logInfo("quit");
    Engine::current().requestQuit();
}

bool DeviceServices::acceptableUrl(std::string_view url) {
    bool known = startsWith(url, "https://") || startsWith(url, "http://") ||
                 startsWith(url, "market://") || startsWith(url, "itms-apps://");
    // No spaces or control characters: the opener gets exactly one plain argument.
    return known && std::none_of(url.begin(), url.end(), [](char c) {
               // The cast keeps bytes above 0x7f, as in UTF-8 text, from turning negative where
               // char is signed and being refused as control characters.
               return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
           });
}

bool DeviceServices::openUrl(std::string_view url) {
    std::string link(url);
    if (!acceptableUrl(url)) {
        logWarning("refused to open the link \"" + link + "\"");
        return false;
    }
    if (headless_) {
        logInfo("open link: " + link);
        // True means the link was accepted, so a headless run answers as a real one does.
        return true;
    }
    logInfo("opening link: " + link);
    openLinkOnDevice(link);
    return true;
}

std::string DeviceServices::appStorePageUrl(std::string_view appId) {
    // "id1600000000" and "1600000000" end up as the same digits; a bare "id" leaves nothing, which
    // appStoreNumber rejects.
    if (appId.starts_with("id")) appId.remove_prefix(2);
    return appStoreNumber(appId) ? "itms-apps://apps.apple.com/app/id" + std::string(appId) : "";
}

std::string DeviceServices::storePageUrl(std::string_view appId) const {
    if (platform_ == DevicePlatform::IOS) return appStorePageUrl(appId);
    if (!plainPackageName(appId)) return "";
    std::string id(appId);
    if (platform_ == DevicePlatform::Android) return "market://details?id=" + id;
    return "https://play.google.com/store/apps/details?id=" + id;
}

std::string DeviceServices::ownStorePageUrl() const {
    return storePageUrl(platform_ == DevicePlatform::IOS ? appStoreId() : applicationId());
}

std::optional<DevicePlatform> DeviceServices::parsePlatform(std::string_view name) {
    for (DevicePlatform p : {DevicePlatform::Desktop, DevicePlatform::Android, DevicePlatform::IOS})
        if (name == platformName(p)) return p;
    return std::nullopt;
}

const char* DeviceServices::platformName(DevicePlatform p) {
    switch (p) {
        case DevicePlatform::Android:
            return "android";
        case DevicePlatform::IOS:
            return "ios";
        case DevicePlatform::Desktop:
            break;
    }
    return "desktop";
}

const char* DeviceServices::applicationId() {
    return SKYSHIFT_APP_ID;
}

const char* DeviceServices::appStoreId() {
    return SKYSHIFT_APPSTORE_ID;
}

void DeviceServices::setQualityLevel(int level) {
    if (level < 0 || level > 2)
        logWarning("quality level " + std::to_string(level) + " is outside 0 to 2");
    qualityLevel_ = std::clamp(level, 0, 2);
    Engine::current().renderer().setQualityLevel(qualityLevel_);
}

void DeviceServices::setSafeAreaInsets(const SafeAreaInsets& insets) {
    // NaN and infinities become 0, as do negative edges: -5 gives 0, 44 stays 44.
    auto edge = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
    safeArea_ = {edge(insets.left), edge(insets.top), edge(insets.right), edge(insets.bottom)};
}

void DeviceServices::showToast(std::string text) {
    logInfo("toast: " + text);
    toast_ = std::move(text);
    // A toast shown at 10.0 is gone at 12.0; a newer one replaces the text and starts the time
    // afresh.
    toastEnds_ = Engine::current().time().unscaledTime() + kToastSeconds;
}

const std::string* DeviceServices::activeToast() const {
    return Engine::current().time().unscaledTime() < toastEnds_ ? &toast_ : nullptr;
}

}  // namespace sky
