#!/usr/bin/env python3
"""Puts the browser build's site together: the page, its scripts, the manifest and the icons,
and the game (skyshift.js, .wasm, .data), into SITE (replaced whole).

The game's files and the page's scripts take their digest into their names
(skyshift.3f9a0c12.wasm): they never change under a name, so browsers may keep them for good,
while the page, the manifest and the icons keep their names and are asked for again each time.
The service worker gets the version (a digest of every file) and the list of files it keeps.
Each file worth it is also written compressed beside itself (NAME.gz, NAME.br) for the server.

Usage: make_site.py SITE --game DIR --page FILE... --icons FILE... [--brotli PROGRAM]
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What the game's own code names, and so takes the digest in its name.
GAME_FILES = ["skyshift.wasm", "skyshift.data", "skyshift.js"]
# Kept whole under their own names: their addresses are known from outside (the page is the
# address, the manifest is linked from installed copies, the worker is registered by name).
FIXED_NAMES = {"index.html", "manifest.webmanifest", "service-worker.js"}
# The host's own settings (the advert addresses): kept by name, outside the worker's cache, so
# that a site that edits them is read afresh.
SETTINGS = {"ads.json"}
COMPRESSED_KINDS = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".css", ".svg"}
# Smaller files gain less than the headers of a compressed answer cost.
COMPRESS_FROM = 1024
WORKER = "service-worker.js"


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def versioned(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(data)}{ext}"


def renamed_in(text, renames):
    """The text with every quoted name of `renames` ('skyshift.js', "phone.js") replaced."""
    for old, new in renames.items():
        for quote in "'\"":
            text = text.replace(quote + old + quote, quote + new + quote)
    return text


def compress(path, brotli):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < COMPRESS_FROM or os.path.splitext(path)[1] not in COMPRESSED_KINDS:
        return
    with open(path + ".gz", "wb") as f:
        # No name and no time in the header: the same file compresses to the same bytes.
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, compresslevel=9, mtime=0) as z:
            z.write(data)
    subprocess.run([brotli, "--force", "--quality=11", "--output=" + path + ".br", path],
                   check=True)


def build(site, game_dir, pages, icons, brotli):
    work = site + ".tmp"
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "icons"))
    files = {}  # name in the site -> bytes
    renames = {}

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    # The wasm and the data package first: the game's script names them.
    for name in GAME_FILES:
        data = read(os.path.join(game_dir, name))
        if name.endswith(".js"):
            data = renamed_in(data.decode(), renames).encode()
        renames[name] = versioned(name, data)
        files[renames[name]] = data
    for path in pages:
        name = os.path.basename(path)
        if name in FIXED_NAMES or name in SETTINGS:
            continue
        data = read(path)
        renames[name] = versioned(name, data)
        files[renames[name]] = data
    for path in icons:
        files["icons/" + os.path.basename(path)] = read(path)
    for path in pages:
        name = os.path.basename(path)
        if name in FIXED_NAMES and name != WORKER:
            files[name] = renamed_in(read(path).decode(), renames).encode()

    # The version is every kept file's name and content, and the worker's own code: any change
    # is a new version.
    kept = sorted(files)
    worker = next(path for path in pages if os.path.basename(path) == WORKER)
    text = read(worker).decode()
    version = digest(b"".join(name.encode() + b"\0" + files[name] for name in kept) +
                     text.encode())
    listed = ["./" if name == "index.html" else name for name in kept]
    for placeholder, value in (("'SKYSHIFT_VERSION'", json.dumps(version)),
                               ("['SKYSHIFT_FILES']", json.dumps(listed))):
        if placeholder not in text:
            sys.exit(f"make_site.py: {worker} has no {placeholder}")
        text = text.replace(placeholder, value)
    files[WORKER] = text.encode()
    for path in pages:
        if os.path.basename(path) in SETTINGS:
            files[os.path.basename(path)] = read(path)

    for name, data in files.items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        compress(path, brotli)
    with open(os.path.join(work, "version.txt"), "w") as f:
        f.write(version + "\n")
    shutil.rmtree(site, ignore_errors=True)
    os.rename(work, site)
    print(f"make_site.py: site version {version}, {len(files)} files")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--game", required=True)
    parser.add_argument("--page", nargs="+", required=True)
    parser.add_argument("--icons", nargs="+", required=True)
    parser.add_argument("--brotli", default="brotli")
    args = parser.parse_args()
    build(os.path.abspath(args.site), args.game, args.page, args.icons, args.brotli)


if __name__ == "__main__":
    main()
