/*
 * Supplies small components for engine tests: one logs its lifecycle hooks, one offers fields and
 * methods by name, and one invokes bindings when it starts. Each lists its fields in `describe`,
 * and `registerTestTypes` puts the types into a registry under the names a scene uses. The hook
 * log is shared by the whole process, so a test that compares all of it has to clear it first.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"
#include "platform/scene/type_registry.h"

namespace sky::test {

// Every hook call as "label:hook", in order, across all recorders.
inline std::vector<std::string>& hookLog() {
    // An inline function's local static is one object for all files that include this header. It
    // also outlives the games, so destroy hooks run at engine teardown can still be read
    // afterwards.
    static std::vector<std::string> log;
    return log;
}

class HookRecorder : public Component {
public:
    std::string label;
    void describe(Fields& f) override { f("label", label); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onPhysicsStep() override { note("step"); }
    void onDestroy() override { note("destroy"); }

private:
    // A recorder labelled "a" logs "a:enable"; one without a label logs ":enable".
    void note(const char* hook) { hookLog().push_back(label + ":" + hook); }
};

// A component with fields of every kind a scene file can fill, and bindable operations.
class Everything : public Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string title;
    glm::vec3 offset{0.0f};
    // glm takes w first here, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    Color tint;
    ObjectRef target;
    ComponentRef<HookRecorder> recorder;
    std::vector<int> numbers;
    std::vector<glm::quat> turns;
    std::vector<ObjectRef> targets;
    std::vector<ComponentRef<HookRecorder>> recorders;
    TemplateRef prefab;
    int required = 0;
    int level = 0;
    std::string mood = "calm";

    // Trace of the bound calls in order. `SetCount` leaves no entry, its effect is seen in
    // `count`.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int n) { count = n; }
    void Say(std::string s) { calls.push_back("Say " + s); }

    void describe(Fields& f) override {
        f("count", count)("speed", speed)("flag", flag)("title", title)("offset", offset);
        f("turn", turn)("tint", tint)("target", target)("recorder", recorder);
        f("numbers", numbers)("turns", turns)("targets", targets)("recorders", recorders)("prefab",
                                                                                          prefab);
        // The fields with constraints: one flagged as required, one limited to 0 to 10, one to a
        // fixed set of words. The defaults of `level` and `mood` lie within their limits.
        f("required", required, kRequired)("level", level, range(0, 10));
        // Static, so the words stay alive after `describe` returns.
        static constexpr std::string_view kMoods[] = {"calm", "wild"};
        f("mood", mood, oneOf(kMoods));
        f.method("Ping", &Everything::Ping).method("SetCount", &Everything::SetCount);
        f.method("Say", &Everything::Say);
    }
};

// Calls its bindings on start: a stand-in for a button in engine tests.
class Caller : public Component {
public:
    std::vector<Binding> onStartCalls;
    void describe(Fields& f) override { f("onStartCalls", onStartCalls); }
    void onStart() override {
        for (const Binding& b : onStartCalls)
            invokeBinding(b);
    }
};

inline void registerTestTypes(TypeRegistry& types) {
    types.add<HookRecorder>("HookRecorder");
    types.add<Everything>("Everything");
    types.add<Caller>("Caller");
}

}  // namespace sky::test
