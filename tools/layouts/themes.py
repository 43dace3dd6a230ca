"""Each volume's theme as the layouts use it: the shared volume table
(tools/volumes.py) with its colours as RGB tuples."""

import pathlib
import sys
from dataclasses import dataclass

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

import volumes  # noqa: E402


@dataclass(frozen=True)
class Theme:
    directory: str   # the volume's resource directory ("Date1" ...)
    title: str       # shown on its screens
    kind: str        # "date" or "friend"
    main: tuple
    light: tuple
    dark: tuple


def _rgb(hex_colour):
    value = hex_colour.lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


VOLUMES = [Theme(v.directory, v.title, v.kind, _rgb(v.main), _rgb(v.light), _rgb(v.dark))
           for v in volumes.VOLUMES]
