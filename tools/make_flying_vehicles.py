#!/usr/bin/env python3
"""Writes assets/templates/flying_jet0.json … flying_jet4.json, flying_aircraft0…4 and
flying_helicopter0…4: the flying vehicles a take-off creates from each of the five ground bikes
(tools/make_vehicles.py), with wings and a tail fin, with a nose propeller, or with a rotor.

They carry a body and a collider and are tagged "Player"; their flight components come with
the flight model. Propellers and rotors spin by an animation. Run it after a change and commit
the result:  tools/make_flying_vehicles.py
"""
import json
import os

from make_vehicles import BIKES, DARK, METAL, glow, jet_extras, part, view_points, wings


def spinning(axis_degrees, seconds):
    """A looping turn about one local axis ([0, 1, 0] for a rotor, [0, 0, 1] for a propeller)."""
    keys = [[round(seconds * k / 3, 3), [a * 120 * k for a in axis_degrees]] for k in range(4)]
    return {"type": "Animation", "defaultState": "Spin", "states": {
        "Spin": {"loop": True, "tracks": [{"path": "", "property": "localRotation", "keys": keys}]}}}


def propeller(c):
    blades = [part(f"Blade{i}", "box", [0, 0, 0], [0.12, 1.5, 0.04], METAL, rotation=[0, 0, 90 * i])
              for i in range(2)]
    return {"name": "Propeller", "position": [0, 0.55, 1.55],
            "components": [spinning([0, 0, 1], 0.25)],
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
    return {"name": "Rotor", "position": [0, height, -0.1], "components": [spinning([0, 1, 0], 0.3)],
            "children": [part("Cap", "sphere", [0, 0.05, 0], [0.28, 0.16, 0.28], c, glow(c, 0.7))] + blades}


def helicopter_extras(c, height):
    tail_rotor = {"name": "TailRotor", "position": [0.12, 0.95, -2.15],
                  "components": [spinning([1, 0, 0], 0.2)],
                  "children": [part("Blade", "box", [0, 0, 0], [0.03, 0.9, 0.12], METAL)]}
    return [
        part("Mast", "cylinder", [0, height - 0.2, -0.1], [0.1, 0.2, 0.1], DARK),
        part("Boom", "box", [0, 0.95, -1.55], [0.16, 0.16, 1.3], c, glow(c, 0.3)),
        part("TailFin", "box", [0, 1.2, -2.15], [0.05, 0.5, 0.3], METAL),
        rotor(c, height), tail_rotor,
    ]


def body():
    # Without its flight components the vehicle holds where it was created.
    return [
        {"type": "Rigidbody", "mass": 200, "freezeRotation": True, "useGravity": False, "drag": 1},
        {"type": "CapsuleCollider", "center": [0, 0.85, 0], "radius": 0.42, "height": 2.3, "direction": 2},
    ]


def flying(name, model, extras, distance, height):
    return {"name": name, "tag": "Player", "components": body(),
            "children": [{"name": "Model", "children": model}] + extras + view_points(distance, height)}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")
    for i, (_, c, model, _) in enumerate(BIKES):
        kinds = {
            "jet": flying(f"FlyingJet{i}", model(c) + jet_extras(c), [wings(c, 1.8, 24, True)], 9, 3.2),
            "aircraft": flying(f"Aircraft{i}", model(c), [straight_wings(c), propeller(c)], 9, 3.2),
            "helicopter": flying(f"Helicopter{i}", model(c), helicopter_extras(c, 2.0), 10, 4),
        }
        for kind, template in kinds.items():
            with open(os.path.join(out, f"flying_{kind}{i}.json"), "w") as f:
                json.dump(template, f, indent=1)
                f.write("\n")


if __name__ == "__main__":
    main()
