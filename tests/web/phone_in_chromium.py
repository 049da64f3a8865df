"""Plays the built site in headless Chromium as on a phone (mobile emulation: 390x844, touch,
device scale factor 3): answers tapped on the page's keys, the name typed as a phone's
keyboard sends it (input events, after a key 229 or with no key at all), a wide character
taken back with Backspace, and the phone turned to landscape with few rows. After each step it
checks what a screen reader is told; at the end, that no row of the terminal splits a word.
Then a name still composing when the Enter key is tapped reaches the game, and on a screen
200 pixels wide every key's glyph stays inside its key. Saves screenshots of the phone in
portrait and in landscape."""

import os
import sys

from content_note import check_content_note
from site_tests import arguments, site_in_chromium

from drivers import game_text
from drivers.browser import GAME_OVER, WAIT_SECONDS
from drivers.selenium_browsers import SeleniumPlayer
from drivers.waiting import wait_for

WELCOME = game_text.line("welcome", 0).strip()
ASKS_NAME = game_text.line("welcome")
QUIT_LINE = game_text.line("menu")
REPORT_TOP = game_text.first_sentence("new_bear_report")


def menu_line(index, name):
    """A line of the menu on the first day of a bear called `name`."""
    return game_text.line("menu", index, name=name, day=1)


# The terminal's lines, whole buffer, with whether each continues the row above because that
# one was full (a soft wrap); and the rows in view.
BUFFER_SCRIPT = """
const buffer = window.terminal.buffer.active;
const lines = [];
for (let i = 0; i < buffer.length; i++) {
  const line = buffer.getLine(i);
  lines.push([line.translateToString(true), line.isWrapped]);
}
return {lines, viewportY: buffer.viewportY, baseY: buffer.baseY, rows: window.terminal.rows,
        cols: window.terminal.cols, cursorX: buffer.cursorX};
"""

# The live region's elements, each as the lines that its <br> elements part.
ANNOUNCED_SCRIPT = """
return Array.from(document.getElementById('announcer').children, (paragraph) => {
  const lines = [''];
  for (const node of paragraph.childNodes) {
    if (node.nodeName === 'BR') {
      lines.push('');
    } else {
      lines[lines.length - 1] += node.textContent;
    }
  }
  return lines;
});
"""


class Phone(SeleniumPlayer):
    """A player at a phone in Chromium. Its keyboard types (type): text comes as input events
    with no key press, and "\\n" and "\\b" are taps on the page's Enter and Backspace keys.
    Its own: the page's keys tapped, text as other keyboards deliver it, the phone turned,
    and a swipe; and what the live region has announced."""

    def __init__(self, driver, engine):
        super().__init__(driver, engine)
        self.heard = []  # every piece the live region announced, in order

    def _press(self, pieces):
        for piece in pieces:
            if piece[0] == "text":
                self.insert_text(piece[1])
            elif piece[0] in ("Enter", "Backspace"):
                self.tap_keys(piece[0])
            else:
                raise AssertionError(f"a phone's keyboard has no Ctrl+{piece[1]}")

    def turn(self, width, height):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})

    def tap_at(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                        {"type": kind, "touchPoints": points})

    def tap(self, selector):
        x, y = self.script("const box = document.querySelector(arguments[0])"
                           ".getBoundingClientRect();"
                           "return [box.x + box.width / 2, box.y + box.height / 2];", selector)
        self.tap_at(x, y)

    def tap_keys(self, *names):
        """Taps the page's keys: digits by their text, Backspace and Enter by their names."""
        for name in names:
            if name.isdigit():
                index = self.script("return Array.from(document.querySelectorAll('#keys button'),"
                                    " (key) => key.textContent).indexOf(arguments[0]) + 1", name)
                assert index > 0, f"no key {name}"
                self.tap(f"#keys button:nth-child({index})")
            else:
                self.tap(f'#keys button[aria-label="{name}"]')

    def insert_text(self, text, after_key_229=False):
        """Text as a phone's keyboard delivers it: an input event, after an unidentified key
        (229) or with no key press at all."""
        key = {"windowsVirtualKeyCode": 229, "nativeVirtualKeyCode": 229, "key": "Unidentified"}
        if after_key_229:
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", **key})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
        if after_key_229:
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **key})

    def delete_backward(self):
        """Backspace as a phone's keyboard sends it: a key 229, then the text box's last
        character deleted."""
        key = {"windowsVirtualKeyCode": 229, "nativeVirtualKeyCode": 229, "key": "Unidentified"}
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", **key})
        self.script("document.execCommand('delete')")
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **key})

    def compose(self, text, commit=True):
        """Text composed, as swipe typing and voice input deliver it: composition events with
        their input events (insertCompositionText), then committed, or left open as a
        keyboard leaves a word it still offers to change."""
        for end in range(1, len(text) + 1):
            self.driver.execute_cdp_cmd("Input.imeSetComposition", {
                "text": text[:end], "selectionStart": end, "selectionEnd": end})
        if commit:
            self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def swipe_down(self, rows):
        box = self.script("const box = document.getElementById('terminal').getBoundingClientRect();"
                          "return [box.x + box.width / 2, box.y + 10,"
                          " box.height / window.terminal.rows];")
        x, y, row_height = box
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        for step in range(1, rows + 1):
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": "touchMove", "touchPoints": [{"x": x, "y": y + step * row_height}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchEnd", "touchPoints": []})

    def terminal(self):
        return self.script(BUFFER_SCRIPT)

    def announced(self):
        """The lines of the live region's one paragraph, which its line breaks part."""
        paragraphs = self.script(ANNOUNCED_SCRIPT)
        assert len(paragraphs) <= 1, f"the live region holds {len(paragraphs)} elements: {paragraphs}"
        return paragraphs[0] if paragraphs else []

    def wait_for_heard(self, what, check):
        """Waits until `check(lines, announced)` holds, the lines being the terminal's."""
        seen = {}

        def holds():
            seen["the terminal shows"] = [text for text, _ in self.terminal()["lines"]]
            seen["the live region says"] = self.announced()
            return check(*seen.values())

        wait_for(what, holds, WAIT_SECONDS, seen=lambda: seen)
        return tuple(seen.values())

    def answer(self, what, keys, check, first_heard):
        """Taps `keys`, waits until `check` holds, and checks that the live region announces
        the new piece of text alone, starting with `first_heard`."""
        self.tap_keys(*keys)
        lines, heard = self.wait_for_heard(what, check)
        assert heard and heard[0].startswith(first_heard), (
            f"after {what} the live region says {heard}")
        self.heard.append(heard)
        return lines, heard


def check_phone_page(phone):
    keys = phone.script("return Array.from(document.querySelectorAll('#keys button'),"
                        " (key) => [key.getAttribute('aria-label') || key.textContent,"
                        " key.getBoundingClientRect().height])")
    names = sorted(name for name, _ in keys)
    assert names == sorted(list("0123456") + ["Backspace", "Enter"]), names
    assert all(height >= 40 for _, height in keys), f"keys too small to tap: {keys}"
    hint = phone.script("const hint = document.getElementById('hint');"
                        "return hint.checkVisibility() ? hint.innerText : null")
    assert hint == "Tap here to type", f"the hint says {hint!r}"
    speaking = phone.script("return Array.from(document.querySelectorAll('[aria-live]'))"
                            ".filter((region) => region.getAttribute('aria-live') !== 'off')"
                            ".map((region) => region.id)")
    assert speaking == ["announcer"], f"live regions that speak: {speaking}"
    wide = phone.script("return document.documentElement.scrollWidth <= window.innerWidth")
    assert wide, "the page is wider than the phone"


def check_words_whole(phone, typed):
    """No row of the terminal, from its first line on, starts or ends inside a word: every word
    on a row is one the game or the page said (as the live region heard it) or one typed, and
    the terminal never wrapped a full row by itself in the middle of one."""
    words = set(typed)
    for piece in phone.heard:
        for line in piece:
            words.update(line.split())
    shown = phone.terminal()
    lines = shown["lines"]
    for index, (text, wrapped) in enumerate(lines):
        for word in text.split():
            assert word in words, f"row {index} splits a word: {text!r}\n" + "\n".join(
                line for line, _ in lines)
        if wrapped and index > 0:
            above = lines[index - 1][0]
            assert not (text[:1].strip() and len(above) == shown["cols"]), (
                f"row {index} continues a word of the row above: {above!r} / {text!r}")


# Each key of the key row: its name, and the sides of its glyph and of the key itself.
KEY_GLYPHS_SCRIPT = """
return Array.from(document.querySelectorAll('#keys button'), (key) => {
  const glyph = document.createRange();
  glyph.selectNodeContents(key);
  const drawn = glyph.getBoundingClientRect();
  const box = key.getBoundingClientRect();
  return [key.getAttribute('aria-label') || key.textContent,
          [drawn.left, drawn.right], [box.left, box.right]];
});
"""


def check_key_glyphs(phone, width):
    """At `width` pixels, each key's glyph stays inside its key."""
    phone.turn(width, 600)
    wait_for(f"the phone to be {width} px wide",
             lambda: phone.script("return window.innerWidth") == width, 10)
    spilled = [f"{name}'s glyph spans {glyph[0]:.1f}-{glyph[1]:.1f} px, its key {box[0]:.1f}-"
               f"{box[1]:.1f} px" for name, glyph, box in phone.script(KEY_GLYPHS_SCRIPT)
               if glyph[0] < box[0] or glyph[1] > box[1]]
    assert not spilled, f"at {width} px wide: {'; '.join(spilled)}"


def check_composed_before_enter(phone):
    """A new game started with a tap on the Enter key, and its name left composing by the
    phone's keyboard when the Enter key is tapped again: the name reaches the game first."""
    phone.type("\n")
    phone.wait_for_heard("a new game asks for a name",
                   lambda lines, _: [line for line in lines if line][-1:] == [ASKS_NAME])
    phone.compose("Bruno", commit=False)
    wait_for("the name to compose", lambda: phone.script(
        "return document.querySelector('.composition-view.active')?.textContent") == "Bruno",
             WAIT_SECONDS)
    phone.tap_keys("Enter")
    try:
        phone.wait_for_heard("the game reads the composed name",
                       lambda lines, _: menu_line(-2, "Bruno") in lines)
    except AssertionError:
        lines = [text for text, _ in phone.terminal()["lines"] if text]
        raise AssertionError("with Bruno still composing, a tap on the Enter key: the screen "
                             "shows\n" + "\n".join(lines[-6:])) from None


def play(phone, site, screenshots):
    phone.turn(390, 844)
    phone.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                 {"enabled": True, "maxTouchPoints": 5})
    phone.open(site)
    _, heard = phone.wait_for_heard("the welcome is announced",
                              lambda lines, heard: ASKS_NAME in lines and ASKS_NAME in heard)
    phone.heard.append(heard)
    assert phone.terminal()["cols"] <= 45, "not a phone's width"
    check_phone_page(phone)
    check_content_note(phone)
    phone.save_screenshot(os.path.join(screenshots, "chromium-phone-start.png"))

    phone.tap("#terminal")
    focused = phone.script("return document.activeElement === window.terminal.textarea"
                           " && document.getElementById('hint').hidden")
    assert focused, "a tap on the terminal did not give it the keyboard and hide the hint"

    # The name from a phone's keyboard: input events with no key press, then after a key 229.
    # Backspace after a wide character takes back both of its columns.
    phone.type("熊熊")
    phone.wait_for_heard("the wide characters are echoed", lambda lines, _: "熊熊" in lines)
    phone.type("\b")
    phone.insert_text("Bo", after_key_229=True)
    phone.wait_for_heard("the name is echoed after the one wide character left",
                   lambda lines, _: "熊Bo" in lines)
    phone.delete_backward()
    phone.wait_for_heard("the phone keyboard's Backspace is taken", lambda lines, _: "熊B" in lines)
    phone.type("o")
    phone.wait_for_heard("the name is echoed again", lambda lines, _: "熊Bo" in lines)
    name = "熊Bo"
    phone.screenshot_name = os.path.join(screenshots, "chromium-phone-portrait.png")
    lines, heard = phone.answer(
        "the name is sent", ["Enter"], lambda lines, heard: QUIT_LINE in lines
        and heard[-1:] == [QUIT_LINE], game_text.line("named", name=name))
    assert menu_line(-2, name) in heard and menu_line(2, name) in heard, heard
    assert not any(WELCOME in line for line in heard), f"the welcome is read again: {heard}"
    phone.save_screenshot(phone.screenshot_name)

    phone.answer("the report shows", ["6", "Enter"],
                 lambda lines, heard: heard[-1:] == [QUIT_LINE] and heard[0].startswith(REPORT_TOP),
                 REPORT_TOP)
    berries = game_text.line("berries_question", berries=10)
    phone.answer("feeding asks for berries", ["1", "Enter"],
                 lambda lines, heard: heard[:1] and heard[0].startswith(berries), berries)
    # Answers from a phone's keyboard: after a key 229, and composed.
    phone.insert_text("2", after_key_229=True)
    fish = game_text.line("fish_question", fish=3)
    phone.answer("feeding asks for fish", ["Enter"],
                 lambda lines, heard: heard[:1] and heard[0].startswith(fish), fish)
    phone.compose("1")
    phone.answer("the bear is fed", ["Enter"],
                 lambda lines, heard: heard[-1:] == [QUIT_LINE],
                 game_text.line("grown", name=name).split("{size}")[0])

    # Landscape with the keyboard open: a few rows, text after the turn laid out to the new
    # width, and a swipe bringing back what scrolled off the top.
    phone.turn(844, 250)
    wait_for("the terminal to widen", lambda: phone.terminal()["cols"] > 80, 10)
    rows = phone.terminal()["rows"]
    assert rows <= 8, f"{rows} rows in landscape"
    _, heard = phone.answer("the report shows in landscape", ["6", "Enter"],
                            lambda lines, heard: heard[-1:] == [QUIT_LINE]
                            and menu_line(4, name) in lines
                            and heard[0].startswith(REPORT_TOP), REPORT_TOP)
    before = phone.terminal()
    assert before["viewportY"] > 0, "the report fits: nothing to scroll back"
    phone.swipe_down(3)
    wait_for("the swipe to scroll back",
             lambda: phone.terminal()["viewportY"] < before["viewportY"], 5)
    phone.save_screenshot(os.path.join(screenshots, "chromium-phone-landscape.png"))
    check_content_note(phone)

    phone.turn(390, 844)
    wait_for("the terminal to narrow", lambda: phone.terminal()["cols"] <= 45, 10)
    # The live region hears the game's text as soon as it is handed to the terminal, which
    # draws it a moment later: the rows are checked once the terminal shows the end as well.
    phone.answer("the game ends", ["0", "Enter"],
                 lambda lines, heard: GAME_OVER in heard
                 and any(line.startswith(game_text.first_sentence("web_game_over"))
                         for line in lines), GAME_OVER)
    over = phone.end()
    assert over == GAME_OVER, f"the game ended with {over!r}"
    check_words_whole(phone, [name, "6", "1", "2", "0"])
    check_composed_before_enter(phone)
    check_key_glyphs(phone, 200)


def main():
    args = arguments(__doc__).parse_args()

    with site_in_chromium(args, player=Phone) as (phone, host):
        with phone.screenshot_after(args.screenshots, "chromium-phone-end.png"):
            play(phone, host.address, args.screenshots)
    print("played a whole game at a phone's size with the keys to tap")
    return 0


if __name__ == "__main__":
    sys.exit(main())
