/*
 * Decides in each late update what the guidance arrow points at and which object carries it. The
 * pad list is picked once at start from the fitted part. Each late update first aims the arrow at
 * a pad if it has no ring and a bike is shown, then uses that aim to choose the carrier, so the
 * two steps must stay in this order. The aim itself is kept in the arrow's myLookAt, not here.
 */
#include "gameplay/arrow_carrier.h"

#include <limits>

#include <glm/glm.hpp>

#include "core/preference_keys.h"
#include "gameplay/my_look_at.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

GameObject* firstShown(const std::vector<ObjectRef>& objects) {
    for (const ObjectRef& o : objects)
        if (o && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// A pad takes off once: its zone's trigger stays off after.
bool canTakeOff(const GameObject& pad) {
    const auto* zone = pad.getComponent<BoxCollider>();
    return zone && zone->enabled();
}

}  // namespace

void ArrowCarrier::describe(Fields& f) {
    f("arrow", arrow)("rig", rig)("jets", jets)("target", target);
    f("bikes", bikes)("pads", pads)("helipads", helipads);
}

void ArrowCarrier::onStart() {
    const bool rotor = Engine::current().prefs().getInt(prefkeys::PartAttached) == kPartRotor;
    // Set before the early return below: onLateUpdate does nothing while this is null, and
    // aimsAtARing and nearestPad read it unchecked.
    padsForPart_ = rotor ? &helipads : &pads;
    if (!arrow || !target) return;
    if (myLookAt* look = arrow->getComponent<myLookAt>()) look->target = target;
}

bool ArrowCarrier::aimsAtARing(const myLookAt& look) const {
    const GameObject* aim = look.target.get();
    if (!aim || !aim->activeInHierarchy()) return false;
    for (const ObjectRef& pad : *padsForPart_)
        if (pad.get() == aim) return false;
    return true;
}

GameObject* ArrowCarrier::nearestPad(const GameObject& bike) const {
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const ObjectRef& pad : *padsForPart_) {
        if (!pad || !canTakeOff(*pad)) continue;
        const float d = glm::distance(pad->transform().position(), bike.transform().position());
        // Strictly less, so of two equally near pads the earlier in the list wins.
        if (d < best) best = d, nearest = pad.get();
    }
    return nearest;
}

// Onto FLY's jet only while the arrow has a ring to show (FLY before any take-off in free ride
// shows none); onto the bike whatever it points at.
GameObject* ArrowCarrier::mount(const myLookAt& look) const {
    if (rig && rig->activeInHierarchy()) return rig.get();
    if (GameObject* jet = aimsAtARing(look) ? firstShown(jets) : nullptr) return jet;
    if (GameObject* bike = firstShown(bikes)) return bike;
    // With nothing shown the arrow goes to the hidden rig, or stays where it is if there is no
    // rig.
    return rig.get();
}

void ArrowCarrier::onLateUpdate() {
    myLookAt* look = arrow ? arrow->getComponent<myLookAt>() : nullptr;
    if (!look || !padsForPart_) return;
    // Repeated each frame, as the nearest pad changes while the bike moves; when no pad can take
    // off, the old aim stays.
    if (!aimsAtARing(*look))
        if (const GameObject* bike = firstShown(bikes))
            if (GameObject* pad = nearestPad(*bike); pad && look->target.get() != pad)
                look->target = pad;
    GameObject* on = mount(*look);
    if (on && arrow->parent() != on) arrow->setParent(on, false);
}

}  // namespace sky
