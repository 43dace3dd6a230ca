"""Builds the sample configuration document from stages.txt.

Usage: build_sample.py [OUTPUT]   (default: resources/server/kw-json-bucket/date/quillmere_sample.json)

The document carries the advertising and retention settings ("status_a",
"trap_a") and the six volumes' stage lists. Answers keep the order stages.txt
writes them in, which is the order the bubbles show them: the author places
the good answer (spread evenly over the four places). The output never changes
between runs.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import backgrounds  # noqa: E402  (the names of the places we draw)

VOLUMES = ["data_date_1", "data_date_2", "data_date_3",
           "data_friend_1", "data_friend_2", "data_friend_3"]
SITUATIONS = {"line": 1, "date": 2}

STATUS = {
    "share_link": "https://quillmere.example/app",
    "trap_count": 5,
    "review_count": 3,
    "interstitial_count": 4,
    "cpe_stage_id": 3,
    "trap_on": 1,
    "use_other_rectangle_id": 0,
    "use_rakuten": 1,
    "admob_ratio": 3,
    "five_ratio": 1,
    "adg_ratio": 1,
    "trap_admob_ratio": 1,
    "trap_five_ratio": 1,
    "trap_adg_ratio": 0,
}

# Slow readers get the trap advertisement later; checked first to last.
TRAP_TIMINGS = [
    {"avarage": 8, "appear": 2.0},
    {"avarage": 5, "appear": 1.5},
    {"avarage": 2.5, "appear": 1.0},
    {"avarage": 0, "appear": 0.6},
]

STAGE_KEYS = {"name": str, "gender": int, "age": int, "job": str, "personality": str, "profile": str}
# The character's last line of a situation, by its score: 70 or more, 40 to 69, under 40.
CLOSINGS = [f"closing_{situation}_{band}" for situation in (1, 2) for band in ("high", "middle", "low")]


class SourceError(Exception):
    pass


def bubble_text(written):
    """A question or an answer as the bubble shows it: the two characters \\n
    written in stages.txt are a line break on screen."""
    return written.strip().replace("\\n", "\n")


def parse(lines):
    volumes = {}
    stage = volume = situation = question = None
    for number, raw in enumerate(lines, 1):
        line = raw.rstrip("\n")
        where = f"stages.txt:{number}"
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("== "):
            volume = line[3:].strip()
            if volume not in VOLUMES or volume in volumes:
                raise SourceError(f"{where}: unknown or repeated volume {volume!r}")
            volumes[volume] = []
            stage = None
        elif line.startswith("-- stage "):
            words = line.split()
            if volume is None or len(words) < 5 or words[3] != "chara":
                raise SourceError(f"{where}: expected '-- stage <id> chara <id> [first_open]'")
            stage = {"stageId": int(words[2]), "charaId": int(words[4]),
                     "first_open": 1 if "first_open" in words[5:] else 0, "section": []}
            volumes[volume].append(stage)
            situation = None
        elif line.startswith(">> "):
            name = line[3:].strip()
            if stage is None or name not in SITUATIONS:
                raise SourceError(f"{where}: expected '>> line' or '>> date' inside a stage")
            situation = SITUATIONS[name]
        elif line.startswith("? "):
            if situation is None:
                raise SourceError(f"{where}: question outside a situation")
            bg, _, text = line[2:].partition(" | ")
            question = {"type": situation, "bg": bg.strip(), "text": bubble_text(text), "answers": []}
            stage["section"].append(question)
        elif line[:2] in ("0 ", "1 ", "2 "):
            if question is None or len(question["answers"]) == 4:
                raise SourceError(f"{where}: answer without a question, or a fifth answer")
            question["answers"].append([int(line[0]), bubble_text(line[2:]), None])
        elif line.startswith("  = "):
            if question is None or not question["answers"] or question["answers"][-1][2] is not None:
                raise SourceError(f"{where}: a reply belongs right under its answer, once")
            question["answers"][-1][2] = bubble_text(line[4:])
        elif ": " in line and stage is not None and situation is None:
            key, _, value = line.partition(": ")
            if key in CLOSINGS:
                stage[key] = bubble_text(value)
                continue
            if key not in STAGE_KEYS:
                raise SourceError(f"{where}: unknown stage member {key!r}")
            # The personality has a line of the character card, set like a bubble.
            stage[key] = bubble_text(value) if key == "personality" else STAGE_KEYS[key](value.strip())
        else:
            raise SourceError(f"{where}: cannot read {line!r}")
    return volumes


def check(volumes):
    places = {name + ".png" for name in backgrounds.PLACES}
    for volume, stages in volumes.items():
        for stage in stages:
            label = f"{volume} stage {stage['stageId']}"
            missing = [k for k in STAGE_KEYS if k not in stage]
            if missing:
                raise SourceError(f"{label}: missing {', '.join(missing)}")
            for q in stage["section"]:
                grades = [g for g, _, _ in q["answers"]]
                if len(grades) != 4 or 2 not in grades:
                    raise SourceError(f"{label}: {q['text']!r} needs four answers, one of them good")
                if q["bg"] not in places:
                    raise SourceError(f"{label}: no background named {q['bg']!r}")
            for kind in SITUATIONS.values():
                count = sum(1 for q in stage["section"] if q["type"] == kind)
                if not 6 <= count <= 8:
                    raise SourceError(f"{label}: situation {kind} has {count} questions (6 to 8 wanted)")


def stage_json(stage):
    out = {key: stage[key] for key in ("stageId", "charaId", "first_open", "name", "gender", "age",
                                       "job", "personality", "profile")}
    out.update({"text_" + key: stage[key] for key in CLOSINGS if key in stage})
    sections = []
    for number, q in enumerate(stage["section"], 1):
        s = {"sectionId": number, "type": q["type"], "bg": q["bg"], "text_question": q["text"]}
        for i, (grade, text, reply) in enumerate(q["answers"], 1):
            s[f"text_answer_{i}"] = text
            s[f"score{i}"] = grade
            if reply is not None:
                s[f"text_reaction_{i}"] = reply
        sections.append(s)
    out["section"] = sections
    return out


def document(volumes):
    doc = {"status_a": STATUS, "trap_a": TRAP_TIMINGS}
    for volume in VOLUMES:
        doc[volume] = [stage_json(s) for s in volumes.get(volume, [])]
    return doc


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(
        ROOT, "resources", "server", "kw-json-bucket", "date", "quillmere_sample.json")
    with open(os.path.join(HERE, "stages.txt"), encoding="utf-8") as f:
        volumes = parse(f)
    check(volumes)
    text = json.dumps(document(volumes), ensure_ascii=False, indent=1) + "\n"
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out + ".part"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except SourceError as e:
        print(f"build_sample: {e}", file=sys.stderr)
        sys.exit(1)
