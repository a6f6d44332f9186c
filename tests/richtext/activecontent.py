#!/usr/bin/python3
"""Reads HTML pages on stdin (separated by NUL characters) as a browser does (the HTML5 parsing rules)
and prints one line "<page number>: <finding>" for every part of them that would run: script
elements, event attributes, frame documents and links whose scheme runs code. Prints nothing for
pages that run nothing."""

import re
import sys

import html5lib

RUNNING_SCHEMES = re.compile(r"^(javascript|vbscript|data:text/html)", re.I)


def local(name):
    return name.rsplit("}", 1)[-1].lower()


def findings(page):
    tree = html5lib.parse(page, treebuilder="etree", namespaceHTMLElements=False)
    for element in tree.iter():
        if not isinstance(element.tag, str):
            continue
        tag = local(element.tag)
        if tag == "script":
            yield "script element"
        for name, value in element.attrib.items():
            attribute = local(name)
            compact = re.sub(r"[\x00-\x20\x7f]+", "", value)
            if attribute.startswith("on") or attribute == "srcdoc":
                yield "%s %s" % (tag, attribute)
            elif RUNNING_SCHEMES.match(compact) or "javascript:" in compact.lower():
                yield "%s %s=%s" % (tag, attribute, value)


def main():
    pages = sys.stdin.buffer.read().decode("utf-8").split("\0")
    for number, page in enumerate(pages):
        for finding in findings(page):
            print("%d: %s" % (number, finding))


if __name__ == "__main__":
    main()
