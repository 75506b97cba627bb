#pragma once

#include "platform/core/component.h"

namespace sky {

class Image;

// A full-screen black image over the scene: the scene opens black and clears over 1.25 s, and
// FadeIn fades it to black or to clear at any time.
class FadeInFadeOutScren : public Component {
public:
    inline static FadeInFadeOutScren* Instance = nullptr;

    ComponentRef<Image> ImageScreen;
    bool isInTransition = false;
    bool isShowing = false;   // true fades to black, false to clear
    float duration = 0.0f;    // seconds
    float transition = 0.0f;  // 0 clear to 1 black

    static constexpr float kOpeningDuration = 1.25f;

    void describe(Fields& f) override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    void FadeIn(bool showing, float duration);

private:
    void apply();
};

}  // namespace sky
