"""The stunt and penalty content of "Scifi Gameplay", joined to the scene that
tools/make_gameplay_scene.py builds (which also checks that all of it keeps clear of the courses
and of the bot's rides): the scorers every player vehicle carries (StuntsCount, DeductionCount
and the stunt-ring pause Ignore), the ground stunt rings over the Skyway (the group
`AllGroundStunts` shows them in career), the air stunt rings along the lines of flight and the
gold coins along the roads. tools/make_flying_vehicles.py puts the same scorers on the flying
vehicles a take-off creates."""

import math

from make_vehicles import part

STUNT_CYAN = [0.15, 0.95, 1.0]
COIN_GOLD = [1.0, 0.78, 0.2]
STUNT_REWARD = 25  # XP per stunt ring
PENALTY = 10  # XP per penalised collision

# Where the HUD keeps the balance, the praise message and the penalty pop-up, and the source
# that plays the stunt and coin sounds.
BALANCE = "Controls/Earning"
PRAISE = "Controls/StuntMessage"
POP_UP = "Controls/Penalty"
STUNT_SOUND = "StuntSound"


def scorers(root=""):
    """The vehicle's stunt and penalty components; `root` is "/" inside a template, whose paths
    start from the template's own root otherwise."""
    return [
        {"type": "StuntsCount", "soundMasterAudioSource": root + STUNT_SOUND,
         "stuntCrossedMeassage": root + PRAISE, "rewardOnStuntComplete": STUNT_REWARD,
         "scoreCountText": root + BALANCE, "scoreEarninJetUi": root + BALANCE,
         "ohYeahClip": "cheer", "coinPick": "coin"},
        {"type": "DeductionCount", "earningJetUI": root + BALANCE, "earningImage": root + BALANCE,
         "deductionImage": root + POP_UP, "amount": PENALTY},
        {"type": "Ignore"},
    ]


def stunt_sound():
    return {"name": STUNT_SOUND, "components": [{"type": "AudioSource", "playOnAwake": False, "volume": 0.8}]}


# --- stunt rings ------------------------------------------------------------------------------
# A ring's opening is 0.3 of its size across the middle (the torus mesh); the trigger fills most
# of it, so a pass through the glow counts and one past the rim does not.
TRIGGER_SHARE = 0.26
# Ground rings stand over the Skyway's south lane as arches (x, size), clear of the ramps and
# between the light posts; the bikes ride the middle of the road to the plaza 5.5 m north.
SKYWAY_Z, SOUTH_LANE = -360, -5.5
GROUND_RINGS = [(-325, 7), (-175, 7), (-25, 7), (75, 7), (225, 7)]
GROUND_RING_HEIGHT = 2.6
# Air rings (x, height, z, heading in degrees, size): over the sea off the Skyway, along the
# city's outer avenues and streets and over the harbour, clear of every course and the circuit.
AIR_RINGS = [
    (-350, 30, -470, 90, 12), (-60, 55, -480, 90, 12), (300, 45, -460, 90, 12),
    (880, 50, -60, 0, 12), (880, 60, 260, 0, 12),
    (640, 40, 520, 270, 12), (300, 45, 500, 270, 12),
    (-560, 40, 800, 270, 12), (-820, 45, 480, 180, 12),
    (-850, 35, 0, 180, 12),
]


def stunt_ring(name, position, heading, size):
    """A cyan ring to pass through along its heading, its trigger tagged "Stunt"."""
    return {"name": name, "tag": "Stunt", "position": position, "rotation": [0, heading, 0],
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": round(TRIGGER_SHARE * size, 2)}],
            "children": [part("Ring", "torus", [0, 0, 0], [size, size, size * 0.6], STUNT_CYAN, STUNT_CYAN)]}


def ground_stunts():
    """The ground rings: hidden until career shows them."""
    return {"name": "GroundStunts", "active": False, "children": [
        stunt_ring(f"StuntRing{i + 1}", [x, GROUND_RING_HEIGHT, SKYWAY_Z + SOUTH_LANE], 90, size)
        for i, (x, size) in enumerate(GROUND_RINGS)]}


def air_stunts():
    return {"name": "AirStunts", "children": [
        stunt_ring(f"StuntRing{i + 1}", [x, y, z], heading, size)
        for i, (x, y, z, heading, size) in enumerate(AIR_RINGS)]}


def ring_centres():
    """Every stunt ring's middle, with its trigger's radius."""
    ground = [((x, GROUND_RING_HEIGHT, SKYWAY_Z + SOUTH_LANE), TRIGGER_SHARE * s) for x, s in GROUND_RINGS]
    air = [((x, y, z), TRIGGER_SHARE * s) for x, y, z, _, s in AIR_RINGS]
    return ground, air


# --- coins ------------------------------------------------------------------------------------
# Rows of coins along a lane of a road, 4 m off its middle, where a rider steers for them: the
# road's middle (x, z), the way the row runs (degrees: 0 north, 90 east) and the coins' count.
COIN_SPACING, COIN_LANE, COIN_HEIGHT, COIN_RADIUS = 6.0, 4.0, 1.1, 0.8
COIN_ROWS = [
    ((250, 0), 90, 5), ((450, 100), 90, 5), ((650, 200), 90, 5), ((350, 300), 90, 5),
    ((200, 250), 0, 5), ((400, 150), 0, 5), ((600, 50), 0, 5), ((500, 350), 0, 5),
    ((-430, 420), 90, 6), ((150, -360), 90, 5),
]


def coin_places():
    """Every coin's middle, row by row."""
    rows = []
    for (cx, cz), heading, count in COIN_ROWS:
        along = (math.sin(math.radians(heading)), math.cos(math.radians(heading)))
        lane = (along[1], -along[0])  # to the right of the way the row runs
        rows.append([(round(cx + lane[0] * COIN_LANE + along[0] * (k - (count - 1) / 2) * COIN_SPACING, 2),
                      COIN_HEIGHT,
                      round(cz + lane[1] * COIN_LANE + along[1] * (k - (count - 1) / 2) * COIN_SPACING, 2))
                     for k in range(count)])
    return rows


def sparkle():
    """Child 1 of a coin's spot: a short golden burst where the coin was."""
    burst = {"name": "Burst", "components": [
        {"type": "ParticleSystem", "emissionRate": 70, "lifetime": 0.45, "startSpeed": 4, "startSize": 0.2,
         "startColor": [1, 0.9, 0.4, 1], "endColor": [1, 0.6, 0.1, 0], "maxParticles": 40}]}
    return {"name": "Sparkle", "active": False, "components": [
        {"type": "Animation", "defaultState": "Burst", "states": {"Burst": {"loop": False, "tracks": [
            {"path": "Burst", "property": "active", "keys": [[0, True], [0.35, False]]}]}}}],
        "children": [burst]}


def coin(name, position, heading):
    """A gold disc standing across the road, facing the rider; child 0 is the coin, tagged
    "coin", child 1 its pick-up burst."""
    disc = {"name": "Coin", "tag": "coin", "rotation": [90, heading, 0],
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": COIN_RADIUS}],
            "children": [part("Disc", "cylinder", [0, 0, 0], [1.2, 0.08, 1.2], COIN_GOLD, COIN_GOLD)]}
    return {"name": name, "position": list(position), "children": [disc, sparkle()]}


def coins():
    spots = []
    for r, (row, (_, heading, _)) in enumerate(zip(coin_places(), COIN_ROWS)):
        spots += [coin(f"Coin{r + 1}_{k + 1}", p, heading) for k, p in enumerate(row)]
    return {"name": "Coins", "children": spots}
