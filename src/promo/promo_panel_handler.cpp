#include "promo/promo_panel_handler.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/device/device_services.h"
#include "platform/net/data_files.h"
#include "platform/net/http_client.h"
#include "platform/render/bitmap.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace sky {

// The cache, the flag and the override are held by reference or pointer, so they must outlive the
// handler. urlOverride may be null.
PromoPanelHandler::PromoPanelHandler(const PromoCache& cache, bool& updatesChecked,
                                     std::string buildUrl, const std::string* urlOverride)
    : cache_(cache),
      updatesChecked_(updatesChecked),
      buildUrl_(std::move(buildUrl)),
      urlOverride_(urlOverride) {}

void PromoPanelHandler::describe(Fields& f) {
    f("logOn", logOn)("configFileUrl", configFileUrl);
    f("PromoImage", PromoImage)("PlayBtn", PlayBtn);
    f("randomNumberofApps", randomNumberofApps)("id", id);
}

void PromoPanelHandler::logLine(std::string_view line) const {
    if (logOn) logInfo(cache_.logPrefix + std::string(line));
}

void PromoPanelHandler::logErrorLine(std::string_view line) const {
    logError(cache_.logPrefix + std::string(line));
}

void PromoPanelHandler::onStart() {
    // A non-empty override wins over the panel's own field, and the build's address is used only
    // when both are empty.
    if (urlOverride_ && !urlOverride_->empty()) configFileUrl = *urlOverride_;
    if (configFileUrl.empty()) configFileUrl = buildUrl_;
    if (PlayBtn) {
        // The listener holds a reference it can test instead of a bare `this`, since the button
        // may outlive the handler. It looks up playAction_ at the click, so a later pick needs no
        // new listener.
        ComponentRef<PromoPanelHandler> self(this);
        PlayBtn->addListener([self] {
            if (auto* handler = self.get(); handler && handler->playAction_) handler->playAction_();
        });
    }
    if (cache_.configFileExists()) {
        loadConfig();
        // With a readable cache the update check waits for the end of updateUI, after the cached
        // app is shown.
        startRoutine(updateUI(false));
        // A cache that cannot be read is no cache: the download replaces it as on a first
        // launch, rather than the panel staying empty on every launch to come.
        if (!_currentDesc && !updatesChecked_) checkForUpdates();
    } else {
        checkForUpdates();
    }
    logLine("data path: " + cache_.settingsFilePath());
}

std::optional<CrossPromoDescriptor> PromoPanelHandler::parseResponse(std::string_view json) const {
    auto descriptor = parseDescriptor(json);
    if (!descriptor) logErrorLine("Json parse error");
    return descriptor;
}

// An unreadable file is parsed as empty text, which is not JSON, so the error is logged and
// _currentDesc ends up empty.
void PromoPanelHandler::loadConfig() {
    auto text = readFileUpTo(cache_.settingsFilePath(), DescriptorLimits::kMaxDescriptorBytes);
    _currentDesc = parseResponse(text ? *text : std::string());
}

void PromoPanelHandler::checkForUpdates() {
    // Set before the routine starts, so that an updateUI running meanwhile does not start a second
    // one. A failed download does not clear it.
    updatesChecked_ = true;
    startRoutine(DownloadJsonDescriptor());
}

Routine PromoPanelHandler::DownloadJsonDescriptor() {
    // A build made without the makers' address, and run without --promo-url, has nothing to ask.
    if (configFileUrl.empty()) {
        logInfo(cache_.logPrefix + std::string("no descriptor address is set"));
        co_return;
    }
    auto request = HttpClient::shared().get(configFileUrl, DescriptorLimits::kMaxDescriptorBytes);
    co_await waitUntil(*request);
    const HttpResponse& response = request->response();
    if (!response.ok) {
        logErrorLine("WWW error: " + response.error);
        co_return;
    }
    logLine("Descriptor downloaded");
    co_await acceptDownload(response.body);
}

Routine PromoPanelHandler::acceptDescriptor(std::string responseJson) {
    auto response = parseResponse(responseJson);
    if (!response) {
        logErrorLine("Error parsing downloaded descriptor file");
        co_return;
    }
    bool forceReplace = true;
    if (!cache_.configFileExists()) {
        logLine("First time file load");
        forceReplace = false;
    } else if (_currentDesc) {
        if (response->Version <= _currentDesc->Version) {
            logLine("Downloaded version is not new.");
            co_return;
        }
        deleteIconsFrom(response->AppsCount, _currentDesc->AppsCount);
    }
    // Shown all the same; the cache keeps the old descriptor, so the next start takes it again.
    const std::string path = cache_.settingsFilePath();
    bool written = replaceFile(path, responseJson);
    for (int attempt = 1; attempt < kWriteAttempts && !written; ++attempt) {
        logErrorLine("cannot write " + path + "; trying again");
        co_await waitRealtime(kRetrySeconds);
        written = replaceFile(path, responseJson);
    }
    if (!written) logErrorLine("cannot write " + path + "; the next start fetches it again");
    _currentDesc = std::move(response);
    co_await updateUI(forceReplace);
}

void PromoPanelHandler::deleteIconsFrom(int first, int end) const {
    for (int i = first; i < end; ++i)
        if (!removeFile(cache_.imagePath(i))) logErrorLine("cannot delete " + cache_.imagePath(i));
}

// Only a PNG of a size the panel shows is kept: anything else would be refused at every start.
Routine PromoPanelHandler::downloadImage(int index, bool& result) {
    result = false;
    auto request = HttpClient::shared().get(_currentDesc->Items[std::size_t(index)].IconUrl,
                                            PromoCache::kMaxIconBytes);
    co_await waitUntil(*request);
    const HttpResponse& response = request->response();
    if (!response.ok) {
        logErrorLine("WWW error: " + response.error);
        co_return;
    }
    std::string problem;
    std::optional<PngSize> size = readPngSize(response.body, problem);
    if (size && (size->width > PromoCache::kMaxIconSide || size->height > PromoCache::kMaxIconSide))
        problem = "a PNG of " + std::to_string(size->width) + "x" + std::to_string(size->height);
    if (!problem.empty()) {
        logErrorLine("icon " + std::to_string(index) + " refused: " + problem);
        co_return;
    }
    if (!replaceFile(cache_.imagePath(index), response.body)) {
        logErrorLine("cannot write " + cache_.imagePath(index));
        co_return;
    }
    result = true;
}

// A failed icon is tried once more. Whatever failed, the file at its index goes: it would show
// the icon of the app that held the index before.
Routine PromoPanelHandler::fetchIcon(int index, IconFetches& fetches) {
    bool downloaded = false;
    for (int attempt = 0; attempt < kWriteAttempts && !downloaded; ++attempt) {
        if (attempt > 0) co_await waitRealtime(kRetrySeconds);
        co_await downloadImage(index, downloaded);
    }
    if (!downloaded) {
        removeFile(cache_.imagePath(index));
        logErrorLine("Failded to load image");
    }
    fetches.available[std::size_t(index)] = downloaded;
    --fetches.running;
}

// The icons due are fetched a few at a time; the panel shows an app as soon as one with its
// icon is there, drawn among those, rather than after every icon has come.
Routine PromoPanelHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        logErrorLine("desciptor is NULL");
        co_return;
    }
    const std::size_t count = _currentDesc->Items.size();
    IconFetches fetches;
    for (std::size_t i = 0; i < count; ++i)
        fetches.available.push_back(!forceReplace && fileExists(cache_.imagePath(int(i))));
    bool shown = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (fetches.available[i]) continue;
        while (fetches.running >= kParallelIcons) {
            if (!shown) co_await showRandomApp(fetches.available, shown);
            co_await nextFrame();
        }
        ++fetches.running;
        startRoutine(fetchIcon(int(i), fetches));
    }
    for (;;) {
        if (!shown) co_await showRandomApp(fetches.available, shown);
        if (fetches.running == 0) break;
        co_await nextFrame();
    }
    // No icon came: an app is drawn all the same, so that the button opens its page.
    if (!shown) co_await showApp(pickFrom(std::vector<bool>(count, true)));
    if (!forceReplace && !updatesChecked_) checkForUpdates();
}

// Draws among the apps whose icon is there; `shown` once one was.
Routine PromoPanelHandler::showRandomApp(const std::vector<bool>& available, bool& shown) {
    const int r = pickFrom(available);
    if (r < 0 && !available.empty()) co_return;
    shown = true;
    co_await showApp(r);
}

int PromoPanelHandler::pickFrom(const std::vector<bool>& candidates) {
    const auto count = std::count(candidates.begin(), candidates.end(), true);
    if (count == 0) return -1;
    auto nth = std::uniform_int_distribution<long>(0, long(count) - 1)(random_);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i] && nth-- == 0) return int(i);
    return -1;
}

// The icon changes together with the app the button opens: a failed icon leaves no picture of
// another app beside it. An empty list (r < 0) hides the icon and leaves the button without a
// page to open.
Routine PromoPanelHandler::showApp(int r) {
    if (r < 0) {
        if (PromoImage) PromoImage->gameObject().setActive(false);
        playAction_ = {};
        co_return;
    }
    const std::string appId = _currentDesc->Items[std::size_t(r)].Id;
    const bool ownApp = appId == DeviceServices::applicationId();
    std::optional<Bitmap> image;
    if (PromoImage && !ownApp && fileExists(cache_.imagePath(r))) {
        IconDecoding decoding = cache_.decodeIcon(r);
        co_await waitUntil(decoding);
        std::string error;
        image = decoding.take(error);
        if (!image) cache_.discardIcon(r, error);
    }
    randomNumberofApps = r;
    id = appId;
    playAction_ = getBtnAction(id);
    if (!PromoImage) co_return;
    GameObject& icon = PromoImage->gameObject();
    if (image) {
        PromoImage->sprite = cache_.showIcon(r, std::move(*image));
        if (std::exchange(hidIcon_, false)) icon.setActive(true);
    } else if (icon.activeSelf()) {
        icon.setActive(false);
        hidIcon_ = !ownApp;
    }
}

std::function<void()> PromoPanelHandler::getBtnAction(const std::string& appId) const {
    // The link is built now and held by value, so the action needs neither the handler nor the
    // descriptor when it runs.
    return [url = promotedAppPageUrl(Engine::current().device().platform(), appId)] {
        Engine::current().device().openUrl(url);
    };
}

SelfCrossPromotionHandler::SelfCrossPromotionHandler()
    : PromoPanelHandler(kSelfCrossPromoCache, _updatesChecked, SKYSHIFT_PROMO_URL,
                        &configFileUrlOverride) {}

Routine SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
    return acceptDescriptor(std::move(responseJson));
}

Routine SelfCrossPromotionHandler::acceptDownload(std::string responseJson) {
    return updateMoreAppsPage(std::move(responseJson));
}

// This panel passes no override, so its address comes from its own field or the build.
NativeAdsHandler::NativeAdsHandler()
    : PromoPanelHandler(kNativeAdsCache, _updatesChecked, SKYSHIFT_NATIVE_ADS_URL, nullptr) {}

Routine NativeAdsHandler::updateNativeAds(std::string responseJson) {
    return acceptDescriptor(std::move(responseJson));
}

Routine NativeAdsHandler::acceptDownload(std::string responseJson) {
    return updateNativeAds(std::move(responseJson));
}

}  // namespace sky
