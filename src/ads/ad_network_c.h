#pragma once

#include <string>
#include <vector>

namespace sky {

// Stand-in for advertising network C's SDK until the advertising issue brings the real network
// stand-ins: it shows nothing and only records the calls the game makes, in order, so tests and
// logs can see them ("init appKey", "pause true" …).
class AdNetworkC {
public:
    void setClientSideCallbacks(bool enabled);
    void requestAdvertiserId();
    void setUserId(const std::string& userId);
    void init(const std::string& appKey);
    void onApplicationPause(bool paused);

    const std::vector<std::string>& calls() const { return calls_; }

private:
    void record(std::string call);
    std::vector<std::string> calls_;
};

}  // namespace sky
