#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace sky {

class Engine;
class GameObject;

// A random player: from the first scene it does, every 0.1 to 1 s of game time, one thing a
// person could do, drawn from its seed — a tap on a button a finger can reach, keys held a
// while, Escape, or nothing — and after every frame checks what must hold whatever a player does:
// no error in the log, no screen without a way on, the stored progress and balance changed only
// as the game pays, charges and unlocks, an ended level's result kept, and every button on the
// screen and clear of the notch. It ends the run at the first broken rule with a "monkey: FAIL"
// line, or with a "monkey: … ok" line when the run ends.
class Monkey : public EngineSystem {
public:
    // A screen that no input has changed for this long is a dead end.
    static constexpr double kDeadEndSeconds = 20.0;

    Monkey(Engine& engine, std::uint32_t seed);
    ~Monkey() override;

    void endFrame() override;
    // Between frames, when the game has quit (Escape on the splash, the exit dialogue's yes): the
    // player opens it again at `firstScene`, unless a broken rule ended the run. True when it
    // goes on.
    bool reopen(const std::string& firstScene);
    // The run is over: releases what is held and prints the ok line when nothing broke.
    void runEnded();
    int exitStatus() const { return failed_ ? 1 : 0; }
    // The broken rule, once one is.
    const std::string& failure() const { return failure_; }

private:
    // What the stored keys said after the last frame.
    struct Stored {
        int balance = 0;
        int levels = 0;
        std::vector<int> flags;  // one a key of flagKeys_
    };

    void act(double now);
    bool tapSomething();
    void tap(const GameObject& button);
    void holdKeys(double now);
    void releaseKeysDue(double now);
    // Every selectable element a finger can reach now, as pointers into the UI's elements.
    void collectReachable();
    std::uint64_t screenPrint() const;
    void noteScene(double now);
    void checkLog();
    void checkDeadEnd(double now);
    void checkStore();
    std::string balanceRule(const Stored& before, const Stored& now) const;
    int priceOf(std::size_t flag) const;
    void checkResult();
    void checkButtonsOnScreen();
    void readStore(Stored& into) const;
    void fail(const std::string& rule);
    void releaseAll();

    struct HeldKey {
        const char* key;
        double until;
    };

    Engine& engine_;
    std::uint32_t seed_;
    std::mt19937 draw_;
    double nextAction_ = 0.0;
    long actions_ = 0;
    int reopened_ = 0;
    std::vector<std::string> scenes_;  // in the order first met
    std::string scene_;
    std::uint32_t sceneId_ = ~0u;
    std::vector<const GameObject*> reachable_;
    // The buttons tapped on this scene: a person tries what they have not tried yet first.
    std::vector<const GameObject*> tapped_;
    std::vector<HeldKey> held_;
    bool releasePending_ = false;
    std::array<float, 2> releaseAt_{};
    // Since when the screen shows what it shows, and which of its buttons a probe tries next.
    std::uint64_t print_ = 0;
    double sameSince_ = 0.0;
    std::size_t probe_ = 0;
    std::vector<std::string> flagKeys_;
    Stored stored_, reading_;
    bool over_ = false;
    int levelsWhenOver_ = 0;
    int logListener_ = -1;
    std::atomic<bool> errorLogged_{false};
    std::mutex errorMutex_;
    std::string errorLine_;
    bool failed_ = false;
    std::string failure_;
    bool reported_ = false;
};

}  // namespace sky
