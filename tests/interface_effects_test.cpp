/*
 * Plays the menu effects in a small scene and samples them frame by frame: a pulsing scale, a
 * shine that sweeps across a button, text typed letter by letter and a fading black image. The
 * effects follow two clocks. Pulse and shine go on at time scale 0, while typing and fading run on
 * game time and stop. The expected numbers assume 60 frames per second, except where fadeAlphas
 * passes frames of 0.3 s. Loading the fixture again is how a test gets all effects back to their
 * start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/bubble_fast.h"
#include "menus/image_fade.h"
#include "menus/text_typer.h"
#include "platform/anim/tween_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/scene_flow.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class Effects : public ::testing::Test {
protected:
    void SetUp() override { game.loadFixture("interface_effects.json"); }
    // The accessors below find their object by path at each call, because loading a scene again
    // replaces the objects and a kept reference would dangle.
    float playScale() { return game.find("Canvas/Play").transform().localScale().x; }
    glm::vec2 shineAt() {
        return game.component<RectTransform>("Canvas/Play/Shine").anchoredPosition;
    }
    const std::string& typed() { return game.component<Text>("Canvas/Typed").text; }
    float blackAlpha() { return game.component<Image>("Canvas/Black").color.a; }
    void setTimeScale(float s) { game.engine().time().timeScale = s; }
    TestGame game;
};

// The scale's range over `frames` frames.
std::pair<float, float> scaleRange(TestGame& game, int frames) {
    // Both start values lie outside the scales expected here, so the first frame replaces them.
    float low = 10, high = 0;
    for (int i = 0; i < frames; ++i) {
        game.frames(1);
        const float s = game.find("Canvas/Play").transform().localScale().x;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    return {low, high};
}

TEST_F(Effects, APulseShrinksToNinetyEightPercentAndBackEvenWhilePaused) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        setTimeScale(timeScale);
        game.loadFixture("interface_effects.json");
        // Read after loading and before the first frame, while the pulse has not yet changed the
        // scale.
        const float start = playScale();
        const auto [low, high] = scaleRange(game, 60);  // 1 s: two and a half pulses
        EXPECT_NEAR(low, start * 0.98f, 1e-4f);
        EXPECT_NEAR(high, start, 1e-4f);
        EXPECT_LT(low, start - 0.015f) << "it pulses at all";
    }
}

TEST_F(Effects, APulseDisabledHalfWayKeepsItsScaleAndTheNextStartsFromThere) {
    BubbleFast& pulse = game.component<BubbleFast>("Canvas/Play");
    // Six frames are 0.1 s, so the scale is about halfway from 1 to 0.98. The bounds 0.985 and
    // 0.995 leave room for the easing but exclude both ends.
    game.frames(6);  // half of the first 0.2 s shrink
    pulse.setEnabled(false);
    const float kept = playScale();
    EXPECT_LT(kept, 0.995f);
    EXPECT_GT(kept, 0.985f);
    game.seconds(1);
    EXPECT_FLOAT_EQ(playScale(), kept) << "not restored, not pulsing";
    pulse.setEnabled(true);
    // 24 frames are 0.4 s, one complete shrink and return. The kept scale is now the top of the
    // pulse, so from 0.99 it goes down to about 0.970 and not to 0.98.
    const auto [low, high] = scaleRange(game, 24);
    EXPECT_NEAR(low, kept * 0.98f, 1e-4f);
    EXPECT_NEAR(high, kept, 1e-4f);
}

TEST_F(Effects, AShineWaitsSweepsJumpsBackAndSweepsAgainFourSecondsLaterWhilePaused) {
    setTimeScale(0);
    struct Moment {
        double at;  // seconds since the scene started
        float x;
    };
    // 2 s wait, a 1 s sweep from -100 to 100, back at once, 2 + 2 s, the next sweep.
    const Moment moments[] = {{1.0, -100}, {2.5, 0},    {2.95, 90},   {3.5, -100}, {6.9, -100},
                              {7.5, 0},    {8.5, -100}, {11.9, -100}, {12.5, 0}};
    double now = 0;
    // The sweep is linear over 200 units: at 2.95 s it is 95 percent done, at -100 + 190 = 90. It
    // ends at 3 s, and 4 s later the next begins, so the middle is passed at 7.5 and again at
    // 12.5. The tolerance of 4 covers one frame of movement, 200 / 60 or about 3.3 units.
    for (const Moment& m : moments) {
        game.seconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_NEAR(shineAt().x, m.x, 4.0f);
        EXPECT_FLOAT_EQ(shineAt().y, 0.0f);
    }
}

TEST_F(Effects, AShineRemovedWithItsElementOrItsSceneLeavesNothingBehind) {
    struct Case {
        const char* what;
        void (*remove)(TestGame&);
    };
    const Case cases[] = {
        {"element", [](TestGame& g) { g.engine().destroy(g.find("Canvas/Play")); }},
        {"scene", [](TestGame& g) { g.loadJson(R"({ "objects": [ { "name": "Empty" } ] })"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.loadFixture("interface_effects.json");
        game.seconds(3.2);  // between the jump back and the next sweep: a delayed call is pending
        c.remove(game);
        game.frames(1);
        EXPECT_EQ(game.engine().tweens().runningCount(), 0u) << "the pending call went with it";
        // The next sweep would have begun at 7 s, and 3.2 + 5 passes that, so a call that outlived
        // its component would run here.
        game.seconds(5);  // past the time it would have reached a component that is gone
        EXPECT_EQ(game.engine().find("Canvas/Play"), nullptr);
    }
}

// Each change of the text, with the time it appeared (seconds after it was shown).
struct Typing {
    std::vector<std::string> steps;
    std::vector<double> times;
};

// Compares the text with the last recorded one after each frame and stores a step when it differs.
// The text found at the start is step 0 at time 0, which is how the first letter counts as typed
// at once. The pointer is kept over the whole watch, so the Text must not be destroyed meanwhile.
Typing watchTyping(TestGame& game, const std::string& path, double seconds) {
    Typing t;
    const std::string* text = &game.component<Text>(path).text;
    t.steps.push_back(*text);
    t.times.push_back(0);
    for (int f = 1; f <= int(seconds * 60); ++f) {
        game.frames(1);
        if (*text == t.steps.back()) continue;
        t.steps.push_back(*text);
        t.times.push_back(f / 60.0);
    }
    return t;
}

TEST_F(Effects, ATextOfNLettersIsTypedInNStepsTheFirstAtOnce) {
    struct Case {
        const char* text;
        std::vector<std::string> steps;
    };
    // Letters are counted as characters, not bytes: in UTF-8 é takes two bytes and € three, and
    // cutting inside them would show broken text. Spaces take a step like any letter.
    const Case cases[] = {
        {"HELLO", {"H", "HE", "HEL", "HELL", "HELLO"}},
        {"Café 5 €", {"C", "Ca", "Caf", "Café", "Café ", "Café 5", "Café 5 ", "Café 5 €"}},
        {"A", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game.loadFixture("interface_effects.json");
        GameObject& typed = game.find("Canvas/Typed");
        // Set before the object becomes active, because the typer takes the text it finds when it
        // starts.
        typed.getComponent<Text>()->text = c.text;
        typed.setActive(true);
        const Typing t = watchTyping(game, "Canvas/Typed", 3);
        EXPECT_EQ(t.steps, c.steps);
        // The first letter costs no time, so N letters need N - 1 waits of 0.2 s: HELLO is
        // complete after 0.8 s, and "A" at 0.
        const double last = (c.steps.size() - 1) * 0.2;
        EXPECT_NEAR(t.times.back(), last, 1.5 / 60);
    }
}

TEST_F(Effects, TypingStopsWhilePausedAndAHiddenTextTypesOnlyWhatHadAppeared) {
    GameObject& typed = game.find("Canvas/Typed");
    typed.setActive(true);
    game.seconds(0.25);
    EXPECT_EQ(typed.getComponent<Text>()->text, "HE");
    setTimeScale(0);
    game.seconds(1);
    EXPECT_EQ(typed.getComponent<Text>()->text, "HE") << "typing runs on game time";
    setTimeScale(1);
    typed.setActive(false);
    typed.setActive(true);
    // Hiding the object cut the typing off at "HE". The typer that starts again takes this as its
    // full text, so the rest of the original does not come back.
    const Typing t = watchTyping(game, "Canvas/Typed", 2);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"H", "HE"}));
}

TEST_F(Effects, TypingAgainAfterADisableDoesNotMixTwoTypings) {
    GameObject& typed = game.find("Canvas/Typed");
    typed.setActive(true);
    // Letters appear at 0, 0.2 and 0.4 s, so three are visible. The restarted typer takes "HEL" as
    // its whole text; had the first typing gone on beside it, more letters would show up at the
    // end.
    game.seconds(0.45);  // "HEL"
    TextTyper& typer = *typed.getComponent<TextTyper>();
    typer.setEnabled(false);
    typer.setEnabled(true);
    game.seconds(2);
    EXPECT_EQ(typed.getComponent<Text>()->text, "HEL");
}

TEST_F(Effects, ATextTyperWithoutATextSaysSoAndDoesNothing) {
    game.loadJson(R"({ "objects": [ { "name": "Lonely", "components": [
        { "type": "TextTyper" } ] } ] })");
    game.seconds(1);
    EXPECT_TRUE(game.logged("warning: TextTyper on Lonely has no Text to type"));
}

// Frames of 0.3 s make the fade's steps plain: it never lands on 0 or 1.
std::vector<float> fadeAlphas(TestGame& game, int frames) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
        game.engine().frame(0.3f);
        seen.push_back(game.component<Image>("Canvas/Black").color.a);
    }
    return seen;
}

TEST_F(Effects, AFadeEndsOnItsLastAlphaInsideTheRange) {
    // The scene's first frame fades in to black by itself.
    std::vector<float> in = fadeAlphas(game, 6);
    // Each frame adds its 0.3 s to the alpha. After 0.9 the next step would give 1.2, outside the
    // range, so the fade stops there and does not settle on 1.
    const std::vector<float> expectIn = {0, 0.3f, 0.6f, 0.9f, 0.9f, 0.9f};
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(in[i], expectIn[i], 1e-5f) << "frame " << i;

    game.component<ImageFade>("Canvas/Black").FadeImageOut();
    EXPECT_FLOAT_EQ(blackAlpha(), 1.0f) << "a fade out starts black at once";
    // Called between frames, its first wait spans the frame that follows.
    std::vector<float> out = fadeAlphas(game, 6);
    // The same in the other direction: after 0.1 the next step would be -0.2, so 0.1 is kept.
    const std::vector<float> expectOut = {1, 0.7f, 0.4f, 0.1f, 0.1f, 0.1f};
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], expectOut[i], 1e-5f) << "frame " << i;
}

TEST_F(Effects, AFadeTakesAboutASecondOfGameTimeAndANewFadeTakesOver) {
    game.seconds(0.5);
    EXPECT_NEAR(blackAlpha(), 0.5f, 0.04f);
    setTimeScale(0);
    game.seconds(1);
    EXPECT_NEAR(blackAlpha(), 0.5f, 0.04f) << "a fade runs on game time";
    setTimeScale(1);
    // Starts while the fade in is still halfway. The alpha jumps to 1 and after 0.6 s has to be
    // near 0.4; with both fades at work they would cancel each other and it would hardly move.
    game.component<ImageFade>("Canvas/Black").FadeImageOut();
    game.seconds(0.6);
    EXPECT_NEAR(blackAlpha(), 0.4f, 0.04f) << "the fade in no longer pulls the other way";
    game.seconds(0.6);
    EXPECT_LT(blackAlpha(), 0.02f);
}

TEST_F(Effects, AFadeWithoutAnImageSaysSoAndDoesNothing) {
    game.loadJson(R"({ "objects": [ { "name": "Fader", "components": [
        { "type": "ImageFade" } ] } ] })");
    game.seconds(1);
    EXPECT_TRUE(game.logged("warning: ImageFade on Fader has no image to fade"));
}

}  // namespace
}  // namespace sky::test
