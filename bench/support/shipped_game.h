#pragma once

// The game as shipped, for benchmarks: an engine over the shipped assets with every component
// type registered, a scratch data folder of its own, and a quiet console.
#include <filesystem>
#include <memory>
#include <string>

#include "app/all_types.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"

namespace bench {

inline std::unique_ptr<sky::Engine> shippedGame(const std::string& dataFolderName) {
    sky::Logger::instance().setConsole(false);
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / dataFolderName;
    std::filesystem::remove_all(dataDir);
    auto engine = std::make_unique<sky::Engine>(
        sky::EngineSettings{sky::findAssetsDir(), dataDir.string(), true});
    sky::registerAllTypes(engine->types());
    return engine;
}

// The gameplay scene started with the keys the level selection writes for career level `level`.
inline void startCareerLevel(sky::Engine& engine, int level) {
    engine.prefs().setInt("SelectedMode", 2);
    engine.prefs().setInt("selectedLevelNumber", level);
    engine.scenes().loadNow("Scifi Gameplay");
}

}  // namespace bench
