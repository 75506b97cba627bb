/*
 * Turns downloaded or cached JSON text into a descriptor, or into nothing when a part it reads is
 * malformed. parseDescriptor checks the size first, then the version, then each app in list order,
 * and one bad app rejects the whole text. Failure is told by an empty optional, without a reason.
 */
#include "promo/cross_promo_descriptor.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace sky {

namespace {

using Json = nlohmann::json;

// A missing text reads empty; one of another type, or too long, spoils the descriptor.
std::optional<std::string> textField(const Json& app, const char* key) {
    auto it = app.find(key);
    if (it == app.end()) return std::string();
    if (!it->is_string()) return std::nullopt;
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > DescriptorLimits::kMaxTextBytes) return std::nullopt;
    return text;
}

std::optional<AppItem> parseItem(const Json& app) {
    if (!app.is_object()) return std::nullopt;
    auto title = textField(app, "AppTitle");
    auto icon = textField(app, "IconUrl");
    auto id = textField(app, "Id");
    if (!title || !icon || !id) return std::nullopt;
    return AppItem{std::move(*title), std::move(*icon), std::move(*id)};
}

std::optional<std::int32_t> version(const Json& document) {
    auto it = document.find(kVersionKey);
    if (it == document.end()) return 0;
    // Unsigned values are tested first because is_number_integer accepts them too, and one above
    // the signed 64-bit range would wrap when read as signed. 2147483647 passes here and
    // 2147483648 is refused.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return std::int32_t(v);
    }
    if (!it->is_number_integer()) return std::nullopt;
    const auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(v);
}

}  // namespace

std::optional<CrossPromoDescriptor> parseDescriptor(std::string_view json) {
    if (json.size() > DescriptorLimits::kMaxDescriptorBytes) return std::nullopt;
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
    const Json document = Json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    CrossPromoDescriptor descriptor;
    const auto v = version(document);
    if (!v) return std::nullopt;
    descriptor.Version = *v;
    auto list = document.find(std::string(kAppsListKey) + kAndroidSuffix);
    if (list != document.end()) {
        if (!list->is_array()) return std::nullopt;
        for (const Json& app : *list) {
            // Stops before parsing, so entries past the limit cannot spoil the descriptor.
            if (descriptor.Items.size() == DescriptorLimits::kMaxApps) break;
            auto item = parseItem(app);
            if (!item) return std::nullopt;
            descriptor.Items.push_back(std::move(*item));
        }
    }
    // Counted from the apps kept, so it always equals Items.size() and can bound an index.
    descriptor.AppsCount = std::int32_t(descriptor.Items.size());
    return descriptor;
}

}  // namespace sky
