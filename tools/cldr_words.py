#!/usr/bin/env python3
"""Writes app/cldr_words.inc: what CLDR keeps for each of the program's languages.

    tools/cldr_words.py [CLDR_MAIN_DIR] > app/cldr_words.inc

CLDR_MAIN_DIR defaults to Debian's unicode-cldr-core (/usr/share/unicode/cldr/common/main).
For each language: its own name (as a menu lists it), whether it is written right to left,
the decimal separator and where the per cent sign stands (of the language's own numbering
system, though the window always writes ASCII digits), the short and the long coordinate
patterns (the hemisphere abbreviations the read-outs write, and the words a screen reader
says), the separator of a list, and the Gregorian months' standalone wide names with their
first letter capitalised, as the window shows every system's names.

The output is committed, so that building needs no CLDR; tests/app/cldr_words_test.py
runs this again where CLDR is installed and compares.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

# The program's languages, as BCP 47 tags, each with the CLDR locale that holds its data.
LANGUAGES = [
    ("ar", "ar"), ("bn", "bn"), ("cs", "cs"), ("de", "de"), ("el", "el"), ("en", "en"),
    ("es", "es"), ("fa", "fa"), ("fi", "fi"), ("fr", "fr"), ("he", "he"), ("hi", "hi"),
    ("hu", "hu"), ("id", "id"), ("it", "it"), ("ja", "ja"), ("ko", "ko"), ("nl", "nl"),
    ("pl", "pl"), ("pt", "pt"), ("ro", "ro"), ("ru", "ru"), ("sv", "sv"), ("sw", "sw"),
    ("th", "th"), ("tr", "tr"), ("uk", "uk"), ("ur", "ur"), ("vi", "vi"),
    ("zh-Hans", "zh"), ("zh-Hant", "zh_Hant"),
]

# CLDR's parentLocales: a locale whose parent is root, not the locale of its language.
PARENT_IS_ROOT = {"zh_Hant"}


class Locale:
    def __init__(self, main, name):
        self.chain = []
        while name:
            self.chain.append(ET.parse(os.path.join(main, name + ".xml")).getroot())
            if name == "root":
                break
            name = "root" if name in PARENT_IS_ROOT or "_" not in name else name.rsplit("_", 1)[0]
            if name != "root" and not os.path.exists(os.path.join(main, name + ".xml")):
                name = "root"

    def find(self, path, keep=lambda e: "alt" not in e.attrib):
        for root in self.chain:
            for e in root.findall(path):
                if keep(e) and e.text is not None:
                    return e.text
        return None


def numbering_system(loc):
    return loc.find("numbers/defaultNumberingSystem") or "latn"


def c_pattern(cldr):
    """A CLDR pattern with {0} as a printf pattern with %s (and any % as %%)."""
    return cldr.replace("%", "%%").replace("{0}", "%s")


def percent_pattern(loc, system):
    pattern = loc.find(f"numbers/percentFormats[@numberSystem='{system}']/percentFormatLength/"
                       "percentFormat/pattern") or "#,##0%"
    pattern = pattern.split(";")[0]
    digits = [i for i, ch in enumerate(pattern) if ch in "#0"]
    before, after = pattern[:digits[0]], pattern[digits[-1] + 1:]
    sign = loc.find(f"numbers/symbols[@numberSystem='{system}']/percentSign") or "%"
    return c_pattern(before.replace("%", sign) + "{0}" + after.replace("%", sign))


def coordinate(loc, length, direction):
    value = loc.find(f"units/unitLength[@type='{length}']/coordinateUnit/"
                     f"coordinateUnitPattern[@type='{direction}']")
    # The window writes the degree sign with the number ("45°"), as {0} is meant; a
    # pattern that writes one itself ("{0}°N") would write it twice.
    return c_pattern((value or "{0}").replace("°{0}", "{0}").replace("{0}°", "{0}"))


def list_separator(loc):
    middle = "{0}, {1}"
    for root in loc.chain:
        found = [part.text for pattern in root.findall("listPatterns/listPattern")
                 if "type" not in pattern.attrib
                 for part in pattern.findall("listPatternPart[@type='middle']")]
        if found:
            middle = found[0]
            break
    return middle.replace("{0}", "", 1).replace("{1}", "", 1)


def months(loc):
    names = []
    for month in range(1, 13):
        name = None
        for context in ("stand-alone", "format"):
            name = loc.find(f"dates/calendars/calendar[@type='gregorian']/months/"
                            f"monthContext[@type='{context}']/monthWidth[@type='wide']/"
                            f"month[@type='{month}']")
            if name:
                break
        names.append(name[:1].upper() + name[1:])
    return names


def own_name(loc, tag, locale):
    code = locale if "_" in locale else tag.replace("-", "_")
    name = loc.find(f"localeDisplayNames/languages/language[@type='{code}']")
    titlecase = loc.find("contextTransforms/contextTransformUsage[@type='languages']/"
                         "contextTransform[@type='uiListOrMenu']")
    if titlecase == "titlecase-firstword":
        name = name[:1].upper() + name[1:]
    return name


def right_to_left(loc):
    return loc.find("layout/orientation/characterOrder") == "right-to-left"


def quoted(text):
    out = '"'
    for ch in text:
        if ch in '"\\':
            out += "\\" + ch
        elif ord(ch) < 0x20:
            out += "\\x%02x" % ord(ch)
        else:
            out += ch
    return out + '"'


def main():
    main_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/cldr/common/main"
    version = "?"
    dtd = os.path.join(main_dir, "..", "dtd", "ldml.dtd")
    if os.path.exists(dtd):
        found = re.search(r'cldrVersion CDATA #FIXED "([^"]+)"', open(dtd, encoding="utf-8").read())
        version = found.group(1) if found else version
    out = ["// What CLDR keeps for each of the program's languages: made by tools/cldr_words.py",
           "// from Debian's unicode-cldr-core (CLDR %s), not by hand. Do not edit."
           % version,
           "// tag, own name, right to left, decimal separator, per cent, short north, south,",
           "// west, east, long north, south, west, east, list separator, January..December"]
    for tag, locale in LANGUAGES:
        loc = Locale(main_dir, locale)
        system = numbering_system(loc)
        decimal = loc.find(f"numbers/symbols[@numberSystem='{system}']/decimal") or "."
        fields = [tag, own_name(loc, tag, locale)]
        fields_rtl = "true" if right_to_left(loc) else "false"
        rest = [decimal, percent_pattern(loc, system)]
        for length in ("short", "long"):
            for direction in ("north", "south", "west", "east"):
                rest.append(coordinate(loc, length, direction))
        rest.append(list_separator(loc))
        out.append("{%s, %s, %s, %s," % (quoted(fields[0]), quoted(fields[1]), fields_rtl,
                                          ", ".join(quoted(f) for f in rest[:2])))
        out.append(" {%s}," % ", ".join(quoted(f) for f in rest[2:6]))
        out.append(" {%s}," % ", ".join(quoted(f) for f in rest[6:10]))
        out.append(" %s," % quoted(rest[10]))
        out.append(" {%s}}," % ", ".join(quoted(m) for m in months(loc)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
