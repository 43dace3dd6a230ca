"""The yes/no message box: a panel with the message, "btn_left" and "btn_right"."""

from screens._dialog import contents

PATH = "Common/layers/DialogConfirmLayer.csb"


def build_common():
    return contents([("btn_left", 150), ("btn_right", 410)])
