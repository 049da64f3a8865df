// A terminal's line discipline for the game's input, as a terminal keeps it in cooked mode:
// typed characters are echoed and gathered into a line, Backspace takes the last one back
// (a whole character as shown: a letter with its accents, a wide character with its columns),
// and Enter sends the line with its line break. Other control characters are dropped, Ctrl-D
// too: the input never ends here, since a game ends by its own Quit answer or with the page.
// A line still being typed when the game ends is taken back.
// Sent lines wait in order until the game reads them, so answers typed ahead, several
// answers on one line and pasted text are all taken in turn.

const ENTER = '\r';
const LINE_FEED = '\n';
const BACKSPACE = '\x7f';
const CONTROL_H = '\b';
const ESCAPE = '\x1b';
// The control characters that no key here stands for, dropped as typed or pasted: C0, and C1,
// which a terminal obeys as its own (U+009B starts a control sequence, as ESC [ does).
const CONTROL = /[\x00-\x1f\x80-\x9f]/; // eslint-disable-line no-control-regex
// Half of a character beyond the first plane, which some browsers report as typed on its own:
// a first half waits for its second, and a half that has no partner is dropped.
const FIRST_HALF_AT_END = /[\ud800-\udbff]$/u;
const LONE_HALF = /[\ud800-\udfff]/u;

// Made at the first Backspace, not as the page loads: making one loads the rules for breaking
// text into characters, which took the page's first task 50 ms longer.
let characters = null;

// The last character of `text` as a reader sees one, which may be several code points.
function lastCharacter(text) {
  characters ??= new Intl.Segmenter(); // by grapheme, as it splits by default
  let last = '';
  for (const { segment } of characters.segment(text)) {
    last = segment;
  }
  return last;
}

export class LineDiscipline {
  // Where a typed line is shown, as the page's screen writer shows it: `echo(text)` shows typed
  // text or a line break, `erase(text)` takes the last typed `text` back off the screen, and
  // `forgetTyped()` says the line was sent without a line break.
  constructor(screen) {
    this.screen = screen;
    this.line = ''; // being edited, not yet sent
    this.sent = []; // byte arrays of sent text, oldest first, not yet read
    this.firstHalf = ''; // the first half of a character whose second half is still to come
    this.wakeReader = null; // set while a read waits for text
    this.lastWasEnter = false; // a line feed right after Enter is the same line break
    this.encoder = new TextEncoder();
  }

  // Takes what the terminal reports as typed: one key, a key's escape sequence, or pasted
  // text of any length.
  receive(data) {
    if (data.startsWith(ESCAPE)) {
      return; // arrows and function keys do not edit a line here
    }
    const whole = this.firstHalf + data;
    this.firstHalf = whole.match(FIRST_HALF_AT_END)?.[0] ?? '';
    for (const character of whole.slice(0, whole.length - this.firstHalf.length)) {
      this.take(character);
    }
  }

  take(character) {
    const afterEnter = this.lastWasEnter;
    this.lastWasEnter = character === ENTER;
    if (character === ENTER || character === LINE_FEED) {
      if (character === LINE_FEED && afterEnter) {
        return;
      }
      this.screen.echo('\r\n');
      this.send(this.line + '\n');
    } else if (character === BACKSPACE || character === CONTROL_H) {
      this.takeBack();
    } else if (!CONTROL.test(character) && !LONE_HALF.test(character)) {
      this.line += character;
      this.screen.echo(character);
    }
  }

  // Takes the last character of the line back, off the screen too, if the line has one.
  takeBack() {
    const last = lastCharacter(this.line);
    if (last !== '') {
      this.line = this.line.slice(0, -last.length);
      this.screen.erase(last);
    }
  }

  // Called once the game is over and reads no more: the line being typed would never be
  // read, so it is taken back off the screen, as Backspace would take it, and the screen
  // shows only what the game read.
  close() {
    while (this.line !== '') {
      this.takeBack();
    }
  }

  send(text) {
    this.line = '';
    this.screen.forgetTyped();
    this.sent.push(this.encoder.encode(text));
    this.wake();
  }

  wake() {
    if (this.wakeReader) {
      const wakeReader = this.wakeReader;
      this.wakeReader = null;
      wakeReader();
    }
  }

  // The next sent bytes, at most `size` of them, once there are some.
  async read(size) {
    while (this.sent.length === 0) {
      await new Promise((resolve) => {
        this.wakeReader = resolve;
      });
    }
    const oldest = this.sent[0];
    if (oldest.length <= size) {
      this.sent.shift();
      return oldest;
    }
    this.sent[0] = oldest.subarray(size);
    return oldest.subarray(0, size);
  }
}
