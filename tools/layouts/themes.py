"""Each volume's theme: its resource directory, titles and colours."""

from dataclasses import dataclass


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


VOLUMES = [
    Theme("Date1", "デート編 Vol.1", "date", _rgb("#f78fb3"), _rgb("#ffd3e2"), _rgb("#d9607f")),
    Theme("Date2", "デート編 Vol.2", "date", _rgb("#ff9f7a"), _rgb("#ffd9c9"), _rgb("#de7350")),
    Theme("Date3", "デート編 Vol.3", "date", _rgb("#b59cf0"), _rgb("#e5dbff"), _rgb("#8b70cf")),
    Theme("Friend1", "ともだち編 Vol.1", "friend", _rgb("#5fcfa4"), _rgb("#c9f2e1"), _rgb("#34a57b")),
    Theme("Friend2", "ともだち編 Vol.2", "friend", _rgb("#62b8f0"), _rgb("#cfe9fb"), _rgb("#3a8fc9")),
    Theme("Friend3", "ともだち編 Vol.3", "friend", _rgb("#f2bf3f"), _rgb("#fdebb8"), _rgb("#c9952a")),
]
