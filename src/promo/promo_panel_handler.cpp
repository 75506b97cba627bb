#include "promo/promo_panel_handler.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/device/device_services.h"
#include "platform/net/data_files.h"
#include "platform/net/http_client.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace sky {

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
    if (urlOverride_ && !urlOverride_->empty()) configFileUrl = *urlOverride_;
    if (configFileUrl.empty()) configFileUrl = buildUrl_;
    if (PlayBtn) {
        ComponentRef<PromoPanelHandler> self(this);
        PlayBtn->addListener([self] {
            if (auto* handler = self.get(); handler && handler->playAction_) handler->playAction_();
        });
    }
    if (cache_.configFileExists()) {
        loadConfig();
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

void PromoPanelHandler::loadConfig() {
    auto text = readFileUpTo(cache_.settingsFilePath(), DescriptorLimits::kMaxDescriptorBytes);
    _currentDesc = parseResponse(text ? *text : std::string());
}

void PromoPanelHandler::checkForUpdates() {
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
    if (!replaceFile(cache_.settingsFilePath(), responseJson))
        logErrorLine("cannot write " + cache_.settingsFilePath());
    _currentDesc = std::move(response);
    co_await updateUI(forceReplace);
}

void PromoPanelHandler::deleteIconsFrom(int first, int end) const {
    for (int i = first; i < end; ++i)
        if (!removeFile(cache_.imagePath(i))) logErrorLine("cannot delete " + cache_.imagePath(i));
}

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
    if (!replaceFile(cache_.imagePath(index), response.body)) {
        logErrorLine("cannot write " + cache_.imagePath(index));
        co_return;
    }
    result = true;
}

Routine PromoPanelHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        logErrorLine("desciptor is NULL");
        co_return;
    }
    for (int i = 0; i < _currentDesc->AppsCount; ++i) {
        if (!forceReplace && fileExists(cache_.imagePath(i))) continue;
        bool downloaded = false;
        co_await downloadImage(i, downloaded);
        if (!downloaded) logErrorLine("Failded to load image");
    }
    showRandomApp();
    if (!forceReplace && !updatesChecked_) checkForUpdates();
}

// An empty list hides the icon and leaves the button without a page to open.
void PromoPanelHandler::showRandomApp() {
    if (_currentDesc->Items.empty()) {
        if (PromoImage) PromoImage->gameObject().setActive(false);
        playAction_ = {};
        appShown(false);
        return;
    }
    std::uniform_int_distribution<int> pick(0, int(_currentDesc->Items.size()) - 1);
    randomNumberofApps = pick(random_);
    id = _currentDesc->Items[std::size_t(randomNumberofApps)].Id;
    bool shown = false;
    if (PromoImage) {
        if (id == DeviceServices::applicationId()) {
            PromoImage->gameObject().setActive(false);
        } else if (std::string sprite = cache_.sprite(randomNumberofApps); !sprite.empty()) {
            PromoImage->sprite = sprite;
            shown = true;
        }
    }
    playAction_ = getBtnAction(id);
    appShown(shown);
}

std::function<void()> PromoPanelHandler::getBtnAction(const std::string& appId) const {
    return [url = promotedAppPageUrl(Engine::current().device().platform(), appId)] {
        Engine::current().device().openUrl(url);
    };
}

SelfCrossPromotionHandler::SelfCrossPromotionHandler()
    : PromoPanelHandler(kSelfCrossPromoCache, _updatesChecked, SKYSHIFT_PROMO_URL,
                        &configFileUrlOverride) {}

// The main menu's panel stays hidden until it has an app to show: an empty frame whose button
// opens nothing is a dead control.
void SelfCrossPromotionHandler::appShown(bool shown) {
    if (!PlayBtn) return;
    if (GameObject* panel = PlayBtn->gameObject().parent()) panel->setActive(shown);
}

Routine SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
    return acceptDescriptor(std::move(responseJson));
}

Routine SelfCrossPromotionHandler::acceptDownload(std::string responseJson) {
    return updateMoreAppsPage(std::move(responseJson));
}

NativeAdsHandler::NativeAdsHandler()
    : PromoPanelHandler(kNativeAdsCache, _updatesChecked, SKYSHIFT_NATIVE_ADS_URL, nullptr) {}

Routine NativeAdsHandler::updateNativeAds(std::string responseJson) {
    return acceptDescriptor(std::move(responseJson));
}

Routine NativeAdsHandler::acceptDownload(std::string responseJson) {
    return updateNativeAds(std::move(responseJson));
}

}  // namespace sky
