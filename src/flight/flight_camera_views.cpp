#include "flight/flight_camera_views.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/scene/fields.h"

namespace sky {

void FlightCameraViews::describe(Fields& f) {
    f("lens", lens)("views", views);
    f.method("ChangeView", &FlightCameraViews::ChangeView);
}

void FlightCameraViews::onUpdate() {
    if (Engine::current().input().getKeyDown("c")) ChangeView();
}

// A rig that is not in use keeps its view: the jet's VIEW also calls it while the twin flies.
void FlightCameraViews::ChangeView() {
    if (!gameObject().activeInHierarchy()) return;
    GameObject* l = lens.get();
    if (!l || views.empty()) return;
    current_ = (current_ + 1) % views.size();
    const GameObject* view = views[current_].get();
    if (!view) return;
    l->transform().setLocalPosition(view->transform().localPosition());
    l->transform().setLocalRotation(view->transform().localRotation());
}

}  // namespace sky
