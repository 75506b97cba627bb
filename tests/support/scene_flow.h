#pragma once

#include <string_view>

#include "platform/core/scene.h"
#include "support/test_game.h"

namespace sky::test {

// Runs frames until the scene named `scene` is running, at most `maxFrames`; true when it is.
inline bool runUntilScene(TestGame& game, std::string_view scene, int maxFrames = 30) {
    for (int i = 0; i < maxFrames && game.engine().activeScene().name() != scene; ++i)
        game.frames(1);
    return game.engine().activeScene().name() == scene;
}

}  // namespace sky::test
