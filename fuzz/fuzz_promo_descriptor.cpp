// A downloaded cross-promotion descriptor: whatever the server sends, the reader returns a
// descriptor within its limits or nothing, and the store link of every id it reads keeps the
// id inside its one parameter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/device/device_services.h"
#include "promo/cross_promo_descriptor.h"
#include "promo/promo_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto descriptor = sky::parseDescriptor(text);
    if (!descriptor) return 0;
    if (descriptor->AppsCount != std::int32_t(descriptor->Items.size()) ||
        descriptor->Items.size() > sky::DescriptorLimits::kMaxApps)
        std::abort();
    for (const sky::AppItem& app : descriptor->Items) {
        const std::string url = sky::promotedAppPageUrl(sky::DevicePlatform::Android, app.Id);
        const std::string_view parameter = std::string_view(url).substr(url.find('=') + 1);
        if (!sky::DeviceServices::acceptableUrl(url) ||
            parameter.find_first_of("&#?=/") != std::string_view::npos)
            std::abort();
    }
    return 0;
}
