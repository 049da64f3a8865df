"""The content note, written once for every place that offers the game (data/), and the check
that the page shows it as a player must see it."""

import os

NOTE_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                         "content_note.txt")

# The note's element as the page shows it: its text, whether it is drawn, in the window and
# uncovered, and where it stands.
NOTE_SCRIPT = """
const note = document.getElementById('content-note');
if (!note) {
  return null;
}
const box = note.getBoundingClientRect();
const middle = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
return {
  text: note.innerText,
  drawn: note.checkVisibility({opacityProperty: true, visibilityProperty: true}),
  inWindow: box.top >= 0 && box.left >= 0 && box.bottom <= window.innerHeight
    && box.right <= window.innerWidth && box.height > 0,
  uncovered: note.contains(middle),
  inHeader: !!note.closest('header') && !!note.parentElement.querySelector('h1'),
  spoken: !!note.closest('[aria-live]'),
};
"""


def check_content_note(player):
    """The page shows the content note whole, in the window beside the heading, uncovered,
    and outside the live region, whose first words stay the game's."""
    with open(NOTE_FILE, encoding="utf-8") as file:
        expected = file.read().strip()
    note = player.script(NOTE_SCRIPT)
    assert note is not None, "the page has no content note"
    assert " ".join(note["text"].split()) == expected, f"the content note says {note['text']!r}"
    faults = [fault for fault, holds in (
        ("not drawn", note["drawn"]), ("not all in the window", note["inWindow"]),
        ("covered", note["uncovered"]), ("not beside the heading", note["inHeader"]),
        ("in the live region", not note["spoken"])) if not holds]
    size = player.script("return [window.innerWidth, window.innerHeight]")
    assert not faults, f"at {size[0]}x{size[1]} the content note is {', '.join(faults)}"
