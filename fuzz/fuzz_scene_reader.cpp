// Scene files as the loader reads them: text parsed, templates expanded, objects and components
// built and their references resolved. Broken input must end in a SceneError, nothing else.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/all_types.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_library.h"

namespace {

// The engine is built on the first call and shared by every later input in the process, so the
// registered types and loaded templates are not set up again each time.
sky::Engine& engine() {
    static std::unique_ptr<sky::Engine> engine = [] {
        sky::Logger::instance().setConsole(false);
        const auto dataDir = std::filesystem::temp_directory_path() / "skyshift-fuzz-scene";
        auto made = std::make_unique<sky::Engine>(
            sky::EngineSettings{sky::findAssetsDir(), dataDir.string(), true});
        // Types have to be registered before any input is built, because the builder gets its
        // types from this registry.
        sky::registerAllTypes(made->types());
        return made;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sky::Engine& game = engine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Only SceneError counts as an accepted refusal. Any other exception leaves the function and
    // ends the fuzzing run as a crash.
    try {
        sky::SceneDocument doc = sky::sceneDocumentFrom(
            sky::parseJsonText(text, "Fuzzed"), "Fuzzed", "Fuzzed", game.scenes().templates());
        // The nodes are moved out of doc, so doc must not be used for them after this line.
        sky::SceneBuilder builder(game.types(), game.scenes().templates(), std::move(doc.nodes));
        builder.buildAll();
        builder.resolve(nullptr);
        builder.takeRoots();
    } catch (const sky::SceneError&) {
    }
    return 0;
}
