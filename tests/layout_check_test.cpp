// Every shipped screen and dialogue state, laid out on the devices the game is played on.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "app/layout_check.h"
#include "platform/core/logger.h"
#include "support/game_process.h"

namespace sky::test {
namespace {

class Layout : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
protected:
    void SetUp() override { Logger::instance().setConsole(false); }
    void TearDown() override { Logger::instance().setConsole(true); }
};

// Interactable elements inside the screen and the safe area and apart, texts readable and
// inside their boxes; each problem is a line naming the screen, the size and the element.
TEST_P(Layout, FitsTheDevice) {
    const LayoutScreen& screen = layoutScreens()[std::get<0>(GetParam())];
    const LayoutSize& size = layoutSizes()[std::get<1>(GetParam())];
    EXPECT_EQ(checkLayout(screen, size), std::vector<std::string>{});
}

std::string sizeCaseName(const LayoutSize& size) {
    std::string name = "At" + std::to_string(size.width) + "x" + std::to_string(size.height);
    if (size.inset.left > 0 || size.inset.bottom > 0) name += "WithNotchAndHomeBar";
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedScreens, Layout,
                         ::testing::Combine(::testing::Range<std::size_t>(0,
                                                                          layoutScreens().size()),
                                            ::testing::Range<std::size_t>(0, layoutSizes().size())),
                         [](const auto& info) {
                             return std::string(layoutScreens()[std::get<0>(info.param)].name) +
                                    sizeCaseName(layoutSizes()[std::get<1>(info.param)]);
                         });

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string scratch() {
    return ::testing::TempDir() + "skyshift-layout-cli";
}

TEST(CheckLayoutCommand, SaysSoInOneLineWhenTheScreensFit) {
    const GameRun r = runGameIn(
        scratch(), "--check-layout --screen Garage --size 2340x1080 --safe-area 132,0,132,63");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "layout: 1 screens at 1 sizes, no problems")) << r.out;
}

TEST(CheckLayoutCommand, KnowsItsScreensByName) {
    const GameRun r = runGameIn(scratch(), "--check-layout --screen Nowhere");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.out, "expects one of the layout check's screens: Splash, MainMenu"))
        << r.out;
}

// A screen narrower than any the game is made for puts the main menu's corners off it; a home bar
// taller than any phone's covers its bottom row.
TEST(CheckLayoutCommand, NamesEachElementOffScreenOrUnderTheNotchAndFails) {
    const GameRun narrow = runGameIn(scratch(), "--check-layout --screen MainMenu --size 900x720");
    EXPECT_EQ(narrow.status, 1);
    EXPECT_TRUE(contains(narrow.out,
                         "layout: MainMenu 900x720: Canvas/MainMenuPanel/Settings is off screen"))
        << narrow.out;
    const GameRun notch = runGameIn(
        scratch(), "--check-layout --screen MainMenu --size 1280x720 --safe-area 0,0,0,300");
    EXPECT_EQ(notch.status, 1);
    EXPECT_TRUE(contains(notch.out, "layout: MainMenu 1280x720 safe 0,0,0,300: ")) << notch.out;
}

}  // namespace
}  // namespace sky::test
