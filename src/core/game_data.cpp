/*
 * Creates the shared GameData object on demand, once the JSON file behind it names the right type.
 */
#include "core/game_data.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace sky {

namespace {

constexpr const char* kResourceName = "Game Data";

bool resourceIsGameData() {
    std::filesystem::path file = std::filesystem::path(Engine::current().settings().assetsDir) /
                                 "resources" / (std::string(kResourceName) + ".json");
    std::ifstream in(file);
    if (!in) return false;
    // With exceptions off, malformed JSON gives a discarded value, which the is_object test
    // refuses.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() && doc.value("type", "") == "GameData";
}

}  // namespace

GameData* GameData::Instance() {
    // Owns the object until the program exits, while instance is a plain pointer to it. A failed
    // check is not remembered, so the next call reads the file again.
    static std::unique_ptr<GameData> loaded;
    if (!instance && resourceIsGameData()) {
        loaded = std::make_unique<GameData>();
        instance = loaded.get();
    }
    return instance;
}

}  // namespace sky
