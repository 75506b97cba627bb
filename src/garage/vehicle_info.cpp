/*
 * Converts a vehicle's stat record to and from JSON, with one table of keys and member pointers
 * driving both directions. Reading checks key, type and range before it stores a value, and
 * reports the first problem as text.
 */
#include "garage/vehicle_info.h"

#include <nlohmann/json.hpp>

namespace sky {

namespace {

struct BarField {
    const char* key;
    float VehicleInfo::*value;
};
// A bar absent from this table is refused by read and left out by toJson, so a new bar needs a row
// here.
constexpr BarField kBars[] = {{"price", &VehicleInfo::price},
                              {"stars", &VehicleInfo::stars},
                              {"handling", &VehicleInfo::handling},
                              {"control", &VehicleInfo::control},
                              {"fuel", &VehicleInfo::fuel},
                              {"speed", &VehicleInfo::speed},
                              {"acceleration", &VehicleInfo::acceleration}};

}  // namespace

void VehicleInfo::SetVehiclesDetails(VehicleInfo info) {
    name = std::move(info.name);
    price = info.price;
    stars = info.stars;
    speed = info.speed;
    acceleration = info.acceleration;
    handling = info.handling;
    control = info.control;
    fuel = info.fuel;
}

// Fills `out` as it goes: keys absent from the entry keep their present values, and a problem
// halfway leaves the earlier ones already written.
std::string VehicleInfo::read(const nlohmann::json& entry, VehicleInfo& out) {
    if (!entry.is_object()) return "each vehicle's stats are an object";
    for (const auto& [key, value] : entry.items()) {
        if (key == "name") {
            if (!value.is_string()) return "\"name\" is a text";
            out.name = value.get<std::string>();
            continue;
        }
        const BarField* bar = nullptr;
        for (const BarField& b : kBars)
            if (key == b.key) bar = &b;
        if (!bar) return "unknown key \"" + key + "\"";
        if (!value.is_number()) return "\"" + key + "\" is a number";
        // The negated range test below also refuses NaN, for which both comparisons are false.
        const float v = value.get<float>();
        // Bars show fill amounts; a value outside 0 to 1 would draw past the bar's ends.
        if (!(v >= 0.0f && v <= 1.0f)) return "\"" + key + "\" is a bar value from 0 to 1";
        out.*bar->value = v;
    }
    return {};
}

nlohmann::json VehicleInfo::toJson() const {
    nlohmann::json out = {{"name", name}};
    for (const BarField& b : kBars)
        out[b.key] = this->*b.value;
    return out;
}

}  // namespace sky
