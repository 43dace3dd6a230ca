#!/usr/bin/env python3
"""Prints the characters the first pack's font subset keeps: every character
in the given files and folders (the page's layouts and text resources, and
the program's sources, whose interface lines are in them), with printable ASCII, the kana, CJK punctuation and the full-width
forms whole.

  subset-text.py PATH...
"""
import os
import sys

RANGES = [(0x20, 0x7E), (0x3000, 0x303F), (0x3040, 0x309F), (0x30A0, 0x30FF), (0xFF00, 0xFFEF)]
TEXT_ENDINGS = (".strings", ".json", ".csb", ".plist", ".cpp", ".h", ".txt", ".xml", ".csd")


def characters(path):
    with open(path, "rb") as handle:
        return set(handle.read().decode("utf-8", errors="ignore"))


def main():
    found = set()
    for low, high in RANGES:
        found.update(chr(code) for code in range(low, high + 1))
    for root in sys.argv[1:]:
        if os.path.isfile(root):
            found |= characters(root)
            continue
        for folder, _, names in os.walk(root):
            for name in names:
                if name.endswith(TEXT_ENDINGS):
                    found |= characters(os.path.join(folder, name))
    found = {c for c in found if c.isprintable() and ord(c) >= 0x20}
    sys.stdout.write("".join(sorted(found)))


if __name__ == "__main__":
    main()
