/*
 * Decides which points of an image's rectangle are shown, from a fill amount, a method and an
 * origin. The method is held twice: as the text that describe exchanges and as the enum that
 * covers switches on. onCreate derives the enum from the text and setFillMethod writes both, so a
 * name changed through describe alone does not alter covers.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/field_io.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

struct MethodName {
    FillMethod method;
    const char* name;
};
constexpr MethodName kMethods[] = {{FillMethod::Horizontal, "horizontal"},
                                   {FillMethod::Vertical, "vertical"},
                                   {FillMethod::Radial360, "radial360"}};

// The match is exact, case included. The result points into the static table, so it stays valid;
// an unknown name gives null.
const MethodName* methodNamed(const std::string& name) {
    for (const MethodName& m : kMethods)
        if (name == m.name) return &m;
    return nullptr;
}

}  // namespace

void Image::describe(Fields& f) {
    Graphic::describe(f);
    f("sprite", sprite)("fillAmount", fillAmount, range(0, 1))("fillMethod", fillMethodName);
    f("fillOrigin", fillOrigin)("fillClockwise", fillClockwise);
    // Runs after the fields above are listed, because the checks use the values just read; other
    // kinds of Fields skip them.
    if (auto* reader = dynamic_cast<FieldReader*>(&f)) {
        const MethodName* m = methodNamed(fillMethodName);
        if (!m)
            reader->fail("fillMethod", "expected \"horizontal\", \"vertical\" or \"radial360\"");
        const int lastOrigin = m->method == FillMethod::Radial360 ? 3 : 1;
        if (fillOrigin < 0 || fillOrigin > lastOrigin)
            reader->fail("fillOrigin", "expected 0 to " + std::to_string(lastOrigin));
    }
}

// A file's method was checked when it loaded; one set from code is checked here.
void Image::onCreate() {
    if (const MethodName* m = methodNamed(fillMethodName)) {
        fillMethod_ = m->method;
        return;
    }
    logError(gameObject().path() + ": Image: unknown fill method \"" + fillMethodName +
             "\"; it fills horizontally");
    // Going through the setter also replaces the unknown text, so name and enum agree again.
    setFillMethod(FillMethod::Horizontal);
}

void Image::setFillMethod(FillMethod method) {
    fillMethod_ = method;
    for (const MethodName& m : kMethods)
        if (m.method == method) fillMethodName = m.name;
}

bool Image::covers(const glm::vec2& uv) const {
    // Code can set fillAmount to anything, so it is clamped again here.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            // With amount 0.25, origin 1 shows x from 0.75 up and origin 0 shows x up to 0.25.
            return fillOrigin == 1 ? uv.x >= 1 - amount : uv.x <= amount;
        case FillMethod::Vertical:
            return fillOrigin == 1 ? uv.y >= 1 - amount : uv.y <= amount;
        case FillMethod::Radial360:
            return coversRadial(uv, amount);
    }
    return true;
}

// The sweep starts at the origin's edge and turns about the centre until it has covered
// `amount` of a full turn.
bool Image::coversRadial(const glm::vec2& uv, float amount) const {
    // Settled before any angle is taken: at 0 the test below would still show points lying exactly
    // on the starting ray.
    if (amount <= 0) return false;
    if (amount >= 1) return true;
    static constexpr glm::vec2 kOrigins[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const glm::vec2 from = kOrigins[std::clamp(fillOrigin, 0, 3)];
    const glm::vec2 d = uv - glm::vec2(0.5f);
    // Cross and dot product give the signed angle from the origin's direction. From the bottom,
    // the middle of the left edge is at -90 degrees, which clockwise becomes 90, so it shows from
    // amount 0.25.
    float turn = std::atan2(from.x * d.y - from.y * d.x, glm::dot(from, d));  // anticlockwise
    if (fillClockwise) turn = -turn;
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    if (turn < 0) turn += kTwoPi;
    return turn <= amount * kTwoPi;
}

}  // namespace sky
