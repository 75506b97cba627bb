#pragma once

#include <string>

#include "platform/core/component.h"

namespace sky {

class StandInAdNetwork;
class Text;

// The full-screen stand-in for an advert: "Advertisement", the network and format, a countdown
// in real time (a paused game does not stop it) and a close button. Closing it after the
// countdown counts as watched, before it as skipped.
class AdPlaceholder : public Component {
public:
    // Builds the placeholder over everything, on an object that survives scene loads (a scene
    // change right after a placement must not cut the advert short).
    static AdPlaceholder& open(StandInAdNetwork& network, const std::string& caption,
                               float seconds);

    void onUpdate() override;
    // The network is going away: the placeholder closes without telling it.
    void forgetNetwork() { network_ = nullptr; }
    void close();

    float remaining() const { return remaining_; }
    static constexpr int kSortOrder = 1000;

private:
    void showCountdown();

    StandInAdNetwork* network_ = nullptr;
    Text* countdown_ = nullptr;
    float remaining_ = 0.0f;
    int shownSeconds_ = -1;
};

}  // namespace sky
