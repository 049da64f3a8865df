// The page's screen writer: text wrapped at spaces to the terminal's width, whatever pieces it
// comes in, and typed characters echoed and erased column for column. What it writes is played
// on a small model of the terminal, which wraps a full row by itself as the real one does.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';

import { LineDiscipline } from '../../src/web/line_discipline.mjs';
import { ScreenWriter, TERMINAL_WIDTHS, cellWidth } from '../../src/web/screen_writer.mjs';

// A terminal `columns` wide that turns a line feed into a line break, with the few escape
// sequences the page uses, placing characters by the widths it is given (TERMINAL_WIDTHS), as
// the page's terminal does. `rows` are what it shows, `wrapped[i]` whether row i continues
// the row above because that one was full. A resize cuts or widens each row of the cursor's
// line and leaves the cursor on its row (the terminal's rewrapping of the rows above is left
// out).
class ModelTerminal {
  constructor(columns) {
    this.columns = columns;
    this.cells = [[]];
    this.wrapped = [false];
    this.x = 0;
    this.y = 0;
    this.preceding = 0; // how the last character printed went, 0 after a control
  }

  write(text) {
    // eslint-disable-next-line no-control-regex
    for (const [, csi, final, character] of text.matchAll(/\x1b\[([0-9;]*)([A-Za-z])|([^])/gu)) {
      if (!final && character >= ' ') {
        this.print(character);
        continue;
      }
      this.preceding = 0;
      if (final) {
        this.escape(Number(csi.split(';').at(-1)) || 1, final, csi);
      } else if (character === '\r') {
        this.x = 0;
      } else if (character === '\n') {
        this.x = 0;
        this.moveTo(this.y + 1, false);
      }
    }
  }

  print(character) {
    const properties = TERMINAL_WIDTHS.charProperties(character.codePointAt(0), this.preceding);
    this.preceding = properties;
    const width = properties >> 1;
    if (properties & 1) {
      const cell = this.cells[this.y][this.x - 1] === '' ? this.x - 2 : this.x - 1;
      this.cells[this.y][cell] += character;
      return;
    }
    if (this.x + width > this.columns) {
      this.x = 0;
      this.moveTo(this.y + 1, true);
    }
    this.cells[this.y][this.x] = character;
    if (width === 2) {
      this.cells[this.y][this.x + 1] = '';
    }
    this.x += width;
  }

  escape(number, final, parameters) {
    if (final === 'A') {
      this.y = Math.max(this.y - number, 0);
    } else if (final === 'G') {
      this.x = number - 1;
    } else if (final === 'K') {
      this.x = Math.min(this.x, this.columns - 1);
      this.cells[this.y].length = this.x;
    } else if (final === 'H') {
      this.x = 0;
      this.y = 0;
    } else if (final === 'J') {
      this.x = Math.min(this.x, this.columns - 1);
      if (parameters === '2') {
        this.cells = this.cells.map(() => []);
      } else {
        this.cells[this.y].length = this.x;
        this.cells = this.cells.map((cells, row) => (row > this.y ? [] : cells));
      }
    }
  }

  resize(columns) {
    this.columns = columns;
    let row = this.y;
    do {
      this.cells[row].splice(columns);
    } while (this.wrapped[row--]);
    this.x = Math.min(this.x, columns - 1);
  }

  moveTo(row, wrapped) {
    this.y = row;
    while (this.cells.length <= row) {
      this.cells.push([]);
      this.wrapped.push(false);
    }
    this.wrapped[row] = wrapped;
  }

  get rows() {
    return this.cells.map((cells) => Array.from(cells, (cell) => cell ?? ' ').join('').trimEnd());
  }
}

function writerOn(columns) {
  const terminal = new ModelTerminal(columns);
  const writer = new ScreenWriter((text) => terminal.write(text), columns);
  return { terminal, writer };
}

// The game's text in `pieces`, as the page gets it, on a terminal `columns` wide.
function shown(pieces, columns) {
  const { terminal, writer } = writerOn(columns);
  pieces.forEach((piece) => writer.show(piece));
  writer.flush();
  return terminal;
}

// Fails on a row that starts or ends inside a word, unless the word is longer than a row.
function assertWordsWhole(terminal, text) {
  const words = new Set(text.split(/\s+/));
  const rows = terminal.rows;
  rows.forEach((row, index) => {
    for (const word of row.split(' ').filter(Boolean)) {
      assert.ok(words.has(word), `row ${index} splits a word: "${row}"\n${rows.join('\n')}`);
    }
  });
  const softWraps = terminal.wrapped.filter(Boolean).length;
  assert.equal(softWraps, 0, `${softWraps} rows wrapped by the terminal:\n${rows.join('\n')}`);
}

const transcript = readFileSync(new URL('../data/starves.out', import.meta.url), 'utf8');

test("the game's text keeps its words whole at any width, however it is cut up", () => {
  for (const columns of [42, 30, 20, 16]) {
    const terminal = shown([transcript], columns);
    assertWordsWhole(terminal, transcript);
    assert.equal(terminal.rows.join(' ').split(/\s+/).join(' '), transcript.split(/\s+/).join(' '));
  }
  // Cut into pieces anywhere, even inside a word or an escape sequence, the text is laid out
  // as if it came whole: the column is carried from one piece to the next.
  const text = `\x1b[H\x1b[2J\x1b[3J${transcript.slice(0, 600)}`;
  const whole = shown([text], 23).rows;
  for (let cut = 1; cut < text.length; cut += 7) {
    assert.deepEqual(shown([text.slice(0, cut), text.slice(cut)], 23).rows, whole, `cut at ${cut}`);
  }
});

test('rows break at spaces as the row allows', () => {
  const cases = [
    {
      text: 'What do you want to do today?\n',
      columns: 12,
      rows: ['What do you', 'want to do', 'today?'],
    },
    // A trailing space at the end of a row does not push an empty row.
    { text: 'abc def \nx\n', columns: 7, rows: ['abc def', 'x'] },
    // A word longer than a row starts its own row and is cut by the terminal.
    { text: 'a Belchery-berries b\n', columns: 8, rows: ['a', 'Belchery', '-berries', 'b'] },
    { text: 'Belchery-berries\n', columns: 8, rows: ['Belchery', '-berries'] },
    // What is shown without a line break at the end is written when the page flushes.
    { text: 'Name?', columns: 8, rows: ['Name?'] },
    // An invisible character takes no column, but for one with nothing before it to join,
    // which the terminal gives a column of its own.
    { text: 'a\u200b b\n', columns: 3, rows: ['a\u200b b'] },
    { text: '\u200b ab\n', columns: 4, rows: ['\u200b ab'] },
    // Colours take no columns; clearing the screen starts again at the left.
    { text: 'ab \x1b[1;33mcd ef\x1b[0m gh\n', columns: 8, rows: ['ab cd ef', 'gh'] },
    { text: 'abcdef\x1b[H\x1b[2Jgh ij\n', columns: 8, rows: ['gh ij'] },
    // Wide characters count two columns.
    { text: '6. Examine 熊熊熊.\n', columns: 14, rows: ['6. Examine', '熊熊熊.'] },
  ];
  for (const { text, columns, rows } of cases) {
    assert.deepEqual(shown([text], columns).rows.slice(0, rows.length), rows, JSON.stringify(text));
  }
});

test('the cursor is at the start of a line after a line break or a clearing', () => {
  const cases = [
    { text: '', atLineStart: true },
    { text: 'Day 1\n', atLineStart: true },
    { text: 'Over.\x1b[H', atLineStart: true },
    { text: 'Day 1', atLineStart: false },
    { text: 'Day 1\x1b[0m', atLineStart: false },
  ];
  for (const { text, atLineStart } of cases) {
    const { writer } = writerOn(20);
    writer.show(text);
    writer.flush();
    assert.equal(writer.atLineStart(), atLineStart, JSON.stringify(text));
  }
});

test('text after a resize is wrapped to the new width', () => {
  const { terminal, writer } = writerOn(40);
  writer.show('one two three four five six\n');
  writer.flush();
  terminal.resize(10);
  writer.resize(10);
  writer.show('one two three four five six\n');
  writer.flush();
  assert.deepEqual(terminal.rows, [
    'one two three four five six',
    'one two',
    'three four',
    'five six',
    '',
  ]);
  // After a row filled to its last column: wider, the next word still fits beside it;
  // narrower, the line is wrapped again, and the cursor is at the end of a full row.
  const cases = [
    { columns: 8, rows: ['abcd ef'] },
    { columns: 2, rows: ['ab', 'cd', 'ef'] },
  ];
  for (const { columns, rows } of cases) {
    const { terminal: narrow, writer: filled } = writerOn(4);
    filled.show('abcd');
    filled.flush();
    narrow.resize(columns);
    filled.resize(columns);
    filled.show(' ef\n');
    filled.flush();
    assert.deepEqual(narrow.rows.slice(0, rows.length), rows, `${columns} columns`);
  }
});

// Typed keys as the line discipline passes them on: a string is echoed, a number erases that
// many of the characters typed last (as a reader sees characters), and null flushes, as the
// page does when the game reads.
const graphemes = new Intl.Segmenter();
function typed(keys, columns, before = 'N?\n') {
  const { terminal, writer } = writerOn(columns);
  writer.show(before);
  writer.flush();
  const echoed = [];
  for (const key of keys) {
    if (key === null) {
      writer.flush();
    } else if (typeof key === 'number') {
      writer.erase(echoed.splice(-key).join(''));
    } else {
      const characters = graphemes.segment(key.replace(/[\r\n]/g, ''));
      echoed.push(...Array.from(characters, ({ segment }) => segment));
      writer.echo(key);
    }
  }
  return terminal;
}

test('Backspace takes back every column of the last typed character, on any row', () => {
  const cases = [
    { keys: ['熊', 1, 'B'], columns: 10, rows: ['N?', 'B'] },
    { keys: ['a熊b', 1, 1, 'c'], columns: 10, rows: ['N?', 'ac'] },
    // The wide character does not fit in the last column; the terminal leaves it blank.
    { keys: ['abc熊', 1], columns: 4, rows: ['N?', 'abc', ''] },
    { keys: ['abcd', 1, 1, 'X'], columns: 4, rows: ['N?', 'abX'] },
    { keys: ['abcde', 1, 1, 'X'], columns: 4, rows: ['N?', 'abcX', ''] },
    { keys: ['ab熊熊', 1, 1, 1, 'Z'], columns: 4, rows: ['N?', 'aZ', ''] },
    // A mark on a letter goes with it.
    { keys: ['ae\u0301', 1, 'o'], columns: 10, rows: ['N?', 'ao'] },
    { keys: ['\u0301', 1, 'o'], columns: 10, rows: ['N?', 'o'] },
    { keys: ['Bo\r\n', 'x'], columns: 10, rows: ['N?', 'Bo', 'x'] },
    // Typed characters that nothing covered are not typed again when the page flushes.
    { keys: ['6\r\n', 'B', null, 'o'], columns: 10, rows: ['N?', '6', 'Bo'] },
  ];
  for (const { keys, columns, rows } of cases) {
    assert.deepEqual(typed(keys, columns).rows, rows, JSON.stringify(keys));
  }
});

// Keys typed through the line discipline onto the writer, `{ columns }` for a resize: what the
// screen shows after the prompt, row by row, and the line the game would read on Enter.
function typedLine(columns, steps, prompt = 'N?\n') {
  const { terminal, writer } = writerOn(columns);
  const input = new LineDiscipline(writer);
  writer.show(prompt);
  writer.flush();
  for (const step of steps) {
    if (typeof step === 'string') {
      input.receive(step);
    } else {
      terminal.resize(step.columns);
      writer.resize(step.columns);
    }
  }
  return { rows: terminal.rows.slice(1).filter(Boolean), line: input.line, terminal };
}

test('what the screen shows of a typed line is what the game reads, in any script', () => {
  const backspace = '\x7f';
  const cases = [
    ['ကင်က', backspace], // Myanmar marks join the letter before them
    ['မောင်မောင်', backspace],
    ['Bru\u00adno', backspace], // a soft hyphen
    ['Bru\u00ad', backspace, 'no'],
    ['\u2066Bo\u2069', backspace], // a bidi isolate
    ['\u2066', backspace, 'Bo'],
    ['a', backspace, '\u0301', 'e', backspace, backspace], // a mark after an erase
    ['Bo', '\ud83d', '\udc69', '\u200d', '\ud83d', '\udc67'], // typed in halves
    ['熊e\u0301', backspace],
    ['a', backspace, '\u0301', 'e', backspace],
  ];
  for (const steps of cases) {
    for (const columns of [3, 40]) {
      const { rows, line } = typedLine(columns, steps);
      const shown = `the screen shows ${JSON.stringify(rows)}`;
      assert.equal(rows.join(''), line, `${JSON.stringify(steps)} at ${columns} columns: ${shown}`);
    }
  }
  // A mark typed right after the game's colours has nothing to join either.
  assert.deepEqual(typedLine(8, ['\u0301', 'e', backspace], 'N?\nx\x1b[0m').rows, ['x\u0301']);
});

test('the typed line is wrapped again after a resize; Backspace takes back what it shows', () => {
  const backspaces = (count) => Array(count).fill('\x7f');
  const cases = [
    { columns: 103, steps: ['a'.repeat(150), { columns: 32 }, ...backspaces(2)] },
    { columns: 55, steps: ['b'.repeat(100), { columns: 103 }, ...backspaces(30)] },
    {
      columns: 10,
      steps: ['熊'.repeat(9), { columns: 7 }, '熊', { columns: 5 }, ...backspaces(3)],
    },
    { columns: 8, steps: ['abcdefgh', { columns: 4 }, { columns: 9 }, 'x'] },
  ];
  for (const { columns, steps } of cases) {
    const { rows, line, terminal } = typedLine(columns, steps);
    const shown = `the screen shows ${JSON.stringify(rows)}`;
    assert.equal(rows.join(''), line, `${JSON.stringify(steps)}: ${shown}`);
    assert.ok(rows.every((row) => row.length <= terminal.columns), shown);
  }
  // The line is written again with its colours, but no other escape sequence, and only when
  // the width changes.
  const written = [];
  const recorded = new ScreenWriter((text) => written.push(text), 10);
  recorded.show('ab \x1b[1;33mcd\x1b[0m\x1b[K');
  recorded.flush();
  recorded.resize(10);
  recorded.resize(4);
  assert.deepEqual(written.slice(1), ['\r\x1b[Jab \x1b[1;33mcd\x1b[0m']);

  // The prompt's own line, and a line the game left unfinished, are written again too.
  const { terminal, writer } = writerOn(12);
  writer.show('\x1b[1mName:\x1b[0m bear\n? ');
  writer.flush();
  writer.echo('Bruno');
  terminal.resize(4);
  writer.resize(4);
  writer.erase('o');
  assert.deepEqual(terminal.rows, ['Name: bear', '? Br', 'un']);
});

test('typed characters covered by the game\'s text are typed again after its prompt', () => {
  const { terminal, writer } = writerOn(20);
  writer.echo('6\r\n');
  writer.echo('Br');
  writer.show('\x1b[H\x1b[2JName?\n');
  writer.flush();
  writer.erase('r');
  writer.echo('o');
  assert.deepEqual(terminal.rows.slice(0, 2), ['Name?', 'Bo']);

  // Typed before and after the text that covered the first: all of them after it, in order,
  // and at a new width too.
  const cases = [
    { columns: 10, rows: ['BName? Br'] },
    { columns: 4, rows: ['Name', '? Br'] },
  ];
  for (const { columns, rows } of cases) {
    const mixed = writerOn(10);
    mixed.writer.echo('B');
    mixed.writer.show('Name? ');
    mixed.writer.echo('r');
    mixed.terminal.resize(columns);
    mixed.writer.resize(columns);
    mixed.writer.flush();
    assert.deepEqual(mixed.terminal.rows, rows, `${columns} columns`);
  }

  // Typed while the game's text is still coming, they follow what came before them.
  const early = writerOn(20);
  early.writer.show('Name? ');
  early.writer.echo('B');
  assert.deepEqual(early.terminal.rows, ['Name? B']);
});

test("text typed after a game's last read shows neither after its end nor in the next game", () => {
  // The page's order: the game's text is flushed at each read; at its end the input is closed
  // before the last text and the page's own line are flushed.
  const { terminal, writer } = writerOn(20);
  const game = new LineDiscipline(writer);
  writer.show('Name?\n');
  writer.flush();
  game.receive('Bruno\r0\rabc'); // pasted: the game reads the name and 0, and ends
  writer.show('\x1b[H\x1b[2JDay 1?\n');
  writer.flush();
  assert.deepEqual(terminal.rows.slice(0, 2), ['Day 1?', 'abc']);
  writer.show('Bye.\n');
  game.close();
  writer.show('Over.\n');
  writer.flush();

  const next = new LineDiscipline(writer);
  writer.show('Name?\n');
  writer.flush();
  next.receive('Zed');
  assert.deepEqual(terminal.rows, ['Day 1?', 'Bye.', 'Over.', 'Name?', 'Zed']);
});

test('cell widths, as the terminal counts them', () => {
  const cases = [
    [0x00, 0], // control characters take no column
    [0x1f, 0],
    [0x20, 1],
    [0x7e, 1],
    [0x7f, 0],
    [0x9f, 0],
    [0xa0, 1],
    [0xe4, 1], // ä
    [0x0301, 0], // combining acute accent
    [0x20dd, 0], // combining enclosing circle
    [0x200b, 0], // zero width space
    [0x10ff, 1],
    [0x1100, 2], // Hangul initial consonants
    [0x115f, 2],
    [0x1160, 0], // Hangul vowels and finals, joined to the syllable before
    [0x11ff, 0],
    [0x1200, 1],
    [0x2329, 2], // one of each wide range
    [0x2e80, 2],
    [0x3042, 2], // あ
    [0x718a, 2], // 熊
    [0x00ad, 0], // soft hyphen
    [0x103a, 0], // Myanmar asat, and medials
    [0x103d, 0],
    [0x2066, 0], // bidi isolates
    [0x2069, 0],
    [0xd55c, 2], // 한
    [0xf900, 2],
    [0xfe10, 2],
    [0xfe30, 2],
    [0xff21, 2], // Ａ
    [0xff71, 1], // ｱ, half width
    [0xffe0, 2],
    [0x2000b, 2], // 𠀋
    [0x30000, 2],
  ];
  for (const [codePoint, width] of cases) {
    assert.equal(cellWidth(codePoint), width, codePoint.toString(16));
  }
});

test("the terminal counts columns with the writer's widths; a mark joins the cell before", () => {
  const cases = [
    // [code point, how the character before it went (0: none), width, joins]
    [0x61, 0, 1, false],
    [0x718a, 2, 2, false],
    [0x103a, 2, 1, true], // Myanmar asat after a letter
    [0x0301, 4, 2, true], // after a wide character
    [0x0301, 5, 2, true], // after another mark on it
    [0x00ad, 0, 1, false], // nothing to join: a column of its own
    [0x2066, 0, 1, false],
  ];
  for (const [codePoint, preceding, width, joins] of cases) {
    const properties = TERMINAL_WIDTHS.charProperties(codePoint, preceding);
    const got = [properties >> 1, (properties & 1) === 1];
    assert.deepEqual(got, [width, joins], codePoint.toString(16));
  }
  assert.equal(TERMINAL_WIDTHS.wcwidth, cellWidth);
  assert.equal(TERMINAL_WIDTHS.version, 'tumblewood');
});
