"""The six volumes' theme table, read by the art generators (tools/art) and the
layout generators (tools/layouts): one row a volume, in the game's order."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Volume:
    key: str         # short name in picture file names ("date1", "btn_date1.png")
    directory: str   # the volume's resource directory ("Date1" ...)
    kind: str        # "date" or "friend"
    series: str      # the series' name shown on its screens ("デート編")
    number: str      # "Vol.1"
    main: str        # theme colours, "#rrggbb"
    light: str
    dark: str

    @property
    def title(self):
        return f"{self.series} {self.number}"


VOLUMES = [
    Volume("date1", "Date1", "date", "デート編", "Vol.1", "#f78fb3", "#ffd3e2", "#d9607f"),
    Volume("date2", "Date2", "date", "デート編", "Vol.2", "#ff9f7a", "#ffd9c9", "#de7350"),
    Volume("date3", "Date3", "date", "デート編", "Vol.3", "#b59cf0", "#e5dbff", "#8b70cf"),
    Volume("friend1", "Friend1", "friend", "ともだち編", "Vol.1", "#5fcfa4", "#c9f2e1", "#34a57b"),
    Volume("friend2", "Friend2", "friend", "ともだち編", "Vol.2", "#62b8f0", "#cfe9fb", "#3a8fc9"),
    Volume("friend3", "Friend3", "friend", "ともだち編", "Vol.3", "#f2bf3f", "#fdebb8", "#c9952a"),
]
