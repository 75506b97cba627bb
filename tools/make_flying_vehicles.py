#!/usr/bin/env python3
"""Writes assets/templates/flying_jet0.json … flying_jet4.json, flying_aircraft0…4 and
flying_helicopter0…4: the flying vehicles a take-off creates from each of the five ground bikes
(tools/make_vehicles.py), with wings and a tail fin, with a nose propeller, or with a rotor.

They carry a body and a collider, are tagged "Player" and explode when they crash (Blasting), and
carry, as child 0 of child 0, the career's guidance arrow (hidden until the career shows it), as
the flying twins of the bikes do. The jet and the aircraft fly with
PlaneMovement (the aircraft's propeller spins with its speed by engine, and its throttle is the
slider the take-off hands it); the helicopter with HelicopterController, its ControlPanel keys
and a HeliRotorController on each rotor. Run it after a change and commit the result:
tools/make_flying_vehicles.py
"""
import json
import os

from make_vehicles import BIKES, DARK, METAL, glow, jet_extras, part, view_points, wings
from stunts_scene import scorers


# Body and flight tuning. Speeds are metres per second; the plane's lift at its capped speed is
# maxSpeed² × throttle × 70, which LEVEL times its weight balances.
MASS = 200
GRAVITY = 9.81
DRAG = 0.5


def plane(tuning, throttle, debug=True):
    """PlaneMovement flying level at `throttle` once capped at `max_speed`, its thrust taking it
    to `cruise` against the drag. W (race, UP) and the tilt toward the player pull the nose up,
    as on the flying twin of the bike, hence the negative pitch gain."""
    thrust = MASS * tuning["drag"] * tuning["cruise"]
    return {"type": "PlaneMovement", "maxSpeed": tuning["max_speed"], "forceCoef": round(thrust / throttle, 1),
            "forceCoef_S": throttle, "rotSpeedX": tuning["roll"], "rotSpeedZ": -tuning["pitch"], "debugON": debug}


def level_throttle(max_speed, level=1.0):
    """The throttle whose lift at max_speed carries `level` times the weight."""
    return round(level * MASS * GRAVITY / (70 * max_speed ** 2), 5)


# `drag` also sets how soon the path follows the nose (its time constant is 1 / drag seconds);
# `roll` and `pitch` are the torques of the keys.
JET = {"max_speed": 38, "cruise": 44, "level": 1.05, "drag": DRAG, "roll": 80, "pitch": 160}
# The aircraft goes where its nose points, as the jet twin of the bike does, slower: a roll and
# a pull turn it tightly enough for the rings between the towers, and the throttle sets its speed.
AIRCRAFT = {"max_speed": 20, "cruise": 26, "drag": 2.5, "roll": 300, "pitch": 490}
# The aircraft's throttle slider: level flight in the middle, a dive at the left, a climb at the right.
AIRCRAFT_THROTTLE = tuple(round(level_throttle(AIRCRAFT["max_speed"]) * k, 5) for k in (0.7, 1.35))


ARROW_GREEN = [0.2, 1.0, 0.3]
ARROW_MOUNT = [0, 1.9, 2.4]  # above the nose, where the chase view looks down on it
# The helicopter's floats ahead of its nose, out of the rotor's sweep, and smaller: the chase
# view looks down on the helicopter from close behind, where a full-sized V would hide it.
HELI_ARROW_MOUNT = [0, 1.6, 5.4]
HELI_ARROW_SCALE = 0.6
CHEVRON_RAISE = 30  # degrees


def chevron():
    """A flat V pointing along +Z: read from above and behind, it turns in the horizontal plane
    with its look-at and tips up or down for height."""
    arm = [0.5, 0.16, 2.8]
    # The V is raised towards the chase camera behind and above, so it never shows edge-on.
    return [{"name": "Chevron", "rotation": [-CHEVRON_RAISE, 0, 0], "children": [
        part(f"{side}Arm", "box", [sign * 0.9, 0, -0.55], arm, ARROW_GREEN, ARROW_GREEN, [0, -sign * 40, 0])
        for side, sign in (("Left", -1), ("Right", 1))]}]


def guidance(mount=ARROW_MOUNT, scale=1.0):
    """Child 0 of every flying vehicle: the career's guidance arrow, a chevron floating above
    the nose, hidden until the career shows it."""
    arrow = {"name": "Arrow", "tag": "arrow", "active": False, "position": mount,
             "components": [{"type": "myLookAt"}], "children": chevron()}
    if scale != 1.0:
        arrow["scale"] = [scale] * 3
    return [{"name": "Guidance", "children": [arrow]}]


def propeller(c):
    blades = [part(f"Blade{i}", "box", [0, 0, 0], [0.12, 1.5, 0.04], METAL, rotation=[0, 0, 90 * i])
              for i in range(2)]
    # 60 degrees per metre per second: a blur at cruise, a slow turn while taxiing.
    return {"name": "Propeller", "position": [0, 0.55, 1.55],
            "components": [{"type": "engine", "rotSpeed": 60}],
            "children": [part("Hub", "cone", [0, 0, 0.08], [0.22, 0.26, 0.22], c, glow(c, 0.6),
                              rotation=[90, 0, 0])] + blades}


def straight_wings(c):
    """Straight, wide wings for the propeller aircraft."""
    w = wings(c, 2.1, 4, True)
    w["children"].append(part("Tailplane", "box", [0, 0.9, -1.05], [1.4, 0.05, 0.35], METAL))
    return w


def rotor(c, height):
    blades = [part(f"Blade{i}", "box", [0, 0, 0], [4.2, 0.04, 0.22], METAL, rotation=[0, 90 * i, 0])
              for i in range(2)]
    return {"name": "Rotor", "position": [0, height, -0.1],
            "components": [{"type": "HeliRotorController", "RotateAxis": 1}],
            "children": [part("Cap", "sphere", [0, 0.05, 0], [0.28, 0.16, 0.28], c, glow(c, 0.7))] + blades}


def helicopter_extras(c, height):
    tail_rotor = {"name": "TailRotor", "position": [0.12, 0.95, -2.15],
                  "components": [{"type": "HeliRotorController", "RotateAxis": 0}],
                  "children": [part("Blade", "box", [0, 0, 0], [0.03, 0.9, 0.12], METAL)]}
    return [
        part("Mast", "cylinder", [0, height - 0.2, -0.1], [0.1, 0.2, 0.1], DARK),
        part("Boom", "box", [0, 0.95, -1.55], [0.16, 0.16, 1.3], c, glow(c, 0.3)),
        part("TailFin", "box", [0, 1.2, -2.15], [0.05, 0.5, 0.3], METAL),
        rotor(c, height), tail_rotor,
    ]


def gun(cross_hair=None):
    """The jet's gun (Fire1 shoots along its nose from its sight); the crosshair is the flight
    panel's, which the take-off hands to the jets it makes."""
    g = {"type": "Gun", "muzzle": "GunMuzzle", "impactEffect": "impact", "fpsCamera": "GunSight"}
    return dict(g, crossHair=cross_hair) if cross_hair else g


def gun_parts():
    """The sight ahead of the nose, clear of the jet's own collider, and the muzzle flash; the
    sight's camera only aims, it never draws."""
    muzzle_flash = {"loop": False, "tracks": [{"path": "Flash", "property": "localScale", "keys": [
        [0, [0.5, 0.5, 0.9]], [0.07, [0.01, 0.01, 0.01]]]}]}
    flash = part("Flash", "sphere", [0, 0, 0], [0.01, 0.01, 0.01], [1.0, 0.85, 0.4], [1.0, 0.85, 0.4])
    return [{"name": "GunSight", "position": [0, 0.85, 2.4],
             "components": [{"type": "Camera", "enabled": False, "farClipPlane": 2000}]},
            {"name": "GunMuzzle", "position": [0, 0.6, 1.6], "components": [
                {"type": "Animation", "defaultState": "Flash", "states": {"Flash": muzzle_flash}}],
             "children": [flash]}]


def body(drag=DRAG, angular_drag=4.0):
    return [
        {"type": "Rigidbody", "mass": MASS, "drag": drag, "angularDrag": angular_drag},
        {"type": "CapsuleCollider", "center": [0, 0.85, 0], "radius": 0.42, "height": 2.3, "direction": 2},
    ]


def plane_flight(tuning, throttle):
    return body(tuning["drag"]) + [plane(tuning, throttle)]


def helicopter_flight():
    """Lift fades out at EffectiveHeight, so the engine force's airborne range (8 to 20) holds it
    up to about half of that: above the tallest course rings (190 m), with room to climb to them. The keys suit a keyboard and a
    gamepad alike: arrows (the D-pad) for the throttle and the turn, W and S (the triggers) for
    forward and back, A and D (the stick) for sideways; the on-screen buttons hold the same."""
    return body(drag=0.8, angular_drag=3.0) + [
        {"type": "ControlPanel", "SpeedUp": "up", "SpeedDown": "down", "Forward": "w", "Back": "s",
         "Left": "a", "Right": "d", "TurnLeft": "left", "TurnRight": "right"},
        {"type": "HelicopterController", "HelicopterSound": "EngineSound", "MainRotorController": "Rotor", "SubRotorController": "TailRotor", "TurnForce": 1.5,
         "ForwardForce": 14, "EffectiveHeight": 420, "turnForcePercent": 1.3}]


# A crash replaces the vehicle with this explosion (tools/make_effects.py).
CRASH = {"type": "Blasting", "blastingTemplate": "explosion"}


def engine_sound():
    """The helicopter's hum, on a child: the stunt scorer on the root stops the root's own sound
    as a praise period ends."""
    return {"name": "EngineSound", "components": [
        {"type": "AudioSource", "clip": "engine", "loop": True, "volume": 0.5, "pitch": 0.05}]}


def flying(name, model, extras, distance, height, components, arrow=ARROW_MOUNT, extra_parts=(),
           arrow_scale=1.0):
    """Every flying vehicle scores stunts and coins and pays for collisions as the bike does; its
    scorers reach the HUD from the scene's root."""
    return {"name": name, "tag": "Player", "components": components + scorers("/") + [CRASH],
            "children": guidance(arrow, arrow_scale) + [{"name": "Model", "children": model}] + extras +
            view_points(distance, height) + list(extra_parts)}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")
    for i, (_, c, model, _) in enumerate(BIKES):
        kinds = {
            "jet": flying(f"FlyingJet{i}", model(c) + jet_extras(c), [wings(c, 1.8, 24, True)], 9, 3.2,
                          plane_flight(JET, level_throttle(JET["max_speed"], JET["level"])) + [gun()],
                          extra_parts=gun_parts()),
            "aircraft": flying(f"Aircraft{i}", model(c), [straight_wings(c), propeller(c)], 9, 3.2,
                               plane_flight(AIRCRAFT, level_throttle(AIRCRAFT["max_speed"]))),
            "helicopter": flying(f"Helicopter{i}", model(c), helicopter_extras(c, 2.0) + [engine_sound()], 10, 4,
                                 helicopter_flight(), HELI_ARROW_MOUNT, arrow_scale=HELI_ARROW_SCALE),
        }
        for kind, template in kinds.items():
            with open(os.path.join(out, f"flying_{kind}{i}.json"), "w") as f:
                json.dump(template, f, indent=1)
                f.write("\n")


if __name__ == "__main__":
    main()
