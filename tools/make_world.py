#!/usr/bin/env python3
"""Writes assets/templates/scifi_world.json: the static world of "Scifi Gameplay".

The world is laid out here as code (islands, roads, towers, the harbour) so that its shape can be
changed in one place; run it after a change and commit the result:  tools/make_world.py
Units are metres, +Y up, +Z north, +X east.
"""
import json
import math
import os
import random

random.seed(7)  # the same world every time

NEON = {"cyan": [0.1, 0.9, 1.0], "magenta": [1.0, 0.2, 0.8], "amber": [1.0, 0.65, 0.15]}
GROUND = [0.12, 0.13, 0.2]
ROAD = [0.05, 0.055, 0.09]
TOWER = [0.09, 0.10, 0.16]
WINDOW_LIGHT = [0.24, 0.3, 0.44]
# Metres: the first lit floor, the floors' spacing and a band's height.
BAND_START, BAND_SPACING, BAND_HEIGHT = 5, 7, 1.0
ROAD_TOP = 0.1  # the roads' surface: 0.1 m proud of the ground


def mesh_renderer(mesh, color, emission=None):
    c = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if emission:
        c["emission"] = emission
    return c


def box_collider():
    return {"type": "BoxCollider"}


def trigger_box():
    return {"type": "BoxCollider", "isTrigger": True}


def box(name, center, size, color, tag=None, solid=True, emission=None, children=None):
    o = {"name": name, "position": [round(v, 2) for v in center], "scale": [round(v, 2) for v in size],
         "components": [mesh_renderer("box", color, emission)] + ([box_collider()] if solid else [])}
    if tag:
        o["tag"] = tag
    if children:
        o["children"] = children
    return o


def island(name, x0, x1, z0, z1, height=20.0):
    return box(name, [(x0 + x1) / 2, -height / 2, (z0 + z1) / 2], [x1 - x0, height, z1 - z0], GROUND,
               tag="floor")


def road(name, a, b, width):
    """A flat road from a to b (x, z) along one axis, with glowing edge lines."""
    (ax, az), (bx, bz) = a, b
    along_x = az == bz
    length = abs(bx - ax) if along_x else abs(bz - az)
    cx, cz = (ax + bx) / 2, (az + bz) / 2
    size = [length, 0.1, width] if along_x else [width, 0.1, length]
    edges = []
    for side, edge in ((-1, "EdgeLeft"), (1, "EdgeRight")):
        off = side * (width / 2 - 0.4) / (width)
        # Children scale with the road, so their sizes are fractions of it.
        pos = [0, 0.6, off] if along_x else [off, 0.6, 0]
        edges.append({"name": edge, "position": pos,
                      "scale": [1, 0.5, 0.3 / width] if along_x else [0.3 / width, 0.5, 1],
                      "components": [mesh_renderer("box", NEON["cyan"], NEON["cyan"])]})
    o = box(name, [cx, 0.05, cz], size, ROAD, tag="floor", children=edges)
    return o


def ramp(name, x, z, yaw, w, h, length):
    """A jump ramp rising along its heading, and the thin tilted box a bike rides up.

    The ramp mesh spans a unit cube; it only shows the ramp. The box that carries the bike lies
    under the slope, as a separate object so that the ramp's stretched scale does not skew it.
    """
    slope = math.atan2(h, length)
    thickness = 0.4
    yaw_r = math.radians(yaw)
    # The slope's middle, pushed down under its surface by half the box's thickness.
    up = (0.0, math.cos(slope), -math.sin(slope))
    local = (0.0, h / 2 - up[1] * thickness / 2, -up[2] * thickness / 2)
    cx = x + local[2] * math.sin(yaw_r)
    cz = z + local[2] * math.cos(yaw_r)
    visual = {"name": name, "position": [x, h / 2, z], "rotation": [0, yaw, 0], "scale": [w, h, length],
              "components": [mesh_renderer("ramp", [0.2, 0.22, 0.3], [0.05, 0.3, 0.35])]}
    ride = {"name": name + "Slope", "tag": "floor", "position": [round(cx, 3), round(local[1], 3), round(cz, 3)],
            "rotation": [round(-math.degrees(slope), 3), yaw, 0],
            "scale": [w, thickness, round(math.hypot(h, length), 3)], "components": [box_collider()]}
    return [visual, ride]


def tower(name, x, z, w, d, h):
    glow = random.choice(list(NEON.values()))
    strips = [
        {"name": "Crown", "position": [0, 0.5, 0], "scale": [1.02, 0.015, 1.02],
         "components": [mesh_renderer("box", glow, glow)]},
        {"name": "Strip", "position": [0.0, 0.0, -0.505], "scale": [0.06, 1.0, 0.01],
         "components": [mesh_renderer("box", glow, glow)]},
    ] + window_bands(h)
    return box(name, [x, h / 2, z], [w, h, d], TOWER, children=strips)


def window_bands(h):
    """Lit floors round a tower, so that its faces read as walls even from close by. Each band is
    one box a little wider than the tower, so it shows on all four faces."""
    bands = []
    for i, y in enumerate(range(BAND_START, int(h) - BAND_START, BAND_SPACING)):
        bands.append({"name": f"Windows{i}", "position": [0, round(y / h - 0.5, 4), 0],
                      "scale": [1.012, round(BAND_HEIGHT / h, 4), 1.012],
                      "components": [mesh_renderer("box", WINDOW_LIGHT, WINDOW_LIGHT)]})
    return bands


def city():
    objects = [island("CityGround", 150, 760, -160, 460)]
    for i, z in enumerate(range(-100, 401, 100)):
        objects.append(road(f"CityStreet{i}", (160, z), (750, z), 14))
    for i, x in enumerate(range(200, 701, 100)):
        objects.append(road(f"CityAvenue{i}", (x, -150), (x, 450), 14))
    n = 0
    for bx in range(200, 700, 100):
        for bz in range(-100, 400, 100):
            # Each block between roads holds a few towers with room around them.
            for qx, qz in ((0.3, 0.3), (0.7, 0.3), (0.3, 0.7), (0.7, 0.7)):
                if random.random() < 0.25:
                    continue
                w, d = random.uniform(18, 30), random.uniform(18, 30)
                h = random.choice([40, 60, 80, 100, 140, 180]) * random.uniform(0.85, 1.0)
                objects.append(tower(f"Tower{n}", bx + 100 * qx, bz + 100 * qz, w, d, h))
                n += 1
    for i, (x, z) in enumerate(((300, 50), (500, 250), (600, -50))):
        objects += ramp(f"CityRamp{i}", x, z, 0, 8, 3, 14)
    return {"name": "NeonCity", "children": objects}


LINK_X = 250  # the road from the Skyway up to the city


def skyway():
    objects = [island("SkywayGround", -450, 480, -440, -290),
               island("CityLink", LINK_X - 40, LINK_X + 50, -300, -150),
               road("Skyway", (-420, -360), (300, -360), 16),
               road("SkywayLink", (LINK_X, -360), (LINK_X, -150), 14),
               {"name": "PlazaFloor", "position": [390, 0.06, -360], "scale": [150, 0.1, 140],
                "components": [mesh_renderer("box", [0.1, 0.11, 0.17]), box_collider()], "tag": "floor"}]
    for i, x in enumerate((-100, 120)):
        objects += ramp(f"SkywayRamp{i}", x, -360, 90, 10, 2.5, 16)
    # Light posts along the straight give a sense of speed; none stands in the link's way.
    for i, x in enumerate(range(-400, 300, 50)):
        for side in (-1, 1):
            if side > 0 and abs(x - LINK_X) < 10:
                continue
            objects.append(box(f"Post{i}{'N' if side > 0 else 'S'}", [x, 4, -360 + side * 11],
                               [0.5, 8, 0.5], NEON["amber"], emission=NEON["amber"]))
    return {"name": "Skyway", "children": objects}


def tutorial_row():
    objects = [island("TutorialGround", -760, -500, -160, 260),
               island("TutorialLink", -520, -440, -400, -300),
               road("TutorialRoad", (-630, -140), (-630, 250), 14)]
    for i, z in enumerate(range(-120, 250, 60)):
        objects.append(box(f"House{i}", [-690, 6, z], [24, 12, 30], TOWER,
                           children=[{"name": "Window", "position": [0.51, 0.1, 0], "scale": [0.01, 0.2, 0.6],
                                      "components": [mesh_renderer("box", NEON["magenta"], NEON["magenta"])]}]))
    return {"name": "TutorialRow", "children": objects}


def harbour():
    objects = [island("HarbourGround", -760, -360, 340, 720),
               road("HarbourRoad", (-740, 420), (-380, 420), 12),
               # The bridge deck joins the harbour to the north edge of the city, level with the
               # roads at both ends so that a bike rides straight on to it.
               box("Bridge", [-105, ROAD_TOP - 1.0, 420], [530, 2, 16], ROAD, tag="floor"),
               box("BridgeRailN", [-105, ROAD_TOP + 0.5, 428], [530, 1, 0.4], NEON["cyan"], emission=NEON["cyan"]),
               box("BridgeRailS", [-105, ROAD_TOP + 0.5, 412], [530, 1, 0.4], NEON["cyan"], emission=NEON["cyan"])]
    for i in range(4):
        objects.append(box(f"Dock{i}", [-560 + i * 60, -0.5, 760], [12, 2, 80], [0.12, 0.1, 0.09], tag="floor"))
    # The warehouses leave a wide lane along Tutorial Row's line (x = -630): the tutorial's jet,
    # flown straight on, comes in low over the island between them.
    for i, x in enumerate((-720, -540, -430)):
        objects.append(box(f"Warehouse{i}", [x, 9, 520], [70, 18, 40], [0.11, 0.1, 0.12]))
        objects.append(box(f"Crane{i}", [x + 30, 25, 660], [3, 50, 3], NEON["amber"], emission=[0.4, 0.25, 0.05],
                           children=[{"name": "Arm", "position": [0, 0.5, 2.0], "scale": [1, 0.04, 12],
                                      "components": [mesh_renderer("box", NEON["amber"], [0.4, 0.25, 0.05])]}]))
    return {"name": "HarbourIsle", "children": objects}


def sea():
    return {"name": "Sea", "children": [
        {"name": "WaterSurface", "position": [0, -0.8, 150], "scale": [4000, 0.1, 4000],
         "components": [mesh_renderer("box", [0.01, 0.04, 0.08], [0.0, 0.05, 0.08])]},
        {"name": "Water", "tag": "water", "position": [0, -16, 150], "scale": [4000, 28, 4000],
         "components": [trigger_box()]}]}


def main():
    world = {"name": "World", "children": [sea(), city(), skyway(), tutorial_row(), harbour()]}
    out = os.path.join(os.path.dirname(__file__), "..", "assets", "templates", "scifi_world.json")
    with open(out, "w") as f:
        json.dump(world, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
