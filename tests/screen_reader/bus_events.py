"""Writes the accessibility bus's text events to a file, one JSON object a line, as they
come: every object:children-changed and object:text-changed event, and for an added object or
inserted text, the text itself and where it happened (in a live region of a web page, or in a
terminal). Prints "listening" once it is registered with the bus. Run with Debian's python
(/usr/bin/python3), which has pyatspi.

Run: /usr/bin/python3 bus_events.py EVENTS.jsonl
"""

import json
import sys
import time

import pyatspi

DOCUMENT_ROLES = {pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME}
PLACEHOLDER = "\ufffc"  # stands for an embedded object in an object's text


def attributes(accessible):
    try:
        return dict(pair.split(":", 1) for pair in accessible.getAttributes() if ":" in pair)
    except Exception:  # the object may be gone already
        return {}


def text_of(accessible):
    """An object's text, with each embedded object's text in place of its placeholder."""
    try:
        text = accessible.queryText().getText(0, -1)
    except Exception:
        return None
    if PLACEHOLDER not in text:
        return text
    hypertext = accessible.queryHypertext()
    pieces = text.split(PLACEHOLDER)
    embedded = [text_of(hypertext.getLink(index).getObject(0)) or ""
                for index in range(hypertext.getNLinks())]
    return "".join(piece + (embedded[index] if index < len(embedded) else "")
                   for index, piece in enumerate(pieces))


def in_document(accessible):
    """Whether the object is inside a web page (not in the browser's own window)."""
    for _ in range(64):
        if accessible is None:
            return False
        try:
            if accessible.getRole() in DOCUMENT_ROLES:
                return True
            accessible = accessible.parent
        except Exception:
            return False
    return False


def describe(event):
    # Firefox adds ":system" to the names of the events it sends.
    kind = event.type.removesuffix(":system")
    record = {"time": time.time(), "type": kind}
    source = event.source
    try:
        record["source"] = source.getRoleName()
    except Exception:
        record["source"] = None
    if kind == "object:children-changed:add":
        found = attributes(source)
        live = found.get("container-live") or found.get("live")
        record.update(live=live, document=in_document(source), text=text_of(event.any_data))
    elif kind == "object:text-changed:insert":
        record.update(text=event.any_data, offset=event.detail1)
        if record["source"] != "terminal":
            live = attributes(source).get("container-live")
            record.update(live=live, document=in_document(source))
    elif kind == "object:text-changed:delete":
        record.update(text=event.any_data)
    return record


def main():
    out = open(sys.argv[1], "a", encoding="utf-8", buffering=1)
    pyatspi.Registry.registerEventListener(
        lambda event: out.write(json.dumps(describe(event)) + "\n"),
        "object:children-changed", "object:text-changed")
    print("listening", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
