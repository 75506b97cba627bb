#!/usr/bin/env python3
"""Writes assets/scenes/Scifi Gameplay.json: the gameplay scene's services, vehicles, cameras and
panels around the world template, and the career levels with their checkpoint rings
(assets/templates/checkpoint_ring.json). Run after a change and commit the result.

Rings must stay clear of the buildings of tools/make_world.py: the script flies every course as
the built-in player does and refuses to write one whose ring comes within RING_CLEARANCE m of a
building, whose rings the flight misses, or whose flown path passes within FLY_CLEARANCE m of
a building."""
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
    # level 7: along the city's south edge, round its corner and up its east side
    ((165, -100, 90), [(280, 40, -106), (400, 45, -108), (520, 50, -108), (640, 55, -106),
        (703, 55, -103), (712, 55, -20), (712, 50, 70)]),
    # level 8: up an avenue between the towers and into a street across
    ((300, -140, 0), [(300, 40, -40), (300, 50, 60), (300, 55, 150), (300, 55, 205), (400, 50, 200),
        (500, 45, 200), (600, 55, 200)]),
    # level 9
    ((-300, SKY, 90), [(-150, 30, SKY), (-20, 60, SKY), (110, 95, -350), (230, 120, -290),
        (250, 100, -190), (300, 60, -115), (400, 40, -112), (500, 70, -112)]),
    # level 10
    ((-700, HARB, 90), [(-560, 40, HARB), (-430, 24, HARB), (-300, 16, HARB), (-160, 15, HARB),
        (-20, 20, HARB), (120, 40, 414), (230, 55, 410), (350, 50, 410)]),
    # level 11: a zigzag through the streets, two blocks a leg
    ((400, -140, 0), [(400, 40, -20), (400, 50, 65), (480, 55, 100), (565, 55, 100), (600, 50, 180),
        (600, 50, 265), (520, 55, 300), (435, 60, 300), (400, 60, 370), (550, 55, 412)]),
    # level 12: the Skyway, the south edge, up an avenue, over the roofs and down to the north edge
    ((-250, SKY, 90), [(-100, 40, SKY), (200, 100, -330), (250, 90, -230), (255, 60, -140),
        (340, 50, -112), (470, 50, -108), (500, 60, 60), (500, 100, 150), (500, 145, 240),
        (470, 190, 330), (370, 150, 412), (250, 80, 412)]),
    # level 13: low over the bridge, along the north edge, down through the plaza and over the roofs
    ((-700, HARB, 90), [(-560, 45, HARB), (-400, 22, HARB), (-250, 15, HARB), (-100, 15, HARB),
        (60, 28, HARB), (200, 45, 412), (365, 55, 410), (400, 60, 320), (385, 60, 260), (320, 80, 240),
        (240, 110, 230), (130, 70, 225)]),
    # level 14: up the east edge, a street west, through the plaza, a climb over the roofs, a dive
    ((700, -140, 0), [(712, 40, -40), (712, 60, 60), (712, 75, 160), (705, 85, 265), (620, 80, 301),
        (520, 75, 301), (405, 85, 301), (395, 110, 210), (400, 170, 80), (400, 150, -20),
        (400, 90, -130)]),
    # level 15: the Skyway, the south edge, an avenue, a street and the east edge
    ((-300, SKY, 90), [(-150, 40, SKY), (0, 80, SKY), (150, 120, -340), (250, 90, -250),
        (250, 50, -150), (350, 40, -112), (465, 45, -108), (500, 55, 0), (500, 65, 165),
        (600, 65, 200), (665, 70, 200), (712, 90, 290)]),
]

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
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6.1, 6.1, 4]},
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


def ring_at(k, rings, facing):
    """Ring k faces the way the jet flies through it."""
    x, y, z = rings[k]
    return {"template": "checkpoint_ring", "name": f"Checkpoint{k + 1}", "active": k == 0,
            "position": [x, y, z], "rotation": heading([0, 0, 0], facing),
            "children": number_overrides(k + 1)}


def career_levels():
    levels, starts = [], []
    for n, ((sx, sz, yaw), rings) in enumerate(COURSES, 1):
        starts.append({"name": f"Level{n}", "position": [sx, 0.6, sz], "rotation": [0, yaw, 0]})
        facings = flown(n).facings
        levels.append({"name": f"Level{n}", "active": False,
                       "children": [ring_at(k, rings, facings[k]) for k in range(len(rings))]})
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


def gap(point, box):
    _, lo, hi = box
    return math.sqrt(sum(max(lo[i] - point[i], 0, point[i] - hi[i]) ** 2 for i in range(3)))


def clearance(point, boxes):
    return min(gap(point, b) for b in boxes)


# --- the flown path ----------------------------------------------------------------------------
# A course is laid for the path a jet flies by following the arrow, which turns towards the due
# ring only once the last one is passed. The flight below is the built-in player's (src/app/
# autoplay.cpp: bank and climb towards the due ring's middle, within 2 degrees) on the jet's
# flying set-up (src/platform/packages/motorbike_controller.h: cruise 85 shown, 90 degrees a
# second of turn, the nose up or down to 35 degrees at 60 a second, the velocity following the
# nose at 3 a second).
STEP = 0.02
CRUISE = 85 / 2.7
TURN_RATE, STEER_RESPONSE = 90.0, 5.0
CLIMB_ANGLE, PITCH_RESPONSE = 35.0, 60.0
FLY_RESPONSE = 3.0
AIM_TOLERANCE = 2.0
COMMIT_DISTANCE = 10.0
# A ring missed close by lies inside the turning circle: the jet flies on and comes round.
COME_ROUND_DISTANCE, COME_ROUND_DEGREES = 45.0, 60.0
JET_MIDDLE = 0.85
# The bike rides this far from the start point and reaches this speed before the jet takes over.
TAKE_OFF_RUN, TAKE_OFF_SPEED = 18.0, 20.0
# A pass: the jet's middle within PASS_RADIUS of the ring's middle (the trigger fills the
# opening to about 4.3 m); the next ring shows once the jet is PASS_DEPTH beyond it.
PASS_RADIUS, PASS_DEPTH = 2.0, 3.5
# Further off the jet turns back for another go (in LEG_SECONDS or never).
NEAR_MISS = 15.0
# The jet's middle keeps this far from every building all the way: room for a player who
# reacts late or steers roughly.
FLY_CLEARANCE = 8.0
# A player who reacts late still flies clear, and through the trigger (4.3 m, less a margin).
LATE_REACTION, LATE_CLEARANCE, LATE_PASS_RADIUS = 0.2, 4.0, 3.6
RING_CLEARANCE = 12.0
LEG_SECONDS = 20.0


class Flight:
    """How one course was flown: the way through each ring, the nearest building, what went wrong."""
    def __init__(self):
        self.facings, self.problems = [], []
        self.closest = (math.inf, None, None)  # clearance, where, building

    def passing(self, p, nearby):
        for b in nearby.around(p):
            g = gap(p, b)
            if g < self.closest[0]:
                self.closest = (g, tuple(round(c) for c in p), b[0])


def approach(value, target, step):
    return min(value + step, target) if value < target else max(value - step, target)


def signed_degrees(a, b):
    d = math.degrees(b - a)
    return (d + 180) % 360 - 180


class Nearby:
    """The boxes near a point, found through a coarse grid over the map."""
    CELL = 40.0

    def __init__(self, boxes, reach):
        self.cells = {}
        for b in boxes:
            _, lo, hi = b
            for cx in range(int((lo[0] - reach) // self.CELL), int((hi[0] + reach) // self.CELL) + 1):
                for cz in range(int((lo[2] - reach) // self.CELL), int((hi[2] + reach) // self.CELL) + 1):
                    self.cells.setdefault((cx, cz), []).append(b)

    def around(self, p):
        return self.cells.get((int(p[0] // self.CELL), int(p[2] // self.CELL)), [])


class Jet:
    """The jet's middle as the flying set-up moves it, from where the bike hands over."""
    def __init__(self, start):
        sx, sz, yaw = start
        self.yaw = math.radians(yaw)
        ahead = (math.sin(self.yaw), 0.0, math.cos(self.yaw))
        self.p = [sx + ahead[0] * TAKE_OFF_RUN, 0.6 + JET_MIDDLE, sz + ahead[2] * TAKE_OFF_RUN]
        self.v = [a * TAKE_OFF_SPEED for a in ahead]
        self.steer = self.pitch = 0.0

    def stick_towards(self, ring):
        """The keys the bot holds for the ring: steering and climb, each -1, 0 or 1."""
        to = [ring[i] - self.p[i] for i in range(3)]
        if math.dist(self.p, ring) < COMMIT_DISTANCE:
            return 0, 0
        flat = math.hypot(to[0], to[2])
        turn = signed_degrees(self.yaw, math.atan2(to[0], to[2]))
        if flat < COME_ROUND_DISTANCE and abs(turn) > COME_ROUND_DEGREES:
            turn = 0
        climb = math.degrees(math.atan2(to[1], flat)) - self.pitch
        return ((turn > AIM_TOLERANCE) - (turn < -AIM_TOLERANCE),
                (climb > AIM_TOLERANCE) - (climb < -AIM_TOLERANCE))

    def step(self, steer, climb):
        self.steer = approach(self.steer, steer, STEER_RESPONSE * STEP)
        self.pitch = approach(self.pitch, climb * CLIMB_ANGLE, PITCH_RESPONSE * STEP)
        self.yaw += math.radians(TURN_RATE) * self.steer * STEP
        cp = math.cos(math.radians(self.pitch))
        nose = (math.sin(self.yaw) * cp, math.sin(math.radians(self.pitch)), math.cos(self.yaw) * cp)
        share = 1 - math.exp(-FLY_RESPONSE * STEP)
        self.v = [self.v[i] + (nose[i] * CRUISE - self.v[i]) * share for i in range(3)]
        self.p = [self.p[i] + self.v[i] * STEP for i in range(3)]


def fly(start, rings, nearby, reaction=0.0, reach=PASS_RADIUS):
    """The flight of a player who acts `reaction` seconds after seeing and passes a ring with
    the jet's middle within `reach` of the ring's."""
    jet = Jet(start)
    late = [(0, 0)] * round(reaction / STEP)
    out = Flight()
    for k, ring in enumerate(rings):
        nearest, facing, t = math.inf, None, 0.0
        while True:
            t += STEP
            if t > LEG_SECONDS:
                out.problems.append(f"ring {k + 1} is not reached in {LEG_SECONDS:.0f} s")
                return out
            late.append(jet.stick_towards(ring))
            jet.step(*late.pop(0))
            out.passing(jet.p, nearby)
            d = math.dist(jet.p, ring)
            if d < nearest:
                nearest, facing = d, [c / math.hypot(*jet.v) for c in jet.v]
            beyond = sum((jet.p[i] - ring[i]) * facing[i] for i in range(3))
            if beyond > PASS_DEPTH and nearest < NEAR_MISS:
                break
        if nearest > reach:
            out.problems.append(f"ring {k + 1} is missed by {nearest:.1f} m")
        out.facings.append(facing)
    return out


_flights = {}


def flown(n, late=False):
    """The flight of career level n, laid out once; `late`: of a player who reacts late."""
    if (n, late) not in _flights:
        start, rings = COURSES[n - 1]
        nearby = Nearby(buildings(), FLY_CLEARANCE)
        _flights[n, late] = (fly(start, rings, nearby, LATE_REACTION, LATE_PASS_RADIUS) if late
                             else fly(start, rings, nearby))
    return _flights[n, late]


def check_courses():
    boxes = buildings()
    problems = []
    for n, (_, rings) in enumerate(COURSES, 1):
        for k, ring in enumerate(rings):
            if clearance(ring, boxes) < RING_CLEARANCE:
                problems.append(f"level {n} ring {k + 1} at {ring} is within {RING_CLEARANCE} m of a building")
        for late, room in ((False, FLY_CLEARANCE), (True, LATE_CLEARANCE)):
            flight = flown(n, late)
            who = f"level {n}" + (f", reacting {LATE_REACTION} s late:" if late else ":")
            problems += [f"{who} {p}" for p in flight.problems]
            near, where, what = flight.closest
            if near < room:
                problems.append(f"{who} the flown path passes {near:.1f} m from {what} at {list(where)}")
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
