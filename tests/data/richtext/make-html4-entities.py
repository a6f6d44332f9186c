#!/usr/bin/env python3
# Writes html4-entities.txt: every HTML 4.01 character entity name with its code point in hex, from
# Python's own table, as an independent check of the scanner's entity table.
import html.entities
import os

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "html4-entities.txt")
with open(out, "w", encoding="ascii") as f:
    for name in sorted(html.entities.name2codepoint):
        f.write("%s %04X\n" % (name, html.entities.name2codepoint[name]))
