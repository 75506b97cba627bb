/*
 * Turns lines of text such as "2.5 tap Play" into timed steps and plays them against the running
 * engine. Parsing stops at the first bad line and hands back an error and no steps; loading from a
 * file adds checks on the file and on the folders screenshots go to. During the run, endFrame() is
 * meant to be called once per frame: it lets go of keys and of the script's finger first, then
 * performs the steps that are due, moving next_ forward. A failed step or a quit step sets a flag
 * that stops all later steps and asks the engine to quit. runEnded() comes last, releasing held
 * keys and reporting a step that was never reached.
 */
#include "app/input_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace sky {

namespace {

namespace fs = std::filesystem;

using Action = ScriptStep::Action;

// A script is a page of steps, not data: anything bigger is the wrong file.
constexpr std::uintmax_t kLargestScriptBytes = 1 << 20;
// The error text in parseStep() quotes this limit as 1e8, so the two change together.
constexpr double kLatestStepSeconds = 1e8;
// A finger of its own, apart from the player's mouse and the autoplay bot's finger.
constexpr int kScriptFinger = 8;

struct ActionName {
    const char* word;
    Action action;
};

// parseStep() looks words up here, but its "unknown step" message lists them by hand. A new action
// needs an entry here, a word in that message, and a case in both readArguments() and perform().
constexpr ActionName kActions[] = {
    {"tap", Action::Tap},
    {"hold", Action::Hold},
    {"key", Action::Key},
    {"shot", Action::Shot},
    {"expect-scene", Action::ExpectScene},
    {"expect-shown", Action::ExpectShown},
    {"expect-hidden", Action::ExpectHidden},
    {"print-prefs", Action::PrintPrefs},
    {"quit", Action::Quit},
};

// The result is a view into the caller's text. '\r' counts as blank because lines are split at
// '\n' alone, so a file with CRLF endings would otherwise leave it on the last word.
std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// A '#' opens a comment at the start of a line or after a blank, so "tap Level#2" keeps its '#'
// while "tap Play # begin" is cut to "tap Play ".
std::string_view withoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

// The first word and what follows it, trimmed.
std::pair<std::string_view, std::string_view> firstWord(std::string_view s) {
    s = trim(s);
    const std::size_t end = s.find_first_of(" \t");
    if (end == std::string_view::npos) return {s, {}};
    return {s.substr(0, end), trim(s.substr(end))};
}

// The whole word must be a number: "1.5s" is refused because parsing stops before the 's'.
// from_chars also accepts "inf" and "nan", hence the isfinite test. out may have been written even
// when this returns false.
bool parseSeconds(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) &&
           out >= 0 && out <= kLatestStepSeconds;
}

// What the words after the action say, or why they cannot be a step of that action.
std::string readArguments(Action action, std::string_view rest, ScriptStep& step) {
    switch (action) {
        case Action::Tap:
            if (rest.empty()) return "tap expects a button's text or a UI path";
            break;
        case Action::Key:
            if (rest.empty()) return "key expects a key name";
            break;
        case Action::ExpectScene:
            if (rest.empty()) return "expect-scene expects a scene name";
            break;
        case Action::ExpectShown:
        case Action::ExpectHidden:
            if (rest.empty())
                return std::string(action == Action::ExpectShown ? "expect-shown"
                                                                 : "expect-hidden") +
                       " expects a text or a UI path";
            break;
        case Action::Shot:
            // ".png" alone is four characters, so five is the shortest name with something before
            // the extension.
            if (rest.size() < 5 || !rest.ends_with(".png"))
                return "shot expects a file name ending in .png";
            break;
        case Action::Hold: {
            // The split is at the last blank, so a key name may itself hold blanks: "Left Shift
            // 0.5" gives "Left Shift" and 0.5.
            const std::size_t split = rest.find_last_of(" \t");
            if (split == std::string_view::npos ||
                !parseSeconds(rest.substr(split + 1), step.seconds) || step.seconds <= 0)
                return "hold expects a key name and a number of seconds above 0";
            rest = trim(rest.substr(0, split));
            break;
        }
        case Action::PrintPrefs:
        case Action::Quit:
            if (!rest.empty())
                return "this step takes nothing more, got \"" + std::string(rest) + "\"";
            break;
    }
    // A misspelt key would be held in vain for the whole run.
    const bool pressesAKey = action == Action::Key || action == Action::Hold;
    // Checked after the switch, since for a hold rest has lost its seconds by then and is the bare
    // key name.
    if (pressesAKey && !isKeyName(rest)) return "no key is named \"" + std::string(rest) + "\"";
    // The step needs its own copy: rest points into the script's text, which in loadInputScript()
    // is a temporary gone once parsing returns.
    step.subject = std::string(rest);
    return "";
}

// One line that is not blank: the step, or why it is not one.
std::string parseStep(std::string_view line, ScriptStep& step) {
    // "2.5 tap Play" splits into "2.5" and "tap Play", and the second split gives "tap" and
    // "Play".
    auto [time, afterTime] = firstWord(line);
    if (!parseSeconds(time, step.at))
        return "expects a time in seconds (0 to 1e8) first, got \"" + std::string(time) + "\"";
    auto [word, rest] = firstWord(afterTime);
    for (const ActionName& a : kActions) {
        if (word != a.word) continue;
        step.action = a.action;
        return readArguments(a.action, rest, step);
    }
    return "unknown step \"" + std::string(word) +
           "\" (tap, hold, key, shot, expect-scene, expect-shown, expect-hidden, print-prefs or "
           "quit)";
}

// A bare file name such as "a.png" has no parent path, and then the folder is the current
// directory.
std::string folderOf(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    return folder.empty() ? "." : folder.string();
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

ScriptParse parseInputScript(std::string_view text) {
    ScriptParse result;
    int number = 0;
    double latest = 0.0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in an editor.
        ++number;
        const std::string_view content = trim(withoutComment(line));
        if (content.empty()) continue;
        ScriptStep step;
        step.line = number;
        std::string problem = parseStep(content, step);
        // Equal times are allowed and run in the order written. An earlier time is refused because
        // endFrame() looks at just the next step, so one out of order would wait behind a later
        // one.
        if (problem.empty() && step.at < latest)
            problem = "steps come in time order, and this one is before the one above it";
        if (!problem.empty()) {
            result.error = "line " + std::to_string(number) + ": " + problem;
            result.steps.clear();
            return result;
        }
        latest = step.at;
        result.steps.push_back(std::move(step));
    }
    return result;
}

ScriptParse loadInputScript(const std::string& path) {
    ScriptParse result;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        result.error = path + ": no such script file";
        return result;
    }
    // When the size cannot be read, file_size sets ec, which is tested second because the call has
    // to come first.
    if (fs::file_size(path, ec) > kLargestScriptBytes || ec) {
        result.error = path + ": not a script (larger than 1 MB or unreadable)";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The test is on in, not on text: an empty file sets the fail bit of text, yet still counts as
    // a script with no steps.
    if (!in) {
        result.error = path + ": cannot read the script";
        return result;
    }
    result = parseInputScript(text.str());
    if (!result.error.empty()) {
        result.error = path + ": " + result.error;
        return result;
    }
    // A screenshot that cannot be written is found now, not minutes into the run.
    for (const ScriptStep& step : result.steps) {
        // The folder must exist before the run starts; a file that still cannot be written is
        // reported by perform() when the shot is taken.
        if (step.action != Action::Shot || isFolder(folderOf(step.subject))) continue;
        result.error = path + ": line " + std::to_string(step.line) + ": the folder " +
                       folderOf(step.subject) + " does not exist";
        result.steps.clear();
        return result;
    }
    return result;
}

// The steps must be in time order, as parseInputScript() leaves them, because they are walked once
// from front to back.
InputScript::InputScript(Engine& engine, std::string file, std::vector<ScriptStep> steps,
                         Hooks hooks)
    : engine_(engine), file_(std::move(file)), steps_(std::move(steps)), hooks_(std::move(hooks)) {}

void InputScript::endFrame() {
    if (failed_ || quit_) return;
    const double now = engine_.time().unscaledTime();
    // Keys go up before new steps run. If one hold of a key ends at the moment another begins, the
    // reverse order would press the key and then release it at once, cutting the second hold
    // short.
    releaseKeysDue(now);
    // A tap takes two frames: the press, then the release where it was pressed.
    if (releasePending_) {
        engine_.ui().pointerUp(kScriptFinger, releaseAt_);
        releasePending_ = false;
        // No step runs in the frame of a release. Two taps both due at 1.0 therefore press in
        // frame n, release in n+1 and press again in n+2.
        return;
    }
    // Frames are whole sixtieths: a step is due at the first frame that reaches its time.
    constexpr double kSlack = 1e-6;
    // Several due steps can run in one frame, until a tap leaves a release pending or the script
    // fails or quits.
    while (next_ < steps_.size() && steps_[next_].at <= now + kSlack && !failed_ && !quit_ &&
           !releasePending_)
        perform(steps_[next_++]);
}

void InputScript::perform(const ScriptStep& step) {
    Input& input = engine_.input();
    switch (step.action) {
        case Action::Tap:
            if (!tap(step.subject))
                fail(step, "no visible, interactable button \"" + step.subject + "\" in scene \"" +
                               engine_.activeScene().name() + "\"");
            return;
        case Action::Hold:
            input.setHeld(step.subject, true);
            // The end counts from the step's written time, not from the frame it ran in: a hold of
            // 0.5 at 2.0 ends at 2.5 even if a tap's release delayed its start.
            held_.push_back({step.subject, step.at + step.seconds});
            return;
        case Action::Key:
            input.tap(step.subject);
            return;
        case Action::Shot:
            if (!hooks_.screenshot(step.subject)) fail(step, "cannot write " + step.subject);
            return;
        case Action::ExpectScene:
            if (engine_.activeScene().name() != step.subject)
                fail(step, "expected scene \"" + step.subject + "\", the game shows \"" +
                               engine_.activeScene().name() + "\"");
            return;
        case Action::ExpectShown:
        case Action::ExpectHidden:
            expectOnScreen(step, step.action == Action::ExpectShown);
            return;
        case Action::PrintPrefs:
            hooks_.printPrefs();
            return;
        case Action::Quit:
            // Set so that runEnded() does not report the steps after a quit as missed.
            quit_ = true;
            engine_.requestQuit();
            return;
    }
}

// A button the player could press now: shown, interactable, and on top where it is drawn.
GameObject* InputScript::tappable(GameObject* object) const {
    // Null is accepted, so the result of a find can be passed straight in.
    if (!object || !object->activeInHierarchy()) return nullptr;
    const Button* button = object->getComponent<Button>();
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return nullptr;
    std::optional<ScreenRect> rect = engine_.ui().screenRectOf(*object);
    if (!rect) return nullptr;
    const UiElement* top = engine_.ui().hit(rect->centre());
    // The topmost element at the centre may be the button's own label or icon, so its ancestors
    // are searched for the button. If something else covers the centre, the walk never meets the
    // button and the tap is refused.
    for (const GameObject* o = top ? top->object : nullptr; o; o = o->parent())
        if (o == object) return object;
    return nullptr;
}

void InputScript::expectOnScreen(const ScriptStep& step, bool shown) {
    if (shownOnScreen(step.subject) == shown) return;
    fail(step, "expected \"" + step.subject + "\" " + (shown ? "on screen" : "hidden") +
                   " in scene \"" + engine_.activeScene().name() + "\", it is " +
                   (shown ? "not shown" : "shown"));
}

// A text laid out on screen this frame, or the UI object at that path shown on its canvas.
bool InputScript::shownOnScreen(const std::string& textOrPath) const {
    // The text must match exactly and in full. It is tried before the subject is looked up as a
    // path.
    for (const UiElement& element : engine_.ui().elements())
        if (element.text && element.text->text == textOrPath) return true;
    const GameObject* object = engine_.find(textOrPath);
    return object && object->activeInHierarchy() && engine_.ui().screenRectOf(*object);
}

// The button that carries a shown text, itself or as the text's nearest ancestor.
GameObject* InputScript::buttonLabelled(const std::string& label) const {
    for (const UiElement& element : engine_.ui().elements()) {
        if (!element.text || element.text->text != label) continue;
        for (GameObject* o = element.object; o; o = o->parent()) {
            if (!o->getComponent<Button>()) continue;
            if (GameObject* button = tappable(o)) return button;
            // The climb ends at the nearest button even when that one cannot be tapped, so an
            // outer button is not pressed in its place. The search then goes on to the next
            // element with the same text.
            break;
        }
    }
    return nullptr;
}

bool InputScript::tap(const std::string& labelOrPath) {
    GameObject* button = buttonLabelled(labelOrPath);
    if (!button) button = tappable(engine_.find(labelOrPath));
    if (!button) return false;
    // The rectangle can be dereferenced unchecked because tappable() returns a button only after
    // finding one. The point is kept so that the release lands where the press did, even if the
    // button moves in between.
    releaseAt_ = engine_.ui().screenRectOf(*button)->centre();
    engine_.ui().pointerDown(kScriptFinger, releaseAt_);
    releasePending_ = true;
    return true;
}

void InputScript::releaseKeysDue(double now) {
    // The predicate does the release itself: an entry whose time has come lets its key go as it is
    // dropped from the list.
    std::erase_if(held_, [&](const HeldKey& k) {
        if (k.until > now + 1e-6) return false;
        engine_.input().setHeld(k.key, false);
        return true;
    });
}

void InputScript::fail(const ScriptStep& step, const std::string& reason) {
    std::fprintf(stderr, "skyshift: script %s: line %d: %s\n", file_.c_str(), step.line,
                 reason.c_str());
    // With this set, endFrame() does nothing more and runEnded() adds no second message, so the
    // first failure is the one reported.
    failed_ = true;
    engine_.requestQuit();
}

// Keys still held after a failure or a quit are let go here, since endFrame() returns before
// releasing them in those cases. A run that stops at 5 seconds with a step left at 10 counts as a
// failure, so an expectation that was never checked does not pass unnoticed.
void InputScript::runEnded() {
    for (const HeldKey& k : held_)
        engine_.input().setHeld(k.key, false);
    held_.clear();
    if (!failed_ && !quit_ && next_ < steps_.size())
        fail(steps_[next_], "the run ended before this step's time came");
}

}  // namespace sky
