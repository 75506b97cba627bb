#!/usr/bin/env python3
"""Writes assets/scenes/Scifi Gameplay.json: the gameplay scene's services, vehicles, cameras and
panels around the world template, and the career levels with their checkpoint rings
(assets/templates/checkpoint_ring.json). Run after a change and commit the result.

Rings must stay clear of the buildings of tools/make_world.py: the script refuses to write a
course whose ring comes within RING_CLEARANCE m of a building or whose straight legs pass within
LEG_CLEARANCE m of one."""
import json
import math
import os

BIKES = [f"Bikes/Bike{i}" for i in range(5)]
JETS = [f"Jets/Jet{i}" for i in range(5)]
START = {"position": [-400, 0.6, -360], "rotation": [0, 90, 0]}
HERE = os.path.dirname(__file__)
ASSETS = os.path.join(HERE, "..", "assets")

# --- career courses --------------------------------------------------------------------------
# Level n: its start point on a road (x, z, heading in degrees: 0 north, 90 east) and its rings
# (x, height, z) in flying order. Level 1 is three rings in a line 40 m up ahead of the start;
# difficulty then grows through turns and height changes, low passes along the bridge, weaves
# along the city's streets between towers, to long courses with climbs over the roofs and dives.
SKY, HARB = -360, 420  # the Skyway and the harbour road / bridge (z)
COURSES = [
    # level 1
    ((-400, SKY, 90), [(-180, 40, SKY), (-80, 40, SKY), (20, 40, SKY)]),
    # level 2
    ((-400, SKY, 90), [(-200, 35, SKY), (-90, 50, SKY), (20, 60, -352), (130, 45, SKY)]),
    # level 3
    ((-150, SKY, 90), [(20, 40, SKY), (140, 45, -352), (225, 50, -300), (250, 55, -210)]),
    # level 4
    ((-300, SKY, 90), [(-100, 40, SKY), (80, 50, -358), (220, 55, -310), (250, 50, -200),
        (300, 45, -100)]),
    # level 5
    ((200, -140, 0), [(200, 35, 0), (200, 50, 100), (200, 65, 200), (200, 50, 300),
        (200, 40, 400)]),
    # level 6
    ((-620, HARB, 90), [(-470, 28, HARB), (-340, 18, HARB), (-210, 15, HARB), (-80, 18, HARB),
        (50, 30, HARB)]),
    # level 7
    ((165, 0, 90), [(280, 40, 0), (380, 45, 0), (500, 50, 0), (500, 55, 100), (500, 55, 180),
        (500, 45, 260)]),
    # level 8
    ((300, -140, 0), [(300, 40, 0), (300, 50, 100), (300, 60, 200), (300, 50, 300), (400, 45, 300),
        (500, 40, 300), (600, 55, 300)]),
    # level 9
    ((-300, SKY, 90), [(-150, 30, SKY), (-20, 60, SKY), (110, 95, -350), (230, 120, -290),
        (250, 100, -190), (300, 60, -100), (400, 40, -100), (500, 70, -100)]),
    # level 10
    ((-700, HARB, 90), [(-560, 40, HARB), (-430, 24, HARB), (-300, 16, HARB), (-160, 15, HARB),
        (-20, 20, HARB), (120, 40, 412), (230, 55, 400), (350, 50, 400)]),
    # level 11
    ((400, -140, 0), [(400, 40, 0), (500, 50, 0), (500, 60, 100), (600, 55, 100), (600, 50, 200),
        (700, 45, 200), (700, 60, 300), (600, 70, 300), (500, 65, 300)]),
    # level 12
    ((-250, SKY, 90), [(-100, 40, SKY), (50, 70, SKY), (200, 100, -330), (250, 90, -220),
        (250, 60, -120), (300, 50, -40), (300, 120, 160), (350, 160, 300), (450, 200, 330),
        (550, 70, 400)]),
    # level 13
    ((-700, HARB, 90), [(-560, 45, HARB), (-400, 22, HARB), (-250, 15, HARB), (-100, 15, HARB),
        (60, 28, HARB), (200, 45, 400), (300, 60, 400), (300, 70, 300), (300, 60, 200),
        (200, 45, 200)]),
    # level 14
    ((700, -140, 0), [(700, 40, -10), (700, 60, 80), (700, 75, 180), (700, 90, 300), (600, 70, 300),
        (500, 55, 300), (400, 50, 300), (400, 110, 200), (400, 200, 100), (400, 150, 0),
        (400, 60, -100)]),
    # level 15
    ((-300, SKY, 90), [(-150, 40, SKY), (0, 80, SKY), (150, 120, -340), (250, 90, -250),
        (250, 50, -150), (350, 40, -100), (500, 60, -100), (500, 90, 0), (500, 60, 100),
        (600, 50, 100), (700, 80, 100), (720, 200, 300)]),
]

RING_CLEARANCE = 12.0
LEG_CLEARANCE = 7.0
RING_ORANGE = [1.0, 0.42, 0.06]
DIGIT_GLOW = [1.0, 0.86, 0.55]
ARROW_GREEN = [0.2, 1.0, 0.3]
# Seven-segment digits: segment name, centre (x, y) and size (x, y) in metres.
SEGMENTS = {"A": ((0, 2), (2.2, 0.6)), "B": ((1.1, 1), (0.6, 2)), "C": ((1.1, -1), (0.6, 2)),
            "D": ((0, -2), (2.2, 0.6)), "E": ((-1.1, -1), (0.6, 2)), "F": ((-1.1, 1), (0.6, 2)),
            "G": ((0, 0), (2.2, 0.6))}
DIGITS = ["ABCDEF", "BC", "ABDEG", "ABCDG", "BCFG", "ACDFG", "ACDEFG", "ABC", "ABCDEFG", "ABCDFG"]


def call(op, target="GameManager", arg=None):
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def label(text, **text_fields):
    return {"name": "Label", "components": [dict({"type": "Text", "text": text}, **text_fields)]}


def small_label(text):
    return label(text, fontSize=26)


def button(name, text, pos, calls, size=None, anchor=None):
    rect = {"type": "RectTransform", "anchoredPosition": pos}
    if size:
        rect["sizeDelta"] = size
    if anchor:
        rect["anchorMin"] = rect["anchorMax"] = anchor
    return {"template": "ui_button", "name": name,
            "components": [rect, {"type": "Button", "onClick": calls}],
            "children": [label(text)]}


def panel(name, title, buttons, title_color=None):
    t = {"type": "Text", "text": title}
    if title_color:
        t["color"] = title_color
    return {"template": "ui_panel", "name": name, "active": False,
            "children": [{"name": "Title", "components": [t]}] + buttons}


def touch(name, key, text, pos, size=150, right=False, small=False):
    rect = {"type": "RectTransform", "anchoredPosition": pos, "sizeDelta": [size, size]}
    if right:
        rect["anchorMin"] = rect["anchorMax"] = [1, 0]
    return {"template": "ui_touch_button", "name": name,
            "components": [rect, {"type": "TouchButton", "key": key}],
            "children": [small_label(text) if small else label(text)]}


def vehicles(kind, paths, first_active, children=None):
    return {"name": kind + "s", "children": [
        dict({"template": f"{kind.lower()}{i}", "name": f"{kind}{i}",
              "active": first_active and i == 0}, **START, **({"children": children} if children else {}))
        for i in range(len(paths))]}


def glowing(name, mesh, position, scale, color, rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color, "emission": color}]}
    if rotation:
        o["rotation"] = rotation
    return o


def guidance():
    """Child 0 of every jet: the career's guidance arrow, floating ahead of the vehicle."""
    arrow = {"name": "Arrow", "tag": "arrow", "active": False, "position": [0, 2.6, 7],
             "components": [{"type": "myLookAt"}],
             "children": [glowing("Shaft", "box", [0, 0, -0.6], [0.35, 0.25, 1.8], ARROW_GREEN),
                          glowing("Head", "cone", [0, 0, 0.6], [1.1, 1.0, 0.5], ARROW_GREEN, [90, 0, 0])]}
    return [{"name": "Guidance", "children": [arrow]}]


# --- checkpoint rings ------------------------------------------------------------------------

def ring_template():
    """A hot-orange ring about 16 m across, to fly through along +Z, with a trigger filling its
    opening and a two-digit number floating inside (segments switched on per ring)."""
    def digit(name, x):
        return {"name": name, "position": [x, 0, 0], "children": [
            dict(glowing(seg, "box", [cx, cy, 0], [sx, sy, 0.3], DIGIT_GLOW), active=False)
            for seg, ((cx, cy), (sx, sy)) in SEGMENTS.items()]}
    return {"name": "CheckpointRing",
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [14, 14, 4]},
                           {"type": "CheckPointCollect"}],
            "children": [glowing("Ring", "torus", [0, 0, 0], [16, 16, 12], RING_ORANGE),
                         {"name": "Number", "scale": [1.2, 1.2, 1],
                          "children": [digit("Tens", -1.6), digit("Ones", 1.6)]}]}


def number_overrides(n):
    def lit(name, d, x=None):
        o = {"name": name, "children": [{"name": seg, "active": True} for seg in DIGITS[d]]}
        if x is not None:
            o["position"] = [x, 0, 0]
        return o
    shown = [lit("Ones", n % 10, 0 if n < 10 else None)]
    if n >= 10:
        shown.insert(0, lit("Tens", n // 10))
    return [{"name": "Number", "children": shown}]


def heading(a, b):
    """Euler degrees turning +Z from a towards b (pitch, then yaw)."""
    dx, dy, dz = (b[i] - a[i] for i in range(3))
    flat = math.hypot(dx, dz)
    return [round(-math.degrees(math.atan2(dy, flat)), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


def ring_at(k, rings, start):
    """Ring k faces along the line from the point before it to the point after it."""
    before = rings[k - 1] if k > 0 else start
    after = rings[k + 1] if k + 1 < len(rings) else rings[k]
    if after == rings[k]:
        after = [2 * rings[k][i] - before[i] for i in range(3)]
    x, y, z = rings[k]
    return {"template": "checkpoint_ring", "name": f"Checkpoint{k + 1}", "active": k == 0,
            "position": [x, y, z], "rotation": heading(before, after),
            "children": number_overrides(k + 1)}


def career_levels():
    levels, starts = [], []
    for n, ((sx, sz, yaw), rings) in enumerate(COURSES, 1):
        start = (sx, 0.6, sz)
        starts.append({"name": f"Level{n}", "position": list(start), "rotation": [0, yaw, 0]})
        levels.append({"name": f"Level{n}", "active": False,
                       "children": [ring_at(k, rings, start) for k in range(len(rings))]})
    return {"name": "Career", "children": [{"name": "Levels", "children": levels},
                                            {"name": "StartPoints", "children": starts}]}


def buildings():
    """The solid scenery of the world template as boxes (name, low corner, high corner)."""
    with open(os.path.join(ASSETS, "templates", "scifi_world.json")) as f:
        world = json.load(f)
    found = []

    def walk(o):
        solid = any(c["type"] == "BoxCollider" and not c.get("isTrigger") for c in o.get("components", []))
        if solid and o.get("tag") != "floor":
            p, s = o["position"], o["scale"]
            found.append((o["name"], [p[i] - s[i] / 2 for i in range(3)], [p[i] + s[i] / 2 for i in range(3)]))
        for c in o.get("children", []):
            walk(c)
    walk(world)
    return found


def clearance(point, boxes):
    def gap(box):
        _, lo, hi = box
        return math.sqrt(sum(max(lo[i] - point[i], 0, point[i] - hi[i]) ** 2 for i in range(3)))
    return min(gap(b) for b in boxes)


def check_courses():
    boxes = buildings()
    problems = []
    for n, (_, rings) in enumerate(COURSES, 1):
        for k, ring in enumerate(rings):
            if clearance(ring, boxes) < RING_CLEARANCE:
                problems.append(f"level {n} ring {k + 1} at {ring} is within {RING_CLEARANCE} m of a building")
            if k and min(clearance([a + (b - a) * t / 20 for a, b in zip(rings[k - 1], ring)], boxes)
                         for t in range(1, 20)) < LEG_CLEARANCE:
                problems.append(f"level {n}: the way from ring {k} to ring {k + 1} passes a building")
    if problems:
        raise SystemExit("\n".join(problems))


# --- career interface ------------------------------------------------------------------------

def rect(**fields):
    return dict({"type": "RectTransform"}, **fields)


def career_hud():
    """The balance and the checkpoint counter; each keeps its text on its first child."""
    def display(name, tag, anchor, pos, text, color, active):
        o = {"name": name, "active": active, "components": [
            rect(anchorMin=anchor, anchorMax=anchor, pivot=anchor, anchoredPosition=pos, sizeDelta=[230, 64]),
            {"type": "Image", "color": [0.02, 0.03, 0.1, 0.7], "raycastTarget": False}],
            "children": [{"name": "Text", "components": [
                rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                {"type": "Text", "text": text, "fontSize": 34, "color": color, "raycastTarget": False}]}]}
        if tag:
            o["tag"] = tag
        return o
    return [display("Earning", None, [0, 1], [20, -20], "0 XP", "#ffd34f", True),
            display("CheckpointStatus", "checkPointStatus", [0.5, 1], [0, -20], "0/0", "#ff8a2a", False)]


def flash():
    return {"name": "Flash", "active": False, "components": [
        rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        {"type": "Image", "color": [1, 0.62, 0.25, 0], "raycastTarget": False},
        {"type": "AudioSource", "clip": "coin", "pitch": 1.25, "playOnAwake": False},
        {"type": "Animation", "states": {"Flash": {"loop": False, "tracks": [
            {"path": "", "property": "alpha", "keys": [[0, 0.55], [0.35, 0]]}]}}}]}


def instruction_panel():
    """A card along the bottom of the screen, so the first ring stays in sight while it is read."""
    body = {"name": "Body", "components": [
        rect(anchoredPosition=[-70, -232], sizeDelta=[760, 120]),
        # Typed lines stay where they start: text aligned to the top left does not shift as it grows.
        {"type": "Text", "fontSize": 26, "raycastTarget": False, "alignment": "upperLeft",
         "text": "Ride fast down the road and press FLY once it wakes.\n"
                 "Then fly through the orange rings in their numbered order:\n"
                 "the green arrow points at the next one."},
        # Typed out as the card appears, about a letter a frame.
        {"type": "TextTyper", "letterPause": 0.016}]}
    return {"template": "ui_panel", "name": "Instructions", "active": False,
            "components": [{"type": "Image", "color": [0, 0, 0, 0]}],
            "children": [
                {"name": "Box", "components": [rect(anchoredPosition=[0, -215], sizeDelta=[1040, 250])]},
                {"name": "Title", "components": [rect(anchoredPosition=[0, -125], sizeDelta=[660, 60]),
                                                 {"type": "Text", "text": "MISSION"}]},
                body,
                button("Ok", "OK", [400, -225], [call("cancelInstructionPanel", "Modes/CareerMode")],
                       size=[180, 80])]}


def career_mode():
    return {"type": "CareerMode", "flash": "Panels/Flash", "gm": "GameManager",
            "levelCompleteEarningTxt": "Panels/Complete/Earned", "AllGroundStunts": "GroundStunts",
            "earning": "Controls/Earning", "controlButtonsCar": "Controls/MskControls",
            "instructionPanel": "Panels/Instructions", "bikeCamera": "MainCamera", "vehicles": BIKES,
            "positionInEachLevel": [f"Career/StartPoints/Level{n}" for n in range(1, len(COURSES) + 1)],
            "levels": [f"Career/Levels/Level{n}" for n in range(1, len(COURSES) + 1)],
            "totalCheckpointsIn": [len(rings) for _, rings in COURSES],
            "checkpointsStatus": "Controls/CheckpointStatus"}


def controls():
    ground = {"name": "MskControls", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [
            touch("Left", "a", "<", [110, 110]),
            touch("Right", "d", ">", [290, 110]),
            touch("Race", "w", "GO", [-110, 130], size=170, right=True),
            touch("Brake", "s", "BRAKE", [-300, 100], size=130, right=True, small=True),
            touch("Nitro", "space", "N2O", [-110, 330], size=120, right=True),
            touch("Reset", "r", "RESET", [110, 290], size=110, small=True),
            # The manager wakes this button above a ground speed of 30.
            {"template": "ui_button", "name": "Convert",
             "components": [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
                             "anchoredPosition": [-110, 120], "sizeDelta": [170, 90]},
                            {"type": "Button", "interactable": False, "onClick": [call("ToJet")]}],
             "children": [label("FLY", fontSize=38)]},
            button("Pause", "II", [-90, -50], [call("Pause")], size=[120, 70], anchor=[1, 1]),
            button("View", "VIEW", [-230, -50], [call("ChangeView", "MainCamera")], size=[130, 70],
                   anchor=[1, 1]),
        ]}
    # In the air the same keys fly: race climbs, brake dives, steering banks and turns.
    fly = {"name": "JetControls", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [
            touch("TiltLeft", "a", "<", [110, 110]),
            touch("TiltRight", "d", ">", [290, 110]),
            touch("Lift", "w", "UP", [-110, 260], size=150, right=True),
            touch("Dive", "s", "DOWN", [-110, 90], size=130, right=True, small=True),
            touch("Boost", "space", "N2O", [-290, 100], size=120, right=True),
            {"template": "ui_button", "name": "ToBike",
             "components": [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
                             "anchoredPosition": [-110, 160], "sizeDelta": [170, 90]},
                            {"type": "Button", "onClick": [call("ToMSK")]}],
             "children": [label("RIDE", fontSize=38)]},
            button("Pause", "II", [-90, -50], [call("Pause")], size=[120, 70], anchor=[1, 1]),
            button("View", "VIEW", [-230, -50], [call("ChangeView", "MainCamera")], size=[130, 70],
                   anchor=[1, 1]),
        ]}
    return {"name": "Controls", "tag": "mskCanvas", "components": [{"type": "Canvas", "sortOrder": -2}],
            "children": [ground, fly] + career_hud()}


def panels():
    return {"name": "Panels", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
        panel("Paused", "PAUSED", [
            button("Resume", "Resume", [0, 50], [call("Resume")]),
            button("Restart", "Restart", [0, -40], [call("Restart")]),
            button("MainMenu", "Main Menu", [0, -130], [call("mainMenu")])]),
        panel("Exit", "Quit the game?", [
            button("Yes", "Yes", [-150, -40], [call("OnExitYes")]),
            button("No", "No", [150, -40], [call("OnExitNo")])]),
        panel("Failed", "LEVEL FAILED", [
            button("Restart", "Restart", [0, 0], [call("Restart")]),
            button("MainMenu", "Main Menu", [0, -90], [call("mainMenu")])], title_color="#ff5a6e"),
        panel("Complete", "LEVEL COMPLETE", [
            {"name": "Earned", "components": [rect(anchoredPosition=[0, 100], sizeDelta=[600, 60]),
                                              {"type": "Text", "text": "0 XP", "fontSize": 40,
                                               "color": "#ffd34f", "raycastTarget": False}]},
            button("Next", "Next", [0, 40], [call("Next")]),
            button("Restart", "Restart", [0, -50], [call("Restart")]),
            button("MainMenu", "Main Menu", [0, -140], [call("mainMenu")])], title_color="#7dff6a"),
        {"template": "ui_panel", "name": "Rate", "active": False,
         "components": [{"type": "Image", "color": [0, 0, 0, 0]}],
         "children": [
             {"name": "Box", "components": [{"type": "RectTransform", "anchoredPosition": [0, -150],
                                             "sizeDelta": [560, 220]}]},
             {"name": "Title", "components": [{"type": "RectTransform", "anchoredPosition": [0, -100]},
                                              {"type": "Text", "text": "Enjoying Skyshift? Rate it!",
                                               "fontSize": 32}]},
             button("Yes", "Rate", [-140, -190], [call("rateYes"), call("SetActive", "Panels/Rate", 0)],
                    size=[220, 70]),
             button("Later", "Later", [140, -190], [call("SetActive", "Panels/Rate", 0)], size=[220, 70])]},
        {"name": "Advert", "active": False, "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -12], "sizeDelta": [728, 90]},
            {"type": "Image", "color": "#1d1238", "raycastTarget": False}],
         "children": [{"name": "Label", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Text", "text": "Advertisement", "fontSize": 26, "color": "#b79cff",
              "raycastTarget": False}]}]},
        instruction_panel(),
        flash(),
        {"template": "loading_panel", "name": "Loading", "active": False},
    ]}


def scene():
    return {
        "settings": {
            "fog": {"start": 80, "end": 900, "color": [0.07, 0.07, 0.23]},
            "light": {"direction": [-0.35, -1, 0.45], "color": [0.55, 0.6, 0.95], "intensity": 1.1,
                      "ambient": [0.24, 0.24, 0.42]},
        },
        "objects": [
            {"name": "Services", "children": [
                {"name": "AdsLoader", "components": [{"type": "AdsLoader"}]},
                {"name": "LoadingManager", "components": [
                    {"type": "LoadingManager",
                     "loadingImages": [f"Panels/Loading/Lights/Light{i}" for i in range(1, 5)],
                     "loadingBar": "Panels/Loading/Bar", "loadingText": "Panels/Loading/Percent"}]}]},
            {"name": "GameManager", "tag": "gameManager", "components": [
                {"type": "GameManager", "jetConvertButton": "Controls/MskControls/Convert",
                 "mskCamera": "MainCamera", "loading": "Panels/Loading",
                 "freeMode": "Modes/FreeMode", "careerMode": "Modes/CareerMode",
                 "tutorialMode": "Modes/TutorialMode", "levelFailPanel": "Panels/Failed",
                 "levelPausePanel": "Panels/Paused", "LevelCompletePanel": "Panels/Complete",
                 "LevelCompleteParticle": "MainCamera/Celebration", "exitpanel": "Panels/Exit",
                 "nativeAd": "Panels/Advert", "rateUsPanel": "Panels/Rate",
                 "mskControls": "Controls/MskControls", "jetControls": "Controls/JetControls",
                 "mskBikes": BIKES, "jetBikes": JETS},
                {"type": "AudioSource", "clip": "music", "loop": True, "volume": 0.45}]},
            {"name": "Modes", "children": [
                {"name": "TutorialMode", "tag": "tutorialMode", "active": False},
                {"name": "FreeMode", "tag": "freeMode", "active": False},
                {"name": "CareerMode", "tag": "careerMode", "active": False,
                 "components": [career_mode()]}]},
            {"template": "scifi_world"},
            # The stunt rings over the roads gather here; career shows them.
            {"name": "GroundStunts", "active": False},
            career_levels(),
            vehicles("Bike", BIKES, True),
            vehicles("Jet", JETS, False, guidance()),
            {"name": "MainCamera", "tag": "MainCamera", "position": [-408, 3, -360], "rotation": [8, 90, 0],
             "components": [
                 {"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.3, "farClipPlane": 1200,
                  "clearFlags": "sky"},
                 {"type": "MotorbikeCamera", "target": BIKES[0],
                  "cameraViewPoints": [f"{BIKES[0]}/{v}" for v in ("ChaseView", "CloseView", "RiderView")]},
                 {"type": "MotorbikeCameraFollow"}],
             "children": [
                 {"name": "Celebration", "active": False, "position": [0, -1, 9], "components": [
                     {"type": "ParticleSystem", "emissionRate": 90, "lifetime": 1.6, "startSpeed": 4,
                      "startSize": 0.35, "startColor": [1, 0.9, 0.3, 1], "endColor": [1, 0.2, 0.8, 0],
                      "gravity": [0, -2, 0], "maxParticles": 200, "additive": True, "playOnAwake": True}]}]},
            controls(),
            panels(),
            {"template": "fade_screen", "name": "FadeScreen"},
        ]}


def write(path, content):
    with open(os.path.join(ASSETS, path), "w") as f:
        json.dump(content, f, indent=1)
        f.write("\n")


def main():
    check_courses()
    write(os.path.join("templates", "checkpoint_ring.json"), ring_template())
    write(os.path.join("scenes", "Scifi Gameplay.json"), scene())


if __name__ == "__main__":
    main()
