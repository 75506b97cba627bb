/*
 * Turns a scene's settings JSON into RenderSettings, starting from the defaults and replacing only
 * what reads cleanly. A Group wraps one entry of the settings: its reads record each key they ask
 * for, and noteUnknownKeys reports the rest, so it has to come after them. All groups add their
 * complaints to one string, parted by semicolons.
 */
#include "platform/render/render_settings.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/scene/field_io.h"

namespace sky {

namespace {

using nlohmann::json;

// One settings group ("fog", "light" …): reads its entries and notes what it could not use.
class Group {
public:
    // A missing or unusable entry leaves group_ null, and every later read then does nothing.
    // Otherwise group_ points into `settings`, which must outlive the Group.
    Group(const json& settings, const char* name, std::string& problems)
        : name_(name), problems_(problems) {
        auto it = settings.find(name);
        if (it == settings.end()) return;
        if (it->is_object())
            group_ = &*it;
        else
            note("", "expected an object");
    }

    void read(const char* key, float& out) {
        if (const json* v = entry(key); v && !readFloat(*v, out)) note(key, "expected a number");
    }
    void read(const char* key, bool& out) {
        if (const json* v = entry(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                note(key, "expected true or false");
        }
    }
    void read(const char* key, Color& out) {
        if (const json* v = entry(key); v && !readColor(*v, out))
            note(key, "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    }
    void read(const char* key, glm::vec3& out) {
        const json* v = entry(key);
        if (!v) return;
        // Read into a local first, so that [1, 2, "x"] leaves `out` whole rather than half
        // replaced.
        glm::vec3 read;
        if (v->is_array() && v->size() == 3 && readFloat((*v)[0], read.x) &&
            readFloat((*v)[1], read.y) && readFloat((*v)[2], read.z))
            out = read;
        else
            note(key, "expected [x, y, z]");
    }
    bool present() const { return group_ != nullptr; }
    // After the reads: a key none of them took is a problem too.
    void noteUnknownKeys() {
        if (!group_) return;
        for (auto& [key, value] : group_->items())
            if (!read_.count(key)) note(key.c_str(), "unknown key");
    }

private:
    const json* entry(const char* key) {
        if (!group_) return nullptr;
        // Recorded whether or not the value turns out usable, so a bad value is reported once and
        // not as an unknown key too.
        read_.insert(key);
        auto it = group_->find(key);
        return it == group_->end() ? nullptr : &*it;
    }
    void note(const char* key, const char* problem) {
        if (!problems_.empty()) problems_ += "; ";
        // An empty key stands for the group itself and takes no dot: "fog: expected an object",
        // but "fog.end: expected a number".
        problems_ += std::string(name_) + (*key ? "." : "") + key + ": " + problem;
    }
    const char* name_;
    std::string& problems_;
    const json* group_ = nullptr;
    std::set<std::string, std::less<>> read_;
};

}  // namespace

RenderSettings readRenderSettings(const json& settings, std::string& problems) {
    RenderSettings out;
    // Settings that are not an object, null included, give plain defaults with no problem noted.
    if (!settings.is_object()) return out;
    for (auto& [key, value] : settings.items())
        if (key != "fog" && key != "light" && key != "sky")
            problems += (problems.empty() ? "" : "; ") + key + ": unknown (fog, light or sky)";

    Group fog(settings, "fog", problems);
    // Having a fog object is enough to turn fog on. This must precede the read below, which lets
    // "enabled": false turn it off again.
    out.fog.enabled = fog.present();
    fog.read("enabled", out.fog.enabled);
    fog.read("start", out.fog.start);
    fog.read("end", out.fog.end);
    fog.read("color", out.fog.color);
    fog.noteUnknownKeys();

    Group light(settings, "light", problems);
    light.read("direction", out.light.direction);
    light.read("color", out.light.color);
    light.read("intensity", out.light.intensity);
    light.read("ambient", out.light.ambient);
    light.noteUnknownKeys();
    // Normalizing a zero vector would divide by zero, so a direction shorter than about 1e-6 falls
    // back to the default.
    if (glm::dot(out.light.direction, out.light.direction) < 1e-12f)
        out.light.direction = LightSettings{}.direction;
    out.light.direction = glm::normalize(out.light.direction);

    Group sky(settings, "sky", problems);
    sky.read("top", out.sky.top);
    sky.read("horizon", out.sky.horizon);
    sky.read("bottom", out.sky.bottom);
    sky.noteUnknownKeys();
    return out;
}

}  // namespace sky
