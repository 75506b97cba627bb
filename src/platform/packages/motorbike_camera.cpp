/*
 * Steps an index through a list of view points, by key or by the described method, and resolves it
 * to an object on request.
 */
#include "platform/packages/motorbike_camera.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/fields.h"

namespace sky {

void MotorbikeCamera::describe(Fields& f) {
    f("target", target)("cameraViewPoints", cameraViewPoints)("viewIndex", viewIndex);
    f.method("ChangeView", &MotorbikeCamera::changeView);
}

void MotorbikeCamera::onUpdate() {
    if (Engine::current().input().getKeyDown("c")) changeView();
}

void MotorbikeCamera::setTarget(ObjectRef newTarget, const std::vector<ObjectRef>& viewPoints) {
    target = newTarget;
    cameraViewPoints = viewPoints;
}

void MotorbikeCamera::changeView() {
    if (cameraViewPoints.empty()) return;
    viewIndex = (viewIndex + 1) % int(cameraViewPoints.size());
}

GameObject* MotorbikeCamera::viewPoint() const {
    if (cameraViewPoints.empty()) return nullptr;
    const int n = int(cameraViewPoints.size());
    // setTarget() keeps viewIndex even when the new list is shorter, so it is wrapped here: with
    // three view points, 4 gives 1 and -1 gives 2.
    const int i = ((viewIndex % n) + n) % n;
    return cameraViewPoints[std::size_t(i)].get();
}

}  // namespace sky
