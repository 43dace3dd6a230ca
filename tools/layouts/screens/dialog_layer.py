"""The message box with one button: a panel with the message and "btn_left"."""

from screens._dialog import contents

PATH = "Common/layers/DialogLayer.csb"


def build_common():
    return contents([("btn_left", 280)])
