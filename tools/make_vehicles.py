#!/usr/bin/env python3
"""Writes assets/templates/bike0.json … bike4.json and jet0.json … jet4.json: the five ground bikes
and their flying twins, built from the renderer's primitive meshes.

Each vehicle's origin is where its wheels meet the ground, +Z is forward, +Y up; a bike is about
2 m long. Run it after a change and commit the result:  tools/make_vehicles.py

Object trees (the conversion between the two forms relies on the child order):
  bikeN: 0 Model (leans in turns), 1 Wings (hidden until a conversion), then the view points
  jetN:  0 Guidance (empty, hidden: career guidance goes here), 1 Wings, 2 Model, then the view points
"""
import json
import os

DARK = [0.06, 0.06, 0.09]
METAL = [0.35, 0.37, 0.45]
RIDER = [0.1, 0.1, 0.14]


def part(name, mesh, position, scale, color, emission=None, rotation=None, **look):
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": color, **look}
    if emission:
        renderer["emission"] = emission
    o = {"name": name, "position": position, "scale": scale, "components": [renderer]}
    if rotation:
        o["rotation"] = rotation
    return o


def glow(color, strength=1.0):
    return [round(c * strength, 3) for c in color]


def wheel(name, z, radius, width, color):
    """A dark tyre with a glowing rim, turning about X."""
    y = radius
    return [
        part(name, "cylinder", [0, y, z], [radius * 2, width / 2, radius * 2], DARK,
             rotation=[0, 0, 90]),
        part(name + "Rim", "torus", [0, y, z], [radius * 2, radius * 2, width * 6], color,
             glow(color, 0.9), rotation=[0, 90, 0]),
    ]


def rider(height, color):
    """A crouched rider: body, helmet and visor."""
    return [
        part("Rider", "capsule", [0, height + 0.3, -0.15], [0.38, 0.3, 0.38], RIDER,
             rotation=[35, 0, 0]),
        part("Helmet", "sphere", [0, height + 0.72, 0.12], [0.34, 0.34, 0.38], color),
        part("Visor", "box", [0, height + 0.74, 0.28], [0.26, 0.1, 0.06], DARK, glow(color, 0.8)),
    ]


def long_and_low(c):
    return (wheel("FrontWheel", 0.95, 0.3, 0.16, c) + wheel("RearWheel", -0.95, 0.3, 0.2, c) + [
        part("Hull", "box", [0, 0.5, 0], [0.42, 0.26, 2.3], METAL),
        part("Nose", "cone", [0, 0.52, 1.35], [0.42, 0.6, 0.26], c, rotation=[90, 0, 0]),
        part("Spine", "box", [0, 0.66, -0.1], [0.3, 0.08, 1.7], c, glow(c, 0.6)),
        part("StripLeft", "box", [-0.22, 0.5, 0], [0.02, 0.06, 2.1], c, glow(c)),
        part("StripRight", "box", [0.22, 0.5, 0], [0.02, 0.06, 2.1], c, glow(c)),
        part("Tail", "box", [0, 0.62, -1.2], [0.36, 0.12, 0.3], DARK, [0.9, 0.1, 0.2]),
    ] + rider(0.45, c))


def chunky(c):
    return (wheel("FrontWheel", 0.75, 0.38, 0.36, c) + wheel("RearWheel", -0.75, 0.38, 0.42, c) + [
        part("Hull", "box", [0, 0.78, 0], [0.8, 0.55, 1.5], c),
        part("Tank", "box", [0, 1.1, 0.25], [0.62, 0.3, 0.7], METAL),
        part("Grille", "box", [0, 0.8, 0.77], [0.6, 0.32, 0.04], DARK, glow(c, 0.7)),
        part("Headlight", "sphere", [0, 0.98, 0.8], [0.22, 0.22, 0.12], [1, 1, 0.9], [1, 1, 0.85]),
        part("Exhaust", "cylinder", [0.36, 0.6, -0.75], [0.16, 0.3, 0.16], METAL,
             rotation=[90, 0, 0]),
        part("Tail", "box", [0, 0.9, -0.78], [0.7, 0.14, 0.06], DARK, [0.9, 0.1, 0.2]),
    ] + rider(0.85, c))


def twin_hull(c):
    return (wheel("FrontWheel", 0.8, 0.32, 0.16, c) + wheel("RearWheel", -0.8, 0.32, 0.2, c) + [
        part("HullLeft", "capsule", [-0.36, 0.62, 0], [0.28, 0.9, 0.3], c, rotation=[90, 0, 0]),
        part("HullRight", "capsule", [0.36, 0.62, 0], [0.28, 0.9, 0.3], c, rotation=[90, 0, 0]),
        part("Bridge", "box", [0, 0.7, 0], [0.6, 0.16, 1.1], METAL),
        part("GlowLeft", "box", [-0.36, 0.62, -0.98], [0.16, 0.16, 0.04], c, glow(c)),
        part("GlowRight", "box", [0.36, 0.62, -0.98], [0.16, 0.16, 0.04], c, glow(c)),
        part("Seat", "box", [0, 0.82, -0.2], [0.3, 0.1, 0.6], DARK),
    ] + rider(0.65, c))


def spiky(c):
    spikes = [part("Spike%d" % i, "cone", [0, 0.95 - 0.05 * i, -0.2 - 0.35 * i], [0.16, 0.5, 0.16],
                   c, glow(c, 0.5), rotation=[-40, 0, 0]) for i in range(3)]
    fins = [part("Fin" + side, "cone", [x, 0.6, 0.55], [0.12, 0.55, 0.12], METAL,
                 rotation=[0, 0, 70 if x > 0 else -70]) for side, x in (("Left", -0.3), ("Right", 0.3))]
    return (wheel("FrontWheel", 0.85, 0.32, 0.16, c) + wheel("RearWheel", -0.85, 0.34, 0.22, c) + [
        part("Hull", "box", [0, 0.62, 0], [0.46, 0.36, 1.8], DARK),
        part("Blade", "cone", [0, 0.66, 1.25], [0.3, 0.8, 0.2], c, glow(c, 0.4), rotation=[90, 0, 0]),
        part("Strip", "box", [0, 0.82, 0.1], [0.06, 0.04, 1.5], c, glow(c)),
        part("Tail", "box", [0, 0.66, -0.92], [0.4, 0.12, 0.06], DARK, [0.9, 0.1, 0.2]),
    ] + spikes + fins + rider(0.6, c))


def rounded(c):
    return (wheel("FrontWheel", 0.78, 0.3, 0.2, c) + wheel("RearWheel", -0.78, 0.3, 0.24, c) + [
        part("Shell", "sphere", [0, 0.7, 0], [0.8, 0.62, 2.0], c),
        part("Canopy", "sphere", [0, 0.95, 0.35], [0.5, 0.36, 0.8], DARK, glow(c, 0.35)),
        part("Belt", "torus", [0, 0.7, 0], [1.7, 1.35, 0.5], METAL, glow(c, 0.3),
             rotation=[90, 0, 0]),
        part("Lamp", "sphere", [0, 0.72, 0.98], [0.2, 0.16, 0.1], [1, 1, 0.9], [1, 1, 0.85]),
        part("Tail", "sphere", [0, 0.72, -0.98], [0.3, 0.12, 0.08], DARK, [0.9, 0.1, 0.2]),
    ] + rider(0.72, c))


def wings(c, span, sweep, active):
    """The wings: swept panels with glowing tips, shown on the bike only while converting."""
    out = []
    for side, sign in (("Left", -1), ("Right", 1)):
        x = sign * (span / 2 + 0.2)
        out.append(part("Wing" + side, "box", [x, 0.85, -0.1], [span, 0.06, 0.7], METAL,
                        rotation=[0, sign * sweep, sign * -4]))
        out.append(part("Tip" + side, "box", [sign * (span + 0.25), 0.85, -0.1 - sweep / 60],
                        [0.08, 0.22, 0.5], c, glow(c)))
    return {"name": "Wings", "active": active, "children": out}


def jet_extras(c):
    """What the flying twin adds to the bike's shape: a tail fin and a thruster's glow."""
    return [
        part("TailFin", "box", [0, 1.2, -0.95], [0.06, 0.6, 0.45], c, rotation=[-25, 0, 0]),
        part("Thruster", "cylinder", [0, 0.7, -1.15], [0.34, 0.12, 0.34], DARK, rotation=[90, 0, 0]),
        part("ThrusterGlow", "cone", [0, 0.7, -1.32], [0.3, 0.35, 0.3], [1, 0.6, 0.2],
             [1.0, 0.55, 0.15], rotation=[-90, 0, 0]),
    ]


def view_points(distance, height):
    """Chase, close and rider's-eye places for the camera rig, looking along the vehicle."""
    return [
        {"name": "ChaseView", "position": [0, height, -distance], "rotation": [12, 0, 0]},
        {"name": "CloseView", "position": [0, height * 0.7, -distance * 0.6], "rotation": [9, 0, 0]},
        {"name": "RiderView", "position": [0, 1.55, 0.35], "rotation": [4, 0, 0]},
    ]


VIEWS = ["ChaseView", "CloseView", "RiderView"]

# name, colour, model, controller tuning (each rides a little differently)
BIKES = [
    ("long and low", [0.1, 0.85, 1.0], long_and_low, {"acceleration": 13, "turnRate": 72}),
    ("chunky", [1.0, 0.6, 0.12], chunky, {"acceleration": 11, "turnRate": 78, "grip": 16}),
    ("twin-hull", [1.0, 0.22, 0.8], twin_hull, {"acceleration": 12, "turnRate": 80}),
    ("spiky", [1.0, 0.18, 0.2], spiky, {"acceleration": 12.5, "turnRate": 85}),
    ("rounded", [0.72, 0.55, 1.0], rounded, {"acceleration": 11.5, "turnRate": 90}),
]


def body(mass, use_gravity):
    return [
        {"type": "Rigidbody", "mass": mass, "freezeRotation": True, "useGravity": use_gravity},
        # Above the ground probe (0.3 m), so the ray that carries the bike starts outside it.
        {"type": "CapsuleCollider", "center": [0, 0.85, 0], "radius": 0.42, "height": 2.3,
         "direction": 2},
    ]


def bike(index, colour, model, tuning):
    controller = {"type": "MotorbikeController", "mode": "ground", "cameraViewPoints": VIEWS,
                  "leanModel": "Model", "probeHeight": 0.3}
    controller.update(tuning)
    return {
        "name": "Bike%d" % index, "tag": "Player",
        "components": body(200, True) + [controller],
        "children": [{"name": "Model", "children": model(colour)},
                     wings(colour, 1.5, 18, False)] + view_points(5.5, 2.3),
    }


def jet(index, colour, model, tuning):
    controller = {"type": "MotorbikeController", "mode": "flying", "cameraViewPoints": VIEWS,
                  "leanModel": "Model", "probeHeight": 0.3}
    controller.update(tuning)
    return {
        "name": "Jet%d" % index, "tag": "Player",
        # The flying set-up carries its own weight.
        "components": body(200, False) + [controller],
        "children": [{"name": "Guidance", "active": False},
                     wings(colour, 1.8, 24, True),
                     {"name": "Model", "children": model(colour) + jet_extras(colour)}]
                    + view_points(9, 3.2),
    }


def write(path, template):
    with open(path, "w") as f:
        json.dump(template, f, indent=1)
        f.write("\n")


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")
    for i, (_, colour, model, tuning) in enumerate(BIKES):
        write(os.path.join(out, "bike%d.json" % i), bike(i, colour, model, tuning))
        write(os.path.join(out, "jet%d.json" % i), jet(i, colour, model, tuning))


if __name__ == "__main__":
    main()
