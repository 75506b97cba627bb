/*
 * Turns a camera's settings and its object's placement into the matrices and measures drawing
 * needs, and tells the renderer when the camera comes and goes. World points pass through
 * viewMatrix into a space with +Z ahead, then through projectionMatrix, which flips Z for GL;
 * worldToViewportPoint chains the two. The matrices are computed on each call, so a changed field
 * or transform counts at once.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/render/renderer.h"
#include "platform/scene/fields.h"

namespace sky {

void Camera::describe(Fields& f) {
    static constexpr std::string_view kClearFlags[] = {"sky", "color", "depth"};
    f("fieldOfView", fieldOfView, range(1, 179))("nearClipPlane", nearClipPlane, range(1e-3, 1e5));
    f("farClipPlane", farClipPlane, range(1e-2, 1e6))("orthographic", orthographic);
    f("orthographicSize", orthographicSize, range(1e-3, 1e6));
    f("clearFlags", clearFlags, oneOf(kClearFlags))("backgroundColor", backgroundColor);
    f("depth", depth, range(-1000, 1000));
}

void Camera::onCreate() {
    // An unknown value is kept and only warned about; clear() falls through to Sky for it.
    if (clearFlags != "sky" && clearFlags != "color" && clearFlags != "depth")
        logWarning("Camera on " + gameObject().path() + ": unknown clearFlags \"" + clearFlags +
                   "\" (sky, color or depth); clearing to the sky");
}

void Camera::onEnable() {
    Engine::current().renderer().add(*this);
}
void Camera::onDisable() {
    Engine::current().renderer().remove(*this);
}

Camera::Clear Camera::clear() const {
    if (clearFlags == "color") return Clear::Color;
    if (clearFlags == "depth") return Clear::Depth;
    return Clear::Sky;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = gameObject().transform();
    // Scale is left out, so a scaled object does not stretch the view.
    glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(placement);
}

namespace {

// The clamp keeps the half angle below 90 degrees, where the tangent has no finite value.
float verticalFieldRadians(const Camera& c) {
    return glm::radians(glm::clamp(c.fieldOfView, 1.0f, 179.0f));
}

}  // namespace

float Camera::halfHeightAt(float distance) const {
    // With a field of 60 degrees and a distance of 10 this is tan(30°) * 10, about 5.77; an
    // orthographic view has the same height at any distance.
    return orthographic ? orthographicSize : std::tan(verticalFieldRadians(*this) / 2) * distance;
}

// GL looks down -Z; the game's cameras look down +Z, so depth is mirrored here.
glm::mat4 Camera::projectionMatrix(float aspect) const {
    // Near must stay above zero and far beyond near, or the projection divides by zero. Near 10
    // with far 5 gives a far plane of 10.01.
    float nearPlane = glm::max(nearClipPlane, 1e-4f);
    float farPlane = glm::max(farClipPlane, nearPlane * 1.001f);
    glm::mat4 projection =
        orthographic ? glm::ortho(-orthographicSize * aspect, orthographicSize * aspect,
                                  -orthographicSize, orthographicSize, nearPlane, farPlane)
                     : glm::perspective(verticalFieldRadians(*this), aspect, nearPlane, farPlane);
    return projection * glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world, float aspect) const {
    glm::vec4 eye = viewMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = projectionMatrix(aspect) * eye;
    // In perspective w equals the distance ahead: zero in the camera's own plane, hence the guard,
    // and negative behind it, where x and y come out mirrored. Callers can tell by the sign of z.
    glm::vec2 ndc = glm::vec2(clip) / (clip.w != 0 ? clip.w : 1.0f);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, eye.z};
}

}  // namespace sky
