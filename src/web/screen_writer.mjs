// Everything the page shows on the terminal passes through one writer, which keeps track of
// the cursor's column so that:
//  - the game's text and the page's own lines are wrapped at spaces to the terminal's width,
//    so that no word is split across rows (only a word longer than a whole row is cut);
//  - typed characters are echoed at once, and Backspace takes back every column of the last
//    one, two for a wide character, on whichever row it landed.
// The terminal itself is out of reach here: `write(text)` sends it text. The cursor is
// modelled as a column count since the last line break (`offset`), so that a row the
// terminal wrapped by itself is still known to be part of the same line.

const LINE_BREAK = '\r\n';
// The only escape sequence that moves the cursor among those shown here: the game's clearing
// starts with it. The rest (clearing, colours) move nothing.
const CURSOR_HOME = '\x1b[H';

// A control sequence (CSI): the only kind of escape sequence the game and the page send.
export const CONTROL_SEQUENCE = String.raw`\x1b\[[0-?]*[ -/]*[@-~]`;
// Text in tokens: a control sequence, a run of spaces, one control character, or a word
// (anything else up to a space or a control character).
const TOKEN = new RegExp(
  String.raw`${CONTROL_SEQUENCE}|( +)|[\x00-\x1f\x7f-\x9f]|([^\x00-\x20\x7f-\x9f]+)`,
  'g',
);

// Columns a code point takes on the terminal, as the terminal counts them (its Unicode 6
// widths): 2 for East Asian wide and full-width characters, 0 for combining marks and
// invisible formatting characters, 1 for the rest.
export function cellWidth(codePoint) {
  if (codePoint < 0x7f) {
    return codePoint < 0x20 ? 0 : 1;
  }
  if (codePoint < 0xa0) {
    return 0;
  }
  const hangulVowelOrFinal = codePoint >= 0x1160 && codePoint < 0x1200; // joined to the syllable
  if (hangulVowelOrFinal || ZERO_WIDTH.test(String.fromCodePoint(codePoint))) {
    return 0;
  }
  return WIDE.some(([first, last]) => codePoint >= first && codePoint <= last) ? 2 : 1;
}

const ZERO_WIDTH = /[\p{Mn}\p{Me}\p{Cf}]/u; // tested on one code point
const WIDE = [
  [0x1100, 0x115f], // Hangul initial consonants
  [0x2329, 0x232a], // angle brackets
  [0x2e80, 0x303e], // CJK radicals, symbols and punctuation
  [0x3040, 0xa4cf], // kana, CJK ideographs, Yi
  [0xac00, 0xd7a3], // Hangul syllables
  [0xf900, 0xfaff], // CJK compatibility ideographs
  [0xfe10, 0xfe19], // vertical forms
  [0xfe30, 0xfe6f], // CJK compatibility and small forms
  [0xff00, 0xff60], // full-width forms
  [0xffe0, 0xffe6],
  [0x20000, 0x2fffd], // CJK ideographs beyond the first plane
  [0x30000, 0x3fffd],
];

export function textWidth(text) {
  let width = 0;
  for (const character of text) {
    width += cellWidth(character.codePointAt(0));
  }
  return width;
}

export class ScreenWriter {
  // `write(text)` sends text to a terminal `columns` wide that ends lines at a line feed.
  constructor(write, columns) {
    this.write = write;
    this.columns = columns;
    this.offset = 0; // the cursor, in columns since the start of its line
    this.rowFull = false; // the last column of the row is written; the next character wraps
    this.waiting = ''; // text shown but not yet written, whose words may go on in the next piece
    this.forgetTyped();
  }

  resize(columns) {
    this.columns = columns;
    this.rowFull = this.rowFull && this.offset % columns === 0;
  }

  // Shows text of the game or of the page, wrapped at spaces, at the next `flush` or `echo`:
  // a word or an escape sequence at the end may go on in the next piece. (The page flushes
  // whenever the game waits for an answer, and the browser draws nothing before that.)
  show(text) {
    this.waiting += text;
  }

  // Shows whatever waits, then the typed characters again if other text covered them, so that
  // what is shown after the prompt is what the game will get.
  flush() {
    this.lay();
    if (this.typedCovered) {
      const typed = this.typed.map(({ text }) => text).join('');
      this.forgetTyped();
      this.echo(typed);
    }
  }

  // Shows typed text at once, unwrapped; a line break ("\r\n") ends the typed line.
  echo(text) {
    this.lay();
    let out = '';
    for (const character of text.replace(/\r\n/g, '\n')) {
      if (character === '\n') {
        out += LINE_BREAK;
        this.breakLine();
        this.forgetTyped();
      } else {
        // One entry a code point: a mark lands where the character before it ends.
        const start = this.place(cellWidth(character.codePointAt(0)));
        this.typed.push({ text: character, start });
        out += character;
      }
    }
    this.write(out);
  }

  // Takes the last typed `text` (one character or more, as typed) back off the screen, all
  // the columns it covered, and puts the cursor where it began.
  erase(text) {
    const [{ start }] = this.typed.splice(-Array.from(text).length);
    const up = this.row() - Math.floor(start / this.columns);
    const column = (start % this.columns) + 1;
    this.write(`${up > 0 ? `\x1b[${up}A` : ''}\x1b[${column}G\x1b[K`);
    this.offset = start;
    this.rowFull = false;
  }

  // Forgets the typed characters once their line is sent without a line break.
  forgetTyped() {
    // Stryker disable next-line ArrayDeclaration: Backspace takes back only what was typed
    this.typed = []; // the typed code points not yet sent, with where each one landed
    this.typedCovered = false; // other text came after the typed characters
  }

  // Whether the cursor is at the start of a line, once what waits is flushed.
  atLineStart() {
    return this.offset === 0;
  }

  column() {
    return this.rowFull ? this.columns : this.offset % this.columns;
  }

  row() {
    return Math.floor(this.offset / this.columns) - (this.rowFull ? 1 : 0);
  }

  // Moves the cursor over a character `width` columns wide, wrapping first where the terminal
  // would; the offset where the character lands.
  place(width) {
    const column = this.column();
    if (column + width > this.columns) {
      this.offset += this.columns - column; // a wide character leaves the last column blank
    }
    const start = this.offset;
    this.offset += width;
    if (width > 0) {
      this.rowFull = this.offset % this.columns === 0;
    }
    return start;
  }

  breakLine() {
    this.offset = 0;
    this.rowFull = false;
  }

  // Writes out the waiting text, wrapped at spaces.
  lay() {
    const text = this.waiting;
    if (text === '') {
      return;
    }
    this.waiting = '';
    this.typedCovered = true;
    let out = '';
    let spaces = 0; // spaces since the last word, written only if the next word follows them
    for (const [token, blanks, word] of text.matchAll(TOKEN)) {
      if (blanks) {
        spaces += blanks.length;
      } else if (word) {
        out += this.placeWord(word, spaces);
        spaces = 0;
      } else {
        out += this.trailingSpaces(spaces);
        spaces = 0;
        out += token;
        if (token === '\n' || token === CURSOR_HOME) {
          this.breakLine(); // the terminal turns a line feed into a line break
        }
      }
    }
    this.write(out + this.trailingSpaces(spaces));
  }

  // A word after `spaces` spaces: on this row if both fit, else at the start of the next row
  // without the spaces. A word longer than a row starts a row of its own and is cut by the
  // terminal.
  placeWord(word, spaces) {
    const width = textWidth(word);
    const column = this.column();
    let out = '';
    if (column > 0 && column + spaces + width > this.columns) {
      out += LINE_BREAK;
      this.breakLine();
    } else {
      out += ' '.repeat(spaces);
      this.placeSpaces(spaces);
    }
    for (const character of word) {
      this.place(cellWidth(character.codePointAt(0)));
    }
    return out + word;
  }

  // Spaces before a line break or the end of the text, as many as the row still has room for.
  trailingSpaces(spaces) {
    const room = Math.min(spaces, this.columns - this.column());
    this.placeSpaces(room);
    return ' '.repeat(room);
  }

  placeSpaces(count) {
    for (let space = 0; space < count; space++) {
      this.place(1);
    }
  }
}
