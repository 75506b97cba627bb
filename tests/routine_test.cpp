/*
 * Checks the timing and lifetime of coroutine routines and of named delayed calls on a component
 * in a simulated game. The fixture loads one object, R, whose Runner component records steps in a
 * list. Tests start a routine or call, advance frames or seconds, and compare that list with the
 * expected order. Time scale, hiding, disabling and destroying are changed in between to show
 * which of them pause or end the work.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "support/test_components.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

using Log = std::vector<std::string>;

// Runs the routine a test gives it and notes each step with the game time.
class Runner : public Component {
public:
    Log steps;
    void note(const std::string& what) { steps.push_back(what); }

    // The text is taken by value so that the coroutine keeps its own copy; a reference to a
    // caller's temporary would dangle after the first wait.
    Routine waitThenNote(float seconds, std::string what) {
        co_await wait(seconds);
        note(what);
    }
    Routine twoWaits() {
        note("begin");
        co_await wait(0.5f);
        note("half");
        co_await wait(0.5f);
        note("end");
    }
    Routine nested() {
        note("outer begin");
        co_await waitThenNote(0.25f, "inner done");
        note("outer after inner");
        co_await nextFrame();
        note("outer next frame");
    }
    Routine realtime(float seconds) {
        co_await waitRealtime(seconds);
        note("real");
    }
    // The step after the first wait still runs once the object is hidden, since a coroutine gives
    // up control only at a co_await. The second wait is where it ends.
    Routine hideSelfAfter(float seconds) {
        co_await wait(seconds);
        gameObject().setActive(false);
        note("hid itself");
        co_await wait(0.1f);
        note("after hiding");
    }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        // The type is registered before the scene is loaded, because the JSON refers to it by
        // name.
        game.types().add<Runner>("Runner");
        game.loadJson(
            R"({ "objects": [ { "name": "R", "components": [ { "type": "Runner" } ] } ] })");
        runner = &game.component<Runner>("R");
    }
    TestGame game;
    Runner* runner = nullptr;
};

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenResumeInGameTime) {
    runner->startRoutine(runner->twoWaits());
    EXPECT_EQ(runner->steps, (Log{"begin"}));
    // Stops just short of the 0.5 second wait; the next 0.1 brings the total to 0.55 and crosses
    // it.
    game.seconds(0.45);
    EXPECT_EQ(runner->steps, (Log{"begin"}));
    game.seconds(0.1);
    EXPECT_EQ(runner->steps, (Log{"begin", "half"}));
    game.seconds(0.5);
    EXPECT_EQ(runner->steps, (Log{"begin", "half", "end"}));
    EXPECT_EQ(game.engine().routines().runningCount(), 0u);
}

TEST_F(Routines, AWaitStopsAtTimeScaleZeroAndResumesAfter) {
    runner->startRoutine(runner->waitThenNote(0.5f, "done"));
    game.seconds(0.25);
    game.engine().time().timeScale = 0;
    // Ten seconds at scale zero add nothing to the wait. It stands at 0.25 before the pause, 0.45
    // after the next 0.2, and passes 0.5 only with the last 0.1.
    game.seconds(10);
    EXPECT_TRUE(runner->steps.empty());
    game.engine().time().timeScale = 1;
    game.seconds(0.2);
    EXPECT_TRUE(runner->steps.empty());
    game.seconds(0.1);
    EXPECT_EQ(runner->steps, (Log{"done"}));
}

TEST_F(Routines, ARealtimeWaitIgnoresTheTimeScale) {
    game.engine().time().timeScale = 0;
    runner->startRoutine(runner->realtime(0.5f));
    game.seconds(0.55);
    EXPECT_EQ(runner->steps, (Log{"real"}));
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItToItsEndFirst) {
    runner->startRoutine(runner->nested());
    EXPECT_EQ(runner->steps, (Log{"outer begin"}));
    game.seconds(0.2);
    EXPECT_EQ(runner->steps, (Log{"outer begin"}));
    // Steps frame by frame to catch the very frame in which the inner routine ends. The limit of
    // one second keeps a broken wait from looping forever.
    while (runner->steps.size() == 1 && game.engine().time().time() < 1)
        game.frames(1);
    // Both new steps appear in the same frame: the outer routine continues as soon as the inner
    // one finishes, without losing a frame.
    EXPECT_EQ(runner->steps, (Log{"outer begin", "inner done", "outer after inner"}));
    EXPECT_NEAR(game.engine().time().time(), 0.25, 1e-6);
    game.frames(1);
    EXPECT_EQ(runner->steps.back(), "outer next frame");
}

TEST_F(Routines, EndWhenTheirObjectIsHiddenAndDoNotComeBackWhenShownAgain) {
    runner->startRoutine(runner->waitThenNote(0.5f, "done"));
    game.seconds(0.2);
    game.find("R").setActive(false);
    // Shown again with no frame in between, so hiding itself must end the routine, not a later
    // update that finds the object inactive.
    game.find("R").setActive(true);
    game.seconds(1);
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_EQ(game.engine().routines().runningCount(), 0u);
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectEndsAtItsNextWait) {
    runner->startRoutine(runner->hideSelfAfter(0.1f));
    game.seconds(1);
    EXPECT_EQ(runner->steps, (Log{"hid itself"}));
}

TEST_F(Routines, DisablingTheComponentAloneDoesNotStopThem) {
    runner->startRoutine(runner->waitThenNote(0.2f, "done"));
    runner->setEnabled(false);
    game.seconds(0.3);
    EXPECT_EQ(runner->steps, (Log{"done"}));
}

TEST_F(Routines, SceneRoutinesOutliveTheObjectThatStartedThem) {
    game.engine().startSceneRoutine(runner->waitThenNote(0.2f, "done"));
    // Hidden, not destroyed: the runner still exists to note the step.
    game.find("R").setActive(false);
    game.seconds(0.3);
    EXPECT_EQ(runner->steps, (Log{"done"}));
}

TEST_F(Routines, StoppingByIdEndsOnlyThatRoutine) {
    // Both routines have the same delay and the same owner, so only the id can tell them apart.
    RoutineId first = runner->startRoutine(runner->waitThenNote(0.2f, "first"));
    runner->startRoutine(runner->waitThenNote(0.2f, "second"));
    runner->stopRoutine(first);
    game.seconds(0.3);
    EXPECT_EQ(runner->steps, (Log{"second"}));
}

TEST_F(Routines, AHiddenObjectCannotStartOne) {
    game.find("R").setActive(false);
    // An id of 0 means that no routine was started.
    EXPECT_EQ(runner->startRoutine(runner->waitThenNote(0.1f, "never")), 0u);
    EXPECT_TRUE(game.logged("warning: a routine was not started: R is not active"));
}

// Delayed calls by name.
class DelayedCallsTest : public Routines {};

TEST_F(DelayedCallsTest, CallOnceAfterTheirDelayInScaledTime) {
    runner->invoke(
        "Late", [this] { runner->note("late"); }, 0.5f);
    EXPECT_TRUE(runner->isInvoking("Late"));
    game.seconds(0.4);
    game.engine().time().timeScale = 0;
    game.seconds(5);
    EXPECT_TRUE(runner->steps.empty());
    game.engine().time().timeScale = 1;
    // Scaled time reaches 0.4 + 0.2 = 0.6, past the 0.5 delay; the five paused seconds do not
    // count.
    game.seconds(0.2);
    EXPECT_EQ(runner->steps, (Log{"late"}));
    EXPECT_FALSE(runner->isInvoking("Late"));
}

TEST_F(DelayedCallsTest, RepeatFromTheFirstDelayAtTheirPeriodUntilCancelled) {
    runner->invokeRepeating(
        "Tick", [this] { runner->note("tick"); }, 0.1f, 0.5f);
    game.seconds(1.15);  // 0.1, 0.6, 1.1
    EXPECT_EQ(runner->steps.size(), 3u);
    runner->cancelInvoke("Tick");
    // Long enough for four more ticks, at 1.6, 2.1, 2.6 and 3.1, had the cancel not worked.
    game.seconds(2);
    EXPECT_EQ(runner->steps.size(), 3u);
}

TEST_F(DelayedCallsTest, CancelByNameLeavesOtherNamesAlone) {
    runner->invoke(
        "A", [this] { runner->note("a"); }, 0.1f);
    runner->invoke(
        "B", [this] { runner->note("b"); }, 0.1f);
    runner->cancelInvoke("A");
    game.seconds(0.2);
    EXPECT_EQ(runner->steps, (Log{"b"}));
}

TEST_F(DelayedCallsTest, DueTogetherTheyRunEarliestFirst) {
    // The later call is registered first, and both fall due within one frame, so the expected
    // order can come only from the due times and not from the order of registration.
    runner->invoke(
        "Second", [this] { runner->note("second"); }, 0.010f);
    runner->invoke(
        "First", [this] { runner->note("first"); }, 0.005f);
    game.frames(1);
    EXPECT_EQ(runner->steps, (Log{"first", "second"}));
}

// Unlike routines started on the component, delayed calls survive hiding their object; destroying
// it removes them.
TEST_F(DelayedCallsTest, KeepRunningWhileHiddenButEndWithTheirComponent) {
    runner->invoke(
        "WhileHidden", [this] { runner->note("hidden"); }, 0.1f);
    game.find("R").setActive(false);
    game.seconds(0.2);
    EXPECT_EQ(runner->steps, (Log{"hidden"}));

    // A local flag records the call because the runner is destroyed below, and its step list must
    // not be read after that.
    bool called = false;
    runner->invoke(
        "AfterDestroy", [&called] { called = true; }, 0.1f);
    game.engine().destroy(game.find("R"));
    game.seconds(0.5);
    EXPECT_FALSE(called);
    EXPECT_EQ(game.engine().delayedCalls().count(), 0u);
}

}  // namespace
}  // namespace sky::test
