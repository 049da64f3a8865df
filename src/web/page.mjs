// The page: a terminal filling the window, and the game running in it, one new instance of
// the game's module for every game.
import { Terminal } from './xterm/xterm.mjs';
import { FitAddon } from './xterm/addon-fit.mjs';
import { LineDiscipline } from './line_discipline.mjs';
import { ScreenWriter, TERMINAL_WIDTHS } from './screen_writer.mjs';
import {
  GAME_FAILED,
  fontSizeFor,
  gameOverMessage,
  gameOverNotice,
  spokenLines,
  trustedScriptAddress,
  typedByInput,
  typedByKey,
} from './page_text.mjs';

// A touch screen: keys to tap, and the system keyboard opened by a tap on the terminal.
const touchScreen = window.matchMedia('(pointer: coarse)').matches;

const screen = document.getElementById('terminal');
const terminal = new Terminal({
  convertEol: true, // the game ends its lines with a line feed alone
  screenReaderMode: true,
  cursorBlink: true,
  fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
  fontSize: fontSizeFor(window.innerWidth),
  scrollback: 1000,
  theme: { background: '#1d1f21', foreground: '#e8e6e3', cursor: '#f0c674' },
  allowProposedApi: true, // for its Unicode handling, below
});
window.terminal = terminal; // for the tests, which read its rows
// The terminal counts a character's columns as the screen writer does, with the same function.
terminal.unicode.register(TERMINAL_WIDTHS);
terminal.unicode.activeVersion = TERMINAL_WIDTHS.version;
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(screen);
fit.fit();

const writer = new ScreenWriter((text) => terminal.write(text), terminal.cols);
terminal.onResize(({ cols }) => writer.resize(cols));
// The terminal is resized once it has shown everything written before, which the writer
// placed at the old width.
new ResizeObserver(() => {
  terminal.write('', () => {
    terminal.options.fontSize = fontSizeFor(window.innerWidth);
    fit.fit();
  });
}).observe(screen);

// ---- What a screen reader reads -------------------------------------------------------------
// The terminal's own live region reads every character written, from the last key pressed on,
// and is emptied only by the next key: a name typed quickly let it read the welcome again, and
// a cleared screen is nothing to it. Instead, each piece of the game's text, from one answer
// to the next, replaces the last in a live region of the page's own, once it is all written.
// The piece is one paragraph, its lines parted by line breaks, at which a reader pauses: a
// reader that is told of several new elements at once may speak only the last of them, or
// speak them out of order.
const announcer = document.getElementById('announcer');
terminal.element.querySelector('.live-region')?.setAttribute('aria-live', 'off');
let unread = '';

function show(text) {
  writer.show(text);
  unread += text;
}

function announce(lines) {
  const paragraph = document.createElement('p');
  lines.forEach((line, index) => {
    if (index > 0) {
      paragraph.append(document.createElement('br'));
    }
    paragraph.append(line);
  });
  announcer.replaceChildren(paragraph);
}

// Everything shown goes to the terminal, and what is new to the live region.
function showAll() {
  writer.flush();
  const lines = spokenLines(unread);
  unread = '';
  if (lines.length > 0) {
    announce(lines);
  }
}

// ---- Typing ---------------------------------------------------------------------------------
// The running game's input, or null between games, when Enter starts the next.
let input = null;

function receiveTyped(data) {
  hideHint();
  if (input) {
    input.receive(data);
  } else if (data.includes('\r')) {
    show('\n');
    startGame();
  }
}
terminal.onData(receiveTyped);

// Ctrl+D is the browser's, to bookmark the page: the game has no save, and a game ends only by
// its own Quit answer or with the page. The key is known by its place or by its letter, as
// the terminal and the browser know it on any keyboard layout.
terminal.attachCustomKeyEventHandler(
  (event) =>
    !(event.ctrlKey && !event.altKey && (event.code === 'KeyD' || event.key.toLowerCase() === 'd')),
);

// The terminal takes typed text from its key events and from finished compositions. With
// screen-reader mode on it ignores text that arrives as an input event alone, as a phone's
// keyboard, voice input and swipe typing send it: after a key "229" (which the terminal would
// otherwise guess from the text box later, or miss), or with no key at all. That text, and
// the Backspace such a keyboard sends the same way, is taken here, once.
let keyTakenByTerminal = false;
let composing = false;
terminal.element.addEventListener(
  'keydown',
  (event) => {
    if (event.keyCode === 229) {
      event.stopPropagation(); // its text comes in the input event
    } else {
      keyTakenByTerminal = true;
    }
  },
  true,
);
for (const keyGone of ['keyup', 'blur']) {
  terminal.textarea.addEventListener(keyGone, () => {
    keyTakenByTerminal = false;
  });
}
let composed = ''; // the word a phone's keyboard is composing, as it stands
terminal.textarea.addEventListener('compositionstart', () => {
  composing = true;
});
terminal.textarea.addEventListener('compositionupdate', (event) => {
  composed = event.data;
});
terminal.textarea.addEventListener('compositionend', () => {
  // The terminal sends the composed text after this event, with what followed it at once.
  setTimeout(() => {
    composing = false;
  });
});
terminal.textarea.addEventListener('input', (event) => {
  if (keyTakenByTerminal || composing) {
    return;
  }
  const typed = typedByInput(event.inputType, event.data);
  if (typed !== null) {
    receiveTyped(typed);
  }
});

// Keys to tap on a touch screen, each sending what the same key on a keyboard sends. They
// leave the focus where it is, so that the system keyboard neither opens nor closes. A word
// that the keyboard is still composing is sent first: the focus leaves the terminal and comes
// back, which ends the composition. (The terminal empties its text box when it loses the
// focus, and so never sends a composition ended that way itself.)
for (const key of document.querySelectorAll('#keys button')) {
  key.addEventListener('mousedown', (event) => event.preventDefault());
  const sends = typedByKey(key.getAttribute('aria-label'), key.textContent);
  key.addEventListener('click', () => {
    if (composing) {
      const word = composed;
      terminal.textarea.blur();
      terminal.textarea.focus();
      receiveTyped(word);
    }
    receiveTyped(sends);
  });
}

// A tap on the terminal gives it the keyboard. On a touch screen the system keyboard opens
// only when the focus comes with the tap, so a terminal that has the focus lets it go first.
screen.addEventListener('click', () => {
  if (touchScreen && document.activeElement === terminal.textarea) {
    terminal.blur();
  }
  terminal.focus();
});
if (!touchScreen) {
  terminal.focus();
}

// Says how to start, until the terminal first has the keyboard or a key is tapped.
const hint = document.getElementById('hint');
function hideHint() {
  hint.hidden = true;
}
terminal.textarea.addEventListener('focus', hideHint);
if (document.hasFocus() && document.activeElement === terminal.textarea) {
  hideHint();
}

// A swipe on the terminal scrolls back through what it showed.
let swipeY = null;
screen.addEventListener('touchstart', (event) => {
  swipeY = event.touches.length === 1 ? event.touches[0].clientY : null;
});
screen.addEventListener(
  'touchmove',
  (event) => {
    if (swipeY === null || event.touches.length !== 1) {
      return;
    }
    const rowHeight = terminal.element.querySelector('.xterm-screen').clientHeight / terminal.rows;
    const rows = Math.trunc((event.touches[0].clientY - swipeY) / rowHeight);
    if (rows !== 0) {
      terminal.scrollLines(-rows);
      swipeY += rows * rowHeight;
    }
    event.preventDefault(); // the page itself stays put
  },
  { passive: false },
);

// ---- The game -------------------------------------------------------------------------------
// The game is compiled once; each game instantiates it anew. A page whose origin is opaque (in
// a frame sandboxed without allow-same-origin, or opened as a file) may fetch none of the
// site's files, unless the host allows every origin: it takes the game from a script instead,
// which only such a page loads.
const WASM_SCRIPT = 'tumblewood.wasm.js';

function fetchedGame() {
  return fetch('tumblewood.wasm').then((response) => {
    if (!response.ok) {
      throw new Error(`tumblewood.wasm: ${response.status} ${response.statusText}`);
    }
    return response.arrayBuffer();
  });
}

function scriptedGame() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.addEventListener('load', () => {
      resolve(Uint8Array.from(atob(self.tumblewoodWasm), (character) => character.charCodeAt(0)));
    });
    script.addEventListener('error', () => reject(new Error(`${WASM_SCRIPT} did not load`)));
    script.src = trustedScriptAddress(window.trustedTypes, 'game-script', WASM_SCRIPT);
    document.head.append(script);
  });
}

const compiledGame = (self.origin === 'null' ? scriptedGame() : fetchedGame()).then((bytes) =>
  WebAssembly.compile(bytes),
);

function startGame() {
  const gameInput = new LineDiscipline(writer);
  input = gameInput;
  const decoder = new TextDecoder(); // a character may come in two writes
  let over = false;
  const endGame = (message) => {
    if (!over) {
      over = true;
      show(decoder.decode());
      showGameOver(gameInput, message);
    }
  };
  if (typeof createTumblewood !== 'function') {
    show('The game could not be loaded (no tumblewood.js). Reload to try again.\n');
    showAll();
    return;
  }
  createTumblewood({
    readInput: (size) => {
      showAll();
      return gameInput.read(size);
    },
    writeOutput: (bytes) => show(decoder.decode(bytes, { stream: true })),
    outputIsTerminal: true,
    gameOver: (status) => endGame(gameOverMessage(status)),
    onAbort: () => endGame(GAME_FAILED),
    instantiateWasm(imports, receiveInstance) {
      compiledGame
        .then((compiled) => WebAssembly.instantiate(compiled, imports))
        .then((instance) => receiveInstance(instance))
        .catch((error) => {
          show(`The game could not be loaded (${error.message}). Reload to try again.\n`);
          showAll();
        });
      return {}; // the exports come later, through receiveInstance
    },
  }).catch(() => endGame(GAME_FAILED));
}

// Shows the page's own line below the game's last text, with nothing of what was typed after
// the game's last read: the game never reads it.
function showGameOver(gameInput, message) {
  gameInput.close();
  if (input === gameInput) {
    input = null;
  }
  writer.flush();
  show(gameOverNotice(message, writer.atLineStart()));
  showAll();
}

startGame();
