/*
 * Starts the built game as a child process with various command lines and checks its exit status
 * and captured output; the last test calls parseCommandLine in-process instead. Runs go through
 * runGame, which deletes the data folder afterwards, or through runGameIn where a test prepares
 * that folder or needs it to survive between runs. The expected statuses form a contract: 0 for a
 * good run, 1 for a run that cannot go on, 2 for a command line that is refused. Scratch files
 * live in the system's temporary folder under names holding the process id, so tests within one
 * process share those names and have to clean up for one another.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "platform/render/bitmap.h"
#include "support/case_names.h"
#include "support/game_process.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// Gives the same path for the whole life of the test process, while two test processes running at
// once get different ones. It creates nothing on disk.
std::string scratchDataDir() {
    return std::filesystem::temp_directory_path() / ("skyshift-cli-" + std::to_string(::getpid()));
}

// Runs the built game with a fresh data folder.
GameRun runGame(const std::string& args) {
    std::string dataDir = scratchDataDir();
    GameRun run = runGameIn(dataDir, args);
    // The path is the same on the next call, so this removal is what makes the following run start
    // without the preferences stored by this one.
    std::filesystem::remove_all(dataDir);
    return run;
}

// Case-sensitive substring search. An empty part is found in any text, so a check with an empty
// expected message would pass whatever the game printed.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Pins two separate rates: 300 frames / 5 s is 60 frames a second, and 250 steps / 5 s is 50
// physics steps a second, or 0.02 s a step. A change to either rate has to change these numbers.
TEST(CommandLine, AHeadlessRunOfFiveSecondsIsThreeHundredFramesAndTwoHundredFiftySteps) {
    GameRun run = runGame("--headless --verbose --scene " + fixturePath("engine_demo.json") +
                          " --seconds 5 --print-scene");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "ran 300 frames and 250 physics steps")) << run.out;
    EXPECT_TRUE(contains(run.out, "scene: engine_demo")) << run.out;
}

TEST(CommandLine, WithoutASceneTheGameOpensTheFirstShippedScene) {
    // Three frames are too few to leave the splash, so the scene printed at the end is still the
    // one the game opened with. The next test gives it four seconds and expects the menu.
    GameRun run = runGame("--headless --frames 3 --print-scene");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "scene: Splash")) << run.out;
}

TEST(CommandLine, TheSplashLeadsToTheMainMenuWithinFourSeconds) {
    GameRun run = runGame("--headless --seconds 4 --print-scene");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "scene: Main Menu")) << run.out;
}

TEST(CommandLine, TheGameplaySceneRunsTenSecondsOfFreeRideWithoutAnError) {
    // The scene's name holds a space, so it is quoted to stay one argument.
    GameRun run = runGame(
        "--headless --scene \"Scifi Gameplay\" --set-pref SelectedMode=1 --seconds 10 "
        "--print-scene");
    EXPECT_EQ(run.status, 0) << run.out;
    // Looks for the word anywhere in the output, so a scene or object whose printed name contained
    // "error" in lower case would fail this too.
    EXPECT_FALSE(contains(run.out, "error")) << run.out;
    EXPECT_TRUE(contains(run.out, "scene: Scifi Gameplay")) << run.out;
}

TEST(CommandLine, ValidatesTheShippedScenes) {
    GameRun run = runGame("--validate-scenes");
    EXPECT_EQ(run.status, 0) << run.out;
    // Each scene is looked for on its own, so neither the order of the report nor further scenes
    // in it matter.
    for (const char* scene : {"Splash", "Main Menu", "ScifiGarage", "Level Selection", "Pause",
                              "Game Over", "packageScene"})
        EXPECT_TRUE(contains(run.out, std::string("ok: ") + scene)) << run.out;
}

TEST(CommandLine, ValidationOfABrokenSceneFailsNamingFileObjectAndField) {
    GameRun run = runGame("--validate-scenes --scene " + fixturePath("broken_scene.json"));
    // Asks just for a failure, not for a particular status; the next test pins status 1 for
    // running the same broken scene.
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(contains(
        run.out,
        "broken_scene.json: object \"Canvas/PausePanel\": unknown component type \"NoSuchThing\""))
        << run.out;
}

TEST(CommandLine, ABrokenOrMissingSceneStopsWithAMessage) {
    GameRun broken = runGame("--headless --frames 1 --scene " + fixturePath("broken_scene.json"));
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(contains(broken.out, "unknown component type \"NoSuchThing\"")) << broken.out;
    GameRun missing = runGame("--headless --frames 1 --scene Atlantis");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.out, "no scene named \"Atlantis\"")) << missing.out;
}

TEST(CommandLine, TheLogFileGetsTheLogLines) {
    std::string file = std::filesystem::temp_directory_path() /
                       ("skyshift-log-" + std::to_string(::getpid()) + ".txt");
    // A file left by an earlier process with the same id could satisfy the check below, so it goes
    // first.
    std::filesystem::remove(file);
    GameRun run = runGame("--headless --frames 2 --log-file " + file);
    EXPECT_EQ(run.status, 0) << run.out;
    std::ifstream in(file);
    std::stringstream text;
    // If the game wrote no log, the stream fails to open, nothing is copied and text.str() stays
    // empty, so the check below fails rather than passing by accident.
    text << in.rdbuf();
    EXPECT_TRUE(contains(text.str(), "ran 2 frames")) << text.str();
    std::filesystem::remove(file);
}

// Uses runGameIn for both runs because the second has to find what the first stored; runGame would
// delete the folder between them.
TEST(CommandLine, SetPrefsAreStoredBeforeTheFirstSceneAndPrintedSortedAtTheEnd) {
    std::string dataDir = scratchDataDir();
    std::filesystem::remove_all(dataDir);
    GameRun first =
        runGameIn(dataDir,
                  "--headless --frames 2 --set-pref SelectedMode=2 "
                  "--set-pref 'IsFreeCash=\"Yes\"' --set-pref TotalEarning=-5 --print-prefs");
    // The preferences were given as SelectedMode, IsFreeCash, TotalEarning, so the order matched
    // below shows that the output is sorted by key. It also covers a text value, printed with its
    // quotes, and a negative number.
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(contains(first.out, "IsFreeCash=\"Yes\"\nSelectedMode=2\nTotalEarning=-5\n"))
        << first.out;
    // Sets SelectedMode alone. The check below then shows both effects at once: SelectedMode went
    // from 2 to 1, and IsFreeCash, not given this time, came back from the store.
    GameRun second =
        runGameIn(dataDir, "--headless --frames 1 --set-pref SelectedMode=1 --print-prefs");
    EXPECT_TRUE(contains(second.out, "IsFreeCash=\"Yes\"\nSelectedMode=1\n")) << second.out;
    std::filesystem::remove_all(dataDir);
}

// A run started in a scene rides with the stored scheme, mapped as the settings panel maps it
// when it starts; a number out of range leaves the default.
TEST(CommandLine, TheStoredControlSchemeHoldsFromTheStart) {
    struct Case {
        const char* stored;
        const char* line;  // the line that says which scheme was set; none when empty
    };
    // 1, 2 and 3 are schemes with a line of their own; 7 stands for the numbers out of range and
    // expects no such line.
    for (Case c : {Case{"1", "controls: steering wheel"}, Case{"2", "controls: tilt"},
                   Case{"3", "controls: joystick"}, Case{"7", ""}}) {
        // --verbose lets informational lines into run.out, so that finding no "controls: " line
        // for 7 says something about the scheme and not about the terminal's filter.
        GameRun run = runGame(std::string("--headless --verbose --frames 1 --set-pref Controls=") +
                              c.stored + " --scene " + fixturePath("engine_demo.json"));
        EXPECT_EQ(run.status, 0) << run.out;
        // Tests the first character: an empty string starts with the terminating zero, which
        // selects the branch expecting no scheme line.
        if (*c.line)
            EXPECT_TRUE(contains(run.out, c.line)) << c.stored << "\n" << run.out;
        else
            EXPECT_FALSE(contains(run.out, "controls: ")) << c.stored << "\n" << run.out;
    }
}

TEST(CommandLine, AGarbageStoreIsSetAsideAndTheGameStillRuns) {
    std::string dataDir = scratchDataDir();
    std::filesystem::remove_all(dataDir);
    // An ofstream creates a file but not its folder, so without this the garbage below would not
    // be written.
    std::filesystem::create_directories(dataDir);
    // 4096 question marks lack the header an SQLite database starts with. The stream is a
    // temporary, destroyed at the end of this statement, so the file is flushed and closed before
    // the game opens it.
    std::ofstream(std::filesystem::path(dataDir) / "prefs.sqlite3") << std::string(4096, '?');
    GameRun run = runGameIn(dataDir, "--headless --frames 2 --set-pref Music=1 --print-prefs");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "error: the preference store")) << run.out;
    EXPECT_TRUE(contains(run.out, "moved aside to")) << run.out;
    // Shows that preferences still work in the same run, after the damaged file was moved away.
    EXPECT_TRUE(contains(run.out, "Music=1")) << run.out;
    std::filesystem::remove_all(dataDir);
}

// One command line and the picture size it should give. The size is not passed to the game from
// here, so it has to agree with args by hand: "--headless --size 2340x1080" goes with 2340 and
// 1080. The name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct ShotCase {
    const char* name;
    const char* args;
    int width, height;
};

class Screenshots : public ::testing::TestWithParam<ShotCase> {};

// Both the headless run (which makes a hidden context just to draw) and the window loop, at the
// default size and at the size --size gives.
TEST_P(Screenshots, TheLastFrameOfARunIsWrittenAsAPng) {
    std::string file = std::filesystem::temp_directory_path() /
                       ("skyshift-shot-" + std::to_string(::getpid()) + ".png");
    // The cases run in one process share this file name, and a case that fails or skips returns
    // before the removal at the end. Without this, its picture could pass for the next one's.
    std::filesystem::remove(file);
    GameRun run = runGame(std::string(GetParam().args) + " --frames 3 --scene " +
                          fixturePath("render_demo.json") + " --screenshot " + file);
    // A machine that cannot draw is no failure of the game. This has to come before the status
    // check, which would otherwise report such a run as failed; GTEST_SKIP returns from the test.
    if (contains(run.out, "no GL context") || contains(run.out, "cannot open the game window"))
        GTEST_SKIP() << "no GL context can be made here: " << run.out;
    ASSERT_EQ(run.status, 0) << run.out;
    std::string error;
    Bitmap image = loadBitmap(file, error);
    // Has to stop the test here, since the pixels of an empty image are read below.
    ASSERT_FALSE(image.empty()) << error;
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, GetParam().height);
    // At 1280x720 this compares pixel (0, 0) with pixel (640, 360). They must differ in at least
    // one of their first three bytes, so a frame of one flat colour fails even when its size is
    // right.
    const std::uint8_t* corner = image.pixel(0, 0);
    const std::uint8_t* middle = image.pixel(image.width / 2, image.height / 2);
    EXPECT_FALSE(corner[0] == middle[0] && corner[1] == middle[1] && corner[2] == middle[2]);
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Runs, Screenshots,
                         ::testing::Values(ShotCase{"Headless", "--headless", 1280, 720},
                                           ShotCase{"Window", "", 1280, 720},
                                           ShotCase{"HeadlessPhone", "--headless --size 2340x1080",
                                                    2340, 1080},
                                           ShotCase{"WindowTablet", "--size=1024x768", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

// 5000 characters exceed the usual Linux limits of 255 bytes for one file name and 4096 for a
// whole path, so the file system refuses the name itself instead of reporting a missing file.
std::string longName() {
    return std::string(5000, 'n');
}

// args and message are std::string because several args are put together at run time from
// longName(); a const char* to such a temporary would dangle by the time the test runs.
struct RuntimeFailure {
    const char* name;
    std::string args;
    std::string message;
};

// GoogleTest finds this overload through the parameter's namespace. Without it a failure would
// show the struct as raw bytes; printing the name alone also keeps the 5000-character arguments
// out of the report.
void PrintTo(const RuntimeFailure& c, std::ostream* os) {
    *os << c.name;
}

class RuntimeFailures : public ::testing::TestWithParam<RuntimeFailure> {};

// Paths the file system refuses end the run at once with a message, never with an uncaught
// exception, and a screenshot that could not be written is found before the run, not after it.
TEST_P(RuntimeFailures, StopWithAMessageAndExitWithOne) {
    GameRun run = runGame("--headless --frames 1 " + GetParam().args);
    // Status 1, not 2: these command lines are well formed, and it is the run that cannot be
    // carried out.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(contains(run.out, GetParam().message)) << run.out;
    // "terminate called" is how the GNU C++ library begins its report of an uncaught exception.
    EXPECT_FALSE(contains(run.out, "terminate called")) << run.out;
    EXPECT_FALSE(contains(run.out, "ran 1 frames")) << run.out;
}

// For the overlong names the expected text ends after the first few letters, as in "no scene named
// \"nnnn", so these cases hold whether or not the game shortens the name in its message.
INSTANTIATE_TEST_SUITE_P(
    Game, RuntimeFailures,
    ::testing::Values(
        RuntimeFailure{"SceneNameTooLong", "--scene " + longName(), "no scene named \"nnnn"},
        RuntimeFailure{"ScenePathTooLong", "--scene /tmp/" + longName() + ".json",
                       "no scene named \"/tmp/nnnn"},
        RuntimeFailure{"SceneIsAFolder", "--scene /tmp/", "no scene named \"/tmp/\""},
        RuntimeFailure{"SceneIsADevice", "--scene /dev/null", "no scene named \"/dev/null\""},
        RuntimeFailure{"DataFolderIsAFile", "--data-dir /dev/null",
                       "cannot create the folder /dev/null"},
        RuntimeFailure{"DataFolderTooLong", "--data-dir /tmp/" + longName(),
                       "cannot create the folder /tmp/nnnn"},
        RuntimeFailure{"LogFileIsAFolder", "--log-file /tmp",
                       "cannot write the log file /tmp: Is a directory"},
        RuntimeFailure{"LogFileTooLong", "--log-file /tmp/" + longName(),
                       "cannot write the log file /tmp/nnnn"},
        RuntimeFailure{"ScreenshotFolderMissing", "--screenshot /nonexistent-folder/shot.png",
                       "cannot write the screenshot /nonexistent-folder/shot.png: the folder "
                       "/nonexistent-folder does not exist"},
        RuntimeFailure{"ScriptMissing", "--script /nonexistent-folder/steps.txt",
                       "/nonexistent-folder/steps.txt: no such script file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names from a scene file become file names of sounds and sprites; one too long for the file
// system is a missing file like any other.
TEST(CommandLine, ASceneNamingFilesTooLongForTheFileSystemStillRuns) {
    const std::string scene = std::filesystem::temp_directory_path() /
                              ("skyshift-long-names-" + std::to_string(::getpid()) + ".json");
    const std::string shot = scene + ".png";
    // The raw strings break off inside the quotes of "clip" and "sprite", and longName() fills
    // each gap, so both fields hold a 5000-character name. As a temporary, the stream closes the
    // file before the game reads it.
    std::ofstream(scene)
        << R"({ "objects": [ { "name": "Camera", "components": [ { "type": "Camera" } ] },
      { "name": "Speaker", "components": [ { "type": "AudioSource", "playOnAwake": true, "clip": ")"
        << longName() << R"(" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [ { "name": "Badge",
        "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": ")"
        << longName() << R"(" } ] } ] } ] })";
    // --screenshot makes the headless run draw, which brings the sprite into play; the clip is
    // asked for through playOnAwake.
    GameRun run = runGame("--headless --frames 2 --scene " + scene + " --screenshot " + shot);
    // Both files go before the possible skip below, which would leave the test with them still on
    // disk.
    std::filesystem::remove(scene);
    std::filesystem::remove(shot);
    if (contains(run.out, "no GL context")) GTEST_SKIP() << "no GL context can be made here";
    EXPECT_EQ(run.status, 0) << run.out;
    // The clip has a message of its own to look for; the sprite is covered by the zero status and
    // the absence of an unexpected failure.
    EXPECT_TRUE(contains(run.out, "no audio clip \"nnnn")) << run.out;
    EXPECT_FALSE(contains(run.out, "unexpected failure")) << run.out;
}

// A window's run opens the sound device; where there is none, SDL and ALSA complain at length.
TEST(CommandLine, TheSoundLibrariesComplaintsStayOffTheTerminal) {
    // Runs without --headless on purpose, since it is the window's run that opens the sound
    // device.
    GameRun quiet = runGame("--frames 2 --print-scene");
    if (contains(quiet.out, "cannot open the game window")) GTEST_SKIP() << quiet.out;
    EXPECT_EQ(quiet.status, 0) << quiet.out;
    // Compares the whole output, so a single stray line from a library fails the test, which a
    // substring search would miss.
    EXPECT_EQ(quiet.out, "scene: Splash\n");
}

// The terminal is for the player: warnings, errors and results. The log file keeps every line.
TEST(CommandLine, InformationalLinesReachTheTerminalOnlyWhenVerbose) {
    std::string file = std::filesystem::temp_directory_path() /
                       ("skyshift-quiet-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(file);
    // This run keeps the terminal quiet but writes a log, while the next one is verbose without a
    // log. The same two messages must be missing from the first run's terminal and present both in
    // its log and on the second's terminal.
    GameRun quiet = runGame("--headless --frames 2 --print-scene --log-file " + file);
    GameRun verbose = runGame("--headless --frames 2 --verbose");
    std::ifstream in(file);
    std::stringstream logged;
    logged << in.rdbuf();
    // Equality, not a search: the one requested result is the whole output, so an unexpected
    // warning would fail here as well.
    EXPECT_EQ(quiet.out, "scene: Splash\n");
    EXPECT_TRUE(contains(verbose.out, "MyAppStart: the game starts")) << verbose.out;
    EXPECT_TRUE(contains(verbose.out, "ran 2 frames")) << verbose.out;
    EXPECT_TRUE(contains(logged.str(), "MyAppStart: the game starts")) << logged.str();
    EXPECT_TRUE(contains(logged.str(), "ran 2 frames")) << logged.str();
    std::filesystem::remove(file);
}

TEST(CommandLine, VersionPrintsTheProjectsVersionAndRunsNothing) {
    GameRun run = runGame("--version");
    EXPECT_EQ(run.status, 0) << run.out;
    // The exact match also shows that no scene was run and no usage text printed.
    EXPECT_EQ(run.out, std::string("skyshift ") + SKYSHIFT_TEST_VERSION + "\n");
}

// Plain pointers are enough here, as the cases are built from string literals, which live as long
// as the program.
struct BadArgs {
    const char* args;
    const char* message;
};

void PrintTo(const BadArgs& c, std::ostream* os) {
    *os << c.args;
}

class BadCommandLines : public ::testing::TestWithParam<BadArgs> {};

// Checks the specific message and the usage text separately, so a refusal has to explain itself as
// well as list the options.
TEST_P(BadCommandLines, PrintTheUsageAndExitWithTwo) {
    GameRun run = runGame(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(contains(run.out, GetParam().message)) << run.out;
    EXPECT_TRUE(contains(run.out, "usage: skyshift")) << run.out;
}

// The cases sit at the edges of what is accepted. "--seconds -1" gets the range message, so a
// value may start with a dash and is not mistaken for an option. inf and nan are spellings that
// number parsers commonly accept, yet they are refused, and 1e300 is finite but above the limit of
// 1e8. 99999999999 does not fit a 32-bit int, whose largest value is 2147483647, and career:16 is
// one past the last level.
INSTANTIATE_TEST_SUITE_P(
    Game, BadCommandLines,
    ::testing::Values(
        BadArgs{"--fly", "unknown option --fly"},
        BadArgs{"--frames ten", "--frames expects a whole number above 0"},
        BadArgs{"--frames 0", "--frames expects a whole number above 0"},
        BadArgs{"--seconds -1", "--seconds expects a number of seconds above 0"},
        BadArgs{"--seconds inf", "--seconds expects a number of seconds above 0"},
        BadArgs{"--seconds -inf", "--seconds expects a number of seconds above 0"},
        BadArgs{"--seconds nan", "--seconds expects a number of seconds above 0"},
        BadArgs{"--seconds 1e300", "--seconds expects a number of seconds above 0 (at most 1e8)"},
        BadArgs{"--scene ''", "--scene expects a scene name"},
        BadArgs{"--scene=", "--scene expects a scene name"},
        BadArgs{"--data-dir ''", "--data-dir expects a folder"},
        BadArgs{"--log-file ''", "--log-file expects a file name"},
        BadArgs{"--script ''", "--script expects a file name"},
        BadArgs{"--autoplay career:1 --scene 'Main Menu'",
                "--autoplay plays the scene \"Scifi Gameplay\", not --scene \"Main Menu\""},
        BadArgs{"--headless --scene", "--scene needs a value"},
        BadArgs{"--frames 5 --seconds 1", "cannot both be given"},
        BadArgs{"--headless=yes", "--headless takes no value"},
        BadArgs{"--version=2", "--version takes no value"},
        BadArgs{"--set-pref SelectedMode", "--set-pref expects KEY=INTEGER"},
        BadArgs{"--set-pref =3", "--set-pref expects KEY=INTEGER"},
        BadArgs{"--set-pref Sound=on", "--set-pref expects KEY=INTEGER"},
        BadArgs{"--set-pref Sound=99999999999", "--set-pref expects KEY=INTEGER"},
        BadArgs{"--platform windows", "--platform expects desktop, android or ios"},
        BadArgs{"--screenshot shot.jpg", "--screenshot expects a file name ending in .png"},
        BadArgs{"--autoplay career:16",
                "--autoplay expects tutorial, free or career:N with N from 1 to 15"},
        BadArgs{"--autoplay freeride",
                "--autoplay expects tutorial, free or career:N with N from 1 to 15"},
        BadArgs{"--size 1280", "--size expects WIDTHxHEIGHT"},
        BadArgs{"--size 1280x", "--size expects WIDTHxHEIGHT"},
        BadArgs{"--size 0x720", "--size expects WIDTHxHEIGHT"},
        BadArgs{"--size 99999x720", "--size expects WIDTHxHEIGHT"},
        BadArgs{"--size 1280x720x2", "--size expects WIDTHxHEIGHT"},
        BadArgs{"--safe-area 88,0,88", "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
        BadArgs{"--safe-area 88,0,88,42,1", "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
        BadArgs{"--safe-area 88,-1,88,42", "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
        BadArgs{"--safe-area 88,,88,42", "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
        BadArgs{"--promo-url http://promo.example.com/a.json", "--promo-url expects an https"},
        BadArgs{"--promo-url file:///etc/passwd", "--promo-url expects an https"},
        BadArgs{"--promo-url nowhere", "--promo-url expects an https"}),
    NamedByPrintTo());

TEST(CommandLine, ParsesValuesGivenEitherWay) {
    CommandLineResult r = parseCommandLine(
        {"--headless", "--frames=12", "--scene", "Main Menu", "--data-dir=/tmp/x"});
    // An empty error means the line was accepted. The test stops otherwise, since the options
    // below would mean little.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 12);
    EXPECT_EQ(r.options.scene, "Main Menu");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    // Exact comparison works because 2.5 has an exact binary form; a value such as 0.1 would
    // depend on the type it is stored in.
    EXPECT_EQ(parseCommandLine({"--seconds", "2.5"}).options.seconds, 2.5);
    // The second preference holds three equals signs. The first ends the option's name, the next
    // ends the key B, and the one inside the quotes belongs to the value, which is stored as x=y
    // without its quotes.
    CommandLineResult prefs =
        parseCommandLine({"--set-pref", "A=1", "--set-pref=B=\"x=y\"", "--platform", "ios"});
    ASSERT_EQ(prefs.error, "");
    // Repeated --set-pref options add up in the order given. The size is asserted because the
    // elements are indexed below.
    ASSERT_EQ(prefs.options.setPrefs.size(), 2u);
    EXPECT_EQ(prefs.options.setPrefs[0].first, "A");
    // std::get throws when the variant holds another type, so this also checks that an unquoted
    // number is stored as an int; the quoted value below has to be a string.
    EXPECT_EQ(std::get<int>(prefs.options.setPrefs[0].second), 1);
    EXPECT_EQ(prefs.options.setPrefs[1].first, "B");
    EXPECT_EQ(std::get<std::string>(prefs.options.setPrefs[1].second), "x=y");
    EXPECT_EQ(prefs.options.platform, "ios");
    CommandLineResult phone = parseCommandLine({"--size", "2340x1080", "--safe-area=132,0,132,63"});
    ASSERT_EQ(phone.error, "");
    EXPECT_EQ(phone.options.width, 2340);
    EXPECT_EQ(phone.options.height, 1080);
    // The order is left, top, right, bottom. The outer parentheses are needed because the macro
    // would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ(phone.options.safeArea, (std::array<float, 4>{132, 0, 132, 63}));
    // The accepted counterpart of the refused "--autoplay career:1 --scene 'Main Menu'": naming
    // the gameplay scene alongside --autoplay is no conflict.
    CommandLineResult tools = parseCommandLine({"--verbose", "--script", "steps.txt", "--autoplay",
                                                "career:3", "--scene", "Scifi Gameplay"});
    ASSERT_EQ(tools.error, "");
    EXPECT_TRUE(tools.options.verbose);
    EXPECT_EQ(tools.options.script, "steps.txt");
    EXPECT_EQ(tools.options.autoplay, "career:3");
    for (const char* url : {"https://promo.example.com/a.json", "http://127.0.0.1:8080/p.json"})
        EXPECT_EQ(parseCommandLine({"--promo-url", url}).options.promoUrl, url);
}

}  // namespace
}  // namespace sky::test
