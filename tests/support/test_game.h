#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"

namespace sky {
class NullAudioBackend;
}  // namespace sky

namespace sky::test {

// Visits an object and everything below it, parents before their children.
inline void walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        walk(*o.child(i), visit);
}

// A headless game for behaviour tests: an engine with every component type registered, a
// fresh data folder, scenes built from fixture files or strings, frames stepped on demand, keys
// held and tapped, and every log line captured.
class TestGame {
public:
    // The shipped assets, or another assets folder (scenes/ and templates/). `prepareDataDir`
    // may put files into the fresh data folder before the engine opens it. `headless` false
    // gives the engine of a windowed run (the sound device among others), still without a window.
    explicit TestGame(const std::string& assetsDir = "",
                      const std::function<void(const std::string&)>& prepareDataDir = {},
                      bool headless = true);
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    Engine& engine() { return *engine_; }
    TypeRegistry& types();

    // Builds and starts a scene from JSON text, or from a file in tests/fixtures/.
    void loadJson(std::string_view json, const std::string& name = "Fixture");
    void loadFixture(const std::string& file);
    // The shipped "Scifi Gameplay" playing career level `level` with part `part` fitted and
    // `balance` XP, two frames in.
    void playCareer(int level, int part, int balance);

    void frames(int n = 1);
    void seconds(double s);

    GameObject& find(std::string_view path);
    template <class T>
    T& component(std::string_view path) {
        T* c = find(path).getComponent<T>();
        if (!c) failMissing(path);
        return *c;
    }

    void holdKey(std::string_view name);
    void releaseKey(std::string_view name);
    // Down for one frame, then up the next; runs both frames, so presses can follow each other.
    void pressKey(std::string_view name);

    // The pointer as a player's mouse or finger moves it (screen pixels, top-left origin);
    // each runs one frame.
    void pointerDown(glm::vec2 at, int pointer = 0);
    void pointerMove(glm::vec2 at, int pointer = 0);
    void pointerUp(glm::vec2 at, int pointer = 0);
    // Press and release at the centre of a UI element ("Canvas/Panel/Button"): two frames.
    void click(std::string_view path);

    // What the headless sound backend played.
    NullAudioBackend& sounds();

    const std::vector<std::string>& log() const { return lines_; }
    bool logged(std::string_view line) const;
    int countLogged(std::string_view line) const;
    void clearLog() { lines_.clear(); }

    const std::string& dataDir() const { return dataDir_; }
    static constexpr float kFrameTime = 1.0f / 60.0f;

private:
    [[noreturn]] void failMissing(std::string_view path);

    std::string dataDir_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> lines_;
    int listener_ = 0;
};

std::string fixturePath(const std::string& file);

}  // namespace sky::test
