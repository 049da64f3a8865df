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
// everything sent, as the game would: the text the game gets, what was echoed, and whether
// the input has ended.
async function type(pieces, readSize = 1024) {
  const screen = recordingScreen();
  const input = new LineDiscipline(screen);
  pieces.forEach((piece) => (piece === null ? input.close() : input.receive(piece)));
  const decoder = new TextDecoder();
  let read = '';
  while (input.sent.length > 0) {
    read += decoder.decode(await input.read(readSize), { stream: true });
  }
  return { read, echoed: screen.echoed, ended: input.ended, editing: input.line };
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
    // What is typed after the game's last read is taken back when the game ends.
    {
      pieces: ['0\rZoe\u0301', null],
      read: '0\n',
      echoed: '0\r\nZoe\u0301[-e\u0301][-o][-Z]',
    },
    { pieces: ['0\r', null], read: '0\n', echoed: '0\r\n' },
  ];
  for (const { pieces, read, echoed } of cases) {
    const got = await type(pieces);
    assert.deepEqual({ read: got.read, echoed: got.echoed }, { read, echoed }, JSON.stringify(pieces));
  }
});

test('pasted text is taken line by line, in order, whatever its line breaks', async () => {
  const { read, echoed } = await type(['Bruno\r6\r\n0\nquit\r', '3 3 3\r']);
  assert.equal(read, 'Bruno\n6\n0\nquit\n3 3 3\n');
  assert.equal(echoed, 'Bruno\r\n6\r\n0\r\nquit\r\n3 3 3\r\n');
});

test('Ctrl-D ends the input on an empty line and sends a line with text as it stands', async () => {
  assert.deepEqual(await type(['\x04', '6\r']), { read: '', echoed: '', ended: true, editing: '' });
  assert.deepEqual(await type(['6', '\x04']), { read: '6', echoed: '6', ended: false, editing: '' });
  assert.deepEqual(await type(['6', '\x04', '\x04']), {
    read: '6',
    echoed: '6',
    ended: true,
    editing: '',
  });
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

  const atEnd = input.read(1024);
  input.receive('\x04');
  assert.equal((await atEnd).length, 0);
  assert.equal((await input.read(1024)).length, 0);
});
