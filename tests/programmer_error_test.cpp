/*
 * Provokes misuse of the engine in the child process of a death test and checks that the game
 * stops with a message naming the mistake. Each case pairs an action with the text its death must
 * print, and one parameterized test runs them all. followDestroyed prepares the cases in which a
 * reference outlives its target. The last test shows the other side: a reference tested before use
 * simply reads as empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/object_ref.h"
#include "platform/scene/scene_manager.h"
#include "support/test_components.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// Mistakes in the game's code stop debug and sanitizer builds where they happen.
struct Mistake {
    const char* name;
    // Runs inside the death test's child process, so the games it makes never touch the parent.
    std::function<void()> make;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Mistake& c, std::ostream* os) {
    *os << c.name;
}

constexpr const char* kTwoObjects = R"({ "objects": [
  { "name": "Kept" }, { "name": "Gone", "components": [ { "type": "HookRecorder" } ] } ] })";

// A reference to the object "Gone", taken before it is destroyed.
template <class Follow>
void followDestroyed(Follow follow) {
    TestGame game;
    registerTestTypes(game.types());
    game.loadJson(kTwoObjects);
    ObjectRef object(&game.find("Gone"));
    ComponentRef<HookRecorder> recorder(&game.component<HookRecorder>("Gone"));
    game.engine().destroy(game.find("Gone"));
    // The frame lets the engine carry out the destruction before the references are followed.
    game.frames(1);
    follow(object, recorder);
}

class ProgrammerErrorsDeathTest : public ::testing::TestWithParam<Mistake> {};

TEST_P(ProgrammerErrorsDeathTest, StopTheGameNamingTheMistake) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds carry no checks for programmer errors";
#endif
    // The threadsafe style runs the test binary again for the child instead of only forking, so
    // threads already running in the parent cannot leave it in a broken state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message is a pattern searched for in the child's error output, so it need only match a
    // part of it.
    EXPECT_DEATH(GetParam().make(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, ProgrammerErrorsDeathTest,
    ::testing::Values(
        Mistake{"ObjectFollowedAfterDestroy",
                [] { followDestroyed([](ObjectRef& o, auto&) { (void)o->name(); }); },
                "an object reference is followed after its object was destroyed"},
        Mistake{"ComponentFollowedAfterDestroy",
                [] { followDestroyed([](auto&, ComponentRef<HookRecorder>& r) { (void)*r; }); },
                "a component reference is followed after its component was destroyed"},
        Mistake{"EmptyReferenceFollowed", [] { (void)ObjectRef()->name(); },
                "an object reference is followed after its object was destroyed"},
        Mistake{"EngineReachedOutsideAGame", [] { (void)Engine::current().time(); },
                "the engine is reached outside a game"},
        Mistake{"SceneSwappedInDuringAFrame",
                [] {
                    TestGame game;
                    game.loadJson(R"({ "objects": [] })");
                    struct Swapper : EngineSystem {
                        // frames() calls this while the frame is still going on, which puts
                        // loadNow() in the forbidden place.
                        void endFrame() override {
                            Engine::current().scenes().loadNow(
                                nlohmann::json::parse(R"({ "objects": [] })"), "Other");
                        }
                    } swapper;
                    game.engine().addSystem(swapper);
                    game.frames(1);
                },
                "a scene is swapped in during a frame"},
        Mistake{"SecondEngine",
                [] {
                    // Both games live in the same scope, so the first engine still exists when the
                    // second is constructed.
                    TestGame first;
                    TestGame second;
                },
                "a second engine is made while one exists"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a careful caller does instead passes in every build.
TEST(ProgrammerErrors, ATestedReferenceReadsAsEmptyOnceItsObjectIsGone) {
    TestGame game;
    registerTestTypes(game.types());
    game.loadJson(kTwoObjects);
    ObjectRef gone(&game.find("Gone"));
    // A second reference shows that destroying one object leaves references to its neighbours
    // usable.
    ObjectRef kept(&game.find("Kept"));
    game.engine().destroy(game.find("Gone"));
    game.frames(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(gone.get(), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name(), "Kept");
}

}  // namespace
}  // namespace sky::test
