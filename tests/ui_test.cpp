/*
 * Checks the UI system through small scenes written as JSON inside the tests: button clicks,
 * sliders, image fills, layout on several screens, touch buttons that stand in for keys, and load
 * errors. Pointer and key events go in through TestGame, and results come out of a receiver
 * component, of the widgets themselves or of the laid-out element list. That list reflects changes
 * once layout() has run, so the tests call it before reading. The table-driven suites carry a name
 * in each case, which becomes the test's name and its text in failure messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/device_services.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene_error.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/slider_keys.h"
#include "platform/ui/ui_system.h"
#include "support/case_names.h"
#include "support/test_components.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class Ui : public ::testing::Test {
protected:
    // Has to come before any scene is loaded, since the JSON refers to the test component
    // "Everything" by its type name.
    void SetUp() override { registerTestTypes(game.types()); }
    UiSystem& ui() { return game.engine().ui(); }
    TestGame game;
};

// A menu with a button bound to two calls, and a receiver.
constexpr const char* kMenu = R"({ "objects": [
  { "name": "Receiver", "components": [ { "type": "Everything", "required": 1 } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
      "children": [
        { "name": "Button", "components": [
            { "type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [200, 80] },
            { "type": "Image", "color": "#3366ff" },
            { "type": "Button", "onClick": [ { "target": "Receiver", "call": "Ping" },
                                             { "target": "Receiver", "call": "SetCount", "arg": 7 } ] } ] } ] } ] } ] })";

// Both bound calls must run from one click. They leave different traces: Ping is recorded in the
// list of calls, while SetCount just stores its argument, so the list holds one entry and the
// count is 7.
TEST_F(Ui, ClickingByPathCallsTheBoundOperations) {
    game.loadJson(kMenu);
    game.click("Canvas/Panel/Button");
    auto& receiver = game.component<Everything>("Receiver");
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"Ping"});
    EXPECT_EQ(receiver.count, 7);
}

TEST_F(Ui, APressThatEndsOffTheButtonDoesNotClick) {
    game.loadJson(kMenu);
    // Read before the press, as the later positions are offsets from it.
    const glm::vec2 centre = ui().screenRectOf(game.find("Canvas/Panel/Button"))->centre();
    game.pointerDown(centre);
    EXPECT_TRUE(game.component<Button>("Canvas/Panel/Button").isPressed());
    // The button is 200 wide, so its edge lies 100 from the centre and an offset of 400 is well
    // outside. The release there must end the press without calling anything.
    game.pointerMove(centre + glm::vec2(400, 0));
    game.pointerUp(centre + glm::vec2(400, 0));
    EXPECT_TRUE(game.component<Everything>("Receiver").calls.empty());
    EXPECT_FALSE(game.component<Button>("Canvas/Panel/Button").isPressed());
}

struct IgnoredClick {
    const char* name;
    // Puts the button into the state under test once the scene is loaded. A plain function pointer
    // is enough because the lambdas in the table capture nothing.
    void (*make)(GameObject& button);
};

// GoogleTest finds this by the argument's type and would otherwise print the raw bytes of the
// struct.
void PrintTo(const IgnoredClick& c, std::ostream* os) {
    *os << c.name;
}

class IgnoredClicks : public Ui, public ::testing::WithParamInterface<IgnoredClick> {};

TEST_P(IgnoredClicks, TheButtonIgnoresTheClick) {
    game.loadJson(kMenu);
    GetParam().make(game.find("Canvas/Panel/Button"));
    // Aims at the place instead of asking for the button, which suits the cases where the button
    // is hidden and cannot take the click itself.
    game.clickWhereDrawn("Canvas/Panel/Button");
    EXPECT_TRUE(game.component<Everything>("Receiver").calls.empty());
}

// Covers both ways to be out of reach, through the button and through what holds it. In
// PanelHidden the button's own flag stays on, and in ButtonDisabled the object is still there with
// just the component off.
INSTANTIATE_TEST_SUITE_P(
    Ui, IgnoredClicks,
    ::testing::Values(
        IgnoredClick{"NotInteractable",
                     [](GameObject& b) { b.getComponent<Button>()->interactable = false; }},
        IgnoredClick{"Hidden", [](GameObject& b) { b.setActive(false); }},
        IgnoredClick{"PanelHidden", [](GameObject& b) { b.parent()->setActive(false); }},
        IgnoredClick{"ButtonDisabled",
                     [](GameObject& b) { b.getComponent<Button>()->setEnabled(false); }}),
    NamedByPrintTo());

// Lays out first, so a change made just before the call is already in the answer. An object that
// is missing from the list throws with its path, which reads better in a failed test than a null.
// The result refers into the system's list, so callers copy what they need before the next layout.
const UiElement& elementOf(UiSystem& ui, TestGame& game, std::string_view path) {
    ui.layout();
    for (const UiElement& e : ui.elements())
        if (e.object == &game.find(path)) return e;
    throw std::runtime_error(std::string(path) + " is not laid out");
}

// A disabled button reads as one as a whole: its box in its disabled colour, its label and
// what else it holds in theirs times its disabled child colour; enabled, all as they are.
TEST_F(Ui, ADisabledButtonDimsWhatItHolds) {
    game.loadJson(R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Play", "components": [ { "type": "RectTransform" },
          { "type": "Image", "color": [0.2, 0.4, 0.8, 1] },
          { "type": "Button", "interactable": false, "disabledColor": [0.5, 0.5, 0.5, 1],
            "disabledChildColor": [0.5, 0.5, 0.5, 1] } ],
        "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "Play" } ],
          "children": [ { "name": "Mark", "components": [ { "type": "RectTransform" },
            { "type": "Image", "color": [1, 1, 1, 1] } ] } ] } ] } ] } ] })");
    game.frames(1);
    // Returns a copy of the colour, so a value stays good after the next call has laid everything
    // out again.
    const auto colour = [&](std::string_view path) { return elementOf(ui(), game, path).color; };
    // Channel by channel: 0.2, 0.4 and 0.8 times 0.5 give 0.1, 0.2 and 0.4.
    EXPECT_EQ(colour("Canvas/Play"), (Color{0.1f, 0.2f, 0.4f, 1}));
    EXPECT_EQ(colour("Canvas/Play/Label"), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The mark sits two levels below the button and still gets 0.5, not 0.25: the child colour is
    // applied once however deep the object lies.
    EXPECT_EQ(colour("Canvas/Play/Label/Mark"), (Color{0.5f, 0.5f, 0.5f, 1}));
    // No frame is run after this. The tint is worked out anew at layout, so the authored colours
    // have to come back untouched.
    game.component<Button>("Canvas/Play").interactable = true;
    EXPECT_EQ(colour("Canvas/Play"), (Color{0.2f, 0.4f, 0.8f, 1}));
    EXPECT_EQ(colour("Canvas/Play/Label"), Color::white());
    EXPECT_EQ(colour("Canvas/Play/Label/Mark"), Color::white());
}

// The two buttons have no position or size of their own and so share one rectangle, with the later
// sibling on top. A button that cannot be used must still take the click, or the player would set
// off something they cannot see.
TEST_F(Ui, ANonInteractableButtonStillBlocksWhatLiesBeneath) {
    game.loadJson(R"({ "objects": [
      { "name": "Receiver", "components": [ { "type": "Everything", "required": 1 } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Under", "components": [ { "type": "RectTransform" }, { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "Receiver", "call": "Ping" } ] } ] },
        { "name": "Over", "components": [ { "type": "RectTransform" }, { "type": "Image" },
            { "type": "Button", "interactable": false,
              "onClick": [ { "target": "Receiver", "call": "Ping" } ] } ] } ] } ] })");
    game.clickWhereDrawn("Canvas/Under");
    EXPECT_TRUE(game.component<Everything>("Receiver").calls.empty());
    // Shows that the lower button works once nothing covers it, so the empty list above is due to
    // the cover and not to a broken binding.
    game.find("Canvas/Over").setActive(false);
    game.click("Canvas/Under");
    EXPECT_EQ(game.component<Everything>("Receiver").calls.size(), 1u);
}

// Two canvases with a button at the same place; the file lists the higher one first.
constexpr const char* kOverlap = R"({ "objects": [
  { "name": "Receiver", "components": [ { "type": "Everything", "required": 1 } ] },
  { "name": "Top", "components": [ { "type": "Canvas", "sortOrder": 5 } ], "children": [
    { "name": "B", "components": [ { "type": "RectTransform" }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Receiver", "call": "Say", "arg": "top" } ] } ] } ] },
  { "name": "Bottom", "components": [ { "type": "Canvas", "sortOrder": 1 } ], "children": [
    { "name": "B", "components": [ { "type": "RectTransform" }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Receiver", "call": "Say", "arg": "bottom" } ] } ] } ] } ] })";

// The canvas order decides, not the order in the file. The first click aims at the bottom button
// and reaches the top one, as 5 beats 1. After the change 9 beats 5 and the roles swap.
TEST_F(Ui, TheHigherSortOrderWinsAnOverlap) {
    game.loadJson(kOverlap);
    game.clickWhereDrawn("Bottom/B");
    game.component<Canvas>("Bottom").sortOrder = 9;
    game.clickWhereDrawn("Top/B");
    EXPECT_EQ(game.component<Everything>("Receiver").calls,
              (std::vector<std::string>{"Say top", "Say bottom"}));
    // The list runs from back to front, so the canvas with sort order 5 now comes before the one
    // with 9. The order is brought up to date by the layout.
    ui().layout();
    ASSERT_EQ(ui().canvases().size(), 2u);
    EXPECT_EQ(ui().canvases()[0].canvas, &game.component<Canvas>("Top"));
}

TEST_F(Ui, ASliderReportsTheValueWherePressedAndDragged) {
    game.loadJson(
        R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image", "raycastTarget": false } ] },
        { "name": "Throttle", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 40] },
            { "type": "Slider", "minValue": 10, "maxValue": 50, "value": 99, "fill": "Canvas/Fill" } ] } ] } ] })");
    auto& slider = game.component<Slider>("Canvas/Throttle");
    EXPECT_FLOAT_EQ(slider.value, 50);  // clamped when created
    // The pointer positions below are fractions of this width, which keeps them right if the
    // slider is moved in the scene.
    const ScreenRect r = *ui().screenRectOf(game.find("Canvas/Throttle"));
    EXPECT_FLOAT_EQ(r.width, 400);
    game.pointerDown({r.x + r.width * 0.25f, r.centre().y});
    // A quarter of the way along a range of 10 to 50 is 10 + 0.25 × 40 = 20.
    EXPECT_FLOAT_EQ(slider.value, 20);
    game.pointerMove({r.x + r.width * 0.75f, r.centre().y + 300});  // dragging off it still slides
    EXPECT_FLOAT_EQ(slider.value, 40);
    // The fill shows the share of the range and not the value: (40 - 10) / 40 = 0.75.
    EXPECT_FLOAT_EQ(game.component<Image>("Canvas/Fill").fillAmount, 0.75f);
    // Let go left of the slider, where a drag would have given the minimum of 10. The release
    // itself must not move the value.
    game.pointerUp({r.x - 50, r.centre().y});
    EXPECT_FLOAT_EQ(slider.value, 40);
}

struct FillCase {
    const char* name;
    const char* method;
    // Counts sides, and its meaning depends on the method. For the radial fill 0 is the bottom, 1
    // the right and 2 the top; for the horizontal one 0 is the left and 1 the right.
    int origin;
    float amount;
    float coveredShare;
    glm::vec2 inside, outside;  // fractions of the rectangle, from its lower-left corner
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class Fills : public Ui, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, CoverTheirShareFromTheirOrigin) {
    const FillCase& c = GetParam();
    // The scene is put together as text. std::to_string writes 0.5 as "0.500000", which is a valid
    // JSON number.
    game.loadJson(
        std::string(
            R"({ "objects": [ { "name": "Bar", "components": [ { "type": "Image", "fillMethod": ")") +
        c.method + R"(", "fillOrigin": )" + std::to_string(c.origin) + R"(, "fillAmount": )" +
        std::to_string(c.amount) + " } ] } ] }");
    const Image& image = game.component<Image>("Bar");
    // 200 by 200 gives 40000 samples. Each is taken at the centre of its cell, so none falls
    // exactly on the border of the rectangle.
    constexpr int kGrid = 200;
    int covered = 0;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            covered += image.covers({(x + 0.5f) / kGrid, (y + 0.5f) / kGrid});
    // Slanted edges cut through cells, so the share cannot be exact. The tolerance of 0.01 is 400
    // samples.
    EXPECT_NEAR(covered / float(kGrid * kGrid), c.coveredShare, 0.01f);
    // The share alone cannot tell the direction, since a half fill covers 0.5 from whichever side
    // it starts. These two points settle which part is covered.
    EXPECT_TRUE(image.covers(c.inside));
    EXPECT_FALSE(image.covers(c.outside));
}

// The radial cases pin the fill to clockwise. From the bottom a half covers the left side, and a
// quarter just the lower-left corner. Three quarters from the right pass the bottom, the left and
// the top, leaving the upper-right corner empty.
INSTANTIATE_TEST_SUITE_P(
    Ui, Fills,
    ::testing::Values(
        FillCase{"RadialHalfFromBottom", "radial360", 0, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        FillCase{"RadialHalfFromTop", "radial360", 2, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        FillCase{
            "RadialQuarterFromBottom", "radial360", 0, 0.25f, 0.25f, {0.2f, 0.2f}, {0.2f, 0.8f}},
        FillCase{"RadialThreeQuartersFromRight",
                 "radial360",
                 1,
                 0.75f,
                 0.75f,
                 {0.8f, 0.2f},
                 {0.8f, 0.8f}},
        FillCase{"HorizontalFromLeft", "horizontal", 0, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        FillCase{"HorizontalFromRight", "horizontal", 1, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}}),
    NamedByPrintTo());

struct BrokenWidget {
    const char* name;
    const char* component;
    // A piece of the expected message, enough to show that it names the field, and in the first
    // case the object and component too.
    const char* problem;
};

void PrintTo(const BrokenWidget& c, std::ostream* os) {
    *os << c.name;
}

class BrokenWidgets : public Ui, public ::testing::WithParamInterface<BrokenWidget> {};

// A bad value must stop the load instead of falling back to a default. An exception of any other
// type is not caught here, so GoogleTest reports it as a failure.
TEST_P(BrokenWidgets, StopTheLoadSayingWhere) {
    const std::string scene = std::string(R"({ "objects": [ { "name": "W", "components": [ )") +
                              GetParam().component + " ] } ] }";
    try {
        game.loadJson(scene);
        FAIL() << "the scene loaded";
    } catch (const SceneError& e) {
        // Looks for the piece anywhere in the message, which leaves the rest of the wording free
        // to change. The full text is printed on failure.
        EXPECT_NE(std::string(e.what()).find(GetParam().problem), std::string::npos) << e.what();
    }
}

// The range of an origin depends on the fill method. 2 is accepted for a radial fill in the cases
// above, but this image names no method, and the one it gets by default has two ends, so just 0
// and 1 are allowed.
INSTANTIATE_TEST_SUITE_P(
    Ui, BrokenWidgets,
    ::testing::Values(
        BrokenWidget{"FillMethod", R"({ "type": "Image", "fillMethod": "spiral" })",
                     R"(object "W": component "Image": field "fillMethod": expected)"},
        BrokenWidget{"BarOrigin", R"({ "type": "Image", "fillOrigin": 2 })",
                     R"(field "fillOrigin": expected 0 to 1)"},
        BrokenWidget{"Alignment", R"({ "type": "Text", "alignment": "centre" })",
                     R"(component "Text": field "alignment")"},
        BrokenWidget{"TouchButtonWithoutKey", R"({ "type": "TouchButton" })",
                     R"(required field "key" is missing)"}),
    NamedByPrintTo());

struct LayoutCase {
    const char* name;
    glm::vec2 screen;
    // Where the corner badge should land, with y counted downward from the top of the screen.
    ScreenRect expected;
    float scale;  // screen pixels per canvas unit
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class Layouts : public Ui, public ::testing::WithParamInterface<LayoutCase> {};

// A 100×50 badge in the top-right corner, 10 units in from both edges, inside a panel that a
// pulse has scaled to 1.2 about its centre.
TEST_P(Layouts, ScaleTheReferenceResolutionToTheScreen) {
    // Set before the load, so the scene is laid out for this screen from the start.
    ui().setScreenSize(GetParam().screen);
    game.loadJson(
        R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Corner", "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
              "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 50] } ] },
        { "name": "Pulse", "scale": [1.2, 1.2, 1], "components": [
            { "type": "RectTransform", "sizeDelta": [200, 100] } ], "children": [
            { "name": "Inner", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1],
                  "sizeDelta": [0, 0] } ] } ] } ] } ] })");
    ui().layout();
    const ScreenRect corner = *ui().screenRectOf(game.find("Canvas/Corner"));
    const ScreenRect& e = GetParam().expected;
    EXPECT_NEAR(corner.x, e.x, 1e-3);
    EXPECT_NEAR(corner.y, e.y, 1e-3);
    EXPECT_NEAR(corner.width, e.width, 1e-3);
    EXPECT_NEAR(corner.height, e.height, 1e-3);
    const float k = GetParam().scale;
    const ScreenRect inner = *ui().screenRectOf(game.find("Canvas/Pulse/Inner"));
    // The panel is 200 by 100 and scaled by 1.2, so it measures 240 by 120. The inner object is
    // anchored to its left half, which makes it 120 by 120.
    EXPECT_NEAR(inner.width, 120 * k, 1e-3);
    EXPECT_NEAR(inner.height, 120 * k, 1e-3);
    // Scaling about the centre moves the panel's left edge from 100 to 120 units left of the
    // middle. An inner object placed without its parent's scale would start at 100.
    EXPECT_NEAR(inner.x, GetParam().screen.x / 2 - 120 * k, 1e-3);
    // The laid-out element list agrees with the single-element answer.
    const auto& elements = ui().elements();
    // Two ways lead to a rectangle, the question about one object and the list made by the layout.
    // They must agree, or clicks and drawing could part company.
    auto it = std::find_if(elements.begin(), elements.end(), [&](const UiElement& el) {
        return el.object == &game.find("Canvas/Corner");
    });
    ASSERT_NE(it, elements.end());
    EXPECT_NEAR(it->rect.x, e.x, 1e-3);
}

// FullHd scales by 1080 / 720 = 1.5, so the 100 by 50 badge becomes 150 by 75, and its left edge
// is 1920 - 15 - 150 = 1755. For the portrait screen the ratios are 720 / 1280 = 0.5625 and 1280 /
// 720 = 1.778, whose product is 1.
INSTANTIATE_TEST_SUITE_P(
    Ui, Layouts,
    ::testing::Values(
        LayoutCase{"Reference", {1280, 720}, {1170, 10, 100, 50}, 1},
        LayoutCase{"FullHd", {1920, 1080}, {1755, 15, 150, 75}, 1.5f},
        // Landscape screens scale by their height, whatever their shape.
        LayoutCase{"WidePhone", {2340, 1080}, {2175, 15, 150, 75}, 1.5f},
        LayoutCase{"Tablet", {2048, 1536}, {1813.333f, 21.333f, 213.333f, 106.667f}, 2048 / 960.0f},
        // Portrait blends width and height: here they cancel out.
        LayoutCase{"Portrait", {720, 1280}, {610, 10, 100, 50}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two canvases with the same top-right badge; only the one that asks keeps clear of the edges
// the device covers.
TEST_F(Ui, ASafeAreaCanvasLaysOutInsideTheDevicesSafeArea) {
    // One text for both canvases, so a difference in the results can come from the safe area
    // alone.
    const char* badge = R"({ "name": "Corner", "components": [ { "type": "RectTransform",
        "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10],
        "sizeDelta": [100, 50] } ] })";
    game.loadJson(std::string(R"({ "objects": [
        { "name": "Safe", "components": [ { "type": "Canvas", "safeArea": true } ], "children": [)") +
                  badge + R"(] },
        { "name": "Full", "components": [ { "type": "Canvas" } ], "children": [)" +
                  badge + "] } ] }");
    // The insets run left, top, right, bottom. In the second case the right edge is 1280 - 60 - 10
    // = 1210 and the top 20 + 10 = 30. In the third the area has no width at x 2000 and no height
    // at y 720, which puts the badge's right edge at 1990 and its top at 730.
    const std::pair<SafeAreaInsets, ScreenRect> cases[] = {
        {{}, {1170, 10, 100, 50}},
        {{100, 20, 60, 40}, {1110, 30, 100, 50}},
        // Insets past the screen leave an empty area at their corner, never a negative one.
        {{2000, 900, 0, 0}, {1890, 730, 100, 50}}};
    for (const auto& [insets, safe] : cases) {
        // Changed while the scene is loaded, as when a device is turned, so the layout has to pick
        // up new insets without a reload.
        game.engine().device().setSafeAreaInsets(insets);
        const ScreenRect got = *ui().screenRectOf(game.find("Safe/Corner"));
        // The badge hangs from the top-right corner, so its right edge and its top are what the
        // insets move.
        EXPECT_NEAR(got.x + got.width, safe.x + safe.width, 1e-3) << insets.left;
        EXPECT_NEAR(got.y, safe.y, 1e-3) << insets.top;
        const ScreenRect full = *ui().screenRectOf(game.find("Full/Corner"));
        EXPECT_NEAR(full.x, 1170, 1e-3);
        EXPECT_NEAR(full.y, 10, 1e-3);
    }
}

// The buttons lie 300 units to either side of the centre, far enough apart for each finger to hit
// its own.
constexpr const char* kTouchRig =
    R"({ "objects": [ { "name": "Rig", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Gas", "components": [ { "type": "RectTransform", "anchoredPosition": [300, 0] },
        { "type": "Image" }, { "type": "TouchButton", "key": "up" } ] },
    { "name": "Left", "components": [ { "type": "RectTransform", "anchoredPosition": [-300, 0] },
        { "type": "Image" }, { "type": "TouchButton", "key": "left" } ] } ] } ] })";

TEST_F(Ui, TouchButtonsReportTheirKeysHeldWhilePressed) {
    game.loadJson(kTouchRig);
    Input& input = game.engine().input();
    const glm::vec2 gas = ui().screenRectOf(game.find("Rig/Gas"))->centre();
    const glm::vec2 left = ui().screenRectOf(game.find("Rig/Left"))->centre();
    // The second argument tells the fingers apart. With one shared pointer the second press would
    // replace the first instead of joining it.
    game.pointerDown(gas, 1);
    EXPECT_TRUE(input.getKeyDown("up"));
    game.pointerDown(left, 2);
    EXPECT_TRUE(input.getKey("up"));
    EXPECT_TRUE(input.getKey("left"));
    // Lifting one finger must release that finger's key and leave the other one held.
    game.pointerUp(gas, 1);
    EXPECT_FALSE(input.getKey("up"));
    EXPECT_TRUE(input.getKey("left"));
    // Hiding the rig lets go of the key the finger still holds.
    game.find("Rig").setActive(false);
    game.frames(1);
    EXPECT_FALSE(input.getKey("left"));
    // The finger comes up after its button is gone. The late release has to pass quietly and must
    // not bring the key back.
    game.pointerUp(left, 2);
    EXPECT_FALSE(input.getKey("left"));
}

TEST_F(Ui, ATintShowsPressedAndDisabledButtons) {
    game.loadJson(kMenu);
    // Lays out on each call, since the tint depends on the button's state at that moment. An
    // object that is not laid out gives a clear colour.
    const auto colourOf = [&](const GameObject& o) {
        ui().layout();
        for (const UiElement& e : ui().elements())
            if (e.object == &o) return e.color;
        return Color::clear();
    };
    GameObject& button = game.find("Canvas/Panel/Button");
    const Color normal = colourOf(button);
    game.pointerDown(ui().screenRectOf(button)->centre());
    const Color pressed = colourOf(button);
    // Blue is the strongest channel of #3366ff, so a darker tint is easiest to see there.
    EXPECT_LT(pressed.b, normal.b);
    game.pointerUp(ui().screenRectOf(button)->centre());
    button.getComponent<Button>()->interactable = false;
    // The scene sets no disabled colour, so this is the default one at work: it halves the alpha
    // of an opaque image.
    EXPECT_FLOAT_EQ(colourOf(button).a, 0.5f);
}

// Uses no fixture because each case needs a game of its own, where no key is still held from the
// case before. The scenes hold none of the test types, so nothing has to be registered.
TEST(SliderKeys, HeldKeysMoveTheValueAtTheirRateWithinTheRange) {
    struct Case {
        std::vector<const char*> held;
        bool interactable;
        // The range is 8 wide and a quarter of it is 2, so one second takes 4 to 6 or down to 2,
        // which is also the lower end. Both keys together cancel out.
        float expected;  // after 1 s from 4, on a range of 2 to 10 at a quarter of it a second
    };
    const Case cases[] = {
        {{}, true, 4},      {{"up"}, true, 6}, {{"down"}, true, 2}, {{"up", "down"}, true, 4},
        {{"up"}, false, 4},  // a disabled slider keeps its value
    };
    for (const Case& c : cases) {
        TestGame game;
        game.loadJson(std::string(R"({ "objects": [ { "name": "Canvas",
            "components": [ { "type": "Canvas" } ], "children": [ { "name": "Throttle",
            "components": [ { "type": "RectTransform" },
              { "type": "Slider", "minValue": 2, "maxValue": 10, "value": 4, "interactable": )") +
                      (c.interactable ? "true" : "false") + R"( },
              { "type": "SliderKeys", "increaseKey": "up", "decreaseKey": "down", "rate": 0.25 } ] } ] } ] })");
        // Lets the scene start before any key goes down, so the movement counts from the authored
        // value.
        game.frames(1);
        for (const char* key : c.held)
            game.holdKey(key);
        game.frames(1);
        game.seconds(1);
        // The keys are held for one frame more than the second, so the value runs slightly past
        // the target and the tolerance has to cover that.
        EXPECT_NEAR(game.component<Slider>("Canvas/Throttle").value, c.expected, 0.1f)
            << c.held.size() << " keys";
    }
    // Without a limit 0.9 would grow to about 1.9. The value is held at the end of the range, so
    // it can be compared exactly. This slider has no decrease key and no canvas above it, and the
    // keys must work all the same.
    TestGame game;
    game.loadJson(R"({ "objects": [ { "name": "S", "components": [ { "type": "RectTransform" },
        { "type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.9 },
        { "type": "SliderKeys", "increaseKey": "up", "rate": 1 } ] } ] })");
    game.holdKey("up");
    game.seconds(1);
    EXPECT_EQ(game.component<Slider>("S").value, 1.0f) << "stops at the top";
}

}  // namespace
}  // namespace sky::test
