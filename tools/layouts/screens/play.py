"""The play screen: the character, the question bubble, four answer bubbles,
the chosen answer over a shade with its confirm panel, and the side buttons."""

from layoutkit import button, container, node, root, sprite, text

from screens._volume import own  # noqa: E402

PATH = "scenes/PlayScene.csb"

# The side buttons stand clear of the host's banner strip (the bottom 100 px).
BUTTON_ROW = 168

# The answers stand in one column, full width, so that a reply of two dozen
# characters reads on one line. The hint's two survivors meet half way
# between bubbles 1 and 3 and between 2 and 4: the second and third rows.
ITEM_PLACES = [(320, 666), (320, 548), (320, 430), (320, 312)]

# The phone chat's avatar: the character's round portrait (480 x 480, drawn
# large for the result and next screens) shown 120 px across above the
# question.
CHAT_AVATAR_SCALE = 0.25

# Face to face the character stays in view: head and upper body at the left,
# the question in the speech balloon beside the face (the balloon the result
# screen shows the reaction in, at the same place), the answers close
# together below the chest, and the chosen answer low, under the face.
DATE_CHARA = (186, 760)
DATE_CHARA_SCALE = 0.75
DATE_QUESTION = (462, 850)
DATE_ITEM_PLACES = [(320, 602), (320, 502), (320, 402), (320, 302)]
DATE_ANSWER = (320, 500)
DATE_CONFIRM = (320, 310)


def date_places(theme):
    """Where the screen's nodes stand on a date; the screen moves them there."""
    return node("node", "places_date", (0, 0), visible=False, children=[
        node("node", "chara", DATE_CHARA, anchor=(0.5, 0.5), scale=DATE_CHARA_SCALE),
        sprite("question", own(theme, "images/result/fukidashi.png"), DATE_QUESTION),
        node("node", "items", (0, 0), children=[
            node("node", "item_%d" % (i + 1), place, anchor=(0.5, 0.5)) for i, place in enumerate(DATE_ITEM_PLACES)
        ]),
        node("node", "answer", DATE_ANSWER, anchor=(0.5, 0.5)),
        node("node", "confirm", DATE_CONFIRM, anchor=(0.5, 0.5)),
    ])


def build(theme):
    dark = theme.dark + (255,)
    return root("PlayScene", [
        sprite("bg", "Common/images/bg/chat.png", (320, 568)),
        sprite("chara", "Common/images/chara/1/phone.png", (320, 1004), anchor=(0.5, 1.0), scale=CHAT_AVATAR_SCALE),
        sprite("frame", own(theme, "images/play/frame_male.png"), (320, 568)),
        sprite("rest_plate", own(theme, "images/play/rest.png"), (320, 1070)),
        text("label_rest", "1問目", (320, 1072), size=(180, 48), font_size=30, colour=dark),
        sprite("question", own(theme, "images/play/question.png"), (320, 820)),
        node("node", "items", (0, 0), size=(640, 1136), children=[
            sprite("item_%d" % (i + 1), own(theme, "images/play/item.png"), place) for i, place in enumerate(ITEM_PLACES)
        ]),
        node("node", "container_shadow_confirm", (0, 0)),
        sprite("answer", own(theme, "images/play/answer.png"), (320, 700)),
        container("confirm", (320, 420), (560, 110), anchor=(0.5, 0.5), children=[
            button("btn_rethink", own(theme, "images/play/btn_rethink.png"), (138, 55), callback="onClickRethink"),
            button("btn_decision", own(theme, "images/play/btn_decision.png"), (422, 55), callback="onClickDecision"),
        ]),
        button("btn_music", own(theme, "images/play/btn_music_on.png"), (576, 1070), callback="onClickMusic"),
        # Disabled while an answer is confirmed and once used.
        button("btn_hint", own(theme, "images/play/btn_hint.png"), (100, BUTTON_ROW), callback="onClickHint",
               disabled=own(theme, "images/play/btn_hint_disabled.png")),
        button("btn_profile", own(theme, "images/play/btn_profile.png"), (320, BUTTON_ROW), callback="onClickProfile"),
        button("btn_retire", own(theme, "images/play/btn_retire.png"), (540, BUTTON_ROW), callback="onClickRetire"),
        # Last, so that a search by name meets the screen's own nodes first.
        date_places(theme),
    ])
