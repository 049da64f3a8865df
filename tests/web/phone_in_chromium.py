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

from selenium.webdriver.support.ui import WebDriverWait

from play_in_browser import ASKS_NAME, GAME_OVER, QUIT_LINE, REPORT_TOP, WELCOME, menu_line

from drivers import game_text
from drivers.browser import (WAIT_SECONDS, browser_test_arguments,
                             check_content_note, screenshot_after, site_in_chromium)
from drivers.waiting import wait_for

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


class Phone:
    def __init__(self, browser):
        self.browser = browser
        self.heard = []  # every piece the live region announced, in order

    def turn(self, width, height):
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})

    def script(self, script, *args):
        return self.browser.execute_script(script, *args)

    def tap_at(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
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
            self.browser.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", **key})
        self.browser.execute_cdp_cmd("Input.insertText", {"text": text})
        if after_key_229:
            self.browser.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **key})

    def delete_backward(self):
        """Backspace as a phone's keyboard sends it: a key 229, then the text box's last
        character deleted."""
        key = {"windowsVirtualKeyCode": 229, "nativeVirtualKeyCode": 229, "key": "Unidentified"}
        self.browser.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", **key})
        self.script("document.execCommand('delete')")
        self.browser.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **key})

    def compose(self, text, commit=True):
        """Text composed, as swipe typing and voice input deliver it: composition events with
        their input events (insertCompositionText), then committed, or left open as a
        keyboard leaves a word it still offers to change."""
        for end in range(1, len(text) + 1):
            self.browser.execute_cdp_cmd("Input.imeSetComposition", {
                "text": text[:end], "selectionStart": end, "selectionEnd": end})
        if commit:
            self.browser.execute_cdp_cmd("Input.insertText", {"text": text})

    def swipe_down(self, rows):
        box = self.script("const box = document.getElementById('terminal').getBoundingClientRect();"
                          "return [box.x + box.width / 2, box.y + 10,"
                          " box.height / window.terminal.rows];")
        x, y, row_height = box
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        for step in range(1, rows + 1):
            self.browser.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": "touchMove", "touchPoints": [{"x": x, "y": y + step * row_height}]})
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchEnd", "touchPoints": []})

    def terminal(self):
        return self.script(BUFFER_SCRIPT)

    def announced(self):
        """The lines of the live region's one paragraph, which its line breaks part."""
        paragraphs = self.script(ANNOUNCED_SCRIPT)
        assert len(paragraphs) <= 1, f"the live region holds {len(paragraphs)} elements: {paragraphs}"
        return paragraphs[0] if paragraphs else []

    def wait_for(self, what, check):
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
        lines, heard = self.wait_for(what, check)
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
    WebDriverWait(phone.browser, 10).until(
        lambda _: phone.script("return window.innerWidth") == width)
    spilled = [f"{name}'s glyph spans {glyph[0]:.1f}-{glyph[1]:.1f} px, its key {box[0]:.1f}-"
               f"{box[1]:.1f} px" for name, glyph, box in phone.script(KEY_GLYPHS_SCRIPT)
               if glyph[0] < box[0] or glyph[1] > box[1]]
    assert not spilled, f"at {width} px wide: {'; '.join(spilled)}"


def check_composed_before_enter(phone):
    """A new game started with a tap on the Enter key, and its name left composing by the
    phone's keyboard when the Enter key is tapped again: the name reaches the game first."""
    phone.tap_keys("Enter")
    phone.wait_for("a new game asks for a name",
                   lambda lines, _: [line for line in lines if line][-1:] == [ASKS_NAME])
    phone.compose("Bruno", commit=False)
    WebDriverWait(phone.browser, WAIT_SECONDS).until(lambda _: phone.script(
        "return document.querySelector('.composition-view.active')?.textContent") == "Bruno")
    phone.tap_keys("Enter")
    try:
        phone.wait_for("the game reads the composed name",
                       lambda lines, _: menu_line(-2, "Bruno") in lines)
    except AssertionError:
        lines = [text for text, _ in phone.terminal()["lines"] if text]
        raise AssertionError("with Bruno still composing, a tap on the Enter key: the screen "
                             "shows\n" + "\n".join(lines[-6:])) from None


def play(phone, site, screenshots):
    phone.turn(390, 844)
    phone.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                  {"enabled": True, "maxTouchPoints": 5})
    phone.browser.get(site)
    _, heard = phone.wait_for("the welcome is announced",
                              lambda lines, heard: ASKS_NAME in lines and ASKS_NAME in heard)
    phone.heard.append(heard)
    assert phone.terminal()["cols"] <= 45, "not a phone's width"
    check_phone_page(phone)
    check_content_note(phone.browser)
    phone.browser.save_screenshot(os.path.join(screenshots, "chromium-phone-start.png"))

    phone.tap("#terminal")
    focused = phone.script("return document.activeElement === window.terminal.textarea"
                           " && document.getElementById('hint').hidden")
    assert focused, "a tap on the terminal did not give it the keyboard and hide the hint"

    # The name from a phone's keyboard: input events with no key press, then after a key 229.
    # Backspace after a wide character takes back both of its columns.
    phone.insert_text("熊熊")
    phone.wait_for("the wide characters are echoed", lambda lines, _: "熊熊" in lines)
    phone.tap_keys("Backspace")
    phone.insert_text("Bo", after_key_229=True)
    phone.wait_for("the name is echoed after the one wide character left",
                   lambda lines, _: "熊Bo" in lines)
    phone.delete_backward()
    phone.wait_for("the phone keyboard's Backspace is taken", lambda lines, _: "熊B" in lines)
    phone.insert_text("o")
    phone.wait_for("the name is echoed again", lambda lines, _: "熊Bo" in lines)
    name = "熊Bo"
    phone.screenshot_name = os.path.join(screenshots, "chromium-phone-portrait.png")
    lines, heard = phone.answer(
        "the name is sent", ["Enter"], lambda lines, heard: QUIT_LINE in lines
        and heard[-1:] == [QUIT_LINE], game_text.line("named", name=name))
    assert menu_line(-2, name) in heard and menu_line(2, name) in heard, heard
    assert not any(WELCOME in line for line in heard), f"the welcome is read again: {heard}"
    phone.browser.save_screenshot(phone.screenshot_name)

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
    WebDriverWait(phone.browser, 10).until(lambda _: phone.terminal()["cols"] > 80)
    rows = phone.terminal()["rows"]
    assert rows <= 8, f"{rows} rows in landscape"
    _, heard = phone.answer("the report shows in landscape", ["6", "Enter"],
                            lambda lines, heard: heard[-1:] == [QUIT_LINE]
                            and menu_line(4, name) in lines
                            and heard[0].startswith(REPORT_TOP), REPORT_TOP)
    before = phone.terminal()
    assert before["viewportY"] > 0, "the report fits: nothing to scroll back"
    phone.swipe_down(3)
    WebDriverWait(phone.browser, 5).until(
        lambda _: phone.terminal()["viewportY"] < before["viewportY"])
    phone.browser.save_screenshot(os.path.join(screenshots, "chromium-phone-landscape.png"))
    check_content_note(phone.browser)

    phone.turn(390, 844)
    WebDriverWait(phone.browser, 10).until(lambda _: phone.terminal()["cols"] <= 45)
    # The live region hears the game's text as soon as it is handed to the terminal, which
    # draws it a moment later: the rows are checked once the terminal shows the end as well.
    phone.answer("the game ends", ["0", "Enter"],
                 lambda lines, heard: GAME_OVER in heard
                 and any(line.startswith(game_text.first_sentence("web_game_over"))
                         for line in lines), GAME_OVER)
    check_words_whole(phone, [name, "6", "1", "2", "0"])
    check_composed_before_enter(phone)
    check_key_glyphs(phone, 200)


def main():
    parser = browser_test_arguments(__doc__)
    args = parser.parse_args()

    with site_in_chromium(args) as (browser, host):
        with screenshot_after(browser, args.screenshots, "chromium-phone-end.png"):
            play(Phone(browser), host.address, args.screenshots)
    print("played a whole game at a phone's size with the keys to tap")
    return 0


if __name__ == "__main__":
    sys.exit(main())
