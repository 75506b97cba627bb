#!/usr/bin/env python3
"""Writes assets/scenes/Scifi Gameplay.json: the gameplay scene's services, vehicles, cameras and
panels around the world template. Run after a change and commit the result."""
import json
import os

BIKES = [f"Bikes/Bike{i}" for i in range(5)]
JETS = [f"Jets/Jet{i}" for i in range(5)]
START = {"position": [-400, 0.6, -360], "rotation": [0, 90, 0]}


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


def vehicles(kind, paths, first_active):
    return {"name": kind + "s", "children": [
        dict({"template": f"{kind.lower()}{i}", "name": f"{kind}{i}",
              "active": first_active and i == 0}, **START) for i in range(len(paths))]}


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
    fly = {"name": "JetControls", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}
    return {"name": "Controls", "tag": "mskCanvas", "components": [{"type": "Canvas", "sortOrder": -2}],
            "children": [ground, fly]}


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
                {"name": "CareerMode", "tag": "careerMode", "active": False}]},
            {"template": "scifi_world"},
            vehicles("Bike", BIKES, True),
            vehicles("Jet", JETS, False),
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


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "Scifi Gameplay.json")
    with open(out, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
