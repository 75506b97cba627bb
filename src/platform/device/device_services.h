#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sky {

enum class DevicePlatform { Desktop, Android, IOS };
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

// The screen's edges that the system covers (a notch, rounded corners, a home bar), in pixels.
struct SafeAreaInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

// The phone-like services the game asks the device for. On the desktop they map to what the
// desktop has (a link opens in the desktop's browser, vibration is a log line); in headless
// runs nothing is launched.
class DeviceServices {
public:
    explicit DeviceServices(bool headless) : headless_(headless) {}

    void vibrate();
    void quit();

    // Opens http and https links and the stores' own links (market://, itms-apps://) with the
    // desktop's opener, without a shell. Anything else is refused and logged; false then.
    bool openUrl(std::string_view url);
    // The running platform's store page of an app: on Android and the desktop the Play page of
    // a package id ("com.maker.app"), on iOS the App Store page of a numeric id ("1600000000"
    // or "id1600000000"). Empty when the id is not of that form.
    std::string storePageUrl(std::string_view appId) const;
    // The App Store's page of an app by its number ("1600000000" or "id1600000000"); empty for
    // anything else.
    static std::string appStorePageUrl(std::string_view appId);
    // The store page of this game on the running platform.
    std::string ownStorePageUrl() const;
    static bool acceptableUrl(std::string_view url);

    NetworkReachability reachability() const { return reachability_; }
    void setReachability(NetworkReachability r) { reachability_ = r; }
    bool online() const { return reachability_ != NetworkReachability::NotReachable; }

    DevicePlatform platform() const { return platform_; }
    void setPlatform(DevicePlatform p) { platform_ = p; }
    static std::optional<DevicePlatform> parsePlatform(std::string_view name);
    static const char* platformName(DevicePlatform p);

    // The application's own identifiers, build settings: its package name (SKYSHIFT_APP_ID)
    // and its App Store number (SKYSHIFT_APPSTORE_ID).
    static const char* applicationId();
    static const char* appStoreId();

    // What the system covers of the screen; on the desktop whatever --safe-area sets, to try a
    // phone's layout. Canvases that ask for it lay out inside the rest.
    const SafeAreaInsets& safeAreaInsets() const { return safeArea_; }
    void setSafeAreaInsets(const SafeAreaInsets& insets);

    // Seconds of inactivity before the screen sleeps; -1 never sleeps.
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int seconds) { sleepTimeout_ = seconds < 0 ? -1 : seconds; }

    // The engine's quality level: 0 low, 1 medium, 2 high; the renderer draws at it.
    int qualityLevel() const { return qualityLevel_; }
    void setQualityLevel(int level);

    // A short message over everything for about two seconds of real time.
    void showToast(std::string text);
    // The toast showing now, or nullptr.
    const std::string* activeToast() const;
    static constexpr double kToastSeconds = 2.0;

private:
    bool headless_;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
    DevicePlatform platform_ = DevicePlatform::Desktop;
    int sleepTimeout_ = -2;  // the system's own setting until the game sets one
    int qualityLevel_ = 0;
    SafeAreaInsets safeArea_;
    std::string toast_;
    double toastEnds_ = -1.0;
};

}  // namespace sky
