"""The play screen: the character, the question bubble, four answer bubbles,
the chosen answer over a shade with its confirm panel, and the side buttons."""

from layoutkit import button, container, node, root, sprite, text

from screens._volume import own  # noqa: E402

PATH = "scenes/PlayScene.csb"

# The side buttons stand clear of the host's banner strip (the bottom 100 px).
BUTTON_ROW = 168

# The frame's window (frame_*.png) runs from y 243 to 1007 inside its rim. A
# bubble picture (item.png, 118 high) is drawn from 4 px below its top to its
# tail's tip 4 px above its bottom: 118 between two rows leaves 8 px from a
# tail to the next bubble.
ITEM_STEP = 118

# The answers stand in one column, full width, so that a reply of two dozen
# characters reads on one line. The hint's two survivors meet half way
# between bubbles 1 and 3 and between 2 and 4: the second and third rows.
ITEM_PLACES = [(320, 662 - row * ITEM_STEP) for row in range(4)]

# The phone chat's avatar: the character's round portrait (480 x 480, drawn
# large for the result and next screens) shown 96 px across at the top of the
# window, the whole face clear of the question below it.
CHAT_AVATAR_TOP = 1001
CHAT_AVATAR_SCALE = 0.2
CHAT_QUESTION = (320, 811)

# Face to face the character stays in view: head and upper body at the left,
# the question in the speech balloon beside the face (the balloon the result
# screen shows the reaction in, at the same place), the answers close
# together below the chest, and the chosen answer low, under the face.
# The four answers take the window's lower part, a tail's tip 8 px clear of
# the next bubble and of the rim; the balloon (300 x 280) sits over the top
# answer and under the window's top edge.
DATE_CHARA = (186, 760)
DATE_CHARA_SCALE = 0.75
DATE_QUESTION = (455, 862)
DATE_ITEM_STEP = 117
DATE_ITEM_PLACES = [(320, 657 - row * DATE_ITEM_STEP) for row in range(4)]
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
        sprite("chara", "Common/images/chara/1/phone.png", (320, CHAT_AVATAR_TOP), anchor=(0.5, 1.0),
               scale=CHAT_AVATAR_SCALE),
        sprite("frame", own(theme, "images/play/frame_male.png"), (320, 568)),
        sprite("rest_plate", own(theme, "images/play/rest.png"), (320, 1070)),
        text("label_rest", "1問目", (320, 1072), size=(180, 48), font_size=30, colour=dark),
        sprite("question", own(theme, "images/play/question.png"), CHAT_QUESTION),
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
