// What the page says and types of its own, apart from its wiring to the document: the lines a
// screen reader is given, the notice at the end of a game, what its keys and a phone's
// keyboard type, the size of the terminal's font, and the script addresses it vouches for.
import { CONTROL_SEQUENCE } from './screen_writer.mjs';

export const GAME_OVER = 'The game is over. Press Enter to start a new one.';
export const GAME_FAILED = 'The game stopped after an error. Press Enter to start a new one.';

const BACKSPACE = '\x7f';
const KEYS_TYPING = new Map([
  ['Backspace', BACKSPACE],
  ['Enter', '\r'],
]);

// A little smaller on a phone, so that more of each line fits across.
export function fontSizeFor(width) {
  return width < 600 ? 14 : 16;
}

// The lines of shown text that a screen reader reads: without escape sequences or other
// control characters, trailing blanks or blank lines.
export function spokenLines(text) {
  return text
    .replace(new RegExp(`${CONTROL_SEQUENCE}|\x1b`, 'g'), '')
    .replace(/[\x00-\x09\x0b-\x1f\x7f]/g, '') // eslint-disable-line no-control-regex
    .split('\n')
    .map((line) => line.trimEnd())
    .filter((line) => line !== '');
}

// The page's own line at the end of a game, in colour: on a line of its own, after the game's
// last text.
export function gameOverNotice(message, atLineStart) {
  return `${atLineStart ? '' : '\n'}\x1b[1;33m${message}\x1b[0m\n`;
}

// The game's outcome as the page says it: 0 for a game that ended by itself.
export function gameOverMessage(status) {
  return status === 0 ? GAME_OVER : GAME_FAILED;
}

// What a key of the page's own key row types: the key named by its label, or its text.
export function typedByKey(label, text) {
  return KEYS_TYPING.get(label) ?? text;
}

// What an input event of a phone's keyboard, voice input or swipe typing types: its text, or
// a Backspace; null for any other change to the text box.
export function typedByInput(inputType, data) {
  if (inputType === 'insertText' && data) {
    return data;
  }
  return inputType === 'deleteContentBackward' ? BACKSPACE : null;
}

// A script's address as the page's policy takes it, where the browser has Trusted Types:
// through a policy named `name` that vouches for that address and no other.
export function trustedScriptAddress(trustedTypes, name, address) {
  if (!trustedTypes) {
    return address;
  }
  const policy = trustedTypes.createPolicy(name, {
    createScriptURL: (given) => {
      if (given !== address) {
        throw new TypeError(`not ${address}: ${given}`);
      }
      return given;
    },
  });
  return policy.createScriptURL(address);
}
