/*
 * Records the alpha of each mesh under the ring once, at the start, then scales those records by
 * the camera's distance. Colours are written only when the opacity changes. A renderer added under
 * the ring later is not in the list and does not fade.
 */
#include "gameplay/ring_fade.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

void collect(GameObject& object, std::vector<ComponentRef<MeshRenderer>>& out) {
    if (MeshRenderer* r = object.getComponent<MeshRenderer>()) out.emplace_back(r);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        collect(*object.child(i), out);
}

}  // namespace

void RingFade::describe(Fields& f) {
    f("nearDistance", nearDistance)("clearDistance", clearDistance);
}

void RingFade::onStart() {
    camera_ = Engine::current().findWithTag("MainCamera");
    std::vector<ComponentRef<MeshRenderer>> renderers;
    collect(gameObject(), renderers);
    parts_.clear();
    for (const ComponentRef<MeshRenderer>& r : renderers)
        parts_.push_back({r, r->color.a});
}

void RingFade::onLateUpdate() {
    const GameObject* camera = camera_.get();
    if (!camera) return;
    const float distance = glm::distance(camera->transform().position(), transform().position());
    const float span = clearDistance - nearDistance;
    // With 6 and 18, a camera 12 m away gives 6 / 12 = 0.5. A span of zero or less leaves the ring
    // fully drawn.
    const float opacity =
        span > 0 ? std::clamp((distance - nearDistance) / span, 0.0f, 1.0f) : 1.0f;
    if (opacity == opacity_) return;
    opacity_ = opacity;
    // Scaled from the recorded alpha: scaling the current one would compound the fade from change
    // to change.
    for (const Part& p : parts_)
        if (MeshRenderer* r = p.renderer.get()) r->color.a = p.alpha * opacity;
}

}  // namespace sky
