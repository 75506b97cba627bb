#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sky {

// The stat values of one garage vehicle, filled in the scene. Each bar value is a fill amount
// from 0 to 1; `price` is the wing-span bar's value, not what the vehicle costs.
struct VehicleInfo {
    std::string name;
    float price = 0.0f;
    float stars = 0.0f;
    float handling = 0.0f;
    float control = 0.0f;
    float fuel = 0.0f;
    float speed = 0.0f;
    float acceleration = 0.0f;

    void SetVehiclesDetails(VehicleInfo info);

    // Reads one record from a scene's entry; an empty result, or the problem.
    static std::string read(const nlohmann::json& entry, VehicleInfo& out);
    nlohmann::json toJson() const;
};

}  // namespace sky
