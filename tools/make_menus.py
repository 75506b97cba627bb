#!/usr/bin/env python3
"""Writes the menu screens: assets/scenes/Main Menu.json (the main menu panel, the mode selection
and their dialogues), assets/scenes/Level Selection.json (the fifteen career levels and the
mission card), the settings panel template assets/templates/settings_panel.json that every screen
with a settings button instantiates, and the level buttons' pictures in assets/textures/. Run
after a change and commit the result.

Screens are laid out on the 1280x720 reference canvas scaled by the screen's height, so a wider
phone only adds room at the sides: everything a player reads or presses stays within the middle
960 units (a 4:3 tablet) and no text is smaller than 24 units, about 2 mm on a 6-inch phone held
sideways. Every canvas keeps to the device's safe area (a notch, a home bar); the full-screen
backdrops bleed out to the screen's edges behind it. A disabled button is drawn opaque with its
label dimmed, so it never reads as a pressable one."""
import json
import os
import struct
import zlib

HERE = os.path.dirname(__file__)
ASSETS = os.path.join(HERE, "..", "assets")

CYAN, MAGENTA, AMBER, WHITE = "#4ff0ff", "#ff3fd0", "#ffb020", "#eaf8ff"
BUTTON_BLUE, BOX_BLUE, EDGE_CYAN = "#17306e", "#0c1636", "#22e5ff"
LEVELS = 15
LEVEL_COLUMNS = 5
CLICK, MUSIC = "Audio/Click", "Audio/Music"

SETTINGS = {
    "fog": {"start": 80, "end": 900, "color": [0.07, 0.07, 0.23]},
    "light": {"direction": [-0.35, -1, 0.45], "color": [0.55, 0.6, 0.95], "intensity": 1.1,
              "ambient": [0.24, 0.24, 0.42]},
    "sky": {"top": [0.02, 0.02, 0.1], "horizon": [0.17, 0.09, 0.36], "bottom": [0.06, 0.05, 0.16]},
}


def canvas(name, sort_order, children):
    return {"name": name, "components": [
        {"type": "Canvas", "sortOrder": sort_order, "safeArea": True}],
        "children": children}


# --- interface pieces ------------------------------------------------------------------------
def rect(**fields):
    return {"type": "RectTransform", **fields}


def text(name, value, pos, size, font, color=WHITE, **extra):
    return {"name": name, "components": [
        rect(anchoredPosition=pos, sizeDelta=size),
        {"type": "Text", "text": value, "fontSize": font, "color": color, "raycastTarget": False,
         **extra}]}


def image(name, pos, size, color, **extra):
    return {"name": name, "components": [
        rect(anchoredPosition=pos, sizeDelta=size),
        {"type": "Image", "color": color, "raycastTarget": False, **extra}]}


def call(target, op, arg=None):
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, label, pos, calls, size=(260, 76), font=30, anchor=None, extra=None,
           children=None, interactable=True, label_rect=None):
    """A button as ui_button draws one: a label over a dark blue plate with a cyan edge. Written
    out rather than instantiated, so its calls find objects by paths from the template it sits in
    (the settings panel's buttons call the panel's controller)."""
    r = rect(anchoredPosition=list(pos), sizeDelta=list(size))
    if anchor:
        r.update(anchorMin=anchor, anchorMax=anchor)
    b = {"type": "Button", "pressedColor": [0.7, 0.85, 1.0, 1.0],
         "disabledColor": [0.55, 0.55, 0.6, 1.0], "onClick": calls,
         "disabledChildColor": [0.5, 0.5, 0.55, 1.0]}
    if not interactable:
        b["interactable"] = False
    return {"name": name,
            "components": [r, {"type": "Image", "color": BUTTON_BLUE}, b] + (extra or []),
            "children": [
                {"name": "Edge", "components": [
                    rect(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 4]),
                    {"type": "Image", "color": EDGE_CYAN, "raycastTarget": False}]},
                {"name": "Label", "components": (label_rect or [
                    rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])]) + [
                    {"type": "Text", "text": label, "fontSize": font, "color": WHITE,
                     "raycastTarget": False}]}] + (children or [])}


def full_screen(name, color, children, active=True, raycast=True, extra=None):
    o = {"name": name, "components": [
        rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], bleed=True),
        {"type": "Image", "color": color, "raycastTarget": raycast}] + (extra or []),
        "children": children}
    if not active:
        o["active"] = False
    return o


def panel_box(size, children):
    """The dark box of a dialogue or panel, a magenta line along its top."""
    return {"name": "Box", "components": [
        rect(sizeDelta=list(size)), {"type": "Image", "color": BOX_BLUE, "raycastTarget": False}],
        "children": [
            {"name": "Glow", "components": [
                rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 6]),
                {"type": "Image", "color": MAGENTA, "raycastTarget": False}]}] + children}


def dialogue(name, title, message, buttons, size=(760, 440), active=False):
    """A dialogue over the screen: the screen dims and takes every press; its first child is the
    box (which a warning bounces)."""
    w, h = size
    box = panel_box([w, h], [
        text("Title", title, [0, h / 2 - 60], [w - 40, 70], 44, CYAN),
        text("Message", message, [0, 30], [w - 80, 170], 30, WHITE),
    ] + buttons)
    return full_screen(name, [0.01, 0.02, 0.07, 0.8], [box], active=active)


def balance(name, anchor_right=True):
    """The balance in the top right corner: "250 XP" on a dark plate."""
    return {"name": name, "components": [
        rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], anchoredPosition=[-30, -26],
             sizeDelta=[260, 64]),
        {"type": "Image", "color": [0.05, 0.08, 0.2, 0.85], "raycastTarget": False}],
        "children": [
            {"name": "Value", "components": [
                rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                {"type": "Text", "text": "0 XP", "fontSize": 34, "color": AMBER,
                 "raycastTarget": False}]}]}


def title(name, value, y=285, font=64, color=CYAN):
    return text(name, value, [0, y], [900, 100], font, color)


def audio():
    return {"name": "Audio", "children": [
        {"name": "Click", "components": [
            {"type": "AudioSource", "clip": "click", "playOnAwake": False}]},
        {"name": "Music", "components": [
            {"type": "AudioSource", "clip": "music", "loop": True, "volume": 0.5}]}]}


def services():
    return [{"name": "AdsLoader", "components": [{"type": "AdsLoader"}]},
            {"template": "scifi_world"}]


def loading_manager():
    return {"name": "LoadingManager", "components": [{
        "type": "LoadingManager",
        "loadingImages": [f"Canvas/Loading/Lights/Light{i}" for i in range(1, 5)],
        "loadingBar": "Canvas/Loading/Bar", "loadingText": "Canvas/Loading/Percent"}]}


def glow_frame(name, size, color=MAGENTA, active=False, thickness=5):
    """A frame around a button, drawn as four edges: the highlight of a chosen option."""
    w, h = size
    edges = [("Top", [0, h / 2 + thickness / 2], [w + 2 * thickness, thickness]),
             ("Bottom", [0, -h / 2 - thickness / 2], [w + 2 * thickness, thickness]),
             ("Left", [-w / 2 - thickness / 2, 0], [thickness, h]),
             ("Right", [w / 2 + thickness / 2, 0], [thickness, h])]
    o = {"name": name, "components": [rect(sizeDelta=[w, h])],
         "children": [image(n, p, s, color) for n, p, s in edges]}
    if not active:
        o["active"] = False
    return o


# --- settings panel --------------------------------------------------------------------------
def settings_template():
    """A canvas of its own over the screen's, always active, with the settings Controller (so the
    stored sound and music are applied as the screen opens) and its hidden Panel, which the
    screens show and hide. The Controller finds the screen's players at /Audio/Click and
    /Audio/Music. A screen adds it at its root: {"template": "settings_panel", "name": "SettingsPanel"}."""
    def row_label(name, value, y):
        return text(name, value, [-300, y], [220, 60], 32, CYAN, alignment="middleLeft")

    def stepper(name, y, left_call, right_call):
        return [button(f"{name}Left", "<", (-40, y), [call("Controller", left_call)],
                       size=(80, 64), font=36),
                text(f"{name}Value", "Low", [110, y], [200, 60], 32, WHITE),
                button(f"{name}Right", ">", (260, y), [call("Controller", right_call)],
                       size=(80, 64), font=36)]

    schemes = ["Buttons", "Wheel", "Tilt", "Joystick"]  # by the stored number of each button
    scheme_buttons = [
        button(f"Scheme{i}", label, (-60 + 140 * i, 5), [call("Controller", "SetControls", i)],
               size=(130, 64), font=26, children=[glow_frame("Glow", (130, 64))])
        for i, label in enumerate(schemes)]

    def on_off(kind, op, y):
        return [button(f"{kind}{state}", f"{kind} {state}", (-40 + 180 * i, y),
                       [call("Controller", op, i)], size=(160, 64), font=26,
                       children=[glow_frame("Glow", (160, 64))])
                for i, state in enumerate(["On", "Off"])]

    def volume_slider(name, op, y):
        """A 0-to-100 bar right of the row's switches: pressing or dragging along it sets it."""
        return {"name": name, "components": [
            rect(anchoredPosition=[365, y], sizeDelta=[140, 40]),
            {"type": "Image", "color": BUTTON_BLUE},
            {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100, "wholeNumbers": True,
             "fill": f"Panel/Box/{name}/Fill", "onValueChanged": [call("Controller", op)]}],
            "children": [{"name": "Fill", "components": [
                rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                {"type": "Image", "color": EDGE_CYAN, "raycastTarget": False}]}]}

    box = panel_box([900, 600], [
            text("Title", "Settings", [0, 245], [600, 70], 46, CYAN),
            row_label("GraphicsLabel", "Graphics", 165),
            *stepper("Gfx", 165, "SetGfxLeft", "SetGfxRight"),
            row_label("DifficultyLabel", "Difficulty", 85),
            *stepper("Difficulty", 85, "SetDifficulityLeft", "SetDifficulityRight"),
            row_label("ControlsLabel", "Controls", 5),
            *scheme_buttons,
            row_label("SoundLabel", "Sound", -75),
            *on_off("Sound", "SetSound", -75),
            volume_slider("SoundVolume", "SetEffectsVolume", -75),
            row_label("MusicLabel", "Music", -155),
            *on_off("Music", "SetMusic", -155),
            volume_slider("MusicVolume", "SetMusicVolume", -155),
            button("Cancel", "Cancel", (-270, -240), [call("Controller", "CancelSettings")],
                   size=(220, 70)),
            button("Keys", "Keys", (0, -240), [call("Controller", "BtnClickSound"),
                                               call("Panel/KeysPanel", "SetActive", 1)],
                   size=(220, 70)),
            button("Close", "Close", (270, -240), [call("Panel", "SetActive", 0)],
                   size=(220, 70)),
        ])
    return {
        "name": "SettingsPanel",
        "components": [{"type": "Canvas", "sortOrder": 10, "safeArea": True}],
        "children": [
            {"name": "Controller", "components": [
            {"type": "GameSettingsManager", "btnClick": "/" + CLICK,
             "controlsGlow": [f"Panel/Box/Scheme{i}/Glow" for i in range(4)],
             "musicglow": ["Panel/Box/MusicOn/Glow", "Panel/Box/MusicOff/Glow"],
             "soundsGlow": ["Panel/Box/SoundOn/Glow", "Panel/Box/SoundOff/Glow"],
             "gfxText": "Panel/Box/GfxValue", "difficulityText": "Panel/Box/DifficultyValue",
             "soundAudioSource": "/" + CLICK, "musicAudioSource": "/" + MUSIC,
             "leftGfxButton": "Panel/Box/GfxLeft", "rightGfxButton": "Panel/Box/GfxRight",
             "leftDiffulityButton": "Panel/Box/DifficultyLeft",
             "rightDifficulityButton": "Panel/Box/DifficultyRight",
             "effectsVolumeSlider": "Panel/Box/SoundVolume",
             "musicVolumeSlider": "Panel/Box/MusicVolume"}]},
            full_screen("Panel", [0.01, 0.02, 0.07, 0.8], [box, keys_panel()], active=False)]}


KEY_ROWS = 8  # the desktop controls a player may put on other keys, in the game's order


def keys_panel():
    """Over the settings box, inside the panel (so closing the settings closes it too): a row per desktop control (its name, its key's button, the gamepad
    controls that hold it), a line saying what happened, Defaults and Close. The panel's
    KeyBindingsPanel writes every text; the buttons click through the settings' Controller."""
    click = call("Controller", "BtnClickSound")

    def row(i):
        y = 190 - 50 * i
        return [text(f"Action{i}", "", [-290, y], [250, 46], 28, CYAN, alignment="middleLeft"),
                button(f"Key{i}", "", (-20, y), [click, call("Panel/KeysPanel", "Listen", i)],
                       size=(220, 44), font=26),
                text(f"Pad{i}", "", [270, y], [320, 46], 24, WHITE, alignment="middleLeft")]

    box = panel_box([900, 640], [
            text("Title", "Keys", [0, 265], [600, 60], 42, CYAN),
            text("KeyHeading", "keyboard", [-20, 228], [220, 36], 24, MAGENTA),
            text("PadHeading", "gamepad", [270, 228], [320, 36], 24, MAGENTA,
                 alignment="middleLeft"),
            *[piece for i in range(KEY_ROWS) for piece in row(i)],
            text("Message", "", [0, -212], [840, 40], 26, AMBER),
            button("Defaults", "Defaults", (-150, -270),
                   [click, call("Panel/KeysPanel", "Defaults")],
                   size=(240, 64)),
            button("Close", "Close", (150, -270),
                   [click, call("Panel/KeysPanel", "SetActive", 0)],
                   size=(240, 64)),
        ])
    return full_screen("KeysPanel", [0.01, 0.02, 0.07, 0.85], [box], active=False, extra=[
        {"type": "KeyBindingsPanel",
         "actionTexts": [f"Panel/KeysPanel/Box/Action{i}" for i in range(KEY_ROWS)],
         "keyTexts": [f"Panel/KeysPanel/Box/Key{i}/Label" for i in range(KEY_ROWS)],
         "padTexts": [f"Panel/KeysPanel/Box/Pad{i}" for i in range(KEY_ROWS)],
         "message": "Panel/KeysPanel/Box/Message"}])


def settings_instance(close_calls):
    """The settings panel on a screen whose own operation closes it."""
    return {"template": "settings_panel", "name": "SettingsPanel", "children": [
        {"name": "Panel", "children": [{"name": "Box", "children": [
            {"name": "Close", "components": [{"type": "Button", "onClick": close_calls}]}]}]}]}


# --- main menu -------------------------------------------------------------------------------
def main_menu_panel():
    mm = "MainMenu"
    row = [("Settings", "SettingPanelShow"), ("Rate Us", "RateUs"),
           ("Privacy", "showPrivacyPolicy"), ("More Apps", "moreApps"),
           ("Free XP", "showWatchVideoPanel")]
    return full_screen("MainMenuPanel", [0, 0, 0, 0], raycast=False, children=[
        title("Title", "SKYSHIFT", y=230, font=96),
        text("Tagline", "Ride it. Fly it.", [0, 150], [800, 60], 34, MAGENTA),
        balance("Balance"),
        button("Exit", "Exit", (120, -58), [call(mm, "Exit")], size=(180, 68),
               anchor=[0, 1]),
        button("Next", "PLAY", (0, 10), [call(mm, "Next")], size=(380, 110), font=52),
    ] + [button(label.replace(" ", ""), label, (-370 + 185 * i, -230), [call(mm, op)],
                size=(170, 76), font=26) for i, (label, op) in enumerate(row)]
        + [promo_panel()])


PROMO_PANEL = "Canvas/MainMenuPanel/PromoPanel"


def promo_panel():
    """The makers' other apps beside PLAY: a downloaded icon over a GET button, hidden until the
    handler has an app to show."""
    return {"name": "PromoPanel", "active": False, "components": [
        rect(anchoredPosition=[375, 10], sizeDelta=[190, 250]),
        {"type": "Image", "color": [0.05, 0.08, 0.2, 0.85], "raycastTarget": False}],
        "children": [
            text("Caption", "MORE GAMES", [0, 100], [180, 36], 24, CYAN),
            # Until an icon arrives the slot shows the locked level's picture.
            image("Icon", [0, 15], [120, 120], "#ffffff", sprite="level_locked"),
            button("Get", "GET", (0, -88), [], size=(150, 56), font=26)]}


def promo_handler():
    """The promotional panel's handler, on an object of its own so that hiding the main menu
    panel does not stop its downloads."""
    return {"name": "SelfCrossPromotion", "components": [{
        "type": "SelfCrossPromotionHandler", "PromoImage": PROMO_PANEL + "/Icon",
        "PlayBtn": PROMO_PANEL + "/Get"}]}


def mode_card(name, label, blurb, x, op, interactable=True, pulse=False):
    extra = [{"type": "BubbleFast", "enabled": pulse}]
    return button(name, label, (x, 20), [call("Canvas/ModePanel", op)], size=(280, 250),
                  font=44, extra=extra, interactable=interactable,
                  label_rect=[rect(anchorMin=[0, 0.5], anchorMax=[1, 1], sizeDelta=[0, 0])],
                  children=[text("Blurb", blurb, [0, -60], [250, 110], 24, WHITE)])


def mode_panel():
    ms = "Canvas/ModePanel"
    return full_screen("ModePanel", [0, 0, 0, 0], raycast=False, active=False, extra=[
        {"type": "ModeSelection", "btnClick": CLICK, "modePanelEarning": "Canvas/ModePanel/Balance/Value",
         "loading": "Canvas/Loading", "modeSelectionPanel": ms,
         "watchVideoPanel": "Canvas/WatchVideoPanel",
         "settingsPanel": "SettingsPanel/Panel",
         "mainMenuPanel": "Canvas/MainMenuPanel", "careerMode": ms + "/Career",
         "tutorialMode": ms + "/Tutorial", "freeMode": ms + "/FreeRide"}], children=[
        title("Title", "SELECT MODE", y=270, font=60),
        balance("Balance"),
        button("Back", "Back", (120, -58), [call(ms, "backToMainPanel")], size=(180, 68),
               anchor=[0, 1]),
        mode_card("Tutorial", "Tutorial", "Learn to ride, convert and fly", -300,
                  "TutorialMode"),
        # Free ride opens once the tutorial is done.
        mode_card("FreeRide", "Free Ride", "Fly the city freely, open after the tutorial", 0,
                  "FreeMode", interactable=False),
        mode_card("Career", "Career", "Fifteen missions, 300+ XP each and more the first time",
                  300, "CareerMode"),
        button("Garage", "Garage", (-280, -230), [call(ms, "Garage")], size=(240, 76)),
        button("Settings", "Settings", (0, -230), [call(ms, "SettingPanelShow")],
               size=(240, 76)),
        button("FreeXP", "Free XP", (280, -230), [call(ms, "showWatchVideoPanel")],
               size=(240, 76)),
    ])


def main_menu_dialogues():
    mm = "MainMenu"

    def pair(left, right, y=-130):
        (l_label, l_calls), (r_label, r_calls) = left, right
        return [button(l_label.replace(" ", ""), l_label, (-170, y), l_calls, size=(280, 76)),
                button(r_label.replace(" ", ""), r_label, (170, y), r_calls, size=(280, 76))]

    privacy_buttons = [
        button("Accept", "Accept", (-230, -130), [call(mm, "acceptPrivacyPolicy")],
               size=(210, 76)),
        button("ReadPolicy", "Read Policy", (0, -130), [call(mm, "visitWebsite")],
               size=(210, 76), font=28),
        button("NotNow", "Not Now", (230, -130), [call(mm, "applyPrivacyPolicy")],
               size=(210, 76))]
    return [
        dialogue("WatchVideoPanel", "Free XP", "Watch a short video and earn 100 XP.",
                 pair(("Watch", [call(mm, "watchRewardVideo")]),
                      ("No Thanks", [call(mm, "closeWatchVideoPanel")]))),
        dialogue("RateUsPanel", "Enjoying Skyshift?",
                 "Tell other pilots: rate the game in the store.",
                 pair(("Rate Now", [call(mm, "rateUsYes")]), ("Later", [call(mm, "rateUsNo")]))),
        dialogue("PrivacyPolicy", "Privacy Policy",
                 "Skyshift keeps your progress on this device. Adverts may use your device's "
                 "advertising identifier.", privacy_buttons, size=(800, 460)),
        dialogue("ExitPanel", "Quit Skyshift?", "See you in the sky.",
                 pair(("Yes", [call(mm, "Yes")]), ("No", [call(mm, "No")]))),
    ]


def main_menu_scene():
    return {"settings": SETTINGS, "objects": services() + [
        {"name": "CameraPath", "position": [350, 0, 200], "components": [{
            "type": "Animation", "defaultState": "Round", "states": {"Round": {
                "loop": True, "tracks": [{"property": "localRotation", "keys": [
                    [15.0 * k, [0, 45 * k, 0]] for k in range(9)]}]}}}],
         "children": [{"name": "Eye", "position": [0, 150, -420], "rotation": [14, 0, 0]}]},
        {"name": "MainCamera", "tag": "MainCamera", "components": [
            {"type": "Camera", "farClipPlane": 1200, "clearFlags": "sky"},
            {"type": "CameraMovement", "reference": "CameraPath/Eye", "posF": 0.05, "rotF": 0.05}],
         "position": [350, 150, -220], "rotation": [14, 0, 0]},
        loading_manager(),
        audio(),
        {"name": "MainMenu", "components": [{
            "type": "MainMenu", "btnClick": CLICK,
            "mainMenuEarningTxt": "Canvas/MainMenuPanel/Balance/Value",
            "watchVideoPanel": "Canvas/WatchVideoPanel", "exitPanel": "Canvas/ExitPanel",
            "rateUsPanel": "Canvas/RateUsPanel", "privacyPolicy": "Canvas/PrivacyPolicy",
            "settingsPanel": "SettingsPanel/Panel", "modePanel": "Canvas/ModePanel",
            "mainMenuPanel": "Canvas/MainMenuPanel"}]},
        canvas("Canvas", 0, [main_menu_panel(), mode_panel()] + main_menu_dialogues() + [
            {"template": "loading_panel", "name": "Loading", "active": False}]),
        settings_instance([call("MainMenu", "closeSettingsPanel")]),
        {"template": "fade_screen", "name": "FadeScreen"},
        promo_handler(),
    ]}


# --- level selection -------------------------------------------------------------------------
LEVEL_SIZE = (150, 112)


def level_position(n):
    col, row = (n - 1) % LEVEL_COLUMNS, (n - 1) // LEVEL_COLUMNS
    return (-340 + 170 * col, 175 - 130 * row)


def level_button(n):
    """Level n as the scene opens: level 1 open, the others locked until the button's state is
    worked out from the progress."""
    w, h = LEVEL_SIZE
    first = n == 1
    chain = {"name": "Chain", "active": not first, "components": [
        rect(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-24, -26], sizeDelta=[30, 24]),
        {"type": "Image", "color": "#8a93b8", "raycastTarget": False}], "children": [
        image("Shackle", [0, 18], [18, 14], [0, 0, 0, 0]),
        image("ShackleLeft", [-7, 16], [4, 14], "#8a93b8"),
        image("ShackleRight", [7, 16], [4, 14], "#8a93b8"),
        image("ShackleTop", [0, 22], [18, 4], "#8a93b8"),
        image("Keyhole", [0, -2], [6, 10], "#1a1f36")]}
    shine = {"name": "Shine", "active": False, "components": [
        rect(anchoredPosition=[-w / 2 + 10, 0], sizeDelta=[18, h]),
        {"type": "Image", "color": [1, 1, 1, 0.35], "raycastTarget": False},
        {"type": "ShineAnimation", "init_x_Value": -w / 2 + 10, "init_y_Value": 0,
         "x_Value": w / 2 - 10, "y_Value": 0}]}
    return {
        "name": f"Level{n}",
        "components": [
            rect(anchoredPosition=list(level_position(n)), sizeDelta=list(LEVEL_SIZE)),
            {"type": "Image", "color": [1, 1, 1, 1],
             "sprite": "level_unlocked" if first else "level_locked"},
            {"type": "Button", "interactable": first, "pressedColor": [0.7, 0.85, 1.0, 1.0],
             "disabledColor": [0.8, 0.8, 0.85, 1.0], "disabledChildColor": [0.6, 0.6, 0.65, 1.0],
             "onClick": [call("LevelSelection", "levelSelected", n)]},
            {"type": "BubbleFast", "enabled": False},
            {"type": "ButtonState", "lockedLevelBg": "level_locked",
             "unlocKedLevelBg": "level_unlocked",
             "bottonmLockedNewUnlocedTXT": f"Canvas/Levels/Level{n}/Status",
             "lockChainImage": f"Canvas/Levels/Level{n}/Chain",
             "borderImage": f"Canvas/Levels/Level{n}/Border",
             "unlockLockedNewLevel": f"Canvas/Levels/Level{n}/Border",
             "shine": f"Canvas/Levels/Level{n}/Shine", "levelNumber": n,
             "lockedLevelColor": "#7d84a6", "unlockedLevelColor": WHITE,
             "levelNumberTxt": f"Canvas/Levels/Level{n}/Number"}],
        "children": [
            glow_frame("Highlight", LEVEL_SIZE, color=AMBER, thickness=6),
            {"name": "Border", "components": [
                rect(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 5]),
                {"type": "Image", "color": EDGE_CYAN, "raycastTarget": False}]},
            text("Number", str(n), [0, 14], [w, 66], 52, WHITE if first else "#7d84a6"),
            text("Status", "UNLOCKED" if first else "LOCKED", [0, -36], [w, 34], 24, WHITE),
            chain,
            shine,
        ]}


def level_selection_scene():
    ls = "LevelSelection"
    warning = dialogue("WarningPanel", "Wrong Part", "", [
        button("OK", "OK", (0, -130), [call(ls, "cancleWarning")], size=(260, 76))])
    warning["children"][0]["children"][2] = text("Message", "", [0, 30], [680, 170], 32, AMBER)
    video = dialogue("WatchVideoPanel", "Free XP", "Watch a short video and earn 100 XP.", [
        button("Watch", "Watch", (-170, -130), [call(ls, "watchRewardVideo")], size=(280, 76)),
        button("NoThanks", "No Thanks", (170, -130), [call(ls, "closeWatchVideoPanel")],
               size=(280, 76))])
    card = {"name": "Mission", "components": [
        rect(anchoredPosition=[-195, -245], sizeDelta=[470, 120]),
        {"type": "Image", "color": [0.05, 0.08, 0.2, 0.88], "raycastTarget": False}],
        "children": [
            {"name": "Glow", "components": [
                rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 6]),
                {"type": "Image", "color": MAGENTA, "raycastTarget": False}]},
            text("Heading", "MISSION", [-120, 28], [200, 44], 30, CYAN),
            text("Hint", "Pick a level", [110, 28], [230, 44], 24, "#9fb3e8"),
            text("Description", "", [10, -22], [430, 56], 40, WHITE, alignment="upperLeft")]}
    return {"settings": SETTINGS, "objects": services() + [
        flight(),
        {"name": "CameraRig", "position": [350.0, 215, 290.0], "rotation": [0, 90.0, 0],
         "components": [{"type": "FollowTargetCamera", "Target": "Flight/Jet",
                         "PositionFolowForce": 5, "RotationFolowForce": 3}],
         "children": [{"name": "MainCamera", "tag": "MainCamera", "components": [
             {"type": "Camera", "fieldOfView": 60, "farClipPlane": 900, "clearFlags": "sky"}],
             "position": [0, 2.4, -8.5], "rotation": [8, 0, 0]}]},
        loading_manager(),
        audio(),
        {"name": "LevelSelection", "components": [{
            "type": "LevelSelection", "warningText": "Canvas/WarningPanel/Box/Message",
            "warningPanel": "Canvas/WarningPanel", "LoadingPanel": "Canvas/Loading",
            "soundAudioSource": CLICK, "musicAudioSource": MUSIC, "PlayButton": "Canvas/Play",
            "watchVideoPanel": "Canvas/WatchVideoPanel",
            "levels": [f"Canvas/Levels/Level{n}" for n in range(1, LEVELS + 1)],
            "missionDescription": "Canvas/Mission/Description",
            "totalEarningTxt": "Canvas/Balance/Value", "letterPause": 0.2}]},
        canvas("Canvas", 0, [
            title("Title", "SELECT LEVEL", y=300, font=48),
            balance("Balance"),
            button("Back", "Back", (120, -58), [call(ls, "backPressed")], size=(180, 68),
                   anchor=[0, 1]),
            {"name": "Levels", "components": [rect(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5])],
             "children": [level_button(n) for n in range(1, LEVELS + 1)]},
            card,
            button("Play", "PLAY", (175, -245), [call(ls, "moveToGamePlay")], size=(220, 100),
                   font=46, interactable=False, extra=[{"type": "BubbleFast", "enabled": False}]),
            button("FreeXP", "Free XP", (380, -245), [call(ls, "showWatchVideoPanel")],
                   size=(170, 100), font=26),
            warning,
            video,
            {"template": "loading_panel", "name": "Loading", "active": False}]),
        {"template": "fade_screen", "name": "FadeScreen"},
    ]}


def flight():
    """Jet 0 circling over the city for the camera rig to trail: 140 m round in 48 s."""
    import math
    keys_pos, keys_rot = [], []
    for k in range(25):
        a = math.radians(15 * k)
        keys_pos.append([2.0 * k, [round(140 * math.sin(a), 2), 0, round(140 * math.cos(a), 2)]])
        keys_rot.append([2.0 * k, [0, 90.0 + 15 * k, -18]])
    return {"name": "Flight", "position": [350, 215, 150], "components": [{
        "type": "Animation", "defaultState": "Circuit", "states": {"Circuit": {
            "loop": True, "tracks": [
                {"path": "Jet", "property": "localPosition", "keys": keys_pos},
                {"path": "Jet", "property": "localRotation", "keys": keys_rot}]}}}],
        "children": [{"template": "jet0", "name": "Jet", "components": [
            {"type": "Rigidbody", "enabled": False},
            {"type": "CapsuleCollider", "enabled": False},
            {"type": "MotorbikeController", "enabled": False}],
            "position": [0.0, 0, 140.0], "rotation": [0, 90.0, -18]}]}


# --- pictures --------------------------------------------------------------------------------
def png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def level_pictures(folder):
    size = 64

    def mix(a, b, t):
        return [round(a[i] + (b[i] - a[i]) * t) for i in range(3)] + [255]

    def unlocked(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < 3:
            return [34, 229, 255, 255]
        return mix([40, 110, 230], [16, 40, 120], y / (size - 1))

    def locked(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < 3:
            return [70, 78, 110, 255]
        base = mix([36, 40, 62], [22, 24, 40], y / (size - 1))
        return [c + 10 for c in base[:3]] + [255] if (x + y) % 16 < 3 else base

    png(os.path.join(folder, "level_unlocked.png"), size, size, unlocked)
    png(os.path.join(folder, "level_locked.png"), size, size, locked)


def write(path, content):
    with open(path, "w") as f:
        json.dump(content, f, indent=1)
        f.write("\n")


def main():
    textures = os.path.join(ASSETS, "textures")
    os.makedirs(textures, exist_ok=True)
    level_pictures(textures)
    write(os.path.join(ASSETS, "templates", "settings_panel.json"), settings_template())
    write(os.path.join(ASSETS, "scenes", "Main Menu.json"), main_menu_scene())
    write(os.path.join(ASSETS, "scenes", "Level Selection.json"), level_selection_scene())


if __name__ == "__main__":
    main()
