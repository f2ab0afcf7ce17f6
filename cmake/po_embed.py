#!/usr/bin/env python3
"""Turns the translations (po/*.po) into a C++ source, at build time, so that
the program reads no file to speak a language.

    po_embed.py OUT.cpp po/ar.po po/de.po ...

Each file's language is its name ("zh-Hant.po": zh-Hant). A fuzzy or
untranslated entry is left out, so that the program shows the original word
there rather than a guess; `make check` holds every file complete (tests/po).
"""

import os
import sys


def unquote(text):
    text = text.strip()
    assert text.startswith('"') and text.endswith('"'), text
    out, i, body = "", 0, text[1:-1]
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
    while i < len(body):
        ch = body[i]
        if ch == "\\" and i + 1 < len(body):
            out += escapes.get(body[i + 1], body[i + 1])
            i += 2
        else:
            out += ch
            i += 1
    return out


def entries(path):
    """(context, id, text) of each translated entry that is not fuzzy."""
    found, entry, field, fuzzy = [], {}, None, False

    def finish():
        nonlocal entry, field, fuzzy
        if "msgid" in entry and entry["msgid"] and entry.get("msgstr") and not fuzzy:
            found.append((entry.get("msgctxt"), entry["msgid"], entry["msgstr"]))
        entry, field, fuzzy = {}, None, False

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                finish()
                continue
            if line.startswith("#,"):
                fuzzy = fuzzy or "fuzzy" in line
                continue
            if line.startswith("#"):
                continue
            if line.startswith('"'):
                entry[field] += unquote(line)
                continue
            keyword, _, rest = line.partition(" ")
            if keyword in ("msgctxt", "msgid", "msgstr"):
                if keyword in entry and keyword != "msgstr" or (keyword == "msgctxt" and "msgid" in entry):
                    finish()
                field = keyword
                entry[field] = unquote(rest)
    finish()
    return found


def cxx(text):
    if text is None:
        return "nullptr"
    out = '"'
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\':
            out += "\\" + ch
        elif byte < 0x20 or byte >= 0x7F:
            out += '\\%03o' % byte
        else:
            out += ch
    return out + '"'


def main():
    out_path, paths = sys.argv[1], sorted(sys.argv[2:])
    lines = ["// The translations of po/*.po, embedded by cmake/po_embed.py. Generated; do not edit.",
             '#include "app/translations.h"', "", "namespace kestavar {", "namespace {"]
    tables = []
    for path in paths:
        tag = os.path.basename(path)[:-3]
        name = "k_" + tag.replace("-", "_")
        found = entries(path)
        lines.append("constexpr Translation %s[] = {" % name)
        for context, msgid, text in found:
            lines.append("    {%s, %s, %s}," % (cxx(context), cxx(msgid), cxx(text)))
        if not found:  # an array holds at least one
            lines.append('    {nullptr, "", ""},')
        lines.append("};")
        tables.append((tag, name, len(found)))
    if tables:
        lines.append("constexpr LanguageTranslations kTranslations[] = {")
        for tag, name, count in tables:
            lines.append("    {%s, %s, %d}," % (cxx(tag), name, count))
        lines.append("};")
    lines += ["} // namespace", "",
              "std::span<const LanguageTranslations> embedded_translations() {",
              "    return %s;" % ("kTranslations" if tables else "{}"), "}", "",
              "} // namespace kestavar", ""]
    text = "\n".join(lines)
    if not os.path.exists(out_path) or open(out_path, encoding="utf-8").read() != text:
        with open(out_path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
