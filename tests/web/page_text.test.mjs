// What the page says and types of its own: the lines a screen reader gets, the notice at the
// end of a game, what its keys and a phone's keyboard type, and the terminal's font size.
import assert from 'node:assert/strict';
import test from 'node:test';

import * as page from '../../src/web/page_text.mjs';

test('a screen reader gets the lines shown, without escape sequences or blank lines', () => {
  const cases = [
    {
      text: '\x1b[H\x1b[2J\x1b[3JWelcome. \n\nYou have a bear.\n\x1b[1;33mOver.\x1b[0m\n',
      lines: ['Welcome.', 'You have a bear.', 'Over.'],
    },
    // Lines ended by CR LF, as the page once wrote its own: one line each, without the CR.
    {
      text: 'Welcome. \r\nYou have a bear.\r\n\x1b[1;33mOver.\x1b[0m\r\n',
      lines: ['Welcome.', 'You have a bear.', 'Over.'],
    },
    { text: '  \n \t\n', lines: [] },
    // Text cut off inside an escape sequence, and other control characters, say nothing.
    { text: 'Bruno\x07. \x1b', lines: ['Bruno.'] },
    { text: '  indented  ', lines: ['  indented'] },
  ];
  for (const { text, lines } of cases) {
    assert.deepEqual(page.spokenLines(text), lines, JSON.stringify(text));
  }
});

test("the page's line at a game's end, below the game's last text", () => {
  assert.equal(page.gameOverMessage(0), 'The game is over. Press Enter to start a new one.');
  assert.equal(
    page.gameOverMessage(1),
    'The game stopped after an error. Press Enter to start a new one.',
  );
  assert.equal(page.gameOverNotice('Over.', true), '\x1b[1;33mOver.\x1b[0m\n');
  assert.equal(page.gameOverNotice('Over.', false), '\n\x1b[1;33mOver.\x1b[0m\n');
});

test("what the page's keys and a phone's keyboard type", () => {
  const keys = [
    ['Backspace', '⌫', '\x7f'],
    ['Enter', '↵', '\r'],
    [null, '6', '6'],
  ];
  for (const [label, text, typed] of keys) {
    assert.equal(page.typedByKey(label, text), typed, label);
  }
  const inputs = [
    ['insertText', 'Bruno', 'Bruno'],
    ['insertText', null, null],
    ['insertText', '', null],
    ['deleteContentBackward', null, '\x7f'],
    ['insertCompositionText', '熊', null], // the terminal takes a composition itself
  ];
  for (const [inputType, data, typed] of inputs) {
    assert.equal(page.typedByInput(inputType, data), typed, `${inputType} ${data}`);
  }
});

test("the terminal's font is smaller on a phone's narrow screen", () => {
  assert.deepEqual([599, 600].map(page.fontSizeFor), [14, 16]);
});

test('a script address is vouched for by a policy of its own, for that address alone', () => {
  const made = [];
  const trustedTypes = {
    createPolicy(name, rules) {
      made.push(name);
      return { createScriptURL: (address) => ({ trusted: rules.createScriptURL(address) }) };
    },
  };
  assert.deepEqual(page.trustedScriptAddress(trustedTypes, 'game-script', 'game.js'), {
    trusted: 'game.js',
  });
  assert.deepEqual(made, ['game-script']);
  // The policy refuses any other address.
  const refusing = {
    createPolicy: (name, rules) => ({ createScriptURL: () => rules.createScriptURL('evil.js') }),
  };
  assert.throws(() => page.trustedScriptAddress(refusing, 'game-script', 'game.js'), {
    name: 'TypeError',
    message: 'not game.js: evil.js',
  });
  // Without Trusted Types, the address as it is.
  assert.equal(page.trustedScriptAddress(undefined, 'game-script', 'game.js'), 'game.js');
});
