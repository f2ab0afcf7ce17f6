#!/usr/bin/env python3
"""Our terms held against what the translators of two established programs wrote:
Debian's stellarium (stellarium-data) and marble (marble-data, marble-qt-data),
read from the installed packages at test time and never copied into the project.

    terms_test.py SOURCE_DIR

For each language and each term both of us translate (latitude, longitude, the
Equator, the poles, the phase, the illuminated fraction, waxing and waning, and
the menu's words), ours agrees when one holds the other's word (case and
punctuation aside). Every difference must be one this file explains; one it
does not is a failure, so that a changed translation is looked at again.
"""

import glob
import os
import re
import struct
import sys

QM_MAGIC = bytes.fromhex("3CB86418CAEF9C95CD211CBF60A1BDDD")


def read_qm(path):
    """{source text: [translations]} of a Qt .qm file (the messages section)."""
    data = open(path, "rb").read()
    found = {}
    if not data.startswith(QM_MAGIC):
        return found
    pos = 16
    while pos + 5 <= len(data):
        tag, length = data[pos], struct.unpack(">I", data[pos + 1:pos + 5])[0]
        section, pos = data[pos + 5:pos + 5 + length], pos + 5 + length
        if tag != 0x69:
            continue
        p, message = 0, {}
        while p < len(section):
            t = section[p]
            p += 1
            if t == 1:  # the end of a message
                for source in [message.get("source")]:
                    if source:
                        found.setdefault(source, []).extend(message.get("tr", []))
                message = {}
                continue
            if t == 5:
                continue
            if t not in (2, 3, 4, 6, 7, 8):
                break
            n = struct.unpack(">I", section[p:p + 4])[0]
            p += 4
            if t == 3 and n == 0xFFFFFFFF:
                continue
            raw, p = section[p:p + n], p + n
            if t == 3:
                message.setdefault("tr", []).append(raw.decode("utf-16-be", "replace"))
            elif t == 6:
                message["source"] = raw.decode("utf-8", "replace")
    return found


def read_po(path):
    """{(context, msgid): msgstr} of one of our PO files."""
    entries, entry, field = {}, {}, None
    def finish():
        if entry.get("msgid"):
            entries[(entry.get("msgctxt"), entry["msgid"])] = entry.get("msgstr", "")
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        if not line.strip():
            finish()
            entry, field = {}, None
        elif line.startswith("#"):
            continue
        elif line.startswith('"'):
            entry[field] += eval(line)
        else:
            field, _, rest = line.partition(" ")
            entry[field] = eval(rest)
    return entries


# Each term: the other programs' source texts for it, and our entry (context,
# msgid) with the part of our translation that is the term.
TERMS = [
    ("Latitude", ["Latitude"], (None, "Широта")),
    ("Longitude", ["Longitude"], (None, "Долгота")),
    ("Equator", ["Equator"], (None, "Equator")),
    ("North Pole", ["North Pole"], ("latitude panel", "North")),
    ("South Pole", ["South Pole"], ("latitude panel", "South")),
    ("Phase", ["Phase"], ("spoken", "Phase")),
    ("Illumination", ["Illumination", "Illuminated"], ("phase read-out", "Illumination %s")),
    ("Waxing", ["Waxing Crescent", "Waxing Gibbous"], ("spoken", "Waxing, %s illuminated")),
    ("Waning", ["Waning Crescent", "Waning Gibbous"], ("spoken", "Waning, %s illuminated")),
    ("Language", ["Language"], (None, "Language")),
    ("About", ["About"], ("menu", "About")),
    ("Keys", ["Keys"], ("menu", "Keys")),
    ("Full screen", ["Full screen", "Full Screen", "Full-screen mode"], (None, "Full screen")),
]

# Where the other programs file a language.
THEIR_CODE = {"zh-Hans": "zh_CN", "zh-Hant": "zh_TW", "pt": "pt_BR"}

# The differences we keep, and why: (language, term), or ("*", term) for every language.
EXPLAINED = {
    ("*", "Waxing"): "stellarium names the four classes of phase (waxing crescent, waxing "
                     "gibbous); the window says only whether the Moon waxes, over the whole half",
    ("*", "Waning"): "as for waxing: stellarium's words name a crescent or a gibbous Moon",
    ("*", "North Pole"): "the pole's box says only the direction, as the original 'North' "
                         "does: the polar bear beside it shows the pole, and the pole's name runs "
                         "over the picture in the box's narrow room",
    ("*", "South Pole"): "as for the North Pole (the penguin shows the pole)",
    ("*", "Full screen"): "theirs names a mode in a settings list; ours is a button and a menu item",
    ("ar", "Illumination"): "theirs, 'lit at a ratio of', reads after a number; ours names the "
                            "read-out, from the same root",
    ("ar", "About"): "'about the program', as Arabic menus of school software say; theirs is the bare preposition",
    ("bn", "Equator"): "both are used; Bangladesh's school geography writes বিষুবরেখা",
    ("bn", "Phase"): "the Moon's phases are চাঁদের কলা in the school books; দশা is phase in general",
    ("bn", "Illumination"): "theirs is 'the visible part'; ours is 'lit', which the read-out's per cent measures",
    ("bn", "Keys"): "theirs means 'shortcuts'; ours are the keys themselves",
    ("cs", "About"): "'about the program' against 'about the application'",
    ("el", "About"): "both are used in Greek menus; Σχετικά is the one of today's desktops",
    ("fi", "Equator"): "päiväntasaaja is the Finnish school word; ekvaattori the loanword",
    ("fi", "Illumination"): "theirs says 'phase' for the lit fraction",
    ("he", "Keys"): "theirs is left in English",
    ("hi", "About"): "'introduction' against 'information', both used for an About item",
    ("hu", "Keys"): "theirs means 'buttons'; billentyű is a key of a keyboard",
    ("id", "Equator"): "khatulistiwa is the Indonesian school word; ekuator the loanword",
    ("id", "Illumination"): "theirs, 'lit', reads after a number; ours names the read-out",
    ("ja", "Phase"): "月相 is the Moon's phase in school science; 位相 is phase in physics",
    ("ja", "Illumination"): "輝面比 is the illuminated fraction; 照度 is illuminance (lux)",
    ("ja", "About"): "'this program' against 'this software'",
    ("ko", "Illumination"): "theirs means 'degree of reflection'; ours 'the bright part'",
    ("th", "Phase"): "ดิถี is the lunar day; ข้างขึ้นข้างแรม the waxing and waning a pupil learns",
    ("th", "Keys"): "both words are used for a keyboard's keys",
    ("zh-Hans", "Phase"): "月相 is the Moon's phase in school; 相位 is phase in general",
    ("zh-Hans", "Illumination"): "theirs says 'phase' for the lit fraction",
    ("zh-Hans", "Keys"): "theirs means 'shortcut keys'",
    ("zh-Hant", "Phase"): "as for simplified Chinese",
    ("zh-Hant", "Illumination"): "theirs, 'illuminated', is an adjective; ours the read-out's "
                                 "'illuminated proportion'",
    ("zh-Hant", "Keys"): "theirs means 'shortcut keys'",
}


def words(text):
    # Arabic's vowel marks and the direction marks aside, which either side may write.
    text = re.sub("[\u064b-\u0652\u0640\u200e\u200f\u061c]", "", text.lower())
    return [w for w in re.split(r"[\s,.;:!?()\"'«»„“”،，、：。\-]+", text) if w]


def agrees(ours, theirs):
    a, b = " ".join(words(ours)), " ".join(words(theirs))
    if not a or not b:
        return False
    if a in b or b in a:
        return True
    # For phrases (the Moon's phases), a shared word of four letters or more,
    # or the same first three characters of a word in a script without spaces.
    # The same word in another form (a noun against a participle, "Illumination" against
    # "Illuminated") shares its first five letters.
    return any(len(x) >= 5 and len(y) >= 5 and x[:5] == y[:5] or len(x) >= 4 and x == y
               for x in words(ours) for y in words(theirs))


def their_catalogues(code):
    paths = [f"/usr/share/stellarium/translations/stellarium/{code}.qm",
             f"/usr/share/locale/{code}/LC_MESSAGES/marble_qt.qm"]
    found = []
    for path in paths:
        if os.path.exists(path):
            found.append((os.path.basename(os.path.dirname(os.path.dirname(path)))
                          if "marble" in path else "stellarium", read_qm(path)))
    return found


def main():
    source = sys.argv[1]
    if not os.path.exists("/usr/share/stellarium/translations/stellarium/de.qm"):
        print("FAIL: stellarium-data is not installed (scripts/setup.sh installs it)")
        return 1
    compared = agreed = 0
    unexplained = []
    per_program = {}
    for po in sorted(glob.glob(os.path.join(source, "po", "*.po"))):
        tag = os.path.basename(po)[:-3]
        if tag == "en":
            continue
        ours_all = read_po(po)
        code = THEIR_CODE.get(tag, tag)
        for program, catalogue in their_catalogues(code):
            program = "marble" if program != "stellarium" else program
            for term, sources, key in TERMS:
                theirs = [t for s in sources for t in catalogue.get(s, []) if t.strip()]
                if not theirs:
                    continue
                ours = ours_all[key].replace("%s", "").strip()
                ok = any(agrees(ours, t) for t in theirs)
                compared += 1
                agreed += ok
                tally = per_program.setdefault(program, [0, 0])
                tally[0] += 1
                tally[1] += ok
                if not ok:
                    line = "%s %s (%s): ours %r, theirs %r" % (tag, term, program, ours,
                                                               sorted(set(theirs))[:3])
                    why = EXPLAINED.get((tag, term)) or EXPLAINED.get(("*", term))
                    if why:
                        print("differs, as we chose: " + line + " -- " + why)
                    else:
                        unexplained.append(line)
    for program, (n, ok) in sorted(per_program.items()):
        print("%s: %d of %d terms agree" % (program, ok, n))
    print("all: %d of %d terms agree" % (agreed, compared))
    for line in unexplained:
        print("FAIL: unexplained difference: " + line)
    if compared < 100:
        print("FAIL: only %d terms compared" % compared)
        return 1
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())
