#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"
#include "platform/core/object_ref.h"

namespace sky {

class ContactCounter;
class Engine;
class GameObject;

// How the bot plays a level: cleanly, or on purpose badly to show a way to fail it.
enum class BotVariant {
    Clean,
    Crash,  // after the first ring it flies into the nearest building
    Water,  // it rides the bike off the nearest shore into the sea
    // The tutorial as its words say, and nothing else: each control the guides point at, the
    // race button held up the road, and hands off in the air.
    Literal,
    // A career level as the clean bot plays it, beside a clumsy thumb (see clumsy_thumb.h).
    Clumsy,
};

// What the bot is asked to play: "career:N" for career level N (1 to 15), "tutorial" or "free"
// (two laps of the free-ride circuit), and how.
struct AutoplayPlan {
    enum class Mode { career, tutorial, free };
    Mode mode = Mode::career;
    int careerLevel = 0;
    BotVariant variant = BotVariant::Clean;
    // Plays like a human thumb: jittery steering and a reaction delay of up to 0.3 s, the same
    // for the same seed.
    std::optional<std::uint32_t> noiseSeed;
    // Seconds the run goes on after its result line (so that the end screen can be seen).
    double holdSeconds = 0.0;
    static std::optional<AutoplayPlan> parse(const std::string& text);
    // "crash", "water", "literal" or "clumsy"; nothing for a name it does not know.
    static std::optional<BotVariant> parseVariant(const std::string& name);
    // "mode=career level=N", "mode=tutorial" or "mode=free", as the result line names the run.
    std::string name() const;
    // What the run plays to the end: "the level", "the tutorial" or "the second lap".
    std::string goal() const;
    // Game seconds after which the run gives up: free ride rides and flies two long laps.
    double giveUpSeconds() const;
};

// The built-in player: from the splash it clicks its way through the main menu, the mode
// selection (career, the tutorial or free ride), the garage and the level selection like a
// player, or, started in the gameplay scene itself, it sets the keys that way would have set. It
// plays through the inputs a player has — on-screen buttons pressed at their place on screen, and
// keys held — never by moving objects itself. After each frame it looks at the scene and chooses
// what to press in the next. It ends the run with one "result:" line, which also counts the
// vehicle's contacts with the scenery ("hits") and the times it had to climb away from a wall that
// held it ("escapes").
class AutoplayBot : public EngineSystem {
public:
    static constexpr double kMaxReactionSeconds = 0.3;

    AutoplayBot(Engine& engine, AutoplayPlan plan);

    // The preference keys of the menus' path, for a run that starts in the gameplay scene.
    void prepare();
    static const char* sceneToPlay() { return "Scifi Gameplay"; }

    void endFrame() override;

    const AutoplayPlan& plan() const { return plan_; }
    // The result line is out.
    bool finished() const { return finished_; }
    int exitStatus() const { return succeeded_ ? 0 : 1; }
    // Ends with a failure when the run stops before the level does.
    void giveUp(const std::string& reason);
    // So far: the vehicle's contacts with the scenery, and the climbs away from a wall.
    int hits() const;
    int escapes() const { return escapes_; }

private:
    // The bot aims at the middle of the jet, which sits this far above its origin.
    static constexpr float kJetMiddle = 0.85f;
    // The garage's locks and buttons show their true state this long after it opens.
    static constexpr double kGarageSettleSeconds = 0.5;

    // Keys for the stick: steering ("a", "d" or none) and pitch ("w", "s" or none).
    struct Stick {
        const char* steer = nullptr;
        const char* pitch = nullptr;
    };

    void finish(bool succeeded, const std::string& detail);
    void finishPaid(int reward);
    bool shown(const char* path) const;
    // Presses and releases an on-screen button over two frames; false when it is not there.
    bool tap(const char* path);
    // The same for a button a player could press now: shown, interactable and on top.
    bool tapButton(const std::string& path);
    void walkMenus(const std::string& scene);
    void pickLevel();
    void countContacts();
    void ride();
    // --bot water: the nearest way off the ground into the sea that no scenery blocks, once,
    // then the ride along it.
    void rideIntoWater(GameObject& bike);
    std::optional<glm::vec3> wayIntoWater(const GameObject& bike) const;
    std::string failureReason() const;
    void fly(GameObject& jet, const GameObject& arrow);
    // The stick for `aim` as the thumb steers, or with the error given.
    Stick aimAt(const GameObject& jet, const glm::vec3& aim);
    Stick aimAt(const glm::vec3& nose, const glm::vec3& aim, const glm::vec2& thumbError);
    // The thumb's stick, or, with scenery in the way, one that flies clear of it.
    Stick steerClear(const GameObject& jet, const GameObject* ring, const glm::vec3& aim,
                     Stick thumb);
    // A flight foreseen: clear of scenery, or how far it goes before the face it meets.
    struct Foreseen {
        bool clear = true;
        float metres = 0.0f;
        glm::vec3 face{0.0f};
    };
    template <class Pilot>
    Foreseen foresee(const GameObject& jet, const GameObject* ring, Pilot pilot) const;
    const GameObject* nextRing(const GameObject& ring) const;
    glm::vec2 aimError();
    Stick reactLate(Stick now);
    Stick chosenAt(double time) const;
    bool stuck(const GameObject& jet);
    void holdOnly(const char* a, const char* b);
    void hold(std::initializer_list<const char*> keys);
    // The part the player asked for (wings, propeller or rotor) and the one the run has fitted.
    int fittedPart() const;
    void pickPart();
    // The ride to the take-off zone of the fitted part, and the flight of the form it makes.
    void rideToZone(int part);
    static std::optional<glm::vec3> roadToThePlaza(const glm::vec3& at);
    void steerBikeTo(const GameObject& bike, const glm::vec3& to, bool stopThere);
    GameObject* flyingForm();
    // `clear`: it keeps clear of scenery on the way (a crash run flies straight in).
    void flyAircraft(GameObject& plane, const glm::vec3& goal, bool clear = true);
    const char* rollTo(float wanted, float bank, float banking) const;
    const char* throttleTo(float fraction) const;
    bool blockedAhead(const GameObject& vehicle, const glm::vec3& way, float reach) const;
    glm::vec3 dodge(const GameObject& plane, const glm::vec3& velocity, const glm::vec3& aim) const;
    void flyHelicopter(GameObject& heli, const glm::vec3& goal, bool clear = true);
    const GameObject* dueRing(const GameObject* arrow) const;
    glm::vec3 wayTo(const GameObject& ring, const glm::vec3& from, int part) const;
    // The tutorial and free ride (autoplay_modes.cpp): their menus, the guides' taps, the rides
    // to the pads and the flights.
    void walkModeMenus(const std::string& scene);
    void playTutorial();
    void playTutorialLiterally();
    void playFree();
    bool tapGuide();
    void rideToPad(GameObject& bike, const GameObject& pad);
    bool joinRunwayLine(GameObject& bike, const GameObject& pad);
    void flyToLanding(GameObject& form, const GameObject& pad);
    void countLaps();
    const GameObject* freePad() const;
    void aimAtPoint(GameObject& jet, const glm::vec3& point);
    // With the crash variant: the building the flying vehicle is flying into once it has passed
    // a ring, and the point of it aimed at (its wall at the vehicle's height, or low on it when
    // the vehicle flies over its roof).
    const GameObject* crashTarget(const GameObject& vehicle);
    static glm::vec3 crashPoint(const GameObject& vehicle, const GameObject& building);
    // Why the level failed when the vehicle blew up, naming what it crashed into.
    std::string crashReason() const;

    Engine& engine_;
    AutoplayPlan plan_;
    // Which scene runs, since when (game time), and whether the level was picked in it.
    std::string scene_;
    double sceneSince_ = 0.0;
    bool picked_ = false;
    // On the bike and the jet once they are in the scene.
    ComponentRef<ContactCounter> bikeContacts_;
    ComponentRef<ContactCounter> jetContacts_;
    ComponentRef<ContactCounter> formContacts_;
    // Where --bot water rides to, once chosen.
    std::optional<glm::vec3> sea_;
    // The aircraft or helicopter a take-off made, once it is there.
    ObjectRef form_;
    ObjectRef crashInto_;
    int hits_ = 0;
    std::string lastHit_;
    int wantedPart_ = 0;
    // The aircraft's bank (degrees) a frame ago.
    float lastBank_ = 0.0f;
    bool partPicked_ = false;
    // A jet pressed against a wall hardly moves: the bot then climbs and turns away a while.
    glm::vec3 lastPlace_{0.0f};
    double lastPlaceTime_ = -1.0;
    double escapeUntil_ = -1.0;
    int escapes_ = 0;
    // With noise: an aiming error that wanders, and the choices of the last moments, of which
    // the one made a reaction time ago is played.
    std::mt19937 noise_;
    glm::vec2 aimError_{0.0f};
    double nextAimError_ = 0.0;
    double reaction_ = 0.0;
    struct Choice {
        double time = -1.0;
        Stick stick;
    };
    std::array<Choice, 64> recent_{};
    std::size_t newest_ = 0;
    // Free ride: the circuit's laps flown, the ring shown last frame, and the point of the way
    // down to a pad that the jet flies at.
    int laps_ = 0;
    int ringShown_ = -1;
    std::size_t waypoint_ = 0;
    // Since when (unscaled) the mode selection shows.
    double modePanelSince_ = -1.0;
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0.0f};
    bool finished_ = false;
    bool succeeded_ = false;
    double quitAt_ = 0.0;
};

}  // namespace sky
