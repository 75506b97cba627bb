#!/usr/bin/env python3
"""Writes the effect templates of crashes and weapons into assets/templates/:

  explosion.json     what a crashed flying vehicle leaves: a fireball, smoke, a flash and a low
                     boom, and AfterBlast, the slow-motion ending that fails the level
  impact.json        sparks where a gun's ray hits
  turret_shot.json   the flash at a turret's muzzle
  damage_sparks.json sparks where a target of the turret range is hit
  wreck_blast.json   the burst of a destroyed target

Particles fly out from the object and fade from their start to their end colour; additive ones
glow. All but the explosion are made hidden, once, when their user starts, and shown each time
they are wanted (so their sounds play then, not when they are made). Run it after a change and
commit the result:  tools/make_effects.py
"""
import json
import os

FIRE = [1.0, 0.55, 0.12, 1.0]
EMBER = [0.9, 0.1, 0.02, 0.0]
SMOKE = [0.16, 0.14, 0.2, 0.75]
SMOKE_END = [0.05, 0.05, 0.08, 0.0]
SPARK = [1.0, 0.9, 0.5, 1.0]
SPARK_END = [1.0, 0.3, 0.05, 0.0]
CYAN = [0.3, 0.95, 1.0, 1.0]
CYAN_END = [0.1, 0.3, 1.0, 0.0]


def particles(rate, lifetime, speed, size, start, end, most, gravity=(0, 0, 0), additive=True):
    return {"type": "ParticleSystem", "emissionRate": rate, "lifetime": lifetime, "startSpeed": speed,
            "startSize": size, "startColor": start, "endColor": end, "gravity": list(gravity),
            "maxParticles": most, "additive": additive}


def flash(name, color, largest, seconds):
    """A glowing ball that swells and shrinks away once each time its object shows."""
    grow = {"loop": False, "tracks": [{"path": "", "property": "localScale", "keys": [
        [0, [0.2, 0.2, 0.2]], [seconds * 0.3, [largest] * 3], [seconds, [0.01, 0.01, 0.01]]]}]}
    return {"name": name, "scale": [0.2, 0.2, 0.2], "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "color": color[:3], "emission": color[:3]},
        {"type": "Animation", "defaultState": "Flash", "states": {"Flash": grow}}]}


def effect(name, children, components=(), pooled=True):
    return {"name": name, "active": not pooled, "components": list(components), "children": children}


def explosion():
    """Big enough to read from the chase camera 9 m behind: a fireball of about 12 m."""
    return effect("Explosion", [
        flash("Flash", FIRE, 12, 0.6),
        {"name": "Fireball", "components": [particles(260, 1.1, 9, 3.2, FIRE, EMBER, 320, (0, 3, 0))]},
        {"name": "Smoke", "components": [
            particles(45, 3.0, 3.5, 5.5, SMOKE, SMOKE_END, 150, (0, 2, 0), additive=False)]},
    ], [{"type": "AfterBlast"}, {"type": "AudioSource", "clip": "explosion", "volume": 1.0}], pooled=False)


def impact():
    return effect("Impact", [
        flash("Flash", SPARK, 0.8, 0.15),
        {"name": "Sparks", "components": [particles(60, 0.35, 6, 0.25, SPARK, SPARK_END, 30)]}])


def turret_shot():
    return effect("TurretShot", [
        flash("Flash", CYAN, 1.4, 0.12),
        {"name": "Trail", "components": [particles(90, 0.25, 14, 0.35, CYAN, CYAN_END, 30)]}])


def damage_sparks():
    return effect("DamageSparks", [
        {"name": "Sparks", "components": [particles(80, 0.5, 7, 0.4, SPARK, SPARK_END, 50, (0, -6, 0))]}])


def wreck_blast():
    return effect("WreckBlast", [
        flash("Flash", FIRE, 6, 0.4),
        {"name": "Fire", "components": [particles(160, 0.8, 7, 1.6, FIRE, EMBER, 140, (0, 2, 0))]}],
        [{"type": "AudioSource", "clip": "explosion", "volume": 0.7, "pitch": 1.3}])


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")
    for name, template in (("explosion", explosion()), ("impact", impact()), ("turret_shot", turret_shot()),
                           ("damage_sparks", damage_sparks()), ("wreck_blast", wreck_blast())):
        with open(os.path.join(out, f"{name}.json"), "w") as f:
            json.dump(template, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
