/*
 * Late in each frame this takes the target of the arrow in use, projects it into the viewport and
 * either hides the marker or pins it to an inset frame at the screen's edge with a matching glyph.
 * Instances enter a shared static list on creation and leave it on destruction. That list lets an
 * arrow made during play be handed to the markers alive at that moment.
 */
#include "gameplay/offscreen_marker.h"

#include <algorithm>

#include <cmath>

#include "gameplay/my_look_at.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace sky {

namespace {

// Right, up, left, down.
constexpr const char* kGlyphs[] = {"\u2192", "\u2191", "\u2190", "\u2193"};

// The camera whose picture of the world shows: the first of those seen, which clears to the sky.
const Camera* drawingCamera() {
    const auto seen = Engine::current().renderer().seenCameras();
    return seen.empty() ? nullptr : seen.front();
}

bool onScreen(const glm::vec3& viewport) {
    return viewport.z > 0 && viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 &&
           viewport.y <= 1;
}

}  // namespace

void OffscreenMarker::describe(Fields& f) {
    f("arrows", arrows)("marker", marker)("glyph", glyph)("inset", inset);
}

std::vector<OffscreenMarker*> OffscreenMarker::live_;

void OffscreenMarker::onCreate() {
    live_.push_back(this);
}

void OffscreenMarker::onDestroy() {
    std::erase(live_, this);
}

void OffscreenMarker::followEverywhere(const ObjectRef& arrow) {
    if (!arrow) return;
    // A marker created after this call does not learn of the arrow. The search before adding keeps
    // an arrow from being listed twice.
    for (OffscreenMarker* m : live_)
        if (std::find(m->arrows.begin(), m->arrows.end(), arrow) == m->arrows.end())
            m->arrows.push_back(arrow);
}

// The first active arrow that carries a myLookAt decides, even if its target is empty; later
// arrows are then not tried. An active arrow without that component is passed over.
GameObject* OffscreenMarker::dueCheckpoint() const {
    for (const ObjectRef& arrow : arrows)
        if (arrow && arrow->activeInHierarchy())
            if (const myLookAt* look = arrow->getComponent<myLookAt>()) return look->target.get();
    return nullptr;
}

void OffscreenMarker::onLateUpdate() {
    GameObject* m = marker.get();
    const GameObject* due = dueCheckpoint();
    const Camera* camera = drawingCamera();
    if (!m || !camera || !due || !due->activeInHierarchy()) {
        if (m) m->setActive(false);
        return;
    }
    const glm::vec2 screen = Engine::current().ui().screenSize();
    const glm::vec3 v =
        camera->worldToViewportPoint(due->transform().position(), screen.x / screen.y);
    if (onScreen(v)) {
        m->setActive(false);
        return;
    }
    // Behind the camera the view's picture of the point is mirrored through its centre.
    glm::vec2 direction = glm::vec2(v) - 0.5f;
    if (v.z <= 0) direction = -direction;
    // A target directly behind the camera leaves almost no direction. Downward is chosen, which
    // also keeps place() from dividing by a zero reach.
    if (glm::dot(direction, direction) < 1e-8f) direction = {0, -1};
    place(direction);
    m->setActive(true);
}

// Along `direction` from the centre of the screen to the edge of the inset frame.
void OffscreenMarker::place(glm::vec2 direction) {
    const float room = 0.5f - inset;
    // Scales the longer component to exactly `room`. With inset 0.07 the room is 0.43; direction
    // (0.86, 0.2) gives reach 2 and the anchor (0.93, 0.6). The direction must not be zero and the
    // inset must stay below 0.5.
    const float reach = std::max(std::abs(direction.x), std::abs(direction.y)) / room;
    const glm::vec2 at = 0.5f + direction / reach;
    if (RectTransform* rect = marker->getComponent<RectTransform>())
        rect->anchorMin = rect->anchorMax = at;
    // The numbers index kGlyphs, so both orders must match; an exact diagonal counts as left or
    // right.
    const int side = std::abs(direction.x) >= std::abs(direction.y) ? (direction.x > 0 ? 0 : 2)
                                                                    : (direction.y > 0 ? 1 : 3);
    // side_ starts at -1, so the first placement sets the glyph whichever side it is.
    if (side == side_) return;
    side_ = side;
    if (glyph) glyph->text = kGlyphs[side];
}

}  // namespace sky
