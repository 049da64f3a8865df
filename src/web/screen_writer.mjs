// Everything the page shows on the terminal passes through one writer, which keeps track of
// the cursor's column so that:
//  - the game's text and the page's own lines are wrapped at spaces to the terminal's width,
//    so that no word is split across rows (only a word longer than a whole row is cut);
//  - typed characters are echoed at once, and Backspace takes back every column of the last
//    one, two for a wide character, on whichever row it landed;
//  - when the width changes, the line being typed is written again, wrapped to the new width.
// The terminal itself is out of reach here: `write(text)` sends it text. The cursor is
// modelled as a column count since the last line break (`offset`), so that a row the
// terminal wrapped by itself is still known to be part of the same line. The terminal counts
// a character's columns with the writer's own function (`TERMINAL_WIDTHS`), so the two agree.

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

// Columns a code point takes on the terminal: 2 for East Asian wide and full-width characters,
// 0 for combining marks and invisible formatting characters, 1 for the rest.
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

// The same widths for the terminal, as the version of Unicode it counts columns by. It also
// asks how a code point goes with the one before it, packed as a number: its width in bits 1
// and 2, and in bit 0 whether it joins that one's cell. A character of no width joins the
// character before it, and takes a column of its own where there is none (at the start of a
// line, or after a control character or an escape sequence), as the terminal places it.
export const TERMINAL_WIDTHS = {
  version: 'tumblewood',
  wcwidth: cellWidth,
  charProperties(codePoint, preceding) {
    const width = cellWidth(codePoint);
    const precedingWidth = (preceding >> 1) & 3;
    if (width > 0 || precedingWidth === 0) {
      return Math.max(width, 1) << 1;
    }
    return (precedingWidth << 1) | 1;
  },
};

export function textWidth(text) {
  let width = 0;
  for (const character of text) {
    width += cellWidth(character.codePointAt(0));
  }
  return width;
}

// Moves the cursor up `rows` rows, if any.
function cursorUp(rows) {
  return rows > 0 ? `\x1b[${rows}A` : '';
}

// What a line shows, written again: colours, and the characters.
const COLOURS = new RegExp(String.raw`^\x1b\[[0-9;]*m$`);
const SHOWN = new RegExp(`${CONTROL_SEQUENCE}|([^])`, 'gu');

// The text of typed entries.
function typedText(entries) {
  return entries.map(({ text }) => text).join('');
}

export class ScreenWriter {
  // `write(text)` sends text to a terminal `columns` wide that ends lines at a line feed.
  constructor(write, columns) {
    this.write = write;
    this.columns = columns;
    this.waiting = ''; // text shown but not yet written, whose words may go on in the next piece
    this.breakLine();
    this.forgetTyped();
  }

  // The terminal's width changed. It keeps the cursor's line as it was, each of its rows cut
  // or widened to the new width, with the cursor on the same row; the line is written again
  // from its start, wrapped to the new width, with the characters typed after it. (Those
  // typed before other text are typed again once it is flushed.)
  resize(columns) {
    if (columns === this.columns) {
      return;
    }
    const up = this.row();
    const shown = this.shownLine;
    const typed = typedText(this.typed.splice(this.covered));
    this.columns = columns;
    this.breakLine();
    for (const [, character] of shown.matchAll(SHOWN)) {
      if (character) {
        this.place(character.codePointAt(0));
      }
    }
    this.shownLine = shown;
    this.write(`${cursorUp(up)}\r\x1b[J${shown}${this.type(typed)}`);
  }

  // Shows text of the game or of the page, wrapped at spaces, at the next `flush` or `echo`:
  // a word or an escape sequence at the end may go on in the next piece. (The page flushes
  // whenever the game waits for an answer, and the browser draws nothing before that.)
  show(text) {
    this.waiting += text;
  }

  // Shows whatever waits, then the typed characters again if other text covered them, so that
  // what is shown after the prompt is what the game will get: those typed after that text
  // are taken back first, to follow those typed before it.
  flush() {
    this.lay();
    if (this.covered > 0) {
      const typed = typedText(this.typed);
      const after = typedText(this.typed.slice(this.covered));
      if (after !== '') {
        this.erase(after);
      }
      this.forgetTyped();
      this.echo(typed);
    }
  }

  // Shows typed text at once, unwrapped; a line break ("\r\n") ends the typed line.
  echo(text) {
    this.lay();
    this.write(this.type(text));
  }

  // The typed text placed, for the terminal: a line break ends the typed line.
  type(text) {
    let out = '';
    for (const character of text.replace(/\r\n/g, '\n')) {
      if (character === '\n') {
        out += LINE_BREAK;
        this.breakLine();
        this.forgetTyped();
      } else {
        // One entry a code point: a mark lands in the cell of the character before it.
        const start = this.place(character.codePointAt(0));
        this.typed.push({ text: character, start });
        out += character;
      }
    }
    return out;
  }

  // Takes the last typed `text` (one character or more, as typed) back off the screen, all
  // the columns it covered, and puts the cursor where it began. A mark that joined the cell
  // of a character still typed leaves that cell only when the character is written again.
  erase(text) {
    const [{ start }] = this.typed.splice(-Array.from(text).length);
    this.covered = Math.min(this.covered, this.typed.length);
    let again = '';
    while (this.typed.at(-1)?.start === start) {
      again = this.typed.pop().text + again;
    }
    const up = this.row() - Math.floor(start / this.columns);
    const column = (start % this.columns) + 1;
    this.offset = start;
    this.rowFull = false;
    this.joinable = false; // after an escape sequence, a mark has nothing to join
    this.write(`${cursorUp(up)}\x1b[${column}G\x1b[J${this.type(again)}`);
  }

  // Forgets the typed characters once their line is sent.
  forgetTyped() {
    // Stryker disable next-line ArrayDeclaration: Backspace takes back only what was typed
    this.typed = []; // the typed code points not yet sent, with where each one landed
    this.covered = 0; // how many of them, from the first, other text came after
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

  // Moves the cursor over a code point, wrapping first where the terminal would; the offset
  // of the cell it lands in. A code point of no width joins the cell before it, if there is
  // one to join, and otherwise takes a column, as the terminal places it (TERMINAL_WIDTHS).
  place(codePoint) {
    const width = cellWidth(codePoint);
    if (width === 0 && this.joinable) {
      return this.cellStart;
    }
    const columns = Math.max(width, 1);
    const column = this.column();
    if (column + columns > this.columns) {
      this.offset += this.columns - column; // a wide character leaves the last column blank
    }
    this.cellStart = this.offset;
    this.offset += columns;
    this.rowFull = this.offset % this.columns === 0;
    this.joinable = true;
    return this.cellStart;
  }

  breakLine() {
    this.offset = 0;
    this.rowFull = false; // the last column of the row is written; the next character wraps
    this.joinable = false; // a mark here has no character before it to join
    this.shownLine = ''; // the text and colours on the cursor's line, but for typed characters
  }

  // Writes out the waiting text, wrapped at spaces.
  lay() {
    const text = this.waiting;
    if (text === '') {
      return;
    }
    this.waiting = '';
    this.covered = this.typed.length;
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
        this.joinable = false; // the terminal joins no mark across a control
        if (token === '\n' || token === CURSOR_HOME) {
          this.breakLine(); // the terminal turns a line feed into a line break
        } else if (COLOURS.test(token)) {
          this.shownLine += token;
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
      out += this.placeSpaces(spaces);
    }
    for (const character of word) {
      this.place(character.codePointAt(0));
    }
    this.shownLine += word;
    return out + word;
  }

  // Spaces before a line break or the end of the text, as many as the row still has room for.
  trailingSpaces(spaces) {
    return this.placeSpaces(Math.min(spaces, this.columns - this.column()));
  }

  placeSpaces(count) {
    for (let space = 0; space < count; space++) {
      this.place(0x20);
    }
    const spaces = ' '.repeat(count);
    this.shownLine += spaces;
    return spaces;
  }
}
