/*
 * Checks the timed input scripts at three levels. parseInputScript turns text into steps or into
 * one error naming a line, and two tables cover both outcomes. InputScript then replays steps as a
 * system of an engine running a small scene of buttons, where the recorded calls and the exit
 * status tell what happened. Last, the built game runs as its own process with a script file, and
 * its printed output and status are read. A replay has a fixed order: add the system, run the
 * frames, call runEnded(), remove the system, and then read the status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/input_script.h"
#include "platform/input/input.h"
#include "platform/render/bitmap.h"
#include "support/game_process.h"
#include "support/test_components.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

using Action = ScriptStep::Action;

// A line and the step it must become. The seconds are 0 except for hold, and the subject is empty
// for steps that take none.
struct GoodLine {
    const char* name;
    const char* text;
    double at;
    Action action;
    const char* subject;
    double seconds;
};

// GoogleTest picks this up by the argument's type, so a failing case is printed by its name and
// not as raw bytes.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << c.name;
}

class ScriptLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptLines, ReadAsOneStep) {
    const GoodLine& c = GetParam();
    ScriptParse parsed = parseInputScript(std::string("# a demo\n\n") + c.text + "\n");
    ASSERT_EQ(parsed.error, "");
    // Has to stop the test when it fails, because the first step is read right after it.
    ASSERT_EQ(parsed.steps.size(), 1u);
    const ScriptStep& step = parsed.steps[0];
    EXPECT_EQ(step.line, 3);
    EXPECT_DOUBLE_EQ(step.at, c.at);
    EXPECT_EQ(step.action, c.action);
    EXPECT_EQ(step.subject, c.subject);
    EXPECT_DOUBLE_EQ(step.seconds, c.seconds);
}

// The subject is the rest of the line with outer spaces cut, so "tap  Free Ride  " gives "Free
// Ride". A # starts a comment only at the start of a word, which keeps "Level#2" whole. Hold takes
// its last word as the seconds and what comes before as the key: "left shift 1" is the key "left
// shift" for 1 second. A carriage return at the line's end is dropped.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptLines,
    ::testing::Values(
        GoodLine{"TapByText", "0.5 tap Career", 0.5, Action::Tap, "Career", 0},
        GoodLine{"TapTextWithSpaces", "1 tap  Free Ride  ", 1, Action::Tap, "Free Ride", 0},
        GoodLine{"TapByPath", "2 tap Canvas/Menu/Career", 2, Action::Tap, "Canvas/Menu/Career", 0},
        GoodLine{"TrailingComment", "3 tap Career   # the second button", 3, Action::Tap, "Career",
                 0},
        GoodLine{"HashInsideAWord", "3 tap Level#2", 3, Action::Tap, "Level#2", 0},
        GoodLine{"HoldForSeconds", "4 hold w 2.5", 4, Action::Hold, "w", 2.5},
        GoodLine{"HoldAKeyWithASpace", "4 hold left shift 1", 4, Action::Hold, "left shift", 1},
        GoodLine{"Key", "0 key escape", 0, Action::Key, "escape", 0},
        GoodLine{"KeyInCapitals", "0 key Up", 0, Action::Key, "Up", 0},
        GoodLine{"MouseButton", "0 key mouse 0", 0, Action::Key, "mouse 0", 0},
        GoodLine{"Shot", "6 shot out/garage.png", 6, Action::Shot, "out/garage.png", 0},
        GoodLine{"ExpectScene", "7 expect-scene Main Menu", 7, Action::ExpectScene, "Main Menu", 0},
        GoodLine{"ExpectShownText", "7 expect-shown LEVEL FAILED", 7, Action::ExpectShown,
                 "LEVEL FAILED", 0},
        GoodLine{"ExpectHiddenPath", "7 expect-hidden Panels/Complete", 7, Action::ExpectHidden,
                 "Panels/Complete", 0},
        GoodLine{"PrintPrefs", "8 print-prefs", 8, Action::PrintPrefs, "", 0},
        GoodLine{"QuitWithWindowsLineEnd", "9 quit\r", 9, Action::Quit, "", 0},
        GoodLine{"IndentedWithTabs", "\t10\tquit", 10, Action::Quit, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole script that must be refused, with the exact text of the error.
struct BadScript {
    const char* name;
    const char* text;
    const char* error;
};

void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.name;
}

class MalformedScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(MalformedScripts, AreRejectedNamingTheLine) {
    ScriptParse parsed = parseInputScript(GetParam().text);
    EXPECT_EQ(parsed.error, GetParam().error);
    // One bad line rejects the script as a whole: in "1 quit" followed by "-1 quit" the good first
    // step is not handed over either.
    EXPECT_TRUE(parsed.steps.empty());
}

// "inf" and "nan" are here because the C library's number readers accept them, though neither can
// be a time. In "hold 2" the only word is taken as the seconds, which leaves no key. Key names are
// checked while parsing, so a misspelt one is found before anything runs. Time may not go back, as
// from 5 to 4, but two steps may share a time.
INSTANTIATE_TEST_SUITE_P(
    Script, MalformedScripts,
    ::testing::Values(
        BadScript{"NoTime", "tap Career\n",
                  "line 1: expects a time in seconds (0 to 1e8) first, got \"tap\""},
        BadScript{"NegativeTime", "1 quit\n-1 quit\n",
                  "line 2: expects a time in seconds (0 to 1e8) first, got \"-1\""},
        BadScript{"InfiniteTime", "inf quit\n",
                  "line 1: expects a time in seconds (0 to 1e8) first, got \"inf\""},
        BadScript{"NotANumber", "nan quit\n",
                  "line 1: expects a time in seconds (0 to 1e8) first, got \"nan\""},
        BadScript{"UnknownStep", "# start\n1 jump\n",
                  "line 2: unknown step \"jump\" (tap, hold, key, shot, expect-scene, "
                  "expect-shown, expect-hidden, print-prefs or quit)"},
        BadScript{"StepMissing", "1\n",
                  "line 1: unknown step \"\" (tap, hold, key, shot, expect-scene, expect-shown, "
                  "expect-hidden, print-prefs or quit)"},
        BadScript{"TapWithoutLabel", "1 tap\n", "line 1: tap expects a button's text or a UI path"},
        BadScript{"TapWithOnlyAComment", "1 tap # nothing\n",
                  "line 1: tap expects a button's text or a UI path"},
        BadScript{"HoldWithoutSeconds", "1 hold w\n",
                  "line 1: hold expects a key name and a number of seconds above 0"},
        BadScript{"HoldForNoTime", "1 hold w 0\n",
                  "line 1: hold expects a key name and a number of seconds above 0"},
        BadScript{"HoldWithoutKey", "1 hold 2\n",
                  "line 1: hold expects a key name and a number of seconds above 0"},
        BadScript{"KeyWithoutName", "1 key\n", "line 1: key expects a key name"},
        BadScript{"KeyOfNoName", "1 key a\n2 key notakey\n", "line 2: no key is named \"notakey\""},
        BadScript{"HeldKeyOfNoName", "1 hold leftshift 2\n",
                  "line 1: no key is named \"leftshift\""},
        BadScript{"MouseButtonOfNoNumber", "1 key mouse x\n",
                  "line 1: no key is named \"mouse x\""},
        BadScript{"ShotNotPng", "1 shot garage.jpg\n",
                  "line 1: shot expects a file name ending in .png"},
        BadScript{"SceneWithoutName", "1 expect-scene\n",
                  "line 1: expect-scene expects a scene name"},
        BadScript{"ShownWithoutText", "1 expect-shown\n",
                  "line 1: expect-shown expects a text or a UI path"},
        BadScript{"HiddenWithOnlyAComment", "1 expect-hidden # the panel\n",
                  "line 1: expect-hidden expects a text or a UI path"},
        BadScript{"QuitWithMore", "1 quit now\n",
                  "line 1: this step takes nothing more, got \"now\""},
        BadScript{"TimeGoesBack", "5 key a\n4 key b\n",
                  "line 2: steps come in time order, and this one is before the one above it"}),
    [](const auto& info) { return std::string(info.param.name); });

// Buttons in every state a tap must tell apart: shown, locked, hidden, covered, unlabelled.
constexpr const char* kButtons = R"({ "objects": [
  { "name": "Receiver", "components": [ { "type": "Everything", "required": 1 } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Go", "components": [
        { "type": "RectTransform", "anchoredPosition": [-400, 0], "sizeDelta": [200, 80] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Receiver", "call": "Say", "arg": "go" } ] } ],
      "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "Go" } ] } ] },
    { "name": "Locked", "components": [
        { "type": "RectTransform", "anchoredPosition": [-100, 0], "sizeDelta": [200, 80] },
        { "type": "Image" },
        { "type": "Button", "interactable": false,
          "onClick": [ { "target": "Receiver", "call": "Say", "arg": "locked" } ] } ],
      "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "Locked" } ] } ] },
    { "name": "Hidden", "active": false, "components": [
        { "type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [200, 80] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Receiver", "call": "Say", "arg": "hidden" } ] } ],
      "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "Hidden" } ] } ] },
    { "name": "Under", "components": [
        { "type": "RectTransform", "anchoredPosition": [400, 0], "sizeDelta": [200, 80] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Receiver", "call": "Say", "arg": "under" } ] } ],
      "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "Under" } ] } ] },
    { "name": "Cover", "components": [
        { "type": "RectTransform", "anchoredPosition": [400, 0], "sizeDelta": [300, 120] },
        { "type": "Image" } ] },
    { "name": "Plain", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [200, 80] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Receiver", "call": "Say", "arg": "plain" } ] } ] },
    { "name": "Caption", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 80] },
        { "type": "Text", "text": "Caption" } ] } ] } ] })";

// Replays scripts on the scene above and keeps the last game, so a test can look at it after the
// run.
class InputScripts : public ::testing::Test {
protected:
    // Runs the script's steps on the fixture for `seconds`, then ends the run.
    // A fresh game each time: script times count from the start of a run.
    int play(const std::string& text, double seconds = 1.0) {
        // The parse must succeed here; malformed text has its own table.
        ScriptParse parsed = parseInputScript(text);
        EXPECT_EQ(parsed.error, "");
        // Assigning the new game directly would build it while the old one still lived, so the old
        // one is destroyed first.
        game.reset();  // one engine at a time
        game = std::make_unique<TestGame>();
        registerTestTypes(game->types());
        game->loadJson(kButtons);
        // The steps act on this engine, so the game must exist and be loaded before the script is
        // made.
        InputScript script(game->engine(), "demo.txt", parsed.steps, {});
        game->engine().addSystem(script);
        game->seconds(seconds);
        // Tells the script that no more frames will come, so steps still waiting count as
        // failures. The exit status is complete only after this call.
        script.runEnded();
        // The script is a local variable while the game lives on in the fixture, so the engine
        // must let go of it before play() returns.
        game->engine().removeSystem(script);
        return script.exitStatus();
    }
    // Lists what the buttons called in the latest play(), since each run starts with a new game.
    // "Say go" is the method Say with the argument "go".
    std::vector<std::string> calls() { return game->component<Everything>("Receiver").calls; }

    std::unique_ptr<TestGame> game;
};

// A tap by text or by path, and the call it must cause.
struct TapCase {
    const char* name;
    const char* label;
    const char* clicked;  // nullptr: the tap cannot act and the run fails
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class Taps : public InputScripts, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, PressOnlyWhatAPlayerCouldPress) {
    const TapCase& c = GetParam();
    // The tap comes 0.2 seconds in, well inside the default run of one second, so a status of 1
    // comes from the tap itself and not from a step that was never reached.
    const int status = play(std::string("0.2 tap ") + c.label + "\n");
    if (c.clicked) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(calls(), std::vector<std::string>{c.clicked});
    } else {
        EXPECT_EQ(status, 1);
        // The status alone would not be enough: a tap could report failure and still have pressed
        // something.
        EXPECT_TRUE(calls().empty());
    }
}

// "Under" is 200 by 80 and "Cover" is 300 by 120 at the same position, so the image reaches past
// the button on each side, and coming later among the children it takes the tap. "Caption" has the
// right text but no button, and "Canvas/Cover" is an image without one. "Canvas/Plain" has no
// text, so only its path can name it.
INSTANTIATE_TEST_SUITE_P(Script, Taps,
                         ::testing::Values(TapCase{"ByText", "Go", "Say go"},
                                           TapCase{"ByPath", "Canvas/Go", "Say go"},
                                           TapCase{"UnlabelledByPath", "Canvas/Plain", "Say plain"},
                                           TapCase{"NotInteractable", "Locked", nullptr},
                                           TapCase{"Hidden", "Hidden", nullptr},
                                           TapCase{"CoveredByAnImage", "Under", nullptr},
                                           TapCase{"TextThatIsNoButton", "Caption", nullptr},
                                           TapCase{"NoSuchText", "Stop", nullptr},
                                           TapCase{"PathOfNoButton", "Canvas/Cover", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputScripts, TapsComeAtTheirTimeInOrder) {
    // The run ends at 0.45 seconds, after the first tap and before the two at 0.5. Those two are
    // never reached, so the status is 1 although the tap that did happen worked.
    EXPECT_EQ(play("0.1 tap Go\n0.5 tap Canvas/Plain\n0.5 tap Go\n", 0.45), 1);
    EXPECT_EQ(calls(), std::vector<std::string>{"Say go"});
    EXPECT_EQ(play("0.1 tap Go\n0.5 tap Canvas/Plain\n0.5 tap Go\n"), 0);
    // Steps with the same time keep their order in the script: Plain comes before the second Go,
    // both at 0.5.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Say go", "Say plain", "Say go"}));
}

// Drives the game frame by frame instead of using play(), because the keys have to be read after
// each frame. The space key at 0.3 falls inside the hold from 0.2 to 0.7, so the test also shows
// that a hold does not delay the steps after it.
TEST(InputScript, AHeldKeyIsReleasedWhenItsTimeIsUp) {
    ScriptParse parsed = parseInputScript("0.2 hold w 0.5\n0.3 key space\n");
    TestGame game;
    registerTestTypes(game.types());
    game.loadJson(kButtons);
    InputScript steps(game.engine(), "demo.txt", parsed.steps, {});
    game.engine().addSystem(steps);
    Input& input = game.engine().input();
    int heldFrames = 0, spaceDowns = 0;
    // One second of game time at 60 frames a second, enough for the hold to end at 0.7 with frames
    // to spare.
    for (int frame = 0; frame < 60; ++frame) {
        game.frames(1);
        // Adds 1 for each frame in which the key is down, since true counts as 1.
        heldFrames += input.getKey("w");
        spaceDowns += input.getKeyDown("space");
    }
    steps.runEnded();
    game.engine().removeSystem(steps);
    EXPECT_EQ(steps.exitStatus(), 0);
    // One frame of tolerance, because the press and the release each fall on a whole frame.
    EXPECT_NEAR(heldFrames, 30, 1);  // half a second of frames
    // A key step is one press: its down signal must appear in exactly one frame.
    EXPECT_EQ(spaceDowns, 1);
    EXPECT_FALSE(input.getKey("w"));
}

TEST_F(InputScripts, ExpectSceneComparesTheRunningScene) {
    // The scene loaded from the JSON text runs under the name "Fixture".
    EXPECT_EQ(play("0.1 expect-scene Fixture\n"), 0);
    EXPECT_EQ(play("0.1 expect-scene Main Menu\n"), 1);
}

// A single step and the exit status of a run that holds nothing else.
struct Expectation {
    const char* name;
    const char* step;
    int status;
};

void PrintTo(const Expectation& c, std::ostream* os) {
    *os << c.name;
}

class Expectations : public InputScripts, public ::testing::WithParamInterface<Expectation> {};

// What is on screen, by its text or its path: shown is laid out on a canvas, hidden is not.
TEST_P(Expectations, CompareWhatIsOnScreen) {
    EXPECT_EQ(play(std::string("0.2 ") + GetParam().step + "\n"), GetParam().status);
}

// A locked button still counts as shown, since being seen and being pressable are separate
// questions. "Canvas/Hidden/Label" is hidden through its parent, not by a flag of its own. A name
// that does not exist fails expect-shown but passes expect-hidden, so a misspelt path in an
// expect-hidden step goes unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Script, Expectations,
    ::testing::Values(Expectation{"ShownText", "expect-shown Caption", 0},
                      Expectation{"ShownButtonsText", "expect-shown Locked", 0},
                      Expectation{"ShownPath", "expect-shown Canvas/Go", 0},
                      Expectation{"HiddenTextIsNotShown", "expect-shown Hidden", 1},
                      Expectation{"HiddenPathIsNotShown", "expect-shown Canvas/Hidden", 1},
                      Expectation{"NoSuchTextIsNotShown", "expect-shown Stop", 1},
                      Expectation{"HiddenText", "expect-hidden Hidden", 0},
                      Expectation{"HiddenPath", "expect-hidden Canvas/Hidden/Label", 0},
                      Expectation{"NoSuchPath", "expect-hidden Canvas/Nothing", 0},
                      Expectation{"ShownTextIsNotHidden", "expect-hidden Caption", 1},
                      Expectation{"ShownPathIsNotHidden", "expect-hidden Canvas/Plain", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputScripts, ARunThatEndsBeforeAStepFails) {
    // The run stops at 1 second and the quit at 5 is never reached, which is a failure even though
    // the tap succeeded.
    EXPECT_EQ(play("0.1 tap Go\n5 quit\n", 1.0), 1);
    // Here the quit at 0.5 is reached, and the tap at 2 after it is not held against the run. One
    // "Say go" confirms that it did not happen.
    EXPECT_EQ(play("0.1 tap Go\n0.5 quit\n2 tap Go\n", 1.0), 0);
    EXPECT_EQ(calls(), std::vector<std::string>{"Say go"});
}

// The game itself, run as a player's bug report would run it.
class ScriptedRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. The game's data goes
        // into its own subfolder, away from the script and the pictures.
        dir = std::filesystem::temp_directory_path() /
              ("skyshift-script-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    // GoogleTest calls this after a failed or skipped test as well, so the folder does not stay
    // behind.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the steps, starts the game and returns its status and output. The file is always
    // called steps.txt, the name the tests look for in error messages, and a second run in the
    // same test overwrites it.
    GameRun run(const std::string& steps, const std::string& args) {
        const std::filesystem::path file = dir / "steps.txt";
        // The stream is a temporary that closes at the end of the statement, so the game finds a
        // complete file.
        std::ofstream(file) << steps;
        return runGameIn((dir / "data").string(), args + " --script " + file.string());
    }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    std::filesystem::path dir;
};

TEST_F(ScriptedRuns, TheMainMenusCareerButtonOpensTheGarageInCareerMode) {
    const std::string shot = (dir / "garage.png").string();
    // Starts at the splash, so the first check waits until 4 seconds for the main menu. The taps
    // are then spaced 0.2 seconds apart, and the garage gets 1.6 seconds after the last one to
    // load.
    GameRun r =
        run("# from the splash to the garage\n"
            "4 expect-scene Main Menu\n"
            "4.5 tap Accept\n"
            "4.7 tap PLAY\n"
            "4.9 tap Career\n"
            "6.5 expect-scene ScifiGarage\n"
            "6.5 print-prefs\n"
            "7 shot " +
                shot +
                "\n"
                "7.5 quit\n",
            "--headless");
    // Comes before the status check: without a GL context the picture cannot be drawn, and that
    // says nothing about the script.
    if (contains(r.out, "no GL context")) GTEST_SKIP() << "no GL context can be made here";
    EXPECT_EQ(r.status, 0) << r.out;
    // The Career button stores mode 2, and print-prefs is how that value gets from the other
    // process to this test.
    EXPECT_TRUE(contains(r.out, "SelectedMode=2\n")) << r.out;
    std::string error;
    Bitmap image = loadBitmap(shot, error);
    // Shows that a picture was really written and can be read back; when it was not, the loader's
    // error is printed with the failure.
    EXPECT_EQ(image.width, 1280) << error;
}

TEST_F(ScriptedRuns, AStepThatCannotActEndsTheRunNamingItsLine) {
    GameRun r =
        run("4 expect-scene Main Menu\n# nothing called that here\n5 tap Fly Away\n9 quit\n",
            "--headless");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out,
                         "steps.txt: line 3: no visible, interactable button \"Fly Away\" in "
                         "scene \"Main Menu\""))
        << r.out;
}

TEST_F(ScriptedRuns, AMalformedScriptIsRejectedBeforeTheRun) {
    // The first line is valid and the second is not. With --print-scene a run that got as far as
    // its scene would print "scene:", so the absence of that word shows the script was read first.
    GameRun r = run("1 tap Career\n2 fly\n", "--headless --print-scene");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "steps.txt: line 2: unknown step \"fly\"")) << r.out;
    EXPECT_FALSE(contains(r.out, "scene:")) << r.out;
    // The line itself parses, since the name ends in .png; what is refused is the folder, and the
    // message still names the line.
    GameRun shot = run("1 shot /nonexistent-folder/a.png\n", "--headless");
    EXPECT_EQ(shot.status, 1);
    EXPECT_TRUE(contains(shot.out, "line 1: the folder /nonexistent-folder does not exist"))
        << shot.out;
}

// A script tells a failed level from a finished one: the crash run's failed panel is on screen
// and the complete panel is not; a step that expects the other fails the run, naming its line.
TEST_F(ScriptedRuns, ExpectShownAndHiddenTellAFailedLevelFromAFinishedOne) {
    // Both runs below use the same arguments, so the level ends the same way and only the scripts
    // differ. The single quotes keep the scene's name together as one argument.
    const std::string crash =
        "--headless --scene 'Scifi Gameplay' --autoplay career:1 "
        "--bot crash --hold 30";
    // Three checks share the 45th second and run one after the other, well after the bot has
    // crashed.
    GameRun failed =
        run("45 expect-shown LEVEL FAILED\n45 expect-hidden Panels/Complete\n"
            "45 expect-hidden Controls/JetControls\n46 quit\n",
            crash);
    EXPECT_TRUE(contains(failed.out, "result: failed")) << failed.out;
    // The level itself is meant to fail here, so this run is judged by its output: the level's
    // result is there, and the script has no complaint.
    EXPECT_FALSE(contains(failed.out, "skyshift: script")) << failed.out;
    GameRun finished =
        run("45 expect-hidden Canvas/Nothing\n# as if it had finished\n"
            "45 expect-shown LEVEL COMPLETE\n46 quit\n",
            crash);
    EXPECT_EQ(finished.status, 1);
    EXPECT_TRUE(contains(finished.out,
                         "steps.txt: line 3: expected \"LEVEL COMPLETE\" on screen in scene "
                         "\"Scifi Gameplay\", it is not shown"))
        << finished.out;
}

// The bot walks the menus and plays the level while the script looks on.
TEST_F(ScriptedRuns, AScriptRunsBesideTheAutoplayBot) {
    // The script has no quit step, so the run goes on after 10 seconds until the bot has finished
    // the level and its result is printed. At 1 second the splash is still up, and by 10 the bot
    // has reached the level without any help from the script.
    GameRun r =
        run("1 expect-scene Splash\n10 expect-scene Scifi Gameplay\n"
            "10 print-prefs\n",
            "--headless --autoplay career:1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "selectedLevelNumber=1\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "result: completed mode=career level=1")) << r.out;
}

TEST_F(ScriptedRuns, AScriptPlaysInAWindowToo) {
    // Runs without --headless and starts in the main menu, so the first tap can come at 0.3
    // seconds instead of waiting for the splash to pass.
    GameRun r = run(
        "0.3 tap Accept\n0.5 tap PLAY\n0.7 tap Career\n1.7 expect-scene ScifiGarage\n1.9 quit\n",
        "--scene 'Main Menu'");
    // A machine without a display cannot open the window; the test is then skipped with the game's
    // output as the reason.
    if (contains(r.out, "cannot open the game window")) GTEST_SKIP() << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
}  // namespace sky::test
