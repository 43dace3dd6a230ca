#!/usr/bin/env python3
"""Packs the page's files (a folder laid out as the program's file system) into
the packs the page downloads: "first" (what a first visit needs before the top
screen), "shared" (the characters, the backgrounds and the full font, which
every volume's screens use), one per volume (its resource folder and its
layouts), "music" (the background music, which the top screen asks for) and
"document" (the bundled stage document, for a first visit whose download
failed), for loading.js and ResourcePacksWeb.cpp.

A pack is "QPK1", the length of its index (4 bytes, little endian), the index
(JSON: [[path, size], ...]) and the files' bytes in the index's order. Its
file name carries a hash of its content, so a kept copy is never stale.

  pack.py FILES OUT DOCUMENT
                      writes OUT/NAME.HASH.pack and prints the list the page
                      reads: "NAME=FILE:BYTES ..." (first one first); DOCUMENT
                      is the bundled document's path below FILES.
"""
import hashlib
import json
import os
import struct
import sys

VOLUMES = ["Date1", "Date2", "Date3", "Friend1", "Friend2", "Friend3"]
SHARED = ["resources/Common/images/chara/", "resources/Common/images/bg/"]
# The background music, asked for by the top screen after its first frame
# (SoundManager.cpp).
MUSIC = "resources/sound/bgm.mp3"


def pack_of(path, document):
    if path == document:
        return "document"
    if path == MUSIC:
        return "music"
    parts = path.split("/")
    if parts[0] == "resources" and len(parts) > 2 and parts[1] in VOLUMES:
        return parts[1]
    if parts[0] == "resources" and len(parts) > 3 and parts[1] == "layouts" and parts[2] in VOLUMES:
        return parts[2]
    if any(path.startswith(prefix) for prefix in SHARED):
        return "shared"
    # The full font; its subset (fonts/subset/) goes first.
    if parts[0] == "fonts" and len(parts) == 2:
        return "shared"
    return "first"


def main():
    files, out, document = sys.argv[1], sys.argv[2], sys.argv[3]
    packs = {}
    for folder, dirs, names in os.walk(files):
        dirs.sort()
        for name in sorted(names):
            full = os.path.join(folder, name)
            path = os.path.relpath(full, files).replace(os.sep, "/")
            if path.startswith("."):
                continue
            packs.setdefault(pack_of(path, document), []).append(path)
    missing = [name for name in ["first", "shared"] + VOLUMES + ["music", "document"] if name not in packs]
    if missing:
        sys.exit("pack.py: no files for the packs " + ", ".join(missing))
    os.makedirs(out, exist_ok=True)
    listed = []
    for name in ["first", "shared"] + VOLUMES + ["music", "document"]:
        index, blobs = [], []
        for path in packs[name]:
            with open(os.path.join(files, path), "rb") as handle:
                blob = handle.read()
            index.append([path, len(blob)])
            blobs.append(blob)
        head = json.dumps(index, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
        content = b"QPK1" + struct.pack("<I", len(head)) + head + b"".join(blobs)
        file_name = "%s.%s.pack" % (name, hashlib.sha256(content).hexdigest()[:12])
        with open(os.path.join(out, file_name), "wb") as handle:
            handle.write(content)
        listed.append("%s=%s:%d" % (name, file_name, len(content)))
    print(" ".join(listed))


if __name__ == "__main__":
    main()
