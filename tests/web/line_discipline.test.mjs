// The page's line discipline: what the game reads and what the terminal echoes for what is
// typed or pasted.
import assert from 'node:assert/strict';
import test from 'node:test';

import { LineDiscipline } from '../../src/web/line_discipline.mjs';

// A screen that records what it is asked to show: typed text as it is, and "[-x]" for x
// taken back.
function recordingScreen() {
  return {
    echoed: '',
    echo(text) {
      this.echoed += text;
    },
    erase(text) {
      this.echoed += `[-${text}]`;
    },
    forgetTyped() {},
  };
}

// Feeds each piece as the terminal reports it (null: the game is over), then reads
// everything sent, as the game would: the text the game gets, and what was echoed.
async function type(pieces, readSize = 1024) {
  const screen = recordingScreen();
  const input = new LineDiscipline(screen);
  pieces.forEach((piece) => (piece === null ? input.close() : input.receive(piece)));
  const decoder = new TextDecoder();
  let read = '';
  while (input.sent.length > 0) {
    read += decoder.decode(await input.read(readSize), { stream: true });
  }
  return { read, echoed: screen.echoed };
}

test('typed keys are echoed and sent with a line break on Enter', async () => {
  const cases = [
    { pieces: ['B', 'r', 'u', 'n', 'o', '\r'], read: 'Bruno\n', echoed: 'Bruno\r\n' },
    { pieces: ['\r'], read: '\n', echoed: '\r\n' },
    // A line feed ends a line too, but not the one that Enter has just ended.
    { pieces: ['\n', '\r', '\r', '\n'], read: '\n\n\n', echoed: '\r\n\r\n\r\n' },
    { pieces: ['1', '2', '\x7f', '3', '\r'], read: '13\n', echoed: '12[-2]3\r\n' },
    { pieces: ['\x7f', '\b', '6', '\r'], read: '6\n', echoed: '6\r\n' }, // nothing to erase
    { pieces: ['b', 'ä', 'r', '\x7f', '\x7f', '\r'], read: 'b\n', echoed: 'bär[-r][-ä]\r\n' },
    // What Backspace takes back is one character as shown, wide or with its accents.
    { pieces: ['熊', '熊', '\b', 'x', '\r'], read: '熊x\n', echoed: '熊熊[-熊]x\r\n' },
    { pieces: ['Zoe\u0301', '\x7f', '\r'], read: 'Zo\n', echoed: 'Zoe\u0301[-e\u0301]\r\n' },
    { pieces: ['\x1b[A', '\x1b[D', '\t', '5', '\r'], read: '5\n', echoed: '5\r\n' },
    // Other control characters are dropped, C1 as well as C0, typed or pasted.
    {
      pieces: ['\x00B\x1fo\x80', '\x9b2J\x9f\xa0', '\r'],
      read: 'Bo2J\xa0\n',
      echoed: 'Bo2J\xa0\r\n',
    },
    { pieces: ['7'], read: '', echoed: '7' }, // not sent until Enter
    // Ctrl-D is the browser's, to bookmark the page: it neither ends the game nor sends a line.
    { pieces: ['\x04', '6', '\x04', '\r'], read: '6\n', echoed: '6\r\n' },
    // A character beyond the first plane typed as its two halves, one at a time, arrives
    // whole; a half without its partner is dropped.
    {
      pieces: ['B', 'o', '\ud83d', '\udc69', '\u200d', '\ud83d', '\udc67', '\x7f', '\r'],
      read: 'Bo\n',
      echoed: 'Bo\u{1f469}\u200d\u{1f467}[-\u{1f469}\u200d\u{1f467}]\r\n',
    },
    {
      pieces: ['\ud835\udcb3', '\ud835', '\ud835\udcb3\udcb3', '\r'],
      read: '𝒳𝒳\n',
      echoed: '𝒳𝒳\r\n',
    },
    { pieces: ['\ud83d', '\r', '\udc69', 'x\r'], read: '\nx\n', echoed: '\r\nx\r\n' },
    // What is typed after the game's last read is taken back when the game ends.
    {
      pieces: ['0\rZoe\u0301', null],
      read: '0\n',
      echoed: '0\r\nZoe\u0301[-e\u0301][-o][-Z]',
    },
    { pieces: ['0\r', null], read: '0\n', echoed: '0\r\n' },
  ];
  for (const { pieces, read, echoed } of cases) {
    assert.deepEqual(await type(pieces), { read, echoed }, JSON.stringify(pieces));
  }
});

test('pasted text is taken line by line, in order, whatever its line breaks', async () => {
  const { read, echoed } = await type(['Bruno\r6\r\n0\nquit\r', '3 3 3\r']);
  assert.equal(read, 'Bruno\n6\n0\nquit\n3 3 3\n');
  assert.equal(echoed, 'Bruno\r\n6\r\n0\r\nquit\r\n3 3 3\r\n');
});

test('a read waits for a line, takes no more than it asks for, and keeps the rest', async () => {
  const input = new LineDiscipline(recordingScreen());
  const decoder = new TextDecoder();
  const waiting = input.read(4);
  input.receive('Bruno 1');
  input.receive('\r');
  assert.equal(decoder.decode(await waiting), 'Brun');
  assert.equal(decoder.decode(await input.read(1024)), 'o 1\n');

  // A read of a line's exact length leaves nothing of it behind for the next.
  input.receive('6\r');
  assert.equal(decoder.decode(await input.read(2)), '6\n');
  const next = input.read(2);
  input.receive('0\r');
  assert.equal(decoder.decode(await next), '0\n');
});
