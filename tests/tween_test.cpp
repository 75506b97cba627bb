/*
 * Checks the easing curves and the tween system built on them by stepping a game frame by frame
 * and reading the animated values. One group tests curve values alone, the next runs a scale tween
 * through a table of timelines, and the last covers other targets, chaining, delayed calls and
 * destroyed objects. Tweens advance only when frames run, so the expected values follow from the
 * number of frames, at 60 per second.
 */
#include <gtest/gtest.h>

#include "platform/anim/easing.h"
#include "platform/anim/tween_system.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

struct CurvePoint {
    Ease curve;
    float t;
    float expected;
};

void PrintTo(const CurvePoint& c, std::ostream* os) {
    // Indexed by the enum's value, so the names must stay in the order of Ease and a new curve
    // needs an entry here before it is used in a case.
    const char* curves[] = {"Linear", "OutElastic", "InOutSine"};
    *os << curves[int(c.curve)] << " at " << c.t;
}

class Curves : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(Curves, PassThroughKnownPoints) {
    EXPECT_NEAR(ease(GetParam().curve, GetParam().t), GetParam().expected, 1e-4);
}

// Elastic: 2^(-10t)·sin((t - 0.075)·2π/0.3) + 1, so it crosses 1 at t = 0.075 and peaks at
// 1 + 2^-1.5 at t = 0.15.
INSTANTIATE_TEST_SUITE_P(Tween, Curves,
                         ::testing::Values(CurvePoint{Ease::OutElastic, 0.0f, 0.0f},
                                           CurvePoint{Ease::OutElastic, 0.075f, 1.0f},
                                           CurvePoint{Ease::OutElastic, 0.15f, 1.353553f},
                                           CurvePoint{Ease::OutElastic, 0.3f, 1.0f - 0.125f},
                                           CurvePoint{Ease::OutElastic, 1.0f, 1.0f},
                                           CurvePoint{Ease::InOutSine, 0.0f, 0.0f},
                                           CurvePoint{Ease::InOutSine, 0.25f, 0.146447f},
                                           CurvePoint{Ease::InOutSine, 0.5f, 0.5f},
                                           CurvePoint{Ease::InOutSine, 1.0f, 1.0f},
                                           CurvePoint{Ease::Linear, 0.3f, 0.3f}),
                         NamedByPrintTo());

// One linear scale tween of x from 1 to 3, watched frame by frame.
struct TweenCase {
    const char* name;
    float duration;
    float delay = 0;
    bool ignoreTimeScale = false;
    float timeScale = 1;
    // Frames run before the cancel. The default of -1 never equals the frame counter, so such a
    // case is not cancelled.
    int cancelAfterFrames = -1;
    // frames run from the start → expected scale x and completions so far
    std::vector<std::tuple<int, float, int>> checks;
};

void PrintTo(const TweenCase& c, std::ostream* os) {
    *os << c.name;
}

class Tweens : public ::testing::TestWithParam<TweenCase> {
protected:
    void SetUp() override { game.loadJson(R"({ "objects": [ { "name": "Box" } ] })"); }
    TestGame game;
};

// Half way from 1 to 3 is 2, which is why most cases look for 2.0 at half the duration. A delay of
// 0.5 s moves that point from frame 30 to 60, and half time scale does the same by stretching the
// duration. With no duration the value is set at once, but completion waits for the next frame,
// even when paused.
TEST_P(Tweens, FollowTheirTimeline) {
    const TweenCase& c = GetParam();
    GameObject& box = game.find("Box");
    game.engine().time().timeScale = c.timeScale;
    int completions = 0;
    const TweenId id = game.engine()
                           .tweens()
                           .scale(box, {3, 3, 3}, c.duration)
                           .delay(c.delay)
                           .ignoreTimeScale(c.ignoreTimeScale)
                           .onComplete([&] { ++completions; });
    int ran = 0;
    for (const auto& [frames, x, calls] : c.checks) {
        // ran carries over between checks, so the frame counts are totals from the start and must
        // be in rising order.
        for (; ran < frames; ++ran) {
            // Cancels before the frame runs: with 30, thirty frames have taken effect and x stays
            // at 2.0 from then on.
            if (ran == c.cancelAfterFrames) game.engine().tweens().cancel(id);
            game.frames(1);
        }
        EXPECT_NEAR(box.transform().localScale().x, x, 1e-3) << "after " << frames << " frames";
        EXPECT_EQ(completions, calls) << "after " << frames << " frames";
    }
}

// 60 frames are one second.
INSTANTIATE_TEST_SUITE_P(
    Tween, Tweens,
    ::testing::Values(
        TweenCase{"Plain", 1.0f, 0, false, 1, -1, {{30, 2.0f, 0}, {60, 3.0f, 1}, {90, 3.0f, 1}}},
        TweenCase{
            "Delayed", 1.0f, 0.5f, false, 1, -1, {{30, 1.0f, 0}, {60, 2.0f, 0}, {90, 3.0f, 1}}},
        TweenCase{
            "ZeroDuration", 0.0f, 0, false, 1, -1, {{0, 3.0f, 0}, {1, 3.0f, 1}, {5, 3.0f, 1}}},
        TweenCase{
            "NegativeDuration", -0.5f, 0, false, 1, -1, {{0, 3.0f, 0}, {1, 3.0f, 1}, {5, 3.0f, 1}}},
        TweenCase{"ZeroDurationWhilePaused", 0.0f, 0, false, 0, -1, {{0, 3.0f, 0}, {1, 3.0f, 1}}},
        TweenCase{"Cancelled", 1.0f, 0, false, 1, 30, {{30, 2.0f, 0}, {90, 2.0f, 0}}},
        TweenCase{"ScaledStopsAtTimeScaleZero", 1.0f, 0, false, 0, -1, {{90, 1.0f, 0}}},
        TweenCase{
            "IgnoringRunsAtTimeScaleZero", 1.0f, 0, true, 0, -1, {{30, 2.0f, 0}, {60, 3.0f, 1}}},
        TweenCase{"HalfTimeScale", 1.0f, 0, false, 0.5f, -1, {{60, 2.0f, 0}, {120, 3.0f, 1}}}),
    NamedByPrintTo());

class TweenFacility : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadJson(R"({ "objects": [ { "name": "Box" }, { "name": "Bar", "components": [
            { "type": "RectTransform", "anchoredPosition": [10, 20] }, { "type": "Image", "fillAmount": 0 } ] } ] })");
    }
    TweenSystem& tweens() { return game.engine().tweens(); }
    TestGame game;
};

TEST_F(TweenFacility, MovesPositionsAnchorsAndFillsHalfWayAtHalfTime) {
    GameObject& box = game.find("Box");
    box.transform().setLocalPosition({0, 0, 4});
    auto& rect = game.component<RectTransform>("Bar");
    auto& image = game.component<Image>("Bar");
    // The target repeats z = 4, so only x travels, from 0 to 2.
    tweens().moveLocal(box, {2, 0, 4}, 1.0f);
    tweens().moveAnchored(rect, {110, 20}, 1.0f);
    tweens().fill(image, 0.8f, 1.0f).ease(Ease::InOutSine);
    game.frames(30);
    EXPECT_NEAR(box.transform().localPosition().x, 1.0f, 1e-3);
    // Half way from 10 to 110. The fill also stands at half, 0.4 of 0.8, because InOutSine passes
    // through 0.5 at its middle.
    EXPECT_NEAR(rect.anchoredPosition.x, 60.0f, 1e-3);
    EXPECT_NEAR(image.fillAmount, 0.4f, 1e-3);
    game.frames(30);
    EXPECT_NEAR(image.fillAmount, 0.8f, 1e-6);
    // Finished tweens leave the system without being cancelled.
    EXPECT_EQ(tweens().runningCount(), 0u);
}

// The pulse of a marked button: each step's completion starts the next.
TEST_F(TweenFacility, ACompletionThatStartsATweenChainsWithoutOverlap) {
    GameObject& box = game.find("Box");
    std::vector<long> starts;
    // Both are declared before either is given a body, because each names the other. The first
    // call comes after both are assigned, as onComplete receives the function's value at that
    // moment.
    std::function<void()> shrink, grow;
    shrink = [&] {
        starts.push_back(game.engine().time().frameCount());
        tweens()
            .scale(box, box.transform().localScale() * 0.98f, 0.2f)
            .ease(Ease::InOutSine)
            .onComplete(grow);
    };
    grow = [&] {
        starts.push_back(game.engine().time().frameCount());
        // 1.0204081 is 1 / 0.98, so growing undoes the shrink and the size does not drift over
        // many pulses.
        tweens().scale(box, box.transform().localScale() * 1.0204081f, 0.2f).onComplete(shrink);
    };
    shrink();
    game.seconds(1.0);
    // Steps of 0.2 s begin near 0, 0.2, 0.4, 0.6 and 0.8 s; asking for four leaves room for a
    // frame lost at each handover.
    ASSERT_GE(starts.size(), 4u);
    // One running tween means that the finished one is gone by the time its successor runs.
    EXPECT_EQ(tweens().runningCount(), 1u);
    EXPECT_NEAR(box.transform().localScale().x, 1.0f, 0.025f);
}

TEST_F(TweenFacility, PunchScaleSwingsAndSettlesWhereItStarted) {
    GameObject& box = game.find("Box");
    tweens().punchScale(box, {1.5f, 1.5f, 0}, 1.0f);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        game.frames(1);
        // The peak may fall on any frame, so the largest x is kept instead of sampling at a fixed
        // time.
        widest = std::max(widest, box.transform().localScale().x);
    }
    EXPECT_GT(widest, 1.8f);
    // Compared exactly: the end must restore the starting scale, or repeated punches would add up
    // small errors.
    EXPECT_EQ(box.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenFacility, DelayedCallsRunOnceAndCanBeCancelled) {
    int ran = 0, cancelled = 0;
    tweens().delayedCall(0.5f, [&] { ++ran; });
    // The second call ignores the time scale, so cancelling is tried on that kind too. Both are
    // due at 0.5 s, and the cancel comes at 0.45 s.
    const TweenId id = tweens().delayedCall(0.5f, [&] { ++cancelled; }).ignoreTimeScale();
    game.seconds(0.45);
    EXPECT_EQ(ran, 0);
    tweens().cancel(id);
    game.seconds(1.0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(TweenFacility, ATweenOfADestroyedObjectEndsWithoutItsCallback) {
    GameObject& box = game.find("Box");
    int completions = 0;
    const TweenId id = tweens().scale(box, {2, 2, 2}, 0.5f).onComplete([&] { ++completions; });
    // Destroyed before a frame has run. The tween must notice that its target is gone, and box may
    // not be used from here on; the id can still be asked about.
    game.engine().destroy(box);
    game.seconds(1.0);
    EXPECT_FALSE(tweens().isRunning(id));
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace sky::test
