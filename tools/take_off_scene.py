"""The take-off content of "Scifi Gameplay", joined to the scene that tools/make_gameplay_scene.py
builds: the take-off plaza at the east end of the Skyway (the jet and aircraft pad, the helipad),
the pad on Tutorial Row, the car camera that orbits a vehicle while its part is fitted, the
black screen of the cut-scenes, the car canvas with the take-off buttons, the flight camera rig
(the object tagged "jetCam") and, on every ground bike, the pad sensor, the parts that grow on
and the three assembly animations (disabled until a zone enables one)."""

import math

from make_vehicles import BIKES as BIKE_LOOKS, glow, part

BIKES = [f"Bikes/Bike{i}" for i in range(5)]
WHITE = [1, 1, 1]
PAD_GLOW = [0.85, 0.92, 1.0]
PAD_BASE = [0.16, 0.17, 0.22]
WING = [0.35, 0.37, 0.45]

# Where the pads lie (x, z, heading in degrees: 90 east, 0 north).
PLAZA_PAD = (350, -360, 90)
HELIPAD = (420, -318, 90)
TUTORIAL_PAD = (-630, 90, 0)

# The bike stretches to this scale while its wings grow on (x and z first, then all three).
JET_SCALE = [1.3, 1.2, 1.3]
HELI_SCALE = [1.2, 1.15, 1.2]
WING_REST = {"Left": [-0.3, 0.85, -0.1], "Right": [0.3, 0.85, -0.1]}
WING_START = {"Left": [-2.6, 1.3, -0.1], "Right": [2.6, 1.3, -0.1]}
ROTOR_REST, ROTOR_START = [0, 1.9, -0.1], [0, 5.5, -0.1]
HELI_CAM_HEIGHT, HELI_CAM_DISTANCE = 4, 10


def mesh(name, kind, position, scale, color, emission=None, rotation=None, active=True):
    o = part(name, kind, position, scale, color, emission, rotation)
    if not active:
        o["active"] = False
    return o


def rect(**fields):
    return dict({"type": "RectTransform"}, **fields)


def full_rect():
    return rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


# --- the pads --------------------------------------------------------------------------------

def pulse(tracks, length):
    return {"type": "Animation", "defaultState": "Pulse",
            "states": {"Pulse": {"loop": True, "length": length, "tracks": tracks}}}


def breathing(path, low, high, length):
    return {"path": path, "property": "localScale", "keys": [[0, low], [length / 2, high], [length, low]]}


def slab(kind, scale):
    return mesh("Slab", kind, [0, 0.08, 0], scale, PAD_BASE, [0.04, 0.05, 0.08])


def gate(width, z):
    """Two tall white pillars with a glowing bar across the way in, seen from far down the road.
    The bar (Glow) breathes with the pad."""
    x = width / 2 + 1.2
    return {"name": "Gate", "position": [0, 0, z], "children": [
        mesh("PillarLeft", "box", [-x, 4.5, 0], [0.6, 9, 0.6], WHITE, WHITE),
        mesh("PillarRight", "box", [x, 4.5, 0], [0.6, 9, 0.6], WHITE, WHITE),
        mesh("Glow", "box", [0, 9, 0], [2 * x + 0.6, 0.5, 0.5], PAD_GLOW, PAD_GLOW)]}


def runway_lights(length, width):
    """The long pad: a dark slab with white edges, chevrons that light one after another
    towards the far end and a gate over the way in whose bar breathes: it reads as a pad from
    the saddle, from far down the road."""
    chevrons = []
    count = 6
    for k in range(count):
        z = round(-length / 2 + 4 + k * (length - 8) / (count - 1), 2)
        chevrons.append({"name": f"Chevron{k}", "position": [0, 0.2, z], "children": [
            mesh("Left", "box", [-1.2, 0, -0.9], [0.5, 0.06, 3.2], WHITE, WHITE, rotation=[0, 40, 0]),
            mesh("Right", "box", [1.2, 0, -0.9], [0.5, 0.06, 3.2], WHITE, WHITE, rotation=[0, -40, 0])]})
    step, length_s = 0.25, 1.6
    tracks = [{"path": f"Chevron{k}", "property": "active",
               "keys": [[0, k == 0], [round(k * step, 2), True], [round(k * step + 0.6, 2), False]]}
              for k in range(count)]
    bar = [width + 3, 0.5, 0.5]
    tracks.append(breathing("Gate/Glow", bar, [bar[0], 0.9, 0.9], length_s))
    edges = [mesh(f"Edge{side}", "box", [sign * width / 2, 0.16, 0], [0.3, 0.08, length], WHITE, WHITE)
             for side, sign in (("Left", -1), ("Right", 1))]
    return {"name": "Lights", "components": [pulse(tracks, length_s)], "children": [
        slab("box", [width, 0.1, length])] + edges + chevrons + [gate(width, -length / 2)]}


def helipad_lights(size):
    """A round dark pad with a white H, a ring of lamps that blink in turn and a beacon on a
    mast beside it whose lamp (Glow) breathes."""
    h = [mesh("HLeft", "box", [-1.6, 0.2, 0], [0.7, 0.06, 5], WHITE, WHITE),
         mesh("HRight", "box", [1.6, 0.2, 0], [0.7, 0.06, 5], WHITE, WHITE),
         mesh("HBar", "box", [0, 0.2, 0], [3.2, 0.06, 0.7], WHITE, WHITE)]
    lamps, tracks = [], []
    for k in range(12):
        a = math.radians(30 * k)
        r = size / 2 - 0.4
        lamps.append(mesh(f"Lamp{k}", "box", [round(r * math.sin(a), 2), 0.2, round(r * math.cos(a), 2)],
                          [0.5, 0.12, 0.5], WHITE, WHITE))
        tracks.append({"path": f"Lamp{k}", "property": "active",
                       "keys": [[0, k % 2 == 0], [0.8, k % 2 == 1]]})
    x = size / 2 + 1.5
    tracks.append(breathing("Glow", [0.9, 0.9, 0.9], [1.5, 1.5, 1.5], 1.6))
    return {"name": "Lights", "components": [pulse(tracks, 1.6)], "children": [
        slab("cylinder", [size, 0.05, size]),
        mesh("Mast", "box", [x, 3.5, 0], [0.4, 7, 0.4], WHITE, WHITE),
        mesh("Glow", "sphere", [x, 7.3, 0], [0.9, 0.9, 0.9], PAD_GLOW, PAD_GLOW)] + h + lamps}


def showcase_turn(seconds=10):
    """The zone's own animation, enabled by the cut-scene: the showcase under the parked vehicle
    turns, and the car camera that follows it circles the vehicle."""
    keys = [[round(seconds * k / 3, 3), [0, 120 * k, 0]] for k in range(4)]
    return {"type": "Animation", "enabled": False, "defaultState": "Showcase", "states": {
        "Showcase": {"loop": True, "tracks": [{"path": "Showcase", "property": "localRotation", "keys": keys}]}}}


def takeoff_zone(name, where, length=44, width=12):
    x, z, heading = where
    # The bike is parked beyond the trigger, which fills the way in: a park inside it would
    # count as a second entry and start a second cut-scene.
    park = [0, 0.6, 8]
    base = f"TakeOffPads/{name}"
    zone = {"type": "TakeOff", "RotatingObject": f"{base}/Showcase", "carConttrolsButtons": "Controls/MskControls",
            "Blackscreen": "TakeOffFade/Black", "spawnPostion": f"{base}/Park",
            "jetPlaneButton": "CarCanvas/Controls/JetTakeOff", "airCraftButton": "CarCanvas/Controls/AircraftTakeOff",
            "HelicopterPropellerButton": "CarCanvas/Controls/HelicopterTakeOff",
            "_bikeCam": "CameraRig", "car_Cam": "CarCamera"}
    return {"name": name, "position": [x, 0, z], "rotation": [0, heading, 0], "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, -14], "size": [width - 2, 4, 16]},
        zone, showcase_turn()],
        "children": [
            runway_lights(length, width),
            {"name": "Park", "position": park},
            # The turntable the car camera circles: a glowing ring under the vehicle.
            {"name": "Showcase", "active": False, "position": [park[0], 0.9, park[2]], "children": [
                mesh("Ring", "torus", [0, -0.6, 0], [6, 6, 2], PAD_GLOW, PAD_GLOW, rotation=[90, 0, 0]),
                mesh("Marker", "box", [0, -0.6, 2.9], [0.4, 0.08, 0.8], WHITE, WHITE)]}]}


def helipad(name, where, size=14):
    x, z, heading = where
    base = f"TakeOffPads/{name}"
    zone = {"type": "HelicopterTakeOff", "carConttrolsButtons": "Controls/MskControls",
            "Blackscreen": "TakeOffFade/Black", "spawnPostion": f"{base}/Park",
            "jetPlaneButton": "CarCanvas/Controls/JetTakeOff", "airCraftButton": "CarCanvas/Controls/AircraftTakeOff",
            "HelicopterPropellerButton": "CarCanvas/Controls/HelicopterTakeOff"}
    return {"name": name, "position": [x, 0, z], "rotation": [0, heading, 0], "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, 0], "size": [size - 2, 4, size - 2]}, zone],
        "children": [helipad_lights(size), {"name": "Park", "position": [0, 0.6, 0]}]}


def pads():
    return {"name": "TakeOffPads", "children": [
        takeoff_zone("Plaza", PLAZA_PAD), helipad("Helipad", HELIPAD), takeoff_zone("TutorialRow", TUTORIAL_PAD),
        {"name": "Clank", "components": [{"type": "AudioSource", "clip": "clank", "playOnAwake": False}]}]}


# --- cameras, canvas and black screen -----------------------------------------------------

def car_camera():
    """The camera that circles the turntable during an assembly: far back and low enough that
    the bike, held up as its wings go on, stays clear of the ring counter at the top."""
    return {"name": "CarCamera", "active": False, "components": [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1200, "clearFlags": "sky",
         "depth": 2},
        {"type": "CarCamera", "TPSDistance": 10, "TPSHeight": 2.2}]}


def flight_rig(jet_cam):
    """The object tagged "jetCam" becomes the flying vehicles' camera rig: it follows the vehicle
    (automatically for the jet, by FollowTargetCamera for the aircraft and the helicopter) and
    carries the camera behind and above. The far clip matches the open fog of flight."""
    camera = next(c for c in jet_cam["components"] if c["type"] == "Camera")
    camera["farClipPlane"] = 3000
    views = [("Chase", [0, 3.4, -11], 10), ("Close", [0, 2.4, -7], 8), ("High", [0, 7, -17], 18)]
    jet_cam["components"] = [{"type": "AutoFollowCamera", "enabled": False},
                             {"type": "FollowTargetCamera", "PositionFolowForce": 4, "RotationFolowForce": 2},
                             {"type": "FlightCameraViews", "lens": "JetCam/Lens",
                              "views": [f"JetCam/Views/{name}" for name, _, _ in views]}]
    jet_cam["children"] = jet_cam.get("children", []) + [
        {"name": "Lens", "position": views[0][1], "rotation": [views[0][2], 0, 0], "components": [camera]},
        {"name": "Views", "children": [{"name": name, "position": at, "rotation": [pitch, 0, 0]}
                                       for name, at, pitch in views]},
        clouds()]


def clouds():
    """The sky's clouds travel with the flight camera: soft white clouds scattered in a wide
    sphere around it, those left behind coming back ahead. They keep above the camera's horizon
    (InfiniteClouds), so the sphere's centre rides not far above it, ahead, where the upper
    half of the view finds them."""
    return {"name": "Clouds", "position": [0, 170, 220], "components": [
        {"type": "ParticleSystem", "additive": False, "playOnAwake": False, "emissionRate": 0},
        {"type": "InfiniteClouds", "starsMax": 150, "cloudSize": 42, "cloudDistance": 370}]}


def take_off_button(name, text, zone=None):
    """Bottom centre, between the steering and the braking buttons at every screen shape, and
    below the rider the chase view shows in the middle of the screen."""
    calls = [{"target": zone, "call": "startCutScene"}] if zone else []
    return {"template": "ui_button", "name": name, "active": False, "components": [
        rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 130], sizeDelta=[220, 96]),
        {"type": "Button", "onClick": calls}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": text, "fontSize": 36}]}]}


def car_canvas():
    """The car controller's canvas: its controls are the take-off buttons, one per part, shown by
    the zones; the helicopter's starts the helipad's cut-scene."""
    return {"name": "CarCanvas", "components": [{"type": "Canvas", "sortOrder": -1, "safeArea": True}],
            "children": [{"name": "Controls", "components": [full_rect()], "children": [
                take_off_button("JetTakeOff", "TAKE OFF"),
                take_off_button("AircraftTakeOff", "TAKE OFF"),
                take_off_button("HelicopterTakeOff", "LIFT OFF", "TakeOffPads/Helipad")]}]}


def black_screen():
    """The cut-scenes' black: over the controls, under the panels, so pausing still shows."""
    return {"name": "TakeOffFade", "components": [{"type": "Canvas", "sortOrder": 4}], "children": [
        {"name": "Black", "active": False, "components": [
            full_rect(), {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "ImageFade", "img": "TakeOffFade/Black"}]}]}


# --- the ground bikes --------------------------------------------------------------------------

def wing(side, colour):
    sign = -1 if side == "Left" else 1
    return {"name": f"TakeOffWing{side}", "active": False, "position": WING_START[side], "children": [
        mesh("Panel", "box", [sign * 0.85, 0, 0], [1.7, 0.06, 0.75], WING, rotation=[0, sign * 14, sign * -4]),
        mesh("Tip", "box", [sign * 1.75, 0, -0.2], [0.08, 0.24, 0.5], colour, glow(colour))]}


def rotor(colour):
    return {"name": "TakeOffRotor", "active": False, "position": ROTOR_START, "children": [
        mesh("Mast", "cylinder", [0, -0.25, 0], [0.1, 0.25, 0.1], [0.06, 0.06, 0.09]),
        mesh("BladeA", "box", [0, 0, 0], [4.2, 0.04, 0.22], WING),
        mesh("BladeB", "box", [0, 0, 0], [0.22, 0.04, 4.2], WING),
        mesh("Cap", "sphere", [0, 0.05, 0], [0.3, 0.16, 0.3], colour, glow(colour, 0.7))]}


def pad_sensor():
    """What a take-off pad feels: a ball inside the bike's capsule, two levels below the root
    and tagged "Player", so the jet and aircraft pad finds the bike root above it."""
    return {"name": "PadSensorMount", "children": [{"name": "PadSensor", "tag": "Player", "components": [
        {"type": "SphereCollider", "center": [0, 0.85, 0], "radius": 0.3}]}]}


def assembly(bike, i):
    common = {"takeOffSpawnPostion": f"{bike}/TakeOffSpawn", "multiPurposeCameerRig": "JetCam",
              "CamPosition": f"{bike}/TakeOffSpawn", "carCamObj": "CarCamera", "CarCanvas": "CarCanvas",
              "carCanvasConttrols": "CarCanvas/Controls", "Blackscreen": "TakeOffFade/Black"}
    wings = {"leftWing": f"{bike}/TakeOffWingLeft", "rightWing": f"{bike}/TakeOffWingRight",
             "leftWingPosition": WING_REST["Left"], "rightWingPosition": WING_REST["Right"],
             "soundMaster": "TakeOffPads/Clank", "metalHitSound": "clank"}
    return [
        dict({"type": "CarSizeAnimation", "enabled": False, "jetWingPlaneVehicleTemplate": f"flying_jet{i}",
              "JetWingPlaneControllerUI": "Controls/JetControls", "bikeCam": "CameraRig",
              "carPosition": JET_SCALE}, **common, **wings),
        dict({"type": "AirCraftSizeAnimation", "enabled": False, "aircraftVehicleTemplate": f"flying_aircraft{i}",
              "airCraftControllerUI": "Controls/PropellerControls", "carCam": "CarCamera",
              "carScale": JET_SCALE}, **common, **wings),
        dict({"type": "HelicopterSizeAnimation", "enabled": False,
              "helicopterVehicleTemplate": f"flying_helicopter{i}", "touchCanvas": "Controls/HeliControls",
              "carCam": "CarCamera", "HeliPropellerWing": f"{bike}/TakeOffRotor", "carScale": HELI_SCALE,
              "HeliPropellerWingPosition": ROTOR_REST, "heightValue": 0.6,
              "camHeight": HELI_CAM_HEIGHT, "camDistance": HELI_CAM_DISTANCE}, **common),
        {"type": "CarCameraConfig", "distance": 7, "height": 2.6},
    ]


def fit_bikes(bikes_group):
    for i, bike in enumerate(bikes_group["children"]):
        path, colour = BIKES[i], BIKE_LOOKS[i][1]
        bike.setdefault("components", []).extend(assembly(path, i))
        # The flying vehicle appears where the bike stands, a little above its wheels.
        bike.setdefault("children", []).extend(
            [pad_sensor(), wing("Left", colour), wing("Right", colour), rotor(colour), {"name": "TakeOffSpawn", "position": [0, 0.5, 0]}])


# --- joining the scene -------------------------------------------------------------------------

def by_name(objects, name):
    return next(o for o in objects if o.get("name") == name)


def fitted(scene):
    """The scene with the take-off content joined."""
    objects = scene["objects"]
    fit_bikes(by_name(objects, "Bikes"))
    flight_rig(by_name(objects, "JetCam"))
    at = objects.index(by_name(objects, "Controls"))
    objects[at:at] = [pads(), car_camera()]
    objects[at + 3:at + 3] = [car_canvas(), black_screen()]
    return scene
