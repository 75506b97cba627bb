/*
 * Tests that the player can move the game's controls to other keys, from the KeyBindings rules to
 * the saved file and the settings panel. A control is named by its default key, so binding "w" to
 * "i" means that pressing i makes getKey("w") true. Throughout, each control has one key and no
 * key serves two, which is why taking an occupied key swaps the two controls. Changes are written
 * to bindings.json in the data folder, and the run() helper passes that file from one game to the
 * next. The KeysPanel tests do the same through the buttons and labels of both screens that show
 * the panel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"
#include "support/menu_screen.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

std::string bindingsFile(const std::string& dataDir) {
    return (fs::path(dataDir) / "bindings.json").string();
}

// Gives an empty string when the file does not exist. Binary mode keeps the bytes as they are, so
// a copy can be compared exactly with its source.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is complete and closed when the function returns.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Counts lines, not occurrences, so a result of 1 means that the player was told exactly once.
int linesMentioning(const TestGame& game, std::string_view words) {
    return int(std::count_if(game.log().begin(), game.log().end(), [&](const std::string& l) {
        return l.find(words) != std::string::npos;
    }));
}

// Every control keeps exactly one key, and no key holds two controls.
void expectEveryControlOnItsOwnKey(KeyBindings& bindings) {
    std::set<std::string> keys;
    for (std::string_view action : kRebindableKeys) {
        const std::string& key = bindings.keyOf(action);
        EXPECT_FALSE(key.empty()) << action;
        // insert() reports false when the key is already in the set, which means an earlier
        // control uses it.
        EXPECT_TRUE(keys.insert(key).second) << key << " holds two controls";
    }
}

class KeyBindingsTest : public ::testing::Test {
protected:
    TestGame game;
    Input& input() { return game.engine().input(); }
    KeyBindings& bindings() { return input().bindings(); }
    void keyboard(const char* key, bool down) {
        // The frame that follows makes the change visible to getKey, so a test can query right
        // after calling this.
        input().setKeyboardKey(key, down);
        game.frames(1);
    }
};

TEST_F(KeyBindingsTest, AReboundKeyDrivesTheGameKeyAndTheOldKeyNoLonger) {
    struct Case {
        const char* pressed;
        const char* holds;    // the game key it holds ("" none)
        const char* notHeld;  // a game key it must not hold
    };
    ASSERT_EQ(bindings().bind("w", "i"), KeyBindings::Outcome::Bound);
    // After the move, i drives w and does not count as i itself, and the physical w key drives
    // nothing. The remaining rows are keys that the change must leave alone, among them the up
    // arrow, which is no part of the binding.
    for (const Case& c : {Case{"i", "w", "i"}, Case{"w", "", "w"}, Case{"up", "up", "w"},
                          Case{"s", "s", "w"}, Case{"left shift", "left shift", "space"}}) {
        SCOPED_TRACE(c.pressed);
        keyboard(c.pressed, true);
        if (*c.holds) {
            EXPECT_TRUE(input().getKey(c.holds));
        }
        EXPECT_FALSE(input().getKey(c.notHeld));
        keyboard(c.pressed, false);
        if (*c.holds) {
            EXPECT_FALSE(input().getKey(c.holds));
        }
    }
}

TEST_F(KeyBindingsTest, AKeyHeldWhileItsControlMovesStillLetsGo) {
    ASSERT_EQ(bindings().bind("w", "i"), KeyBindings::Outcome::Bound);
    keyboard("i", true);
    ASSERT_TRUE(input().getKey("w"));
    // The control moves to o while i is still down. When i is released it is no longer bound to w,
    // so a release looked up in the new bindings alone would miss the control it had pressed.
    bindings().bind("w", "o");
    keyboard("i", false);
    EXPECT_FALSE(input().getKey("w")) << "the race key must not stay stuck";
}

TEST_F(KeyBindingsTest, AKeyBoundTwiceSwapsOrIsRefusedAndNothingIsLost) {
    using Outcome = KeyBindings::Outcome;
    struct Case {
        const char* action;
        const char* key;
        Outcome outcome;
        const char* other;      // the control that swapped
        const char* actionKey;  // the action's key afterwards
        const char* otherKey;   // the other control's key afterwards
    };
    // Taking the key of another control swaps the two: w gets d, and d gets w. "W" is the
    // control's own key in another case, so it is accepted and changes nothing. Keys that are not
    // open to binding, an empty name and the unknown control "jump" are refused, and a refusal
    // leaves the control on the key it had.
    const Case cases[] = {
        {"w", "d", Outcome::Swapped, "d", "d", "w"},
        {"space", "left ctrl", Outcome::Swapped, "left ctrl", "left ctrl", "space"},
        {"w", "W", Outcome::Bound, "", "w", ""},
        {"w", "escape", Outcome::Refused, "", "w", ""},
        {"w", "f11", Outcome::Refused, "", "w", ""},
        {"w", "mouse 0", Outcome::Refused, "", "w", ""},
        {"w", "", Outcome::Refused, "", "w", ""},
        {"jump", "i", Outcome::Refused, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " -> " + c.key);
        // The cases share one game, so each starts from the defaults; a swap left over from the
        // row before would change the expected keys.
        bindings().resetToDefaults();
        std::string other;
        EXPECT_EQ(bindings().bind(c.action, c.key, &other), c.outcome);
        EXPECT_EQ(other, c.other);
        EXPECT_EQ(bindings().keyOf(c.action), c.actionKey);
        if (*c.other) {
            EXPECT_EQ(bindings().keyOf(c.other), c.otherKey);
        }
        expectEveryControlOnItsOwnKey(bindings());
    }
}

// One run of the game on a data folder that starts with `bindings` as its bindings.json (no
// file for nullopt): `play` does what the player does; returns what bindings.json holds after.
std::string run(const std::optional<std::string>& bindings,
                const std::function<void(TestGame&)>& play) {
    // The callback receives the data folder while the game is being set up, so the file is already
    // in place when the bindings are read.
    TestGame game("", [&](const std::string& dir) {
        if (bindings) writeFile(bindingsFile(dir), *bindings);
    });
    play(game);
    // The file is read before `game` is destroyed at the end of the function. What it holds was
    // therefore saved during play, not on shutdown.
    return readFile(bindingsFile(game.dataDir()));
}

KeyBindings& bindingsOf(TestGame& game) {
    return game.engine().input().bindings();
}

// Three runs in a chain, each starting from the file the one before left: the first changes two
// keys, the second reads them and resets, the third must find the defaults. Space can take w
// without a swap because w has just moved to i. No .tmp file may remain beside the saved one.
TEST(KeyBindingsFile, BindingsAreSavedAndReadByTheNextRun) {
    const std::string saved = run(std::nullopt, [](TestGame& game) {
        bindingsOf(game).bind("w", "i");
        bindingsOf(game).bind("space", "w");
        EXPECT_FALSE(fs::exists(bindingsFile(game.dataDir()) + ".tmp"));
    });
    const std::string reset = run(saved, [](TestGame& game) {
        EXPECT_EQ(bindingsOf(game).keyOf("w"), "i");
        EXPECT_EQ(bindingsOf(game).keyOf("space"), "w");
        EXPECT_EQ(bindingsOf(game).keyOf("s"), "s");
        EXPECT_EQ(linesMentioning(game, "key bindings"), 0);
        bindingsOf(game).resetToDefaults();  // and saved too
    });
    run(reset, [](TestGame& game) { EXPECT_EQ(bindingsOf(game).keyOf("w"), "w"); });
}

TEST(KeyBindingsFile, ADamagedFileFallsBackToTheDefaultsWithOneMessage) {
    // All controls except w, without the outer braces, so that each case below can add its own
    // beginning. Left ctrl is on x, not on its default, which makes it visible whether any part of
    // a rejected file was used.
    const std::string good =
        R"("s": "s", "a": "a", "d": "d", "space": "space", "r": "r", "c": "c", "left ctrl": "x")";
    const char* damaged[] = {
        "", "not json {", "[]",
        R"({"w": "i", "s": )",  // cut short
    };
    std::vector<std::string> cases(std::begin(damaged), std::end(damaged));
    cases.push_back(R"({"w": 3, )" + good + "}");                 // not a key name
    cases.push_back(R"({"w": "s", )" + good + "}");               // one key for two controls
    cases.push_back(R"({"w": "escape", )" + good + "}");          // the game's own key
    cases.push_back("{" + good + "}");                            // a control missing
    cases.push_back(R"({"w": "i", "jump": "j", )" + good + "}");  // a control unknown
    // Spaces after the closing brace are valid JSON, so size is the one reason to reject this
    // text.
    cases.push_back(R"({"w": "i", )" + good + "}" + std::string(70 * 1024, ' '));  // far too big
    // A damaged file is rejected as a whole: the valid entries in it are not used, and each
    // control is back on its default. The text is kept unchanged under .damaged, and after the
    // next bind a further run must read the new file without a message.
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const std::string rewritten = run(text, [&](TestGame& game) {
            for (std::string_view action : kRebindableKeys)
                EXPECT_EQ(bindingsOf(game).keyOf(action), action);
            EXPECT_EQ(linesMentioning(game, "key bindings"), 1);
            EXPECT_EQ(readFile(bindingsFile(game.dataDir()) + ".damaged"), text)
                << "the player's file is kept aside";
            bindingsOf(game).bind("w", "i");  // the next change writes a good file
        });
        run(rewritten, [](TestGame& game) {
            EXPECT_EQ(bindingsOf(game).keyOf("w"), "i");
            EXPECT_EQ(linesMentioning(game, "key bindings"), 0);
        });
    }
    // The good form itself reads back.
    run(R"({"w": "i", )" + good + "}", [](TestGame& game) {
        // Shows that the shared text in `good` is accepted once w is added properly, so the
        // rejections above come from the one thing each case changed.
        EXPECT_EQ(bindingsOf(game).keyOf("left ctrl"), "x");
        EXPECT_EQ(linesMentioning(game, "key bindings"), 0);
    });
}

// A scene that offers the settings, and the path of the button that opens them there.
struct Screen {
    const char* scene;
    const char* settingsButton;
};

// The keys panel of the shipped settings, on both screens that show it.
class KeysPanel : public MenuScreen, public ::testing::TestWithParam<Screen> {
protected:
    static constexpr const char* kBox = "SettingsPanel/Panel/KeysPanel/Box/";
    static std::string in(const std::string& name) { return kBox + name; }
    void openKeys() {
        setPref("PrivacyPolicy", 1);
        open(GetParam().scene);
        game.click(GetParam().settingsButton);
        game.click("SettingsPanel/Panel/Box/Keys");
        // A fatal failure in a helper ends just the helper; the calling test goes on and its own
        // checks will then fail too.
        ASSERT_TRUE(shown("SettingsPanel/Panel/KeysPanel"));
    }
    // Press and release get a frame each. With both inside one frame, a panel that looks for keys
    // once per frame could miss the press.
    void keyboard(const char* key) {
        game.engine().input().setKeyboardKey(key, true);
        game.frames(1);
        game.engine().input().setKeyboardKey(key, false);
        game.frames(1);
    }
    const std::string& keyLabel(int row) {
        return textOf(in("Key" + std::to_string(row) + "/Label"));
    }
    KeyBindings& bindings() { return game.engine().input().bindings(); }
};

TEST_P(KeysPanel, ShowsEveryControlWithItsKeyAndGamepadControls) {
    openKeys();
    // By default a control's key has the same name as the control, so the list of controls also
    // serves as the list of expected labels.
    for (int row = 0; row < int(std::size(kRebindableKeys)); ++row)
        EXPECT_EQ(keyLabel(row), kRebindableKeys[row]);
    EXPECT_EQ(textOf(in("Action0")), "Race");
    EXPECT_EQ(textOf(in("Pad0")), "right trigger");
    EXPECT_EQ(textOf(in("Pad4")), "A");
    EXPECT_EQ(textOf(in("Pad6")), "-") << "the camera view has no pad control";
}

TEST_P(KeysPanel, ARowTakesTheNextKeySwapsATakenOneAndEscapeKeepsIt) {
    openKeys();
    // A key counts only after a click on a row, which shows "..." while it waits. Otherwise
    // ordinary play keys would change the bindings whenever the panel is open.
    keyboard("i");  // before listening: no effect
    EXPECT_EQ(keyLabel(0), "w");
    game.click(in("Key0"));
    EXPECT_EQ(keyLabel(0), "...");
    keyboard("i");
    EXPECT_EQ(keyLabel(0), "i");
    EXPECT_EQ(bindings().keyOf("w"), "i");
    EXPECT_EQ(textOf(in("Message")), "Race is now i.");
    // Nitro onto the race key: the two swap, and the panel says so.
    game.click(in("Key4"));
    keyboard("i");
    EXPECT_EQ(keyLabel(4), "i");
    EXPECT_EQ(keyLabel(0), "space");
    EXPECT_EQ(textOf(in("Message")), "Nitro is now i; Race moved to space.");
    game.engine().input().setKeyboardKey("space", true);
    game.frames(1);
    EXPECT_TRUE(game.engine().input().getKey("w")) << "the moved key drives its control";
    game.engine().input().setKeyboardKey("space", false);
    // Resets the bindings themselves as well as the labels, which the last check reads from Input.
    game.click(in("Defaults"));
    EXPECT_EQ(keyLabel(0), "w");
    EXPECT_EQ(keyLabel(4), "space");
    EXPECT_EQ(bindings().keyOf("w"), "w");
}

// Escape is also the screens' back key, which may close the settings first: either way the key
// stays and nothing waits for a key any more.
TEST_P(KeysPanel, EscapeWhileWaitingKeepsTheKey) {
    openKeys();
    game.click(in("Key1"));
    keyboard("escape");
    EXPECT_EQ(game.engine().activeScene().name(), GetParam().scene);
    // If a row were still waiting after escape, this key would be bound to it. Both s, whose row
    // was clicked, and w must stay as they were.
    keyboard("i");
    EXPECT_EQ(bindings().keyOf("s"), "s");
    EXPECT_EQ(bindings().keyOf("w"), "w");
    // The labels can be read just where the panel is still open, since on escape the screen may
    // have closed the settings. The checks on the bindings above hold in either case.
    if (shown("SettingsPanel/Panel/KeysPanel")) {
        EXPECT_EQ(keyLabel(1), "s");
        EXPECT_EQ(textOf(in("Message")), "Brake stays on s.");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, KeysPanel,
                         ::testing::Values(Screen{"Main Menu", "Canvas/MainMenuPanel/Settings"},
                                           Screen{"ScifiGarage", "Canvas/Settings"}),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in the name of a parameterized test, so
                             // "Main Menu" becomes "MainMenu".
                             std::string name = info.param.scene;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace sky::test
