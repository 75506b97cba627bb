#!/usr/bin/env python3
"""Writes assets/scenes/ScifiGarage.json: the garage, a lit showroom where the shown vehicle turns
on a turntable under an orbiting camera, with the garage's interface around it.

The five showcase vehicles are the bikes of assets/templates/bike0.json … bike4.json (written by
tools/make_vehicles.py; run that first when the bikes change). Each showcase model's first three
children are its part models, in the order the garage fits them: 0 the wings (copied from the
bike's own wings), 1 a nose propeller, 2 a helicopter rotor; the bike itself comes after them.

The economy lives in PRICES and the part costs below. Run it after a change and commit the
result:  tools/make_garage_scene.py
"""
import json
import math
import os

from make_vehicles import DARK, METAL, part

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# XP prices of vehicles 0 to 4 (vehicle 0 is free). The README's "The economy" tells what the
# career pays against them.
PRICES = [0, 1200, 2400, 3600, 4800]
# The parts, the same for every vehicle: a propeller is sold for 1500 but only on a balance of
# 3000; a rotor costs and needs 3000.
PROPELLER_PRICE, PROPELLER_NEEDED, HELI_PRICE = 1500, 3000, 3000

# The stats of each vehicle as bar fill amounts (0 to 1); the garage shows `price` as the wing
# span and `stars` as the height and range bars, `control` and `fuel` nowhere.
STATS = [
    {"name": "Lowrider", "price": 0.42, "stars": 0.35, "handling": 0.5, "control": 0.5,
     "fuel": 0.6, "speed": 0.58, "acceleration": 0.46},
    {"name": "Brute", "price": 0.55, "stars": 0.48, "handling": 0.4, "control": 0.55,
     "fuel": 0.7, "speed": 0.52, "acceleration": 0.62},
    {"name": "Catamaran", "price": 0.7, "stars": 0.6, "handling": 0.66, "control": 0.6,
     "fuel": 0.65, "speed": 0.68, "acceleration": 0.72},
    {"name": "Thorn", "price": 0.82, "stars": 0.74, "handling": 0.77, "control": 0.7,
     "fuel": 0.6, "speed": 0.86, "acceleration": 0.8},
    {"name": "Orb", "price": 0.96, "stars": 0.9, "handling": 0.86, "control": 0.85,
     "fuel": 0.8, "speed": 0.94, "acceleration": 0.88},
]

CYAN, MAGENTA, AMBER = "#22e5ff", "#ff3fd0", "#ffb020"
INK, PANEL = "#eaf8ff", [0.03, 0.05, 0.13, 0.82]
# A button that cannot be pressed (Play for a vehicle not owned, a browse arrow at the end) fades.
# A disabled button: opaque, its label dimmed.
ASLEEP, ASLEEP_LABEL = [0.55, 0.55, 0.6, 1.0], [0.5, 0.5, 0.55, 1.0]
# The interface keeps 16 units from the safe area's edges; the middle 960 units (a 4:3 tablet)
# hold everything, the columns anchored to the sides so that a wider screen spreads them out.
MARGIN = 16
LEFT, RIGHT, TOP_LEFT, TOP, TOP_RIGHT = [0, 0.5], [1, 0.5], [0, 1], [0.5, 1], [1, 1]
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = [0, 0], [0.5, 0], [1, 0]


def load_template(name):
    with open(os.path.join(ROOT, "templates", name + ".json")) as f:
        return json.load(f)


def spin(axis, seconds):
    """A looping turn about one local axis."""
    full = [360 if a == axis else 0 for a in "xyz"]
    return {"type": "Animation", "defaultState": "Spin", "states": {"Spin": {"loop": True, "tracks": [
        {"property": "localRotation", "keys": [[0, [0, 0, 0]], [seconds, full]]}]}}}


# -- the showcase vehicles ------------------------------------------------------------------------

def rotate(p, euler):
    """Euler degrees applied Z, then X, then Y, as the scene files have them."""
    x, y, z = p
    rx, ry, rz = (math.radians(a) for a in euler)
    x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
    y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
    x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
    return x, y, z


def extent(model):
    """The highest point and the front-most point of a bike's model parts."""
    top, front = 0.0, 0.0
    for part in model["children"]:
        sx, sy, sz = part["scale"]
        for cx in (-0.5, 0.5):
            for cy in (-0.5, 0.5):
                for cz in (-0.5, 0.5):
                    x, y, z = rotate((cx * sx, cy * sy, cz * sz), part.get("rotation", [0, 0, 0]))
                    top = max(top, part["position"][1] + y)
                    front = max(front, part["position"][2] + z)
    return top, front


def accent(wings):
    """The glowing colour of the bike's wing tips."""
    return next(p["components"][0]["color"] for p in wings["children"] if p["name"].startswith("Tip"))


def propeller(front, height, c):
    return {"name": "Propeller", "active": False, "position": [0, height, front], "children": [
        part("Cowl", "cylinder", [0, 0, -0.02], [0.3, 0.06, 0.3], DARK, rotation=[90, 0, 0]),
        part("Hub", "cone", [0, 0, 0.1], [0.2, 0.18, 0.2], c, c, rotation=[90, 0, 0]),
        {"name": "Blades", "position": [0, 0, 0.06], "components": [spin("z", 0.25)], "children": [
            part("BladeA", "box", [0, 0, 0], [1.3, 0.1, 0.03], METAL),
            part("BladeB", "box", [0, 0, 0], [0.1, 1.3, 0.03], METAL),
            part("Tips", "torus", [0, 0, 0], [1.32, 1.32, 0.2], c, c)]}]}


def rotor(top, c):
    return {"name": "Rotor", "active": False, "position": [0, top, -0.25], "children": [
        part("Mast", "cylinder", [0, 0.18, 0], [0.08, 0.18, 0.08], METAL),
        part("Hub", "sphere", [0, 0.38, 0], [0.2, 0.12, 0.2], c, c),
        {"name": "Blades", "position": [0, 0.38, 0], "components": [spin("y", 0.6)], "children": [
            part("BladeA", "box", [0, 0, 0], [3.2, 0.03, 0.16], METAL),
            part("BladeB", "box", [0, 0, 0], [0.16, 0.03, 3.2], METAL),
            part("TipA", "box", [1.55, 0, 0], [0.12, 0.04, 0.18], c, c),
            part("TipB", "box", [-1.55, 0, 0], [0.12, 0.04, 0.18], c, c)]}]}


def showcase(index):
    bike = load_template("bike%d" % index)
    model = next(ch for ch in bike["children"] if ch["name"] == "Model")
    wings = next(ch for ch in bike["children"] if ch["name"] == "Wings")
    top, front = extent(model)
    c = accent(wings)
    return {"name": "Vehicle%d" % index, "active": index == 0, "position": [0, 0.1, 0], "children": [
        {"name": "Wings", "children": wings["children"]},
        propeller(front + 0.05, 0.55, c),
        rotor(top, c),
        {"template": "bike%d" % index, "name": "Body", "components": [
            {"type": "Rigidbody", "enabled": False},
            {"type": "CapsuleCollider", "enabled": False},
            {"type": "MotorbikeController", "enabled": False}]}]}


# -- the showroom ---------------------------------------------------------------------------------

def pillar(i):
    angle = math.radians(60 * i + 60)
    glow = [0.05, 0.35, 0.6] if i % 2 == 0 else [0.55, 0.1, 0.45]
    return {"name": "Pillar%d" % (i + 1), "position": [round(9 * math.sin(angle), 2), 3,
                                                       round(9 * math.cos(angle), 2)],
            "scale": [0.6, 6, 0.6], "components": [
                {"type": "BoxCollider"},
                {"type": "MeshRenderer", "mesh": "box", "color": [0.08, 0.09, 0.18], "emission": glow}]}


def showroom():
    return {"name": "Showroom", "children": [
        {"name": "Floor", "tag": "floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [60, 1, 60]}],
         "children": [part("Look", "plane", [0, 0.5, 0], [60, 1, 60], [0.035, 0.04, 0.08],
                           [0.0, 0.2, 0.3], texture="grid", textureTiling=[30, 30])]},
        {"name": "Turntable", "components": [spin("y", 30)], "children": [
            part("Disc", "cylinder", [0, 0.05, 0], [5, 0.05, 5], [0.1, 0.11, 0.2], [0.02, 0.12, 0.2]),
            part("Rim", "cylinder", [0, 0.04, 0], [5.3, 0.04, 5.3], [0.1, 0.85, 1.0],
                 [0.09, 0.6, 0.8]),
            {"name": "Vehicles", "children": [showcase(i) for i in range(5)]},
            {"name": "Focus", "position": [0, 1.0, 0]}]},
        # The lights over the turntable: a glowing ring lamp and a pool of light on the floor.
        {"name": "Lights", "children": [
            part("RingLamp", "torus", [0, 5.2, 0], [6, 6, 2.5], [0.9, 0.95, 1], [0.7, 0.9, 1.0],
                 rotation=[90, 0, 0]),
            part("LampGlow", "cylinder", [0, 5.25, 0], [5.4, 0.02, 5.4], [0.3, 0.35, 0.5],
                 [0.25, 0.32, 0.45]),
            part("FloorPool", "cylinder", [0, 0.005, 0], [8, 0.01, 8], [0.08, 0.1, 0.22],
                 [0.05, 0.1, 0.2])]},
        {"name": "Pillars", "children": [pillar(i) for i in range(6)]}]}


# -- the interface --------------------------------------------------------------------------------

def rect(position, size, anchor=None):
    r = {"type": "RectTransform", "anchoredPosition": position, "sizeDelta": size}
    if anchor:
        r["anchorMin"] = r["anchorMax"] = anchor
    return r


def text(name, position, size, content, font=24, color=INK, align=None, anchor=None):
    t = {"type": "Text", "text": content, "fontSize": font, "color": color, "raycastTarget": False}
    if align:
        t["alignment"] = align
    return {"name": name, "components": [rect(position, size, anchor), t]}


def image(name, position, size, color, children=None, anchor=None, **extra):
    o = {"name": name, "components": [rect(position, size, anchor),
                                      {"type": "Image", "color": color, "raycastTarget": False,
                                       **extra}]}
    if children:
        o["children"] = children
    return o


def button(name, label, position, call, size=None, font=None, children=(), anchor=None,
           label_rect=None):
    label_text = {"type": "Text", "text": label}
    if font:
        label_text["fontSize"] = font
    r = {"type": "RectTransform", "anchoredPosition": position}
    if size:
        r["sizeDelta"] = size
    if anchor:
        r["anchorMin"] = r["anchorMax"] = anchor
    label_components = ([label_rect] if label_rect else []) + [label_text]
    return {"template": "ui_button", "name": name, "components": [
        r, {"type": "Button", "disabledColor": ASLEEP, "disabledChildColor": ASLEEP_LABEL,
            "onClick": [{"target": "Garage", "call": call}]}],
        "children": [{"name": "Label", "components": label_components}] + list(children)}


def padlock(name, position, size, color):
    """A padlock of plain rectangles: the shackle's two legs and bridge over a body with a
    keyhole."""
    w, h = size
    leg = [w * 0.12, h * 0.4]
    return {"name": name, "components": [rect(position, size)], "children": [
        image("LegLeft", [-w * 0.3, h * 0.25], leg, color),
        image("LegRight", [w * 0.3, h * 0.25], leg, color),
        image("Bridge", [0, h * 0.43], [w * 0.72, h * 0.12], color),
        image("Body", [0, -h * 0.2], [w, h * 0.6], color),
        image("Keyhole", [0, -h * 0.18], [w * 0.14, h * 0.26], [0.02, 0.03, 0.08, 1])]}


BARS = [("speed", "Speed"), ("acceleration", "Acceleration"), ("handling", "Handling"),
        ("maxHeight", "Max height"), ("wingSpan", "Wing span"), ("flySpeed", "Fly speed"),
        ("fireRange", "Fire range"), ("damage", "Damage")]

# What each bar starts at: vehicle 0's values, which the garage fills them to as it opens.
BAR_SOURCE = {"speed": "speed", "acceleration": "acceleration", "handling": "handling",
              "maxHeight": "stars", "wingSpan": "price", "flySpeed": "handling",
              "fireRange": "stars", "damage": "handling"}


def stats_panel():
    rows = []
    for i, (field, label) in enumerate(BARS):
        y = 150 - i * 44
        rows.append(text(field + "Label", [-55, y], [176, 34], label, 24, "#a9c4f0", "middleRight"))
        rows.append(image(field + "Track", [90, y], [100, 14], [0.1, 0.14, 0.3, 1], [
            {"name": "Fill", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [0, 0]},
                {"type": "Image", "color": CYAN if i < 3 else MAGENTA, "raycastTarget": False,
                 "fillAmount": 0, "fillMethod": "horizontal"}]}]))
    return image("Stats", [MARGIN + 150, 40], [300, 400], PANEL,
                 [text("Title", [0, 180], [340, 40], "STATS", 26, CYAN)] + rows, anchor=LEFT)


def part_button(name, label, y, call, overlay, needed):
    """The part's name over a second line: "FITTED" on the fitted part, and on a part not bought
    yet, under its padlock, the balance that buys it (the garage writes it from its fields)."""
    fitted = {"name": "Fitted", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.45], "sizeDelta": [0, 0],
         "anchoredPosition": [0, 4]},
        {"type": "Text", "text": "FITTED", "fontSize": 24, "color": CYAN, "raycastTarget": False}]}
    lock = {"name": overlay, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0.0, 0.0, 0.05, 0.55], "raycastTarget": False}],
        "children": [padlock("Padlock", [-100, 0], [30, 40], AMBER)]
        + ([text("Price", [30, -20], [150, 30], "%d XP" % needed, 24, AMBER, "middleRight")]
           if needed else [])}
    label_rect = {"type": "RectTransform", "anchorMin": [0, 0.45], "anchorMax": [1, 1],
                  "sizeDelta": [0, 0]}
    return button(name, label, [-MARGIN - 125, y], call, [250, 76], 28, [fitted, lock], RIGHT,
                  label_rect)


def dialogue(name, title, message, buttons):
    return {"template": "ui_panel", "name": name, "active": False, "children": [
        {"name": "Title", "components": [{"type": "Text", "text": title}]},
        text("Message", [0, 40], [600, 120], message, 28)] + buttons}


def mouse_hint():
    """The mouse's controls of the view, shown only where there is a mouse."""
    hint = text("Hint", [0, 22], [420, 34], "right drag: turn   wheel: zoom", 24, "#8fa6d8",
                anchor=BOTTOM)
    hint["components"].append({"type": "MouseHint"})
    return hint


def canvas():
    return {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 0, "safeArea": True}],
            "children": [
        text("Title", [0, -45], [300, 70], "GARAGE", 48, "#4ff0ff", anchor=TOP),
        button("Settings", "Settings", [MARGIN + 100, -45], "SettingPanelShow", [200, 60], 24,
               anchor=TOP_LEFT),
        image("BalanceBox", [-MARGIN - 140, -45], [280, 60], PANEL,
              [text("Balance", [0, 0], [260, 56], "0 XP", 32, AMBER)], anchor=TOP_RIGHT),
        {"name": "FreeCash", "components": [rect([-MARGIN - 140, -115], [280, 60], TOP_RIGHT)],
         "children": [
            button("FreeXp", "+100 XP", [-40, 0], "showWatchVideoPanel", [190, 56], 24),
            button("NoThanks", "x", [100, 0], "noThanks", [56, 56], 24)]},
        stats_panel(),
        button("Left", "<", [-135, 30], "LeftFun", [56, 100], 48, anchor=[0.5, 0.5]),
        button("Right", ">", [135, 30], "RightFun", [56, 100], 48, anchor=[0.5, 0.5]),
        padlock("Lock", [0, 170], [90, 110], [1.0, 0.25, 0.8, 0.9]),
        part_button("WingsButton", "Wings", 120, "wingsPartAssigning", "WingsLock", 0),
        part_button("PropellerButton", "Propeller", 30, "propellerPartAssigning", "PropellerLock",
                    PROPELLER_NEEDED),
        part_button("RotorButton", "Rotor", -60, "heliPropellerPartAssigning", "RotorLock",
                    HELI_PRICE),
        button("Buy", "Buy", [-95, 160], "Buy", [200, 70], 30, anchor=BOTTOM),
        image("PriceBox", [95, 160], [180, 60], PANEL,
              [text("Price", [0, 0], [170, 56], "%d XP" % PRICES[0], 30, AMBER)], anchor=BOTTOM),
        {"template": "ui_button", "name": "Play", "components": [
            {"type": "RectTransform", "anchoredPosition": [-MARGIN - 130, 80],
             "anchorMin": BOTTOM_RIGHT, "anchorMax": BOTTOM_RIGHT},
            {"type": "Button", "disabledColor": ASLEEP, "disabledChildColor": ASLEEP_LABEL,
             "onClick": [{"target": "Garage", "call": "Play"}]},
            {"type": "BubbleFast"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "Play"}]},
                      {"name": "Shine", "components": [
                          {"type": "RectTransform", "anchoredPosition": [-116.0, 0],
                           "sizeDelta": [16, 76]},
                          {"type": "Image", "color": [1, 1, 1, 0.3], "raycastTarget": False},
                          {"type": "ShineAnimation", "init_x_Value": -116.0, "init_y_Value": 0,
                           "x_Value": 116.0, "y_Value": 0}]}]},
        button("Back", "Back", [MARGIN + 130, 80], "Back", anchor=BOTTOM_LEFT),
        mouse_hint(),
        dialogue("NotEnoughXp", "Not enough XP",
                 "Earn XP in the career, with stunts and coins, or watch a video for free XP.",
                 [button("Cancel", "OK", [0, -150], "inSufficientCashCancel")]),
        dialogue("WatchVideo", "Free XP", "Watch a short video and earn 100 XP.",
                 [button("Watch", "Watch", [-150, -150], "watchRewardVideo"),
                  button("Close", "Close", [150, -150], "closeWatchVideoPanel")]),
        {"template": "loading_panel", "name": "Loading", "active": False}]}


def settings_panel():
    """The menus' settings panel over the showroom, playing the garage's own sounds; Close goes
    through the garage, which keeps count of the panel being open."""
    return {"template": "settings_panel", "name": "SettingsPanel", "children": [
        {"name": "Controller", "components": [
            {"type": "GameSettingsManager", "btnClick": "/Sounds/Click",
             "soundAudioSource": "/Sounds/Click", "musicAudioSource": "/Sounds/Music"}]},
        {"name": "Panel", "children": [{"name": "Box", "children": [
            {"name": "Close", "components": [
                {"type": "Button", "onClick": [{"target": "/Garage", "call": "SettingPanelShow"}]}]}]}]}]}


def garage():
    bar = lambda field: "Canvas/Stats/%sTrack/Fill" % field
    fields = {
        "type": "VehicleSelection",
        "soundAudioSource": "Sounds/Click",
        "musicAudioSource": "Sounds/Music",
        "playButton": "Canvas/Play",
        "loadingPanel": "Canvas/Loading",
        "watchVideoPanel": "Canvas/WatchVideo",
        "totalEarningTxt": "Canvas/BalanceBox/Balance",
        "priceText": "Canvas/PriceBox/Price",
        "rightButton": "Canvas/Right",
        "leftButton": "Canvas/Left",
        "insuficientCash": "Canvas/NotEnoughXp",
        "freeCash": "Canvas/FreeCash",
        "buybutton": "Canvas/Buy",
        "lockSprite": "Canvas/Lock",
        "settingsPanel": "SettingsPanel/Panel",
    }
    fields.update({field: bar(field) for field, _ in BARS})
    fields.update({
        "vehicleList": ["Showroom/Turntable/Vehicles/Vehicle%d" % i for i in range(5)],
        "prices": PRICES,
        "vehicleInfo_List": STATS,
        "wings": "Canvas/WingsButton/WingsLock",
        "propeller": "Canvas/PropellerButton/PropellerLock",
        "heli": "Canvas/RotorButton/RotorLock",
        "propellerPrice": PROPELLER_PRICE,
        "propellerNeeded": PROPELLER_NEEDED,
        "heliPrice": HELI_PRICE,
    })
    return {"name": "Garage", "components": [fields]}


def scene():
    return {
        "settings": {
            "fog": {"start": 20, "end": 90, "color": [0.05, 0.04, 0.14]},
            "light": {"direction": [-0.35, -1, 0.45], "color": [0.75, 0.8, 1.0], "intensity": 1.3,
                      "ambient": [0.28, 0.28, 0.46]},
            "sky": {"top": [0.02, 0.02, 0.1], "horizon": [0.17, 0.09, 0.36],
                    "bottom": [0.06, 0.05, 0.16]}},
        "objects": [
            {"name": "AdsLoader", "components": [{"type": "AdsLoader"}]},
            {"name": "MainCamera", "tag": "MainCamera", "position": [-2.69, 2.14, 4.66],
             "rotation": [12, 150, 0], "components": [
                 {"type": "Camera", "fieldOfView": 50, "farClipPlane": 200, "clearFlags": "sky"},
                 {"type": "OrbitCam", "Target": "Showroom/Turntable/Focus", "Distance": 5.5,
                  "Rotation": 150, "Tilt": 12, "MinDistance": 4, "MaxDistance": 12, "MinTilt": 4,
                  "MaxTilt": 60, "CameraRadius": 0.4},
                 {"type": "OrbitCamMouse", "RotateSpeed": 24, "TiltSpeed": 12, "ZoomSpeed": 90}]},
            showroom(),
            {"name": "LoadingManager", "components": [{
                "type": "LoadingManager",
                "loadingImages": ["Canvas/Loading/Lights/Light%d" % i for i in range(1, 5)],
                "loadingBar": "Canvas/Loading/Bar", "loadingText": "Canvas/Loading/Percent"}]},
            {"name": "Sounds", "children": [
                {"name": "Click", "components": [
                    {"type": "AudioSource", "clip": "click", "playOnAwake": False}]},
                {"name": "Music", "components": [
                    {"type": "AudioSource", "clip": "music", "loop": True, "volume": 0.5}]}]},
            canvas(),
            garage(),
            settings_panel(),
            {"template": "fade_screen", "name": "FadeScreen"}]}


def main():
    with open(os.path.join(ROOT, "scenes", "ScifiGarage.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
