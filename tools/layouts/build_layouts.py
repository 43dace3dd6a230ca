#!/usr/bin/env python3
"""Writes every layout file of the game from one source per screen.

Each module in screens/ defines PATH (the layout's path below the layout
directory, e.g. "scenes/PlayScene.csb") and either build(theme) for a layout
that every volume has (written under each volume's directory, themed) or
build_common() for a shared one (PATH then begins with "Common/").

  build_layouts.py --list            the output paths, one a line
  build_layouts.py --write OUT_DIR   writes them all below OUT_DIR

Beside them goes names.json (written as NAMES_PATH): the names a person
would say for each screen and button, which the game's accessible mirror
gives a screen reader. Every button of a layout has one there, or is listed
under "namedByTheScreen" (a dialog's buttons go by their kind, the stage
thumbnails by the character); writing stops at a button without a name.
"""

import importlib
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from themes import VOLUMES  # noqa: E402

NAMES = HERE / "names.json"
NAMES_PATH = "Common/mirror-names.json"


def buttons(node):
    if node.get("type") == "button":
        yield node.get("name", "")
    for child in node.get("children", []):
        yield from buttons(child)


def unnamed_buttons(names, all_layouts):
    """(layout, button) pairs that the names table does not name."""
    missing = set()
    for path, layout in all_layouts:
        root = layout["root"]["name"]
        named = names["buttons"].get(root, {})
        by_screen = names.get("namedByTheScreen", {}).get(root, [])
        for name in buttons(layout["root"]):
            if name not in named and name not in by_screen:
                missing.add((root or path, name))
    return sorted(missing)


def screen_modules():
    for source in sorted((HERE / "screens").glob("*.py")):
        if source.name.startswith("_"):
            continue
        yield importlib.import_module("screens." + source.stem)


def layouts():
    for module in screen_modules():
        if hasattr(module, "build_common"):
            yield module.PATH, module.build_common()
        else:
            for theme in VOLUMES:
                yield theme.directory + "/" + module.PATH, module.build(theme)


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        for module in screen_modules():
            if hasattr(module, "build_common"):
                print(module.PATH)
            else:
                for theme in VOLUMES:
                    print(theme.directory + "/" + module.PATH)
        print(NAMES_PATH)
        return 0
    if len(argv) == 3 and argv[1] == "--write":
        out = pathlib.Path(argv[2])
        names = json.loads(NAMES.read_text(encoding="utf-8"))
        all_layouts = list(layouts())
        missing = unnamed_buttons(names, all_layouts)
        if missing:
            for root, name in missing:
                print("build_layouts: no name for the button %s/%s in %s" % (root, name, NAMES.name), file=sys.stderr)
            return 1
        (out / NAMES_PATH).parent.mkdir(parents=True, exist_ok=True)
        (out / NAMES_PATH).write_text(json.dumps(names, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
        for path, layout in all_layouts:
            target = out / path
            target.parent.mkdir(parents=True, exist_ok=True)
            text = json.dumps(layout, ensure_ascii=False, indent=1, sort_keys=False) + "\n"
            target.write_text(text, encoding="utf-8")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
