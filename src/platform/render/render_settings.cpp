#include "platform/render/render_settings.h"

#include <nlohmann/json.hpp>

#include "platform/scene/field_io.h"

namespace sky {

namespace {

using nlohmann::json;

// One settings group ("fog", "light" …): reads its entries and notes what it could not use.
class Group {
public:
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
        if (const json* v = entry(key)) {
            if (v->is_number())
                out = v->get<float>();
            else
                note(key, "expected a number");
        }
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
        if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() &&
            (*v)[2].is_number())
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
        else
            note(key, "expected [x, y, z]");
    }
    bool present() const { return group_ != nullptr; }

private:
    const json* entry(const char* key) const {
        if (!group_) return nullptr;
        auto it = group_->find(key);
        return it == group_->end() ? nullptr : &*it;
    }
    void note(const char* key, const char* problem) {
        if (!problems_.empty()) problems_ += "; ";
        problems_ += std::string(name_) + (*key ? "." : "") + key + ": " + problem;
    }
    const char* name_;
    std::string& problems_;
    const json* group_ = nullptr;
};

}  // namespace

RenderSettings readRenderSettings(const json& settings, std::string& problems) {
    RenderSettings out;
    if (!settings.is_object()) return out;

    Group fog(settings, "fog", problems);
    out.fog.enabled = fog.present();
    fog.read("enabled", out.fog.enabled);
    fog.read("start", out.fog.start);
    fog.read("end", out.fog.end);
    fog.read("color", out.fog.color);

    Group light(settings, "light", problems);
    light.read("direction", out.light.direction);
    light.read("color", out.light.color);
    light.read("intensity", out.light.intensity);
    light.read("ambient", out.light.ambient);
    if (glm::dot(out.light.direction, out.light.direction) < 1e-12f)
        out.light.direction = LightSettings{}.direction;
    out.light.direction = glm::normalize(out.light.direction);

    Group sky(settings, "sky", problems);
    sky.read("top", out.sky.top);
    sky.read("horizon", out.sky.horizon);
    sky.read("bottom", out.sky.bottom);
    return out;
}

}  // namespace sky
