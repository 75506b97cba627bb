#pragma once

#include <string_view>
#include <vector>

#include "ads/ad_network_c.h"
#include "platform/core/component.h"

namespace sky {

// The game's advertising service, reached as AdsLoader::instance from every scene. It survives
// scene loads; a second copy (each menu scene carries one, so a scene started on its own has
// it too) destroys its own object.
//
// This is the stand-in that the advertising issue replaces with the real placement policy
// (turn counters, the four networks, their fallback chains and the free-XP reward). Until then
// every request shows nothing: it writes the debug line "ad request: NAME" and is recorded in
// requests(). Callers must not rely on any effect, as with the real service.
class AdsLoader : public Component {
public:
    inline static AdsLoader* instance = nullptr;

    void describe(Fields& f) override;
    void onCreate() override;
    void onDestroy() override;

    void MainMenu_Ads();
    void PauseMenuAds();
    void Pause_HomeAds();
    void Pause_RestartAds();
    void GameOver_HomeAds();
    void GameOver_NextAds();
    void GameOver_RestartAds();
    void FreeCash();
    void HideBanner();

    // Every request so far, oldest first.
    const std::vector<std::string_view>& requests() const { return requests_; }
    // Network C's SDK stand-in, which the start-up of the game initialises.
    AdNetworkC& networkC() { return networkC_; }

private:
    void request(std::string_view name);

    std::vector<std::string_view> requests_;
    AdNetworkC networkC_;
};

}  // namespace sky
