/*
 * Pins down the order in which the engine calls a component's hooks, by having recorders append
 * "label:hook" to a shared log and comparing the whole log. Each test loads a small scene, runs a
 * frame or changes an object, and often clears the log between steps so that the next comparison
 * shows new calls only. Creating, enabling and disabling happen inside the call that causes them,
 * while starting and destroying wait for a frame. The last tests change the object lists while the
 * engine is walking them.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "support/test_components.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

using Log = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    // The types must be known before a scene naming them is loaded. The log is shared by all
    // tests, so entries from an earlier one have to go first.
    void SetUp() override {
        registerTestTypes(game.types());
        hookLog().clear();
    }
    TestGame game;
};

constexpr const char* kTwoObjects = R"({ "objects": [
  { "name": "A", "components": [ { "type": "HookRecorder", "label": "a" } ] },
  { "name": "B", "components": [ { "type": "HookRecorder", "label": "b" } ] } ] })";

// Load finishes one object, create then enable, before it begins the next. In a frame it is the
// other way round: all starts come before the first update, and all updates before the first late
// update.
TEST_F(Lifecycle, ObjectsPresentAtLoadCreateAndEnableThenStartBeforeTheirFirstUpdate) {
    game.loadJson(kTwoObjects);
    EXPECT_EQ(hookLog(), (Log{"a:create", "a:enable", "b:create", "b:enable"}));
    hookLog().clear();
    game.frames(1);
    // 1/60 s is less than one 0.02 s physics step, so the first frame has none.
    EXPECT_EQ(hookLog(), (Log{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
    hookLog().clear();
    game.frames(1);
    // Two frames make about 0.033 s, enough for one 0.02 s step, with 0.013 s carried over. Steps
    // run ahead of the updates.
    EXPECT_EQ(hookLog(), (Log{"a:step", "b:step", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(Lifecycle, DisabledAtLoadIsCreatedButNotEnabledOrStarted) {
    game.loadJson(R"({ "objects": [ { "name": "A", "components": [
        { "type": "HookRecorder", "label": "a", "enabled": false } ] } ] })");
    game.frames(3);
    EXPECT_EQ(hookLog(), (Log{"a:create"}));
    hookLog().clear();
    game.component<HookRecorder>("A").setEnabled(true);
    EXPECT_EQ(hookLog(), (Log{"a:enable"}));
    // The fourth frame has one step: 0.05 s held two, 0.067 s holds three. The start that was held
    // back still comes before it.
    game.frames(1);
    EXPECT_EQ(hookLog(), (Log{"a:enable", "a:start", "a:step", "a:update", "a:late"}));
}

TEST_F(Lifecycle, InactiveAtLoadIsNotCreatedUntilActivated) {
    game.loadJson(R"({ "objects": [ { "name": "A", "active": false, "children": [
        { "name": "Child", "components": [ { "type": "HookRecorder", "label": "c" } ] } ] } ] })");
    game.frames(2);
    EXPECT_TRUE(hookLog().empty());
    // The child is not switched off itself; its parent's state decides. Unlike a disabled
    // component, one under an inactive object is not even created.
    EXPECT_FALSE(game.find("A/Child").activeInHierarchy());
    game.find("A").setActive(true);
    EXPECT_EQ(hookLog(), (Log{"c:create", "c:enable"}));
}

// A component that activates another object from its onUpdate.
class Activator : public Component {
public:
    // Filled from the scene by object name, here an object that is inactive and comes later in the
    // file.
    ObjectRef other;
    void describe(Fields& f) override { f("other", other); }
    void onUpdate() override {
        // Without this test the entry would be logged again in every frame.
        if (!other->activeSelf()) {
            hookLog().push_back("activated");
            other->setActive(true);
        }
    }
};

TEST_F(Lifecycle, ActivatedMidFrameEnablesAtOnceAndStartsOnTheNextFrame) {
    game.types().add<Activator>("Activator");
    game.loadJson(R"({ "objects": [
      { "name": "Switch", "components": [ { "type": "Activator", "other": "Late" } ] },
      { "name": "Late", "active": false,
        "components": [ { "type": "HookRecorder", "label": "l" } ] } ] })");
    game.frames(1);
    // Although the new object comes after the switch in the scene, it gets no update or late
    // update in the frame that woke it, since it has not been started.
    EXPECT_EQ(hookLog(), (Log{"activated", "l:create", "l:enable"}));
    hookLog().clear();
    game.frames(1);
    EXPECT_EQ(hookLog(), (Log{"l:start", "l:step", "l:update", "l:late"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndDestroyRunsAtFrameEnd) {
    game.loadJson(R"({ "objects": [ { "name": "P", "children": [
        { "name": "C", "components": [ { "type": "HookRecorder", "label": "c" } ] } ] } ] })");
    game.frames(1);
    hookLog().clear();
    game.find("P").setActive(false);
    EXPECT_EQ(hookLog(), (Log{"c:disable"}));
    game.frames(1);
    // An extra frame adds nothing: the disable is sent once, and an inactive object gets no
    // updates.
    EXPECT_EQ(hookLog(), (Log{"c:disable"}));

    // Taken before the destroy, as the path cannot be looked up afterwards. The reference turns
    // false by itself once the object is gone.
    ObjectRef child = &game.find("P/C");
    game.engine().destroy(game.find("P"));
    EXPECT_TRUE(child);  // still there until the frame ends
    game.frames(1);
    // No second disable comes before the destroy, because the object was already inactive.
    EXPECT_EQ(hookLog(), (Log{"c:disable", "c:destroy"}));
    EXPECT_FALSE(child);
    EXPECT_EQ(game.engine().find("P"), nullptr);
}

TEST_F(Lifecycle, FindByTagSkipsInactiveObjects) {
    game.loadJson(R"({ "objects": [
      { "name": "Hidden", "tag": "arrow", "active": false },
      { "name": "Parent", "active": false, "children": [ { "name": "Inner", "tag": "arrow" } ] },
      { "name": "Shown", "tag": "arrow" },
      { "name": "Plain" } ] })");
    GameObject* found = game.engine().findWithTag("arrow");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), "Shown");
    // Neither the object switched off itself nor the one under an inactive parent counts, which
    // leaves one of three.
    EXPECT_EQ(game.engine().findAllWithTag("arrow").size(), 1u);
    game.find("Shown").setActive(false);
    EXPECT_EQ(game.engine().findWithTag("arrow"), nullptr);
    game.find("Parent").setActive(true);
    EXPECT_EQ(game.engine().findWithTag("arrow")->name(), "Inner");
    // An object whose scene entry names no tag has this one.
    EXPECT_TRUE(game.find("Plain").compareTag("Untagged"));
}

TEST_F(Lifecycle, ObjectsKeptAcrossScenesSurviveALoad) {
    game.loadJson(kTwoObjects, "First");
    game.engine().keepAcrossScenes(game.find("A"));
    game.frames(1);
    hookLog().clear();
    game.loadJson(R"({ "objects": [] })", "Second");
    // The kept object gets no hook at all from the change of scene; just the one left behind is
    // disabled and destroyed.
    EXPECT_EQ(hookLog(), (Log{"b:disable", "b:destroy"}));
    EXPECT_NE(game.engine().find("A"), nullptr);
    EXPECT_EQ(game.engine().activeScene().name(), "Second");
}

// A service that moves itself out of its scene the moment it is created.
class Survivor : public Component {
public:
    void onCreate() override { Engine::current().keepAcrossScenes(gameObject()); }
};

// Service is root 0 and B root 1. When Service leaves during its create, B moves down to 0, and a
// walk that simply went on to 1 would never create it.
TEST_F(Lifecycle, ARootThatLeavesItsSceneWhileTheSceneStartsDoesNotSkipTheNextRoot) {
    game.types().add<Survivor>("Survivor");
    game.loadJson(R"({ "objects": [
      { "name": "Service", "components": [ { "type": "Survivor" } ] },
      { "name": "B", "components": [ { "type": "HookRecorder", "label": "b" } ] } ] })");
    EXPECT_EQ(hookLog(), (Log{"b:create", "b:enable"}));
    EXPECT_TRUE(game.find("B").activeInHierarchy());
    EXPECT_EQ(game.find("Service").scene(), &game.engine().persistentScene());
}

// The same trap one level down, in a parent's list of children.
TEST_F(Lifecycle, AChildLeavingAsItActivatesDoesNotHideItsNextSibling) {
    game.types().add<Survivor>("Survivor");
    game.loadJson(R"({ "objects": [ { "name": "Services", "children": [
        { "name": "Ads", "components": [ { "type": "Survivor" } ] },
        { "name": "Loader", "components": [ { "type": "HookRecorder", "label": "loader" } ] } ] } ] })");
    EXPECT_EQ(hookLog(), (Log{"loader:create", "loader:enable"}));
    EXPECT_EQ(game.engine().find("Ads")->scene(), &game.engine().persistentScene());
}

}  // namespace
}  // namespace sky::test
