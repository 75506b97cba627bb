#include "ads/ads_loader.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/fields.h"

namespace sky {

void AdsLoader::describe(Fields& f) {
    f.method("MainMenu_Ads", &AdsLoader::MainMenu_Ads);
    f.method("PauseMenuAds", &AdsLoader::PauseMenuAds);
    f.method("Pause_HomeAds", &AdsLoader::Pause_HomeAds);
    f.method("Pause_RestartAds", &AdsLoader::Pause_RestartAds);
    f.method("GameOver_HomeAds", &AdsLoader::GameOver_HomeAds);
    f.method("GameOver_NextAds", &AdsLoader::GameOver_NextAds);
    f.method("GameOver_RestartAds", &AdsLoader::GameOver_RestartAds);
    f.method("FreeCash", &AdsLoader::FreeCash);
    f.method("HideBanner", &AdsLoader::HideBanner);
}

void AdsLoader::onCreate() {
    if (instance && instance != this) {
        Engine::current().destroy(gameObject());
        return;
    }
    instance = this;
    Engine::current().keepAcrossScenes(gameObject());
}

void AdsLoader::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsLoader::MainMenu_Ads() {
    request("MainMenu_Ads");
}
void AdsLoader::PauseMenuAds() {
    request("PauseMenuAds");
}
void AdsLoader::Pause_HomeAds() {
    request("Pause_HomeAds");
}
void AdsLoader::Pause_RestartAds() {
    request("Pause_RestartAds");
}
void AdsLoader::GameOver_HomeAds() {
    request("GameOver_HomeAds");
}
void AdsLoader::GameOver_NextAds() {
    request("GameOver_NextAds");
}
void AdsLoader::GameOver_RestartAds() {
    request("GameOver_RestartAds");
}
void AdsLoader::FreeCash() {
    request("FreeCash");
}
void AdsLoader::HideBanner() {
    request("HideBanner");
}

void AdsLoader::request(std::string_view name) {
    logDebug("ad request: " + std::string(name));
    requests_.push_back(name);
}

}  // namespace sky
