#!/usr/bin/env python3
"""Writes assets/scenes/Scifi Gameplay.json: the gameplay scene's services, vehicles, cameras and
panels around the world template, the career levels with their checkpoint rings
(assets/templates/checkpoint_ring.json), free ride's start points and circuit, and the tutorial
with its guides' indicators and messages. Run after a change and commit the result.

Rings must stay clear of the buildings of tools/make_world.py: the script flies every course
(the career's, the free-ride circuit and the tutorial's ring) as
the built-in player does and refuses to write one whose ring comes within RING_CLEARANCE m of a
building, whose rings the flight misses, or whose flown path passes within FLY_CLEARANCE m of
a building. It refuses as well stunt rings and coins (tools/stunts_scene.py) that any of those
flights or the bot's rides to its take-offs pass close by, so that they pay only a player who
goes for them."""
import json
import math
import os

from make_flying_vehicles import AIRCRAFT_THROTTLE, chevron, guidance, gun, gun_parts
from make_menus import png
from make_vehicles import glow, part
from take_off_scene import HELIPAD, PLAZA_PAD, TUTORIAL_PAD, by_name, fitted as with_take_off
import stunts_scene as stunts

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

# What the briefing card says of each course, in the order of COURSES.
BRIEFINGS = [
    "Straight down the Skyway: your first flight.",
    "Down the Skyway, climbing gently, with one ring a little off to the side.",
    "Off the end of the Skyway, turning north towards the city as you climb.",
    "Along the Skyway, then a long turn north to the city's south edge.",
    "North up an avenue through the city: up over the middle, then down again.",
    "Low along the harbour road and over the bridge, down to 15 m above the water.",
    "Along the city's south edge, round its corner and up its east side.",
    "Up an avenue between the towers and into a street across.",
    "A long climb off the Skyway to 120 m, then a dive onto the city's south edge.",
    "Low over the harbour and the bridge, then over to the city's north edge.",
    "A zigzag through the streets, two blocks a leg.",
    "The Skyway, the south edge, up an avenue, over the roofs and down to the north edge.",
    "Low over the bridge, along the north edge, down through the plaza and over the roofs.",
    "Up the east edge, a street west, through the plaza, a climb over the roofs and a dive.",
    "The Skyway, the south edge, an avenue, a street and the east edge: the long one.",
]


assert len(BRIEFINGS) == len(COURSES), "every course needs its briefing"


def briefing(text, rings):
    return f"{text}\n{rings} rings in order: press FLY once it wakes, then follow the green arrow."


RING_ORANGE = [1.0, 0.42, 0.06]
DIGIT_GLOW = [1.0, 0.86, 0.55]
CONVERT_SPEED = 30  # the shown speed above which FLY wakes
SPEED_FULL_SCALE = 100
FLY_Y = 425  # FLY's centre above the bottom right corner, over the nitro button
RIDE_TOP = 96  # RIDE's top edge below the top right corner, under the pause button
PANEL_Y = 0
FLASH_ALPHA = 0.13  # one band of the pass flash at its brightest
RING_TRIGGER_RADIUS = 4.3  # a little inside the 4.8 m opening of the 16 m ring
# Seven-segment digits: segment name, centre (x, y) and size (x, y) in metres.
SEGMENTS = {"A": ((0, 2), (2.2, 0.6)), "B": ((1.1, 1), (0.6, 2)), "C": ((1.1, -1), (0.6, 2)),
            "D": ((0, -2), (2.2, 0.6)), "E": ((-1.1, -1), (0.6, 2)), "F": ((-1.1, 1), (0.6, 2)),
            "G": ((0, 0), (2.2, 0.6))}
DIGIT_GAP = 0.9  # between the lit edges of two digits, in the number's units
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


def touch(name, key, text, pos, size=150, right=False, small=False):
    rect = {"type": "RectTransform", "anchoredPosition": pos, "sizeDelta": [size, size]}
    if right:
        rect["anchorMin"] = rect["anchorMax"] = [1, 0]
    return {"template": "ui_touch_button", "name": name,
            "components": [rect, {"type": "TouchButton", "key": key}],
            "children": [small_label(text) if small else label(text)]}


def vehicles(kind, paths, children=None, each=(), **group):
    """Every vehicle starts hidden: the mode controller shows the one the player chose. Each
    scores stunts and coins and pays for collisions, and carries the components `each` adds."""
    return dict({"name": kind + "s", "children": [
        dict({"template": f"{kind.lower()}{i}", "name": f"{kind}{i}", "active": False,
              "components": stunts.scorers() + list(each)},
             **START, **({"children": children} if children else {}))
        for i in range(len(paths))]}, **group)


def wings_animation():
    """On the bikes' group: "Wings On" unfolds the wings of the bike being converted (shown at
    the press) over the 0.75 s before the jet takes its place; "Wings Off" folds them away."""
    def state(keys):
        return {"loop": False, "tracks": [
            {"path": f"Bike{i}/Wings", "property": "localScale", "keys": keys} for i in range(len(BIKES))]}
    folded, spread = [0.05, 1, 1], [1, 1, 1]
    return {"type": "Animation", "playAutomatically": False, "states": {
        "Wings On": state([[0, folded], [0.7, spread]]),
        "Wings Off": state([[0, spread], [0.5, folded]])}}


def glowing(name, mesh, position, scale, color, rotation=None):
    return part(name, mesh, position, scale, color, color, rotation)


# --- checkpoint rings ------------------------------------------------------------------------

def ring_template():
    """A hot-orange ring 16 m across, to fly through along +Z, with a round trigger a little
    inside its opening (a pass counts only through the opening), a two-digit number floating
    inside (segments switched on per ring), fading as the camera comes close."""
    def digit(name, x):
        return {"name": name, "position": [x, 0, 0], "children": [
            dict(glowing(seg, "box", [cx, cy, 0], [sx, sy, 0.3], DIGIT_GLOW), active=False)
            for seg, ((cx, cy), (sx, sy)) in SEGMENTS.items()]}
    return {"name": "CheckpointRing",
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": RING_TRIGGER_RADIUS},
                           {"type": "CheckPointCollect"}, {"type": "RingFade"}],
            "children": [glowing("Ring", "torus", [0, 0, 0], [16, 16, 12], RING_ORANGE),
                         {"name": "Number", "scale": [1.2, 1.2, 1],
                          "children": [digit("Tens", -1.6), digit("Ones", 1.6)]}]}


def lit_extent(d):
    """The left and right edges of digit d's lit segments, about the digit's own centre."""
    return (min(SEGMENTS[seg][0][0] - SEGMENTS[seg][1][0] / 2 for seg in DIGITS[d]),
            max(SEGMENTS[seg][0][0] + SEGMENTS[seg][1][0] / 2 for seg in DIGITS[d]))


def number_overrides(n):
    """The ring's number with its lit segments centred in the ring: a lone "1" sits in the
    middle, not where the right-hand segments of an "8" would be."""
    digits = [("Tens", n // 10), ("Ones", n % 10)] if n >= 10 else [("Ones", n)]
    x, placed = 0.0, []
    for name, d in digits:
        lo, hi = lit_extent(d)
        placed.append((name, d, x - lo))
        x += hi - lo + DIGIT_GAP
    width = x - DIGIT_GAP
    return [{"name": "Number", "children": [
        {"name": name, "position": [round(at - width / 2, 3), 0, 0],
         "children": [{"name": seg, "active": True} for seg in DIGITS[d]]}
        for name, d, at in placed]}]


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
        self.facings, self.problems, self.path = [], [], []
        self.closest = (math.inf, None, None)  # clearance, where, building

    def passing(self, p, nearby):
        self.path.append(tuple(p))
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
        # A far ring takes the time to fly there on top.
        limit = LEG_SECONDS + math.dist(jet.p, ring) / CRUISE
        while True:
            t += STEP
            if t > limit:
                out.problems.append(f"ring {k + 1} is not reached in {limit:.0f} s")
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


def course_problems(name, rings, flights, boxes):
    """What is wrong with one course: rings too near a building, and for each of its two flights
    (on time, late) the rings missed and the closest pass of a building."""
    problems = []
    for k, ring in enumerate(rings):
        if clearance(ring, boxes) < RING_CLEARANCE:
            problems.append(f"{name} ring {k + 1} at {ring} is within {RING_CLEARANCE} m of a building")
    for late, room in ((False, FLY_CLEARANCE), (True, LATE_CLEARANCE)):
        flight = flights(late)
        who = name + (f", reacting {LATE_REACTION} s late:" if late else ":")
        problems += [f"{who} {p}" for p in flight.problems]
        near, where, what = flight.closest
        if near < room:
            problems.append(f"{who} the flown path passes {near:.1f} m from {what} at {list(where)}")
    return problems


def check_courses():
    boxes = buildings()
    problems = []
    for n, (_, rings) in enumerate(COURSES, 1):
        problems += course_problems(f"level {n}", rings, lambda late, n=n: flown(n, late), boxes)
    for pad, start in FREE_TAKE_OFFS.items():
        problems += course_problems(f"the free-ride circuit from {pad}", FREE_CIRCUIT,
                                    lambda late, start=start: course_flight(start, FREE_CIRCUIT, late), boxes)
    problems += course_problems("the tutorial", [TUTORIAL_RING], tutorial_flight, boxes)
    problems += stunt_problems(boxes)
    problems += [f"hover ring {k + 1} at {ring} is within {RING_CLEARANCE} m of a building"
                 for k, ring in enumerate(HOVER_RINGS) if clearance(ring, boxes) < RING_CLEARANCE]
    if problems:
        raise SystemExit("\n".join(problems))


# --- stunt rings and coins ------------------------------------------------------------------
# How far the flown paths keep from a stunt ring's or a coin's middle, and the bot's rides on
# the ground (their middle lines) from a ground ring's or a coin's.
AIR_STUNT_CLEARANCE, GROUND_STUNT_CLEARANCE, COIN_FLY_CLEARANCE = 30.0, 8.0, 6.0
RIDE_CLEARANCE = 3.5
# The bike rides this far from a start before it flies (more than the take-off run).
RIDE_BEFORE_FLIGHT = 40.0


def every_flight():
    """Each flight the courses are laid for, on time and late, with its name."""
    flights = [(f"level {n}", flown(n, late)) for n in range(1, len(COURSES) + 1) for late in (False, True)]
    flights += [("the free-ride circuit", free_flight(late)) for late in (False, True)]
    return flights + [("the tutorial", tutorial_flight(late)) for late in (False, True)]


def ahead(x, z, yaw, metres):
    return (x + math.sin(math.radians(yaw)) * metres, z + math.cos(math.radians(yaw)) * metres)


def rides():
    """The bot's rides on the ground as segments (x, z): from every start a run before the
    flight, from the Skyway's starts on to the plaza's runway and to the helipad, and the
    tutorial's ride to its pad."""
    starts = [start for start, _ in COURSES] + FREE_STARTS
    segments = [((x, z), ahead(x, z, yaw, RIDE_BEFORE_FLIGHT)) for x, z, yaw in starts]
    for x, z, _ in {start for start, _ in COURSES if start[1] == SKY}:
        segments += [((x, z), PLAZA_PAD[:2]), ((x, z), HELIPAD[:2])]
    return segments + [(TUTORIAL_START[:2], TUTORIAL_PAD[:2])]


def off_segment(p, segment):
    """How far the point (x, z) lies from a segment."""
    (ax, az), (bx, bz) = segment
    dx, dz = bx - ax, bz - az
    share = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(p[0] - ax - share * dx, p[1] - az - share * dz)


def nearest_pass(point, flights):
    """The closest any flight comes to a point, and which."""
    return min(((min(math.dist(point, q) for q in flight.path), name) for name, flight in flights),
               default=(math.inf, None))


def stunt_problems(boxes):
    flights, ground_rides = every_flight(), rides()
    ground, air = stunts.ring_centres()
    checks = [("ground stunt ring", centre, GROUND_STUNT_CLEARANCE, True) for centre, _ in ground]
    checks += [("air stunt ring", centre, AIR_STUNT_CLEARANCE, False) for centre, _ in air]
    checks += [("coin", place, COIN_FLY_CLEARANCE, True) for row in stunts.coin_places() for place in row]
    problems = []
    for what, place, room, on_ground in checks:
        near, flight = nearest_pass(place, flights)
        if near < room:
            problems.append(f"the {what} at {list(place)} is {near:.1f} m from the flight of {flight}")
        ride = min(off_segment((place[0], place[2]), s) for s in ground_rides)
        if on_ground and ride < RIDE_CLEARANCE:
            problems.append(f"the {what} at {list(place)} is {ride:.1f} m from a ride of the bot")
        if not on_ground and clearance(place, boxes) < RING_CLEARANCE:
            problems.append(f"the {what} at {list(place)} is within {RING_CLEARANCE} m of a building")
    return problems


# --- career interface ------------------------------------------------------------------------

def rect(**fields):
    return dict({"type": "RectTransform"}, **fields)


def top_left(pos, size):
    return rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=pos, sizeDelta=size)


def hud_text(text, size, color, **fields):
    return {"type": "Text", "text": text, "fontSize": size, "color": color, "raycastTarget": False, **fields}


def career_hud():
    """The balance, the checkpoint counter and the speed; the first two keep their text on their
    first child. Along the top row, clear of the pause and view buttons at every screen shape."""
    backing = {"type": "Image", "color": [0.02, 0.03, 0.1, 0.7], "raycastTarget": False}
    earning = {"name": "Earning", "components": [
        top_left([20, -16], [220, 64]), backing,
        {"type": "BalanceDisplay", "value": "Controls/Earning/Text", "gain": "Controls/Earning/Gain"}],
        "children": [
            {"name": "Text", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                            hud_text("0 XP", 34, "#ffd34f")]},
            {"name": "Gain", "components": [
                rect(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[0, 0.5], anchoredPosition=[10, 0],
                     sizeDelta=[100, 64]),
                hud_text("", 32, [0.5, 1, 0.45, 0], alignment="middleLeft")]}]}
    status = {"name": "CheckpointStatus", "tag": "checkPointStatus", "active": False, "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -16],
             sizeDelta=[180, 64]), backing],
        "children": [{"name": "Text", "components": [
            rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), hud_text("0/0", 34, "#ff8a2a")]}]}
    return [earning, status, penalty_pop_up(), speed_readout(), offscreen_marker(), praise_message(),
            edge_warning()]


def penalty_pop_up():
    """Under the balance while a collision's price is taken: child 1 shows the amount."""
    return {"name": "Penalty", "active": False, "components": [
        top_left([20, -88], [220, 50]), {"type": "Image", "color": [0.3, 0.02, 0.06, 0.8], "raycastTarget": False}],
        "children": [
            {"name": "Label", "components": [rect(anchorMin=[0, 0], anchorMax=[0.5, 1], sizeDelta=[0, 0]),
                                             hud_text("PENALTY", 20, "#ffb3bd")]},
            {"name": "Amount", "components": [rect(anchorMin=[0.5, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                              hud_text("0 XP", 30, "#ff5a6e", alignment="middleLeft")]}]}


def praise_message():
    """The praise of a stunt, across the upper middle of the screen over the scene: below RIDE's
    top and left of it on a 4:3 screen."""
    return {"name": "StuntMessage", "active": False, "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -200],
             sizeDelta=[520, 70]),
        {"type": "Image", "color": [0.02, 0.2, 0.28, 0.65], "raycastTarget": False}],
        "children": [{"name": "Text", "components": [full_rect(), hud_text("", 34, "#9ff6ff")]}]}


def speed_readout():
    """The speed as a number over a bar, with a mark where the FLY button wakes, shown while the
    bike is ridden."""
    bar_width = 150
    mark_x = round(bar_width * CONVERT_SPEED / SPEED_FULL_SCALE - bar_width / 2, 2)
    return {"name": "Speed", "components": [
        rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[20, 70],
             sizeDelta=[190, 84]),
        {"type": "Image", "color": [0.02, 0.03, 0.1, 0.7], "raycastTarget": False},
        {"type": "SpeedReadout", "gm": "GameManager", "value": "Controls/Speed/Value",
         "bar": "Controls/Speed/Bar", "fullScale": SPEED_FULL_SCALE,
         "flyMark": ["Controls/Speed/Mark", "Controls/Speed/MarkLabel"]}],
        "children": [
            {"name": "Value", "components": [rect(anchoredPosition=[-28, 14], sizeDelta=[100, 44]),
                                             hud_text("0", 36, "#eaf8ff", alignment="middleRight")]},
            {"name": "Unit", "components": [rect(anchoredPosition=[62, 10], sizeDelta=[56, 30]),
                                            hud_text("speed", 18, "#8fb6ff", alignment="middleLeft")]},
            {"name": "Track", "components": [rect(anchoredPosition=[0, -24], sizeDelta=[bar_width, 12]),
                                             {"type": "Image", "color": [0.12, 0.16, 0.3, 1],
                                              "raycastTarget": False}]},
            {"name": "Bar", "components": [rect(anchoredPosition=[0, -24], sizeDelta=[bar_width, 12]),
                                           {"type": "Image", "color": "#22e5ff", "fillAmount": 0,
                                            "raycastTarget": False}]},
            {"name": "Mark", "components": [rect(anchoredPosition=[mark_x, -24], sizeDelta=[3, 22]),
                                            {"type": "Image", "color": "#ffd34f", "raycastTarget": False}]},
            {"name": "MarkLabel", "components": [rect(anchoredPosition=[mark_x, -45], sizeDelta=[40, 20]),
                                                 hud_text(str(CONVERT_SPEED), 14, "#ffd34f")]}]}


def offscreen_marker():
    """Fills the screen; its marker sits at the edge towards the due ring while that ring is out
    of view."""
    return {"name": "MarkerArea", "components": [
        rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        {"type": "OffscreenMarker", "arrows": [f"{j}/Guidance/Arrow" for j in JETS]
         + ["Modes/FreeMode/TakeoffArrow", "Modes/TutorialMode/TakeoffArrow"],
         "marker": "Controls/MarkerArea/Marker", "glyph": "Controls/MarkerArea/Marker/Glyph"}],
        "children": [{"name": "Marker", "active": False, "components": [
            rect(sizeDelta=[72, 72]), {"type": "Image", "color": [0.05, 0.02, 0.0, 0.6], "raycastTarget": False}],
            "children": [{"name": "Glyph", "components": [
                rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                hud_text("\u2192", 48, "#ff8a2a")]}]}]}


def flash():
    """The pass flash: a glow along the screen's edges, on its own canvas under the HUD. Two
    bands per edge stack to at most 1 - (1 - FLASH_ALPHA)^2 (the vertical bands stop where the
    horizontal ones begin, so no point is under more than two)."""
    glow = [1, 0.62, 0.25, 0]

    def band(name, anchor_min, anchor_max, pivot, size):
        return {"name": name, "components": [
            rect(anchorMin=anchor_min, anchorMax=anchor_max, pivot=pivot, sizeDelta=size),
            {"type": "Image", "color": glow, "raycastTarget": False}]}
    bands = []
    for depth, label_ in ((40, "Outer"), (100, "Inner")):
        bands += [band(f"Top{label_}", [0, 1], [1, 1], [0.5, 1], [0, depth]),
                  band(f"Bottom{label_}", [0, 0], [1, 0], [0.5, 0], [0, depth]),
                  band(f"Left{label_}", [0, 0], [0, 1], [0, 0.5], [depth, -2 * depth]),
                  band(f"Right{label_}", [1, 0], [1, 1], [1, 0.5], [depth, -2 * depth])]
    return {"name": "PassFlash", "active": False, "components": [
        {"type": "Canvas", "sortOrder": -3},
        {"type": "AudioSource", "clip": "coin", "pitch": 1.25, "playOnAwake": False},
        {"type": "Animation", "states": {"Flash": {"loop": False, "tracks": [
            {"path": b["name"], "property": "alpha", "keys": [[0, FLASH_ALPHA], [0.35, 0]]} for b in bands]}}}],
        "children": bands}


def instruction_panel():
    """A card along the bottom of the screen, so the first ring stays in sight while it is read."""
    body = {"name": "Body", "components": [
        rect(anchoredPosition=[-100, -230], sizeDelta=[650, 140]),
        # Typed lines stay where they start: text aligned to the top left does not shift as it grows.
        {"type": "Text", "fontSize": 24, "raycastTarget": False, "alignment": "upperLeft",
         "text": "Ride fast down the road and press FLY once it wakes.\n"
                 "Then fly through the orange rings in their numbered order:\n"
                 "the green arrow points at the next one."},
        # Typed out as the card appears, about a letter a frame.
        {"type": "TextTyper", "letterPause": 0.016}]}
    return {"template": "ui_panel", "name": "Instructions", "active": False,
            "components": [{"type": "Image", "color": [0, 0, 0, 0]}],
            "children": [
                {"name": "Box", "components": [rect(anchoredPosition=[0, -215], sizeDelta=[900, 260])]},
                {"name": "Title", "components": [rect(anchoredPosition=[0, -125], sizeDelta=[660, 60]),
                                                 {"type": "Text", "text": "MISSION"}]},
                body,
                button("Ok", "OK", [345, -225], [call("cancelInstructionPanel", "Modes/CareerMode")],
                       size=[170, 80])]}


def career_mode():
    return {"type": "CareerMode", "flash": "PassFlash", "gm": "GameManager",
            "levelCompleteEarningTxt": "Panels/Complete/Earned", "AllGroundStunts": "GroundStunts",
            "earning": "Controls/Earning", "controlButtonsCar": "Controls/MskControls",
            "instructionPanel": "Panels/Instructions", "bikeCamera": "CameraRig", "vehicles": BIKES,
            "positionInEachLevel": [f"Career/StartPoints/Level{n}" for n in range(1, len(COURSES) + 1)],
            "levels": [f"Career/Levels/Level{n}" for n in range(1, len(COURSES) + 1)],
            "totalCheckpointsIn": [len(rings) for _, rings in COURSES],
            "checkpointsStatus": "Controls/CheckpointStatus",
            "levelBriefings": [briefing(text, len(rings)) for text, (_, rings) in zip(BRIEFINGS, COURSES)],
            "briefingText": "Panels/Instructions/Body"}


def corner_button(name, text, right_inset, width, calls):
    """The pause and view buttons along the top right."""
    return {"template": "ui_button", "name": name, "components": [
        rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], anchoredPosition=[-right_inset, -16],
             sizeDelta=[width, 64]), {"type": "Button", "onClick": calls}],
        "children": [label(text)]}


def top_right_buttons(flight=False):
    """The jet's VIEW moves on whichever camera chases it: the bike's rig for the twin, the
    flight rig for a take-off's jet (which ignores it while it is not in use)."""
    views = [call("ChangeView", "CameraRig")] + ([call("ChangeView", "JetCam")] if flight else [])
    return [corner_button("Pause", "II", 20, 110, [call("Pause")]),
            corner_button("View", "VIEW", 145, 120, views)]


def flight_corner_buttons():
    """The aircraft's and the helicopter's pause, and their VIEW, which moves the flight camera
    rig's lens on to its next view."""
    return [corner_button("Pause", "II", 20, 110, [call("Pause")]),
            corner_button("View", "VIEW", 145, 120, [call("ChangeView", "JetCam")])]


def convert_button(name, text, place, calls, interactable):
    """FLY and RIDE on the right, one above the other and never overlapping, so a second tap on
    one never lands on the other: FLY counts from the bottom, RIDE from the top."""
    path = f"Controls/{'MskControls' if name == 'Convert' else 'JetControls'}/{name}"
    return {"template": "ui_button", "name": name, "components": [
        dict(place, sizeDelta=[170, 90]),
        {"type": "Button", "interactable": interactable, "onClick": calls},
        {"type": "AudioSource", "clip": "coin", "pitch": 1.6, "volume": 0.6, "playOnAwake": False},
        {"type": "ConvertButtonLook", "label": f"{path}/Label", "edge": f"{path}/Edge"}],
        "children": [label(text, fontSize=38)]}


def full_rect():
    return rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


# The wheel and the stick: under the reset button, and below the pause panel's box at 4:3.
STEER_CENTRE = [170, 102]
STEER_SIZE = 184


def round_image(sprite, color, raycast=True):
    return dict({"type": "Image", "sprite": sprite, "color": color}, **({} if raycast else {"raycastTarget": False}))


def knob(name, size, color):
    """A round mark the wheel or the stick moves by its anchors."""
    return {"name": name, "components": [rect(sizeDelta=[size, size]), round_image("control_knob", color, raycast=False)]}


def steering_rect():
    return rect(anchorMin=[0, 0], anchorMax=[0, 0], anchoredPosition=STEER_CENTRE,
                sizeDelta=[STEER_SIZE, STEER_SIZE])


def race_brake_nitro():
    return [touch("Race", "w", "GO", [-110, 130], size=170, right=True),
            touch("Brake", "s", "BRAKE", [-300, 100], size=130, right=True, small=True),
            touch("Nitro", "space", "N2O", [-110, 300], size=110, right=True)]


def scheme(name, children):
    return {"name": name, "active": name == "TouchButtons", "components": [full_rect()], "children": children}


def control_schemes():
    """The ground controls of each input mode of the settings: the ControlSchemeView on
    MskControls shows the chosen one. Left of the reset button and right of the nitro they share
    the screen with nothing else."""
    base = "Controls/MskControls"
    buttons = scheme("TouchButtons", [
        touch("Left", "a", "<", [110, 110]),
        touch("Right", "d", ">", [290, 110])] + race_brake_nitro())
    wheel = scheme("SteeringWheel", [
        {"name": "Wheel", "components": [
            steering_rect(), round_image("control_wheel", [0.55, 0.9, 1.0, 0.85]),
            {"type": "SteeringWheel", "pressedColor": [0.6, 1.0, 1.0, 1.0],
             "knob": f"{base}/SteeringWheel/Wheel/Knob"}],
         "children": [knob("Knob", 40, "#ffd34f")]}] + race_brake_nitro())
    stick = scheme("Joystick", [
        {"name": "Stick", "components": [
            steering_rect(), round_image("control_pad", [0.35, 0.6, 1.0, 0.75]),
            {"type": "Joystick", "pressedColor": [0.6, 1.0, 1.0, 1.0], "thumb": f"{base}/Joystick/Stick/Thumb"}],
         "children": [knob("Thumb", 96, [0.75, 0.95, 1.0, 0.95])]},
        touch("Nitro", "space", "N2O", [-120, 140], size=150, right=True)])
    tilt = scheme("Tilt", race_brake_nitro() + [
        {"name": "Hint", "components": [
            rect(anchorMin=[0, 0], anchorMax=[0, 0], anchoredPosition=[190, 80], sizeDelta=[250, 56]),
            {"type": "Image", "color": [0.02, 0.03, 0.1, 0.6], "raycastTarget": False}],
         "children": [label("TILT TO STEER", fontSize=26, color="#bff6ff", raycastTarget=False)]}])
    view = {"type": "ControlSchemeView", "touchButtons": f"{base}/TouchButtons", "tilt": f"{base}/Tilt",
            "steeringWheel": f"{base}/SteeringWheel", "joystick": f"{base}/Joystick"}
    return view, [buttons, wheel, stick, tilt]


def controls():
    view, schemes = control_schemes()
    ground = {"name": "MskControls", "components": [full_rect(), view], "children": schemes + [
        touch("Reset", "r", "RESET", [110, 290], size=110, small=True),
        # The manager wakes this button above a ground speed of 30.
        convert_button("Convert", "FLY", rect(anchorMin=[1, 0], anchorMax=[1, 0], anchoredPosition=[-110, FLY_Y]),
                       [call("ToJet")], False),
    ] + top_right_buttons()}
    # In the air the same keys fly: race climbs, brake dives, steering banks and turns.
    flight = {"name": "Flight", "tag": "FlyControl", "components": [full_rect()], "children": [
        touch("TiltLeft", "a", "<", [110, 110]),
        touch("TiltRight", "d", ">", [290, 110]),
        touch("Lift", "w", "UP", [-110, 260], size=150, right=True),
        touch("Dive", "s", "DOWN", [-110, 90], size=130, right=True, small=True),
        touch("Boost", "space", "N2O", [-290, 100], size=120, right=True)]}
    fly = {"name": "JetControls", "tag": "jetControl", "active": False, "components": [full_rect()],
           "children": [flight, convert_button(
               "ToBike", "RIDE", rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                                      anchoredPosition=[-110, -RIDE_TOP]), [call("ToMSK")], True)]
           + top_right_buttons(flight=True) + gun_controls() + [jet_guide()]}
    return {"name": "Controls", "tag": "mskCanvas",
            "components": [{"type": "Canvas", "sortOrder": -2, "safeArea": True}],
            "children": [ground, fly, propeller_controls(), heli_controls()] + career_hud() + [tutorial_count()]}


def throttle_slider():
    """Bottom centre, below the aircraft and narrow enough to stay clear of the tilt and pitch
    buttons on a 4:3 screen: the aircraft's throttle, its range the template's (level flight in
    the middle)."""
    low, high = AIRCRAFT_THROTTLE
    path = "Controls/PropellerControls/Throttle"
    return {"name": "Throttle", "components": [
        rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 70], sizeDelta=[220, 64]),
        {"type": "Image", "color": [0.08, 0.16, 0.36, 0.72]},
        {"type": "Slider", "minValue": low, "maxValue": high, "value": round((low + high) / 2, 5),
         "fill": f"{path}/Fill"},
        # The arrow keys and the gamepad's D-pad open and close the throttle, end to end in 2 s.
        {"type": "SliderKeys", "increaseKey": "up", "decreaseKey": "down", "rate": 0.5}],
        "children": [
            {"name": "Fill", "components": [full_rect(), {"type": "Image", "color": "#22e5ff", "raycastTarget": False}]},
            {"name": "Caption", "components": [
                rect(anchoredPosition=[0, 52], sizeDelta=[220, 36]),
                {"type": "Text", "text": "THROTTLE", "fontSize": 26, "color": "#bff6ff", "raycastTarget": False}]}]}


def propeller_controls():
    """The aircraft: the jet's tilt and pitch buttons (the same keys) and the throttle."""
    return {"name": "PropellerControls", "tag": "propellerControl", "active": False, "components": [full_rect()],
            "children": [
                touch("TiltLeft", "a", "<", [110, 110]),
                touch("TiltRight", "d", ">", [290, 110]),
                touch("Lift", "w", "UP", [-110, 260], size=150, right=True),
                touch("Dive", "s", "DOWN", [-110, 90], size=130, right=True, small=True),
                throttle_slider(), *flight_corner_buttons()]}


def heli_controls():
    """The helicopter's eight keys: its ControlPanel reads them, so these buttons fly it as the
    keyboard and a gamepad do. Left: forward, back and sideways; right: engine up and down and
    the turn."""
    return {"name": "HeliControls", "tag": "heliControl", "active": False, "components": [full_rect()],
            "children": [
                touch("Forward", "w", "FWD", [200, 300], size=120, small=True),
                touch("Back", "s", "BACK", [200, 90], size=120, small=True),
                touch("Left", "a", "<", [70, 195], size=120),
                touch("Right", "d", ">", [330, 195], size=120),
                touch("EngineUp", "up", "UP", [-110, 290], size=140, right=True),
                touch("EngineDown", "down", "DOWN", [-110, 100], size=140, right=True, small=True),
                touch("TurnLeft", "left", "TURN <", [-430, 100], size=120, right=True, small=True),
                touch("TurnRight", "right", "TURN >", [-280, 100], size=120, right=True, small=True),
                *flight_corner_buttons()]}


def panel_box():
    """Every panel's box: below the advert band and above the rate card, at any screen shape."""
    return {"name": "Box", "components": [rect(anchoredPosition=[0, PANEL_Y], sizeDelta=[520, 330])]}


def panel(name, title, buttons, title_color=None, dim=None):
    t = {"type": "Text", "text": title, "fontSize": 42}
    if title_color:
        t["color"] = title_color
    return {"template": "ui_panel", "name": name, "active": False,
            **({"components": [{"type": "Image", "color": dim}]} if dim else {}),
            "children": [panel_box(),
                         {"name": "Title", "components": [rect(anchoredPosition=[0, 140], sizeDelta=[480, 44]), t]}]
            + buttons}


def panel_button(name, text, y, calls, x=0, width=240):
    return button(name, text, [x, y], calls, size=[width, 62])


def rate_card():
    """The rate prompt: a card along the bottom, clear of the complete panel's buttons, that
    slides in once the reward has counted up on the HUD. It blocks nothing around it."""
    card = {"name": "Card", "active": False, "components": [
        rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 24],
             sizeDelta=[520, 146]),
        {"type": "Image", "color": "#0c1636"}],
        "children": [
            {"name": "Glow", "components": [rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                                                 sizeDelta=[0, 5]),
                                            {"type": "Image", "color": "#ffd34f", "raycastTarget": False}]},
            {"name": "Title", "components": [rect(anchoredPosition=[0, 38], sizeDelta=[480, 44]),
                                             {"type": "Text", "text": "Enjoying Skyshift? Rate it!",
                                              "fontSize": 30, "color": "#eaf8ff", "raycastTarget": False}]},
            button("Yes", "Rate", [-125, -30], [call("rateYes"), call("SetActive", "Panels/Rate", 0)],
                   size=[220, 62]),
            button("Later", "Later", [125, -30], [call("SetActive", "Panels/Rate", 0)], size=[220, 62])]}
    # Game time runs at half speed behind the complete panel: 0.8 s here is 1.6 s on the clock.
    return {"name": "Rate", "active": False, "components": [
        full_rect(), {"type": "Animation", "defaultState": "Appear", "states": {"Appear": {"loop": False, "tracks": [
            {"path": "Card", "property": "active", "keys": [[0, False], [0.8, True]]}]}}}],
        "children": [card]}


def advert():
    """The advert band, under the HUD's top row and above the panels' boxes."""
    return {"name": "Advert", "active": False, "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -92],
             sizeDelta=[600, 64]),
        {"type": "Image", "color": "#1d1238", "raycastTarget": False}],
        "children": [{"name": "Label", "components": [
            full_rect(), {"type": "Text", "text": "Advertisement", "fontSize": 26, "color": "#b79cff",
                          "raycastTarget": False}]}]}


def panels():
    return {"name": "Panels", "components": [{"type": "Canvas", "sortOrder": 5, "safeArea": True}], "children": [
        panel("Paused", "PAUSED", [
            panel_button("Resume", "Resume", 38, [call("Resume")]),
            panel_button("Restart", "Restart", -30, [call("Restart")]),
            panel_button("MainMenu", "Main Menu", -98, [call("mainMenu")])]),
        panel("Exit", "Quit the game?", [
            panel_button("Yes", "Yes", 20, [call("OnExitYes")], x=-125, width=220),
            panel_button("No", "No", 20, [call("OnExitNo")], x=125, width=220)]),
        panel("Failed", "LEVEL FAILED", [
            {"name": "Reason", "components": [rect(anchoredPosition=[0, 92], sizeDelta=[480, 44]),
                                              {"type": "Text", "text": "", "fontSize": 28, "color": "#ffd0d6",
                                               "raycastTarget": False}]},
            panel_button("Restart", "Restart", 38, [call("Restart")]),
            panel_button("MainMenu", "Main Menu", -30, [call("mainMenu")])], title_color="#ff5a6e"),
        panel("Complete", "LEVEL COMPLETE", [
            {"name": "Earned", "components": [rect(anchoredPosition=[0, 92], sizeDelta=[400, 40]),
                                              {"type": "Text", "text": "0 XP", "fontSize": 38,
                                               "color": "#ffd34f", "raycastTarget": False}]},
            panel_button("Next", "Next", 38, [call("Next")]),
            panel_button("Restart", "Restart", -30, [call("Restart")]),
            panel_button("MainMenu", "Main Menu", -98, [call("mainMenu")])], title_color="#7dff6a",
              dim=[0.01, 0.02, 0.07, 0.3]),  # the slowed scene and the celebration show through
        rate_card(),
        advert(),
        instruction_panel(),
        *tutorial_panels(),
        {"template": "loading_panel", "name": "Loading", "active": False},
    ]}


def cameras():
    """The follow rig of the ground vehicle (the manager hides it on the complete screen) and the
    camera it carries, which stays where the rig left it and keeps drawing the slowed scene, with
    the celebration in front of it. The jet's own chase camera joins with the flying cameras."""
    views = [f"{BIKES[0]}/{v}" for v in ("ChaseView", "CloseView", "RiderView")]
    placed = {"position": [-408, 3, -360], "rotation": [8, 90, 0]}
    return [
        dict({"name": "CameraRig", "tag": "MainCamera", "components": [
            {"type": "MotorbikeCamera", "target": BIKES[0], "cameraViewPoints": views},
            {"type": "MotorbikeCameraFollow"}]}, **placed),
        dict({"name": "SceneCamera", "components": [
            {"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.3, "farClipPlane": 1200, "clearFlags": "sky"},
            {"type": "CameraMount", "rig": "CameraRig"}],
            "children": [
                {"name": "Celebration", "active": False, "position": [0, 0, 10], "children": [
                    confetti("Left", -6.5), confetti("Right", 6.5)]}]},
            **placed),
        {"name": "JetCam", "tag": "jetCam", "active": False, "components": [
            {"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.3, "farClipPlane": 1200, "depth": 1}]},
    ]


def confetti(name, x):
    """One of the celebration's two bursts, either side of the complete panel's box."""
    return {"name": name, "position": [x, 0.5, 0], "components": [
        {"type": "ParticleSystem", "emissionRate": 70, "lifetime": 1.8, "startSpeed": 5,
         "startSize": 0.45, "startColor": [1, 0.9, 0.3, 1], "endColor": [1, 0.2, 0.8, 0],
         "gravity": [0, -2.5, 0], "maxParticles": 160, "additive": True, "playOnAwake": True}]}


def arrow_carrier(arrow, target=None):
    """Carries a mode's arrow on the flying vehicle that is out: the take-off's rig, or FLY's jet."""
    carrier = {"type": "ArrowCarrier", "arrow": arrow, "rig": "JetCam", "jets": JETS}
    if target:
        carrier["target"] = target
    return carrier


def takeoff_arrow():
    """Free ride's guidance arrow: found by its tag while free ride runs, then carried by the
    flying vehicles' rig (the object tagged "jetCam") ahead of the vehicle, so it shows in flight
    only."""
    return {"name": "TakeoffArrow", "tag": "takeoffarrow", "position": FREE_ARROW_MOUNT,
            "components": [{"type": "myLookAt"}], "children": chevron()}


# --- free ride -------------------------------------------------------------------------------
# Five start points on roads across the map (x, z, heading), each a ride from a take-off pad.
FREE_STARTS = [(-300, SKY, 90), (-630, -100, 0), (-700, HARB, 90), (500, -140, 0), (180, -100, 90)]
# The air circuit round the city and the harbour (x, height, z), laid as flown from the plaza's
# pad: east off the pad, north up the city's east side, west along its north edge and over the
# harbour, south over Tutorial Row and back east along the Skyway. It is checked as flown from
# each pad a free-ride start can ride to: the plaza's from the Skyway, the city and (by air)
# the harbour, Tutorial Row's from its own start; each pad takes off once, so a second lap
# starts from the other.
FREE_TAKE_OFF = (350, -360, 90)
FREE_CIRCUIT = [(520, 50, -360), (790, 60, -220), (830, 65, 80), (800, 70, 420), (560, 75, 540),
                (240, 60, 540), (-120, 50, 560), (-420, 75, 610), (-620, 60, 300), (-420, 45, -80)]
FREE_ARROW_MOUNT = [0, 2.2, 9]  # on the flight rig: above and ahead of the vehicle it follows
_course_flights = {}


def course_flight(start, rings, late=False):
    """The flight of a course that is not a career level, laid out once."""
    key = (start, tuple(rings), late)
    if key not in _course_flights:
        nearby = Nearby(buildings(), FLY_CLEARANCE)
        _course_flights[key] = (fly(start, rings, nearby, LATE_REACTION, LATE_PASS_RADIUS) if late
                                else fly(start, rings, nearby))
    return _course_flights[key]


def free_flight(late=False):
    return course_flight(FREE_TAKE_OFF, FREE_CIRCUIT, late)


# Beside the plaza's helipad, free ride's hover rings: a short climbing chain over the water
# north of the pad, for the helicopter (which the circuit does not wait for) or anything else
# that flies, shown one at a time while the arrow on the mast by the pad turns to the one due.
# The chain runs once; it counts any collider that enters, and it pays nothing.
HOVER_MAST = [436, 0, -318]
HOVER_RINGS = [(420, 14, -272), (462, 22, -240), (424, 30, -205), (380, 38, -236)]
HOVER_GREEN = [0.49, 1.0, 0.42]


def hover_mast():
    """The mast the hover rings' arrow turns on: a piece of the plaza that free ride builds from
    its template (under the hidden `Templates`) when it starts."""
    return {"name": "HoverMast", "position": HOVER_MAST, "children": [
        part("Mast", "cylinder", [0, 4, 0], [0.5, 8, 0.5], [0.1, 0.11, 0.17]),
        glowing("Band", "cylinder", [0, 6.5, 0], [0.6, 0.3, 0.6], HOVER_GREEN),
        glowing("Cap", "sphere", [0, 8.2, 0], [0.9, 0.9, 0.9], HOVER_GREEN)]}


def hover_rings():
    base = "Modes/FreeMode/HoverRings"
    rings = []
    for k, at in enumerate(HOVER_RINGS):
        came_from = HOVER_RINGS[k - 1] if k else (HELIPAD[0], at[1], HELIPAD[1])
        rings.append({"name": f"Ring{k + 1}", "position": list(at), "rotation": heading(came_from, at),
                      "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 4.5},
                                     {"type": "Checkpoint"}],
                      "children": [glowing("Glow", "torus", [0, 0, 0], [12, 12, 9], HOVER_GREEN)]})
    arrow = {"name": "Arrow", "position": [HOVER_MAST[0], 10.5, HOVER_MAST[2]], "scale": [2, 2, 2],
             "components": [{"type": "LookAtTargetController", "smooth": True, "damping": 3}],
             "children": chevron()}
    return {"name": "HoverRings", "components": [
        {"type": "CheckpointController", "CheckpointsList": [f"{base}/{r['name']}" for r in rings],
         "Arrow": f"{base}/Arrow"},
        {"type": "GamePlayManager", "environmentTemplate": "Templates/HoverMast"}],
        "children": rings + [arrow]}


def free_ride():
    """The free-ride controller with its arrow, its hover rings, its start points and its
    circuit, every circuit ring hidden until a take-off."""
    facings = free_flight().facings
    rings = [dict(ring_at(k, FREE_CIRCUIT, facings[k]), active=False) for k in range(len(FREE_CIRCUIT))]
    starts = [{"name": f"Start{i + 1}", "position": [x, 0.6, z], "rotation": [0, yaw, 0]}
              for i, (x, z, yaw) in enumerate(FREE_STARTS)]
    mode = {"type": "FreeMode", "earning": "Controls/Earning", "controls": "Controls/MskControls",
            "vehicles": BIKES, "randomPlayerSpawnPositions": [f"FreeRide/Starts/{s['name']}" for s in starts],
            "bikeCamera": "CameraRig", "tutorialAirCheckpoints": [f"FreeRide/Circuit/{r['name']}" for r in rings],
            "arrowRig": "JetCam"}
    return ({"name": "FreeMode", "tag": "freeMode", "active": False,
             "components": [mode, dict(arrow_carrier("Modes/FreeMode/TakeoffArrow"), bikes=BIKES,
                                       pads=["TakeOffPads/Plaza", "TakeOffPads/TutorialRow"],
                                       helipads=["TakeOffPads/Helipad"])],
             "children": [takeoff_arrow(), hover_rings()]},
            {"name": "FreeRide", "children": [{"name": "Starts", "children": starts},
                                              {"name": "Circuit", "children": rings}]})


# --- the tutorial -------------------------------------------------------------------------------
# The ride starts on Tutorial Row, heading north to its pad; the tutorial's ring hangs straight
# ahead beyond the pad, out over the water past the road's end, where the take-off's jet flown
# hands off passes ("fly straight on"): it rolls some 150 m along the road before it lifts and
# then climbs about a metre in every 45 m it flies. Tests fly it so, as a new player would.
TUTORIAL_START = (-630, -100, 0)
TUTORIAL_TAKE_OFF = (-630, 98, 0)  # where the jet appears: parked on the pad
TUTORIAL_RING = (-630, 10.8, 740)
# A missed ring is tried again from a point on that flight well before the ring, at its speed.
TUTORIAL_RETRY, TUTORIAL_RETRY_SPEED = (-630, 7.1, 608.5), 44
FREE_TAKE_OFFS = {"the plaza's pad": FREE_TAKE_OFF, "Tutorial Row's pad": TUTORIAL_TAKE_OFF}
INDICATOR = "#ffd34f"
GUIDE_TEXT = "#fff4c2"


def tutorial_flight(late=False):
    return course_flight(TUTORIAL_TAKE_OFF, [TUTORIAL_RING], late)


# Where each taught control sits (anchor, centre, size) in the safe area of the HUD, and which
# way its caption lies: towards the middle of the screen, or where a neighbour is in the way, at
# the caption's centre given from the control's, clear of every control (tests check it).
GROUND_BUTTONS = "Controls/MskControls/TouchButtons"
TAUGHT = {
    "Race": ([1, 0], [-110, 130], [170, 170], [-322, 107]),  # above BRAKE
    "Brake": ([1, 0], [-300, 100], [130, 130], "up-left"),
    "Left": ([0, 0], [110, 110], [150, 150], [280, 160]),  # RESET is above it
    "Right": ([0, 0], [290, 110], [150, 150], [100, 160]),
    "Nitro": ([1, 0], [-110, 300], [110, 110], "left"),
    "Earning": ([0, 1], [130, -48], [220, 64], "down-right"),
    "Pause": ([1, 1], [-75, -48], [110, 64], [-354, -92]),  # below VIEW, left of RIDE
    "Reset": ([0, 0], [110, 290], [110, 110], "right"),
    "Fly": ([1, 0], [-110, FLY_Y], [170, 90], "left"),
    "Count": ([0.5, 1], [0, -48], [300, 64], "down"),
    "Lift": ([1, 0], [-110, 260], [150, 150], [-190, 148]),  # above FIRE
    "Dive": ([1, 0], [-110, 90], [130, 130], [-190, 318]),  # above FIRE and UP
    "TiltLeft": ([0, 0], [110, 110], [150, 150], [280, 160]),
    "TiltRight": ([0, 0], [290, 110], [150, 150], [100, 160]),
    "Ride": ([1, 1], [-110, -RIDE_TOP - 45], [170, 90], "left"),
}
CAPTION_SIZE = [420, 96]
CAPTION_GAP = 24


def caption_at(side, size):
    """Beside the control ("left", "right"), or above or below it ("up", "down") with the
    caption reaching from the control's edge towards the middle ("-left": leftwards)."""
    if isinstance(side, list):
        return side
    w, h = size
    cw, ch = CAPTION_SIZE
    along = {"left": -(cw - w) / 2, "right": (cw - w) / 2, "": 0}
    way, _, reach = side.partition("-")
    return {"left": [-(w + cw) / 2 - CAPTION_GAP, 0], "right": [(w + cw) / 2 + CAPTION_GAP, 0],
            "up": [along[reach], (h + ch) / 2 + CAPTION_GAP],
            "down": [along[reach], -(h + ch) / 2 - CAPTION_GAP]}[way]


# Where the chosen control scheme (the settings' wheel, stick or tilt) puts a taught ground
# control elsewhere than the touch buttons do, and what the caption says there. Tilting has
# nothing on screen to steer with: its indicator frames the scheme's hint and says what to do.
STICK = ([0, 0], STEER_CENTRE, [STEER_SIZE, STEER_SIZE], "right")
TILT_HINT = ([0, 0], [190, 80], [250, 56], "right")
SCHEME_PLACES = {
    "Race": {"Joystick": STICK + ("Push the stick up to ride forward",)},
    "Brake": {"Joystick": STICK + ("Pull the stick down to brake",)},
    "Left": {"SteeringWheel": STICK + ("Turn the wheel left to steer left",),
             "Joystick": STICK + ("Push the stick left to steer left",),
             "Tilt": TILT_HINT + ("Tilt the phone left to steer left",)},
    "Right": {"SteeringWheel": STICK + ("Turn the wheel right to steer right",),
              "Joystick": STICK + ("Push the stick right to steer right",),
              "Tilt": TILT_HINT + ("Tilt the phone right to steer right",)},
    "Nitro": {"Joystick": ([1, 0], [-120, 140], [150, 150], "left", "N2O: a burst of speed")},
}
SCHEMES = {"TouchButtons": "touchButtons", "Tilt": "tilt", "SteeringWheel": "steeringWheel",
           "Joystick": "joystick"}


def schemed_indicator(control, caption, calls):
    """The indicator of a ground control, or where the control schemes place that control
    differently, one indicator per scheme under a ControlSchemeView that shows the chosen one."""
    if control not in SCHEME_PLACES:
        return indicator(control, caption, calls)
    base = f"TutorialGuide/{control}Indicator"
    places = {scheme: SCHEME_PLACES[control].get(scheme, TAUGHT[control] + (caption,)) for scheme in SCHEMES}
    view = dict({"type": "ControlSchemeView"}, **{field: f"{base}/{scheme}" for scheme, field in SCHEMES.items()})
    return {"name": f"{control}Indicator", "active": False, "components": [full_rect(), view],
            "children": [indicator(control, place[4], calls, place[:4], name=scheme)
                         for scheme, place in places.items()]}


def indicator(control, caption, calls, place=None, name=None):
    """A glowing frame over a taught control that pulses and takes the tap, with its caption
    on a dark card beside it."""
    anchor, centre, (w, h), side = place or TAUGHT[control]
    pad = 26
    return {"name": name or f"{control}Indicator", "active": False, "components": [
        rect(anchorMin=anchor, anchorMax=anchor, anchoredPosition=centre, sizeDelta=[w + pad, h + pad]),
        {"type": "Image", "color": [1.0, 0.83, 0.31, 0.38]},
        {"type": "Button", "onClick": calls},
        {"type": "BubbleFast"}],
        "children": [
            {"name": "Caption", "components": [
                rect(anchoredPosition=caption_at(side, (w + pad, h + pad)), sizeDelta=CAPTION_SIZE),
                {"type": "Image", "color": [0.03, 0.03, 0.1, 0.92], "raycastTarget": False}],
             "children": [{"name": "Text", "components": [
                 rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-24, -12]),
                 hud_text(caption, 30, GUIDE_TEXT)]}]}]}


def guide_message(name, title, body, button_text, calls):
    """The message that ends a guide: a card in the middle with its button."""
    return {"name": name, "active": False, "components": [
        rect(sizeDelta=[760, 330]), {"type": "Image", "color": [0.04, 0.05, 0.14, 0.96]}],
        "children": [
            {"name": "Glow", "components": [rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 6]),
                                            {"type": "Image", "color": INDICATOR, "raycastTarget": False}]},
            {"name": "Title", "components": [rect(anchoredPosition=[0, 110], sizeDelta=[700, 56]),
                                             hud_text(title, 44, INDICATOR)]},
            {"name": "Body", "components": [rect(anchoredPosition=[0, 20], sizeDelta=[700, 120]),
                                            hud_text(body, 30, GUIDE_TEXT)]},
            button("Ok", button_text, [0, -110], calls, size=[260, 76])]}


def dimmer(name, active=True):
    """The guide's dimming background: blocks taps on everything but the highlighted control."""
    return {"name": name, "active": active,
            "components": [full_rect(), {"type": "Image", "color": [0.0, 0.0, 0.05, 0.5]}]}


GROUND_STEPS = [  # control, the guide's fields, caption, the tap's handler
    ("Race", "_race", "_raceButtonIndicator", f"{GROUND_BUTTONS}/Race", "GO rides you forward: tap it", "hideRaceIndicator"),
    ("Brake", "_brake", "_brakeIndicator", f"{GROUND_BUTTONS}/Brake", "BRAKE slows you down", "hideBrakeIndicator"),
    ("Left", "_left", "_leftButtonIndicator", f"{GROUND_BUTTONS}/Left", "Steer left", "hideLeftIndicator"),
    ("Right", "_right", "_rightButtonIndicator", f"{GROUND_BUTTONS}/Right", "Steer right", "hideRightIndicator"),
    ("Nitro", "_nitro", "_nitroIndicator", f"{GROUND_BUTTONS}/Nitro", "N2O: a burst of speed", "hideNitroIndicator"),
    ("Earning", "_earning", "_earningIndicator", "Controls/Earning", "Your XP: stunts and coins add to it",
     "hideEarningIndicator"),
    ("Pause", "_pauseBtn", "_pauseBtnIndicator", "Controls/MskControls/Pause", "Pause the ride", "hidePauseIndicator"),
    ("Reset", "_resetBtn", "_resetBtnIndicator", "Controls/MskControls/Reset", "RESET puts the bike back on its wheels",
     "hideResetButtonIndicator"),
    ("Fly", "_JetBtn", "_JetBtnIndicator", "Controls/MskControls/Convert", "FLY turns the bike into a jet above speed 30",
     "hideJetControlIndicator"),
    ("Count", "_checkpointsCountUI", "_checkpointsUIndicator", "Controls/TutorialCount", "Rings flown through",
     "hideCheckpointCountIndicator"),
]
JET_STEPS = [
    ("Lift", "_takeOffJet", "_takeOffJetIndicator", "Controls/JetControls/Flight/Lift", "UP lifts the nose: climb",
     "hideJetLiftIndicator"),
    ("Dive", "_landJet", "_landJetIndicator", "Controls/JetControls/Flight/Dive", "DOWN dips the nose: descend",
     "hideLandIndicator"),
    ("TiltLeft", "_leftTilt", "_leftTiltIndicator", "Controls/JetControls/Flight/TiltLeft", "Bank and turn left",
     "hideJetLeftTiltIndicator"),
    ("TiltRight", "_rightTilt", "_rightTiltIndicator", "Controls/JetControls/Flight/TiltRight", "Bank and turn right",
     "hideJetRightTiltIndicator"),
    ("Count", "_checkpointsCountUI", "_checkpointsUIndicator", "Controls/TutorialCount", "Rings flown through",
     "hideCheckpointCountIndicator"),
    ("Earning", "_earning", "_earningIndicator", "Controls/Earning", "Your XP", "hideEarningIndicator"),
    ("Pause", "_pauseBtn", "_pauseBtnIndicator", "Controls/JetControls/Pause", "Pause the flight", "hidePauseIndicator"),
    ("Ride", "_mskBtn", "_mskBtnIndicator", "Controls/JetControls/ToBike", "RIDE turns the jet back into the bike",
     "hideGroundControlIndicator"),
]
TUTORIAL = "Modes/TutorialMode"
JET_GUIDE = "Controls/JetControls/Guide"


def ground_guide_canvas():
    """The ground guide's dimmer, indicators and closing message, over the HUD."""
    return {"name": "TutorialGuide", "components": [{"type": "Canvas", "sortOrder": -1, "safeArea": True}],
            "children": [dimmer("Dim", active=False)] + [
                schemed_indicator(control, caption, [call(handler, TUTORIAL)])
                for control, _, _, _, caption, handler in GROUND_STEPS] + [
                guide_message("Message", "READY TO RIDE",
                              "Hold GO up the road onto the glowing pad,\n"
                              "then fly straight on through the orange ring.", "LET'S GO",
                              [call("tutorialMessageHide", TUTORIAL)])]}


def ground_guide():
    fields = {"type": "Tutorial", "enabled": False, "_mskControls": "Controls/MskControls",
              "_jetUI": "Controls/JetControls", "gm": "GameManager", "_tutorialBG": "TutorialGuide/Dim",
              "_message": "TutorialGuide/Message"}
    for control, field, indicator_field, path, _, _ in GROUND_STEPS:
        fields[field] = path
        fields[indicator_field] = f"TutorialGuide/{control}Indicator"
    return fields


def jet_guide():
    """Last among the flying controls, so that its overlay lies over them; active with them."""
    fields = {"type": "JetControlTutorial", "skipButton": f"{JET_GUIDE}/Overlay/Skip",
              "_tutorialGuideMessage": f"{JET_GUIDE}/Overlay/Message", "gm": "GameManager",
              "_tutorialBG": f"{JET_GUIDE}/Overlay/Dim", "_audioSource": JET_GUIDE, "blackScreen": "TakeOffFade/Black"}
    for control, field, indicator_field, path, _, _ in JET_STEPS:
        fields[field] = path
        fields[indicator_field] = f"{JET_GUIDE}/Overlay/{control}Indicator"
    skip = {"template": "ui_button", "name": "Skip", "active": False, "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -96], sizeDelta=[300, 64]),
        {"type": "Button", "onClick": [call("skipTutorial", JET_GUIDE)]}],
        "children": [label("SKIP TUTORIAL", fontSize=28)]}
    overlay = {"name": "Overlay", "active": False, "components": [full_rect()], "children": [dimmer("Dim")] + [
        indicator(control, caption, [call(handler, JET_GUIDE)]) for control, _, _, _, caption, handler in JET_STEPS] + [
        guide_message("Message", "YOU'RE FLYING", "Fly straight on through the orange ring ahead\n"
                      "to finish the tutorial.", "FLY ON", [call("hideTutorialGuideAfterJet", JET_GUIDE)]), skip]}
    return {"name": "Guide", "components": [full_rect(), fields,
                                            {"type": "AudioSource", "clip": "coin", "pitch": 1.4, "playOnAwake": False}],
            "children": [overlay]}


def tutorial_count():
    """The tutorial's own ring counter at the top centre; the career's counter stays its own."""
    return {"name": "TutorialCount", "active": False, "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -16], sizeDelta=[300, 64]),
        {"type": "Image", "color": [0.02, 0.03, 0.1, 0.7], "raycastTarget": False}],
        "children": [{"name": "Text", "components": [full_rect(), hud_text("CheckPoint 0 / 1", 32, "#ff8a2a")]}]}


def tutorial_panels():
    briefing_card = {"template": "ui_panel", "name": "TutorialBriefing", "active": False, "children": [
        panel_box(),
        {"name": "Title", "components": [rect(anchoredPosition=[0, 120], sizeDelta=[480, 50]),
                                         {"type": "Text", "text": "WELCOME, RIDER", "fontSize": 42}]},
        {"name": "Body", "components": [rect(anchoredPosition=[0, 20], sizeDelta=[470, 130]),
                                        {"type": "Text", "fontSize": 26, "raycastTarget": False,
                                         "text": "Learn the controls one at a time:\ntap each glowing one as it shows.\n"
                                                 "Then take off and fly through the ring."}]},
        panel_button("Ok", "START", -110, [call("closeInstructionPanel", TUTORIAL)])]}
    complete = panel("TutorialComplete", "TUTORIAL COMPLETE", [
        {"name": "Earned", "components": [rect(anchoredPosition=[0, 92], sizeDelta=[400, 40]),
                                          {"type": "Text", "text": f"+{250} XP", "fontSize": 38, "color": "#ffd34f",
                                           "raycastTarget": False}]},
        panel_button("Next", "Garage", 20, [call("Next")]),
        panel_button("MainMenu", "Main Menu", -60, [call("mainMenu")])], title_color="#7dff6a",
        dim=[0.01, 0.02, 0.07, 0.3])
    alert = {"name": "TutorialAlert", "active": False, "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -180], sizeDelta=[700, 80]),
        {"type": "Image", "color": [0.03, 0.03, 0.1, 0.9], "raycastTarget": False}],
        "children": [{"name": "Text", "components": [full_rect(), hud_text("", 30, GUIDE_TEXT)]}]}
    missed = {"name": "MissedRing", "active": False, "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -180], sizeDelta=[900, 150]),
        {"type": "Image", "color": [0.03, 0.03, 0.1, 0.9], "raycastTarget": False}],
        "children": [{"name": "Text", "components": [rect(anchoredPosition=[0, 36], sizeDelta=[880, 60]),
                                                     hud_text("", 30, GUIDE_TEXT)]},
                     button("TryAgain", "TRY AGAIN", [0, -36], [call("tryAgain", TUTORIAL)], size=[260, 62])]}
    return [briefing_card, complete, alert, missed]


def tutorial_mode():
    """The tutorial's controller with its ground guide, its start point and its ring, which show
    in the tutorial only; the ring stays shown, so a second pass counts again."""
    x, z, yaw = TUTORIAL_START
    mode = {"type": "TutorialMode", "_tutorialInstructions": TUTORIAL, "alertMessage": "Panels/TutorialAlert",
            "totalEarningUi": "Controls/Earning", "extraStunts": "GroundStunts", "mskBike": BIKES[0],
            "tutorialCompletePanel": "Panels/TutorialComplete", "checkpontCountUiImage": "Controls/TutorialCount",
            "spawnPosition": f"{TUTORIAL}/Start", "instructionPanel": "Panels/TutorialBriefing",
            "carCamera": "CameraRig", "vehicles": BIKES}
    ring = dict(ring_at(0, [TUTORIAL_RING], tutorial_flight().facings[0]), name="Checkpoint", active=True)
    return {"name": "TutorialMode", "tag": "tutorialMode", "active": False, "components": [
                mode, ground_guide(), {"type": "AudioSource", "clip": "coin", "pitch": 1.4, "playOnAwake": False},
                arrow_carrier(f"{TUTORIAL}/TakeoffArrow", f"{TUTORIAL}/Checkpoint"),
                {"type": "MissedRingHint", "gm": "GameManager", "ring": f"{TUTORIAL}/Checkpoint",
                 "message": "Panels/MissedRing", "completePanel": "Panels/TutorialComplete",
                 "retryPoint": f"{TUTORIAL}/Retry", "retrySpeed": TUTORIAL_RETRY_SPEED,
                 "text": "You missed the ring: follow the arrow back to it, or try again"}],
            "children": [{"name": "Start", "position": [x, 0.6, z], "rotation": [0, yaw, 0]}, ring, takeoff_arrow(),
                         {"name": "Retry", "position": list(TUTORIAL_RETRY)}]}


# --- crashes, weapons and traffic --------------------------------------------------------------

CROSSHAIR = "Controls/JetControls/CrossHair"


def jet_weapons():
    """The jet twin explodes when it crashes (tools/make_effects.py) and carries a gun: Fire1
    (left ctrl, the left mouse button, the gamepad's X, FIRE on screen) shoots along its nose
    from a sight there, and the crosshair turns red on a hit."""
    return [{"type": "Blasting", "blastingTemplate": "explosion"}, gun("/" + CROSSHAIR)]


def gun_controls():
    fire = touch("Fire", "left ctrl", "FIRE", [-290, 250], size=110, right=True, small=True)
    # A reticle where the gun's line meets the sky in the chase views, above the jet's back.
    cross_hair = {"name": "CrossHair", "components": [
        rect(anchoredPosition=[0, 110], sizeDelta=[40, 40]),
        {"type": "Image", "sprite": "crosshair", "color": [1, 1, 1, 0.85], "raycastTarget": False}]}
    return [fire, cross_hair]


# Hover traffic: two loops round city blocks north of the streets where career levels start, so
# the jets are high above them by then, and away from the ramps. (x0, x1, z0, z1) of the block,
# the cars riding its inner lane 4 m in from the roads' middles.
TRAFFIC_LOOPS = [(600, 700, 100, 300), (200, 300, 200, 400)]
TRAFFIC_CARS = 4
TRAFFIC_HEIGHT, TRAFFIC_SPEED, TRAFFIC_LANE = 1.7, 12, 4
TRAFFIC_COLOURS = [[1.0, 0.2, 0.8], [0.1, 0.9, 1.0], [1.0, 0.65, 0.15], [0.5, 1.0, 0.3]]


def traffic_loop(block):
    x0, x1, z0, z1 = block
    a, b, c, d = x0 + TRAFFIC_LANE, x1 - TRAFFIC_LANE, z0 + TRAFFIC_LANE, z1 - TRAFFIC_LANE
    return [[a, TRAFFIC_HEIGHT, c], [b, TRAFFIC_HEIGHT, c], [b, TRAFFIC_HEIGHT, d], [a, TRAFFIC_HEIGHT, d]]


def hover_car(name, loop, start, colour):
    """A low wedge hovering over the road on glowing pads, tagged "TrafficCar"."""
    return {"name": name, "tag": "TrafficCar", "components": [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": [2.2, 1.1, 4.4]},
        {"type": "WaypointFollower", "waypoints": loop, "speed": TRAFFIC_SPEED, "startDistance": start}],
        "children": [
            part("Body", "box", [0, 0, 0], [2.1, 0.7, 4.2], [0.12, 0.12, 0.18]),
            part("Canopy", "box", [0, 0.5, -0.3], [1.6, 0.45, 2.0], [0.05, 0.06, 0.1], glow(colour, 0.35)),
            part("Nose", "box", [0, -0.05, 2.15], [1.9, 0.2, 0.1], colour, colour),
            part("Tail", "box", [0, 0.05, -2.15], [1.9, 0.25, 0.1], [1, 0.1, 0.1], [1, 0.1, 0.1]),
            part("Pads", "box", [0, -0.42, 0], [1.8, 0.06, 3.6], colour, glow(colour, 0.8))]}


def traffic():
    loops = []
    for k, block in enumerate(TRAFFIC_LOOPS):
        loop = traffic_loop(block)
        length = sum(math.dist(loop[i], loop[(i + 1) % len(loop)]) for i in range(len(loop)))
        loops.append({"name": f"Loop{k}", "children": [
            hover_car(f"Car{i}", loop, round(length * i / TRAFFIC_CARS, 1), TRAFFIC_COLOURS[(i + k) % 4])
            for i in range(TRAFFIC_CARS)]})
    return {"name": "Traffic", "children": loops}


# The turret range on Harbour Isle, between the warehouses and the cranes: turrets on pedestals
# that shoot the drones circling over the yard. Far from the harbour road, where career levels
# fly low, and below the free-ride circuit.
RANGE_CENTRE = (-590, 600)
TURRETS = [(-640, 585), (-590, 615), (-540, 585)]
PEDESTAL_HEIGHT = 3
DRONE_LOOPS = [(30, 18, 5, 0), (45, 26, 6, 0.5)]  # radius, height, speed, start (share of the loop)
DRONES_PER_LOOP = 2


def turret(name, x, z):
    """A body held up by nothing (no gravity), so its torque turns it freely on its pedestal. It
    aims its origin's forward axis at the target, so the head and the barrel are centred on the
    origin and the muzzle shoots along that axis (the turret's box collider sits above them)."""
    recoil = {"loop": False, "tracks": [{"path": "Barrel", "property": "localPosition", "keys": [
        [0, [0, 0, 0.9]], [0.06, [0, 0, 0.5]], [0.3, [0, 0, 0.9]]]}]}
    cyan = [0.3, 0.95, 1.0]
    return [
        {"name": name + "Pedestal", "position": [x, PEDESTAL_HEIGHT / 2, z],
         "scale": [2.4, PEDESTAL_HEIGHT / 2, 2.4], "components": [
             {"type": "MeshRenderer", "mesh": "cylinder", "color": [0.1, 0.1, 0.14], "emission": [0.05, 0.2, 0.25]},
             {"type": "CapsuleCollider", "radius": 0.5, "height": 2}]},
        {"name": name, "position": [x, PEDESTAL_HEIGHT + 0.95, z], "components": [
            {"type": "Rigidbody", "mass": 50, "useGravity": False, "angularDrag": 3},
            {"type": "BoxCollider"}, {"type": "SphereCollider"},
            {"type": "Turret", "parameters.active": True, "parameters.canFire": True, "parameters.power": 15,
             "parameters.ShootingDelay": 0.35, "parameters.radius": 70, "targeting.aimingSpeed": 6,
             "targeting.tagsToFire": ["Target"], "VFX.muzzle": f"TurretRange/{name}/Barrel/Muzzle", "VFX.shotFX": "turret_shot",
             "SFX.shotClip": "clank"},
            {"type": "AudioSource", "playOnAwake": False, "pitch": 1.8, "volume": 0.6},
            {"type": "Animation", "playAutomatically": False, "triggers": {"Shot": "Recoil"},
             "states": {"Recoil": recoil}}],
         "children": [
             part("Head", "box", [0, 0, 0], [2, 1.6, 2], [0.16, 0.17, 0.24]),
             part("Eye", "box", [0, 0.45, 1.01], [1.2, 0.25, 0.05], cyan, cyan),
             {"name": "Barrel", "position": [0, 0, 0.9], "children": [
                 part("Tube", "cylinder", [0, 0, 0.9], [0.35, 0.9, 0.35], [0.3, 0.32, 0.4], rotation=[90, 0, 0]),
                 {"name": "Muzzle", "position": [0, 0, 1.9]}]}]}]


def drone(name, radius, height, speed, start):
    cx, cz = RANGE_CENTRE
    loop = [[round(cx + radius * math.cos(2 * math.pi * k / 12), 2), height,
             round(cz + radius * math.sin(2 * math.pi * k / 12), 2)] for k in range(12)]
    length = 2 * math.pi * radius
    magenta = [1.0, 0.2, 0.8]
    return {"name": name, "tag": "Target", "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "color": [0.2, 0.05, 0.2], "emission": glow(magenta, 0.7)},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Actor", "parameters.toughness": 120, "parameters.armor": 5, "parameters.damageFactor": 0.5,
         "VFX.damageFX": "damage_sparks", "VFX.deactivateFX": "wreck_blast", "SFX.destroyClip": "explosion"},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "WaypointFollower", "waypoints": loop, "speed": speed, "startDistance": round(length * start, 1)}],
        "scale": [2.4, 2.4, 2.4],
        "children": [part("Ring", "torus", [0, 0, 0], [1.5, 1.5, 0.5], magenta, magenta, rotation=[90, 0, 0])]}


def turret_range():
    objects = []
    for i, (x, z) in enumerate(TURRETS):
        objects += turret(f"Turret{i}", x, z)
    for k, (radius, height, speed, start) in enumerate(DRONE_LOOPS):
        for i in range(DRONES_PER_LOOP):
            objects.append(drone(f"Drone{k}{i}", radius, height, speed, start + i / DRONES_PER_LOOP))
    return {"name": "TurretRange", "children": objects}


# --- the edge of the world ---------------------------------------------------------------------
# The play area: the map and its courses (x -760..830, z -440..800) with room to turn round. Out
# past it the HUD says so; still out WORLD_GRACE s later, a flying vehicle is turned back at the
# edge. (A bike leaves the map only into the sea.)
WORLD_AREA = ([-1100, -800], [1150, 1150])
WORLD_CEILING = 400
WORLD_GRACE = 4


def world_edge():
    return {"name": "WorldEdge", "components": [
        {"type": "WorldBoundary", "gm": "GameManager", "areaMin": WORLD_AREA[0], "areaMax": WORLD_AREA[1],
         "ceiling": WORLD_CEILING, "graceSeconds": WORLD_GRACE, "warning": "Controls/EdgeWarning"}]}


def edge_warning():
    """Across the upper middle, under the praise of a stunt."""
    return {"name": "EdgeWarning", "active": False, "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -280],
             sizeDelta=[760, 70]),
        {"type": "Image", "color": [0.3, 0.02, 0.06, 0.8], "raycastTarget": False}],
        "children": [{"name": "Text", "components": [
            full_rect(), hud_text("TURN BACK: the edge of the world", 32, "#ffd0d6")]}]}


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
                 "mskCamera": "CameraRig", "loading": "Panels/Loading",
                 "freeMode": "Modes/FreeMode", "careerMode": "Modes/CareerMode",
                 "tutorialMode": "Modes/TutorialMode", "levelFailPanel": "Panels/Failed",
                 "levelPausePanel": "Panels/Paused", "LevelCompletePanel": "Panels/Complete",
                 "LevelCompleteParticle": "SceneCamera/Celebration", "exitpanel": "Panels/Exit",
                 "nativeAd": "Panels/Advert", "rateUsPanel": "Panels/Rate",
                 "mskControls": "Controls/MskControls", "jetControls": "Controls/JetControls",
                 "mskBikes": BIKES, "jetBikes": JETS},
                {"type": "AudioSource", "clip": "music", "loop": True, "volume": 0.45}]},
            world_edge(),
            {"name": "Modes", "children": [
                tutorial_mode(),
                free_ride()[0],
                {"name": "CareerMode", "tag": "careerMode", "active": False,
                 "components": [career_mode()]}]},
            {"template": "scifi_world"},
            # The stunt rings over the Skyway gather here; career shows them.
            stunts.ground_stunts(),
            stunts.air_stunts(),
            stunts.coins(),
            stunts.stunt_sound(),
            career_levels(),
            free_ride()[1],
            # Objects copied while the scene runs; hidden themselves.
            {"name": "Templates", "active": False, "children": [hover_mast()]},
            traffic(),
            turret_range(),
            vehicles("Bike", BIKES, tag="wingsAnimation", components=[wings_animation()]),
            vehicles("Jet", JETS, guidance() + gun_parts(), jet_weapons()),
        ] + cameras() + [
            controls(),
            ground_guide_canvas(),
            panels(),
            flash(),
            {"template": "fade_screen", "name": "FadeScreen"},
        ]}


def write(path, content):
    with open(os.path.join(ASSETS, path), "w") as f:
        json.dump(content, f, indent=1)
        f.write("\n")


def control_pictures(folder):
    """White round pictures the images tint: the wheel's rim and hub, the stick's pad, a knob.
    Edges fade over a pixel so they stay smooth when scaled."""
    size = 128
    half = size / 2

    def disc(inner, outer, alpha=255):
        def pixel(x, y):
            r = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            cover = min(1.0, (outer - r) * half, (r - inner) * half if inner > 0 else 1.0)
            return [255, 255, 255, round(alpha * max(0.0, cover))]
        return pixel

    def wheel(x, y):
        rim, hub = disc(0.74, 1.0)(x, y), disc(0, 0.26, 200)(x, y)
        return rim if rim[3] >= hub[3] else hub

    def pad(x, y):
        rim, inside = disc(0.9, 1.0)(x, y), disc(0, 0.9, 110)(x, y)
        return rim if rim[3] >= inside[3] else inside

    png(os.path.join(folder, "control_wheel.png"), size, size, wheel)
    png(os.path.join(folder, "control_pad.png"), size, size, pad)
    png(os.path.join(folder, "control_knob.png"), size, size, disc(0, 1.0))

    def crosshair(x, y):
        """The gun's reticle: a thin ring with four ticks pointing in, the middle left open."""
        ring = disc(0.56, 0.66)(x, y)
        dx, dy = abs(x + 0.5 - half), abs(y + 0.5 - half)
        tick = (dx < 2.5 and 0.75 * half < dy < 0.97 * half) or (dy < 2.5 and 0.75 * half < dx < 0.97 * half)
        return [255, 255, 255, 255] if tick else ring

    png(os.path.join(folder, "crosshair.png"), size, size, crosshair)


def main():
    check_courses()
    control_pictures(os.path.join(ASSETS, "textures"))
    write(os.path.join("templates", "checkpoint_ring.json"), ring_template())
    gameplay = with_take_off(scene())
    # Parked for a take-off, the bike's controls are gone: the car canvas shows a pause of its
    # own where theirs was, until the flying form's panel brings its own. It shows only while
    # parked, since the car canvas lies over the HUD and would take the HUD's taps (the tutorial
    # guide's among them).
    pause = corner_button("Pause", "II", 20, 110, [call("Pause")])
    pause["active"] = False
    by_name(gameplay["objects"], "CarCanvas")["children"].append(
        {"name": "ParkedPause", "tag": "parkedPause", "components": [full_rect()], "children": [pause]})
    write(os.path.join("scenes", "Scifi Gameplay.json"), gameplay)


if __name__ == "__main__":
    main()
