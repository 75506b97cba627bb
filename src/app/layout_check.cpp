/*
 * Drives a headless game to each screen in a table and reports where the laid-out UI breaks a
 * rule. A table entry pairs a name with a function that writes preferences, loads a scene and taps
 * or plays its way onward, so control runs through the small helpers at the top. A helper that
 * cannot take its step throws Blocked, which checkLayout turns into a problem line. Once the
 * screen is reached, Inspection walks the canvases and their elements and collects problem lines,
 * which runLayoutCheck prints and turns into an exit status.
 */
#include "app/layout_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/all_types.h"
#include "core/preference_keys.h"
#include "gameplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/font.h"
#include "platform/render/ui_batch.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace sky {

namespace {

namespace fs = std::filesystem;
namespace keys = prefkeys;

// The menus' own smallest text, in units of the 720-high layout: smaller is hard to read at
// arm's length on a phone.
constexpr float kSmallestText = 24.0f;
// Texts of this size or more are drawn bold, as the renderer does.
constexpr float kTitleSize = 40.0f;
constexpr float kLayoutHeight = 720.0f;
// What a bubbling button's breath may take off its texts' height.
constexpr float kBreath = 0.95f;
// Rounding of the layout, in pixels.
constexpr float kSlack = 0.5f;
// The game's clock moves by this fixed step per call to frame, whatever the real time taken.
constexpr float kFrame = 1.0f / 60.0f;

// A step towards a screen that no finger could take.
struct Blocked : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs whole frames until `s` is covered: 0.5 s is 30 frames, and zero or less runs none.
void seconds(Engine& engine, double s) {
    for (double t = 0; t < s; t += kFrame)
        engine.frame(kFrame);
}

void open(Engine& engine, const char* scene) {
    engine.scenes().loadNow(scene);
    seconds(engine, 1.3);  // past the opening fade
}

// As a finger taps: where the element is drawn, and only when it can be reached there.
void tap(Engine& engine, const char* path, double settle = 0.6) {
    GameObject* object = engine.find(path);
    if (!object) throw Blocked(std::string(path) + " is not in the scene");
    // The finger is aimed from the rects, so they are brought up to date before reach looks at
    // them.
    engine.ui().layout();
    const Reach reach = engine.ui().reach(*object);
    if (!reach) throw Blocked(std::string(path) + " " + reach.why());
    engine.ui().pointerDown(0, reach.centre);
    // A frame runs between press and release, so the game can act on the press before the finger
    // lifts. The release goes to the pressed point even if the button has moved meanwhile.
    engine.frame(kFrame);
    engine.ui().pointerUp(0, reach.centre);
    seconds(engine, settle);
}

void pressKey(Engine& engine, const char* key) {
    engine.input().tap(key);
    seconds(engine, 0.6);
}

void pref(Engine& engine, std::string_view key, int value) {
    engine.prefs().setInt(key, value);
}

// A missing object and an object without the component both end as Blocked, so callers get a
// manager they can use without a check.
GameManager& gameManager(Engine& engine) {
    GameObject* o = engine.find("GameManager");
    GameManager* manager = o ? o->getComponent<GameManager>() : nullptr;
    if (!manager) throw Blocked("GameManager is not in the scene");
    return *manager;
}

// What a guide (the ground guide, or the jet's over its controls) asks the player to tap now.
std::string currentGuideTarget(Engine& e, const char* guidePath) {
    GameObject* guide = e.find(guidePath);
    // A null guide skips the loop and the message lookup and ends at the throw below.
    for (std::size_t k = 0; guide && k < guide->childCount(); ++k) {
        GameObject* step = guide->child(k);
        // Takes the first active child named "...Indicator" that yields a target: itself when it
        // is a button, else its first active child. An indicator with no active child is passed
        // over and the search goes on.
        if (!step->activeSelf() || !step->name().ends_with("Indicator")) continue;
        if (step->getComponent<Button>()) return step->path();
        for (std::size_t v = 0; v < step->childCount(); ++v)
            if (step->child(v)->activeSelf()) return step->child(v)->path();
    }
    GameObject* ok = guide ? guide->findChild("Message") : nullptr;
    ok = ok ? ok->findChild("Ok") : nullptr;
    // Asks for the whole chain of parents, because Ok can keep its own active flag while the
    // message around it is hidden.
    if (ok && ok->activeInHierarchy()) return ok->path();
    throw Blocked(std::string(guidePath) + " shows no step to tap");
}

// Marks the privacy policy as accepted before the scene loads; firstStart leaves that out and so
// gets the notice instead.
void mainMenu(Engine& e) {
    pref(e, keys::PrivacyPolicy, 1);
    open(e, "Main Menu");
}

void garage(Engine& e) {
    pref(e, keys::SelectedMode, 2);
    open(e, "ScifiGarage");
}

// Career level 1, its briefing read.
void riding(Engine& e) {
    pref(e, keys::SelectedMode, 2);
    pref(e, keys::SelectedLevelNumber, 1);
    e.scenes().loadNow("Scifi Gameplay");
    seconds(e, 4);
    tap(e, "Panels/Instructions/Ok", 1.0);
}

// The bike set down at (x, z) heading `yaw`, then ridden flat out (or lifted off the helipad)
// until the flying vehicle has taken over.
void rideToTakeOff(Engine& e, int vehicle, glm::vec3 at, float yaw, bool helipad) {
    GameObject* bike = e.find(("Bikes/Bike" + std::to_string(vehicle)).c_str());
    if (!bike) throw Blocked("the bike is not in the scene");
    // The height is fixed at 0.6, so only the x and z of `at` count.
    bike->transform().setPosition({at.x, 0.6f, at.z});
    bike->transform().setEulerAngles({0, yaw, 0});
    // Speed gathered before the move would otherwise carry on from the new place.
    bike->getComponent<Rigidbody>()->setVelocity({});
    seconds(e, 0.1);
    if (helipad)
        tap(e, "CarCanvas/Controls/HelicopterTakeOff", 0.1);
    else
        e.input().setHeld("w", true);
    // The bike going inactive is the sign that the flying vehicle has taken over. The wait ends
    // after 20 s of game time at most, so a bike that stays on the ground cannot hang the check.
    for (double t = 0; t < 20 && bike->activeSelf(); t += kFrame)
        e.frame(kFrame);
    // Let go before the test below, so the key is up on failure as well; after a helipad start it
    // was not held in the first place.
    e.input().setHeld("w", false);
    if (bike->activeSelf()) throw Blocked("the bike did not take off");
    seconds(e, 4);
}

// Career level 1 on bike `vehicle` fitted with `part`, from before the plaza's pad or on the
// helipad.
void takeOff(Engine& e, int vehicle, int part) {
    // Vehicle and part are written first because riding loads the scene.
    pref(e, keys::SelectedVehicleIndex, vehicle);
    pref(e, keys::PartAttached, part);
    riding(e);
    // The part alone picks the start: the rotor lifts off the helipad by its button, any other
    // part gets a run-up from (260, -360) at yaw 90.
    const bool helipad = part == kPartRotor;
    const glm::vec3 at =
        helipad ? e.find("TakeOffPads/Helipad")->transform().position() : glm::vec3(260, 0, -360);
    rideToTakeOff(e, vehicle, at, 90, helipad);
}

constexpr const char* kGroundGuide = "TutorialGuide";
constexpr const char* kJetGuide = "Controls/JetControls/Guide/Overlay";

// The tutorial briefed, then guided through `steps` steps of the ground guide as the player taps
// them (the control an indicator points at, else the guide's closing message), then with
// `jetSteps` taken off from Tutorial Row and as many steps of the jet's guide.
void tutorial(Engine& e, int steps, int jetSteps = -1) {
    pref(e, keys::SelectedMode, 0);
    e.scenes().loadNow("Scifi Gameplay");
    seconds(e, 4);
    tap(e, "Panels/TutorialBriefing/Ok", 2.0);
    for (int done = 0; done < steps; ++done)
        tap(e, currentGuideTarget(e, kGroundGuide).c_str(), 2.0);
    // The default of -1 stops on the ground. 0 still takes off and taps nothing, which leaves the
    // jet guide at its first step.
    if (jetSteps < 0) return;
    const glm::vec3 pad = e.find("TakeOffPads/TutorialRow")->transform().position();
    // Starts 90 units short of the pad along z and rides at yaw 0 towards it, on vehicle 0.
    rideToTakeOff(e, 0, pad - glm::vec3(0, 0, 90), 0, false);
    for (int done = 0; done < jetSteps; ++done)
        tap(e, currentGuideTarget(e, kJetGuide).c_str(), 2.0);
}

// Opened by `start`, then each of `taps` tapped in turn and left `settle` seconds.
LayoutScreen tapped(const char* name, void (*start)(Engine&), std::vector<const char*> taps,
                    double settle = 1.0) {
    // The closure is kept in the screen table long after this call returns, so it owns the list of
    // taps; the paths themselves are string literals.
    return {name, [start, taps = std::move(taps), settle](Engine& e) {
                start(e);
                for (const char* path : taps)
                    tap(e, path, settle);
            }};
}

// Riding, then `end` called on the manager as the course or a crash would.
LayoutScreen ended(const char* name, void (GameManager::*end)()) {
    return {name, [end](Engine& e) {
                riding(e);
                (gameManager(e).*end)();
                seconds(e, 3);
            }};
}

LayoutScreen tookOff(const char* name, int vehicle, int part) {
    return {name, [vehicle, part](Engine& e) { takeOff(e, vehicle, part); }};
}

void splash(Engine& e) {
    e.scenes().loadNow("Splash");
    seconds(e, 0.5);
}

// The privacy preference is left unwritten, as on a fresh save, so the notice is up.
void firstStart(Engine& e) {
    open(e, "Main Menu");
}

void garageEverythingOwned(Engine& e) {
    for (int v = 0; v < kVehicleCount; ++v)
        for (std::string_view family :
             {keys::VehicleFamily, keys::WingsFamily, keys::PropellerFamily, keys::HeliFamily})
            pref(e, keys::familyKey(family, v), 1);
    pref(e, keys::PartAttached, 2);
    garage(e);
}

void levels(Engine& e) {
    pref(e, keys::CareerModeLevelsCompleted, 3);
    open(e, "Level Selection");
}

// WingsWarning and LevelGrid both tap Level2; the attached part written here is what sets them
// apart.
void levelsWithThePropeller(Engine& e) {
    pref(e, keys::PartAttached, 1);
    levels(e);
}

// Before the briefing is read.
void briefing(Engine& e) {
    pref(e, keys::SelectedMode, 2);
    pref(e, keys::SelectedLevelNumber, 1);
    e.scenes().loadNow("Scifi Gameplay");
    seconds(e, 4);
}

void tutorialBriefing(Engine& e) {
    pref(e, keys::SelectedMode, 0);
    e.scenes().loadNow("Scifi Gameplay");
    seconds(e, 4);
}

void paused(Engine& e) {
    riding(e);
    pressKey(e, "escape");
}

constexpr const char* kTutorialSteps[] = {
    "TutorialStep1", "TutorialStep2", "TutorialStep3", "TutorialStep4", "TutorialStep5",
    "TutorialStep6", "TutorialStep7", "TutorialStep8", "TutorialStep9", "TutorialStep10"};
// The length is also the number of taps that finishes the guide, since TutorialRide makes that
// many. A name too many would have currentGuideTarget look for a step that is not there and report
// the screen as blocked.
constexpr int kGroundGuideSteps = int(std::size(kTutorialSteps));
constexpr const char* kJetGuideSteps_[] = {"JetGuideStep1", "JetGuideStep2", "JetGuideStep3",
                                           "JetGuideStep4", "JetGuideStep5", "JetGuideStep6",
                                           "JetGuideStep7", "JetGuideStep8", "JetGuideStep9"};
constexpr int kJetGuideSteps = int(std::size(kJetGuideSteps_));

std::vector<LayoutScreen> everyScreen() {
    std::vector<LayoutScreen> screens = {
        {"Splash", splash},
        {"MainMenu", mainMenu},
        {"PrivacyNotice", firstStart},
        tapped("ExitConfirmation", mainMenu, {"Canvas/MainMenuPanel/Exit"}),
        tapped("RatePrompt", mainMenu, {"Canvas/MainMenuPanel/RateUs"}),
        tapped("FreeXpOffer", mainMenu, {"Canvas/MainMenuPanel/FreeXP"}),
        tapped("Settings", mainMenu, {"Canvas/MainMenuPanel/Settings"}),
        tapped("Keys", mainMenu, {"Canvas/MainMenuPanel/Settings", "SettingsPanel/Panel/Box/Keys"}),
        tapped("ModeSelection", mainMenu, {"Canvas/MainMenuPanel/Next"}),
        {"Garage", garage},
        {"GarageEverythingOwned", garageEverythingOwned},
        tapped("GarageNotEnoughXp", garage, {"Canvas/Right", "Canvas/Buy"}),
        tapped("GarageFreeXpOffer", garage, {"Canvas/FreeCash/FreeXp"}),
        tapped("GarageSettings", garage, {"Canvas/Settings"}),
        tapped("LevelGrid", levels, {"Canvas/Levels/Level2"}, 2.0),
        tapped("WingsWarning", levelsWithThePropeller, {"Canvas/Levels/Level2"}, 1.5),
        {"Briefing", briefing},
        {"RidingHud", riding},
        {"Paused", paused},
        ended("LevelComplete", &GameManager::LevelComplete),
        ended("LevelFailed", &GameManager::levelFailed),
        tookOff("JetHud", 0, 0),
        tookOff("AircraftHud", 1, 1),
        tookOff("HelicopterHud", 2, 2),
        {"TutorialBriefing", tutorialBriefing},
    };
    // Step n is on show after n - 1 taps, so TutorialStep3 taps twice. `step` is captured by value
    // because the closure outlives the loop.
    for (int step = 1; step <= kGroundGuideSteps; ++step)
        screens.push_back({kTutorialSteps[step - 1], [step](Engine& e) { tutorial(e, step - 1); }});
    screens.push_back({"TutorialRide", [](Engine& e) { tutorial(e, kGroundGuideSteps); }});
    // Each of these plays the whole ground guide first; JetGuideStep1 passes 0 and so stops right
    // after take-off.
    for (int step = 1; step <= kJetGuideSteps; ++step)
        screens.push_back({kJetGuideSteps_[step - 1],
                           [step](Engine& e) { tutorial(e, kGroundGuideSteps, step - 1); }});
    return screens;
}

// 2340x1080 is listed bare and again with insets, so a problem seen in the second alone comes from
// the insets.
const std::vector<LayoutSize> kSizes = {
    {1280, 720, {}},  {2340, 1080, {}}, {2340, 1080, {132, 0, 132, 63}},
    {2048, 1536, {}}, {1920, 1200, {}},
};

// Each edge may stick out by kSlack: a left edge at -0.4 is still inside a screen starting at 0,
// one at -0.6 is not.
bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// dx and dy are the sides of the shared area, negative when the rects are apart. Buttons spanning
// 0 to 100 and 100 to 200 give dx = 0, so neighbours that touch do not count as overlapping.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    const float dx = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float dy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return dx > kSlack && dy > kSlack;
}

// An object counts as within itself, and a null object is within nothing.
bool within(const GameObject* object, const GameObject& ancestor) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// Multiplies the vertical scales from the object up to, but not including, its canvas, whose
// scaling is handled apart as scaleFactor. A text of size 30 under a parent scaled 0.8 comes to 24
// units. The absolute value lets a mirrored object count by its size.
float scaleBelowCanvas(const GameObject& object) {
    float scale = 1.0f;
    for (const GameObject* o = &object; o && !o->getComponent<Canvas>(); o = o->parent())
        scale *= std::abs(o->transform().localScale().y);
    return scale;
}

// Read once per process and shared by every inspection. A failed read is remembered too: each
// later call returns null and the box check is left out.
const Font* layoutFont() {
    static Font font;
    static const bool loaded = [] {
        std::string error;
        return font.read(gameFilesDir() + "/fonts/" + Font::kBakedFile, error);
    }();
    return loaded ? &font : nullptr;
}

// The problems of the screen as it is laid out now.
class Inspection {
public:
    // Holds on to `ui` and to pointers into its elements, so no frame or layout may run before
    // run() is done.
    Inspection(const UiSystem& ui, std::string prefix) : ui_(ui), prefix_(std::move(prefix)) {}

    std::vector<std::string> run() {
        for (const UiCanvasView& view : ui_.canvases()) {
            inspectScale(view);
            for (std::size_t i = view.first; i < view.first + view.count; ++i)
                inspect(ui_.elements()[i], view.scaleFactor);
        }
        // Waits until every canvas has been walked, because buttons of different canvases can
        // overlap too. Starting b after a reports each pair once.
        for (std::size_t a = 0; a < live_.size(); ++a)
            for (std::size_t b = a + 1; b < live_.size(); ++b)
                if (overlap(live_[a]->rect, live_[b]->rect))
                    say(*live_[a], "overlaps " + live_[b]->object->path());
        // Moves the list out, so an Inspection is good for one run.
        return std::move(problems_);
    }

private:
    void say(const UiElement& e, const std::string& what) {
        problems_.push_back(prefix_ + e.object->path() + " " + what);
    }

    // One rule for every canvas, the HUD's, the menus' and the garage's alike: a landscape
    // screen scales the 720-unit-high layout to its height.
    void inspectScale(const UiCanvasView& view) {
        // At 1080 high this is 1080 / 720 = 1.5, and the relative tolerance below lets 1.4985 to
        // 1.5015 pass.
        const float byHeight = ui_.screenSize().y / kLayoutHeight;
        if (std::abs(view.scaleFactor - byHeight) <= 1e-3f * byHeight) return;
        problems_.push_back(prefix_ + view.canvas->gameObject().path() + " scales by " +
                            std::to_string(view.scaleFactor) + ", not by the screen's height (" +
                            std::to_string(byHeight) + ")");
    }

    void inspect(const UiElement& e, float scaleFactor) {
        if (e.selectable && e.selectable->interactable) inspectInteractable(e);
        // Empty texts and those faded to almost nothing are skipped, since there is nothing to
        // read.
        if (e.text && !e.text->text.empty() && e.color.a > 0.01f) inspectText(e, scaleFactor);
    }

    void inspectInteractable(const UiElement& e) {
        const glm::vec2 screen = ui_.screenSize();
        // What is off the screen is usually outside the safe rect as well, so the else keeps it to
        // one line.
        if (!inside(e.rect, {0, 0, screen.x, screen.y}))
            say(e, "is off screen");
        else if (!inside(e.rect, ui_.safeRect()))
            say(e, "lies under the notch or the home bar");
        // The topmost element at the centre may be the button's own label, which is why a
        // descendant counts as the button. Anything else on top keeps it out of the overlap test,
        // though the edge checks above have already applied.
        const UiElement* top = ui_.hit(e.rect.centre());
        // What a dialogue's backdrop covers is not in play until the dialogue closes.
        if (top && within(top->object, *e.object)) live_.push_back(&e);
    }

    void inspectText(const UiElement& e, float scaleFactor) {
        const Text& t = *e.text;
        const float units = t.fontSize * scaleBelowCanvas(*e.object);
        // The limit works out at 24 * 0.95 = 22.8, so 23 passes. The message cuts off the
        // fraction: 22.7 is reported as 22.
        if (units < kSmallestText * kBreath)
            say(e, "text \"" + t.text + "\" is " + std::to_string(int(units)) +
                       " high, below the smallest readable " + std::to_string(int(kSmallestText)));
        const Font* font = layoutFont();
        if (!font) return;
        // The face goes by the text's own size, before scaling, since bold and regular differ in
        // width.
        const FontFace face = t.fontSize >= kTitleSize ? FontFace::Bold : FontFace::Regular;
        const glm::vec2 size =
            batch_.measure(*font, face, t.text, units * scaleFactor, e.rect.width + kSlack);
        // Measured in screen pixels, as the rect is: 24 units at a scale of 1.5 are 36 pixels. One
        // pixel over is allowed on each axis.
        if (size.x > e.rect.width + 1.0f || size.y > e.rect.height + 1.0f)
            say(e, "text \"" + t.text + "\" does not fit its box");
    }

    const UiSystem& ui_;
    std::string prefix_;
    std::vector<const UiElement*> live_;
    std::vector<std::string> problems_;
    UiBatch batch_;
};

// A data folder of its own for each look, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "skyshift-layout-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the path is taken from
        // `pattern` only afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do; a folder that cannot be removed is left behind.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder while the other still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

std::string LayoutSize::name() const {
    std::string text = std::to_string(width) + "x" + std::to_string(height);
    // Without insets the name is the bare size; the suffix is what tells the two 2340x1080 entries
    // apart in the output.
    if (inset == SafeAreaInsets{}) return text;
    auto n = [](float v) { return std::to_string(int(v)); };
    return text + " safe " + n(inset.left) + "," + n(inset.top) + "," + n(inset.right) + "," +
           n(inset.bottom);
}

const std::vector<LayoutScreen>& layoutScreens() {
    // Built on the first call and kept, so the reference stays valid; building makes closures only
    // and starts no engine.
    static const std::vector<LayoutScreen> screens = everyScreen();
    return screens;
}

const std::vector<LayoutSize>& layoutSizes() {
    return kSizes;
}

std::vector<std::string> checkLayout(const LayoutScreen& screen, const LayoutSize& size) {
    const std::string prefix = "layout: " + std::string(screen.name) + " " + size.name() + ": ";
    // Declared before the engine, so it is destroyed after it and the folder is still there while
    // the engine shuts down.
    ScratchFolder data;
    EngineSettings settings;
    settings.assetsDir = findAssetsDir();
    settings.dataDir = data.path();
    settings.headless = true;
    Engine engine(settings);
    // The reach functions load scenes, so the component types are registered before any of them
    // runs.
    registerAllTypes(engine.types());
    // Size and insets are set before the way is walked, because the taps on it aim at the layout
    // for this device.
    engine.ui().setScreenSize({float(size.width), float(size.height)});
    engine.device().setSafeAreaInsets(size.inset);
    try {
        screen.reach(engine);
    } catch (const Blocked& e) {
        // A blocked way gives this one line and no inspection, as the screen in view is not the
        // one asked for. Other exceptions pass on to the caller.
        return {prefix + e.what() + " on the way to this screen"};
    }
    engine.ui().layout();
    // The lines are plain strings, so they outlive the engine, which goes when this returns.
    return Inspection(engine.ui(), prefix).run();
}

int runLayoutCheck(const std::vector<LayoutSize>& sizes, const std::string& onlyScreen) {
    std::size_t problems = 0, screens = 0;
    for (const LayoutScreen& screen : layoutScreens()) {
        // An empty name selects every screen; otherwise the match is exact, including case.
        if (!onlyScreen.empty() && onlyScreen != screen.name) continue;
        ++screens;
        for (const LayoutSize& size : sizes)
            for (const std::string& line : checkLayout(screen, size)) {
                // Printed as soon as each screen and size is done, so earlier findings are out
                // even if a later run throws.
                std::printf("%s\n", line.c_str());
                ++problems;
            }
    }
    if (problems) return 1;
    std::printf("layout: %zu screens at %zu sizes, no problems\n", screens, sizes.size());
    return 0;
}

}  // namespace sky
