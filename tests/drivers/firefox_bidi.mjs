// Headless Firefox over WebDriver BiDi, through puppeteer-core, for firefox.py: reads one
// command a line (JSON) on standard input and answers each with one line, {value} or
// {error}. The commands are the few that a player at the page needs: open an address, run a
// script in the page or in its frame, press keys, click, take a screenshot.
//
// Usage: node firefox_bidi.mjs NODE_MODULES FIREFOX WIDTH HEIGHT [PROFILE]
//   PROFILE: the profile folder to start on, which is kept; without it, a new one in /tmp,
//   removed when the browser closes.
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { createInterface } from 'node:readline';

const [modules, firefox, width, height, profile] = process.argv.slice(2);
const puppeteer = createRequire(resolve(modules, 'index.js'))('puppeteer-core');

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: firefox,
  headless: true,
  userDataDir: profile,
  defaultViewport: { width: Number(width), height: Number(height) },
  // A page left is gone, not kept for the Back button: a new worker waits for the pages
  // that the old one controls to go.
  extraPrefsFirefox: { 'browser.sessionhistory.max_total_viewers': 0 },
});
// A tab of its own: headless Firefox gives the focus to a new tab, not to its first one,
// and a player's window has the focus.
const page = await browser.newPage();
let frame = page.mainFrame();
const errors = [];
page.on('console', (message) => {
  if (message.type() === 'error') {
    errors.push(message.text());
  }
});
page.on('pageerror', (error) => errors.push(error.message));

// A navigation that ends on an error page is what a player sees, not the driver's failure:
// the caller reads that page.
async function navigated(navigation) {
  try {
    await navigation;
  } catch (error) {
    if (/timeout/i.test(error.message)) {
      throw error;
    }
  }
  frame = page.mainFrame();
  return null;
}

// A script is a function's body reading `arguments`; one that answers later (answerWithin
// seconds) is given a last argument to call with its result.
function scriptFunction(body, answers) {
  const call = `(function () {\n${body}\n})`;
  return new Function(
    '...args',
    answers
      ? `return new Promise((done) => { ${call}.apply(null, [...args, done]); });`
      : `return ${call}.apply(null, args);`,
  );
}

async function runScript({ body, args, answerWithin }) {
  const run = frame.evaluate(scriptFunction(body, answerWithin !== undefined), ...args);
  if (answerWithin === undefined) {
    return run;
  }
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`script timeout after ${answerWithin} s`)),
      answerWithin * 1000);
  });
  try {
    return await Promise.race([run, late]);
  } finally {
    clearTimeout(timer);
  }
}

// Keys as the player presses them: ["text", characters], ["Enter"], ["Backspace"], or
// ["Control", letter], the letter pressed with Ctrl held down.
async function pressKeys(keys) {
  for (const [key, value] of keys) {
    if (key === 'text') {
      await page.keyboard.type(value);
    } else if (key === 'Control') {
      await page.keyboard.down('Control');
      await page.keyboard.press(value);
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.press(key);
    }
  }
  return null;
}

async function element(selector) {
  const found = await frame.$(selector);
  if (!found) {
    throw new Error(`no element ${selector}`);
  }
  return found;
}

const COMMANDS = {
  open: ({ address }) => navigated(page.goto(address, { waitUntil: 'load' })),
  refresh: () => navigated(page.reload({ waitUntil: 'load' })),
  script: runScript,
  keys: ({ keys }) => pressKeys(keys),
  click: async ({ selector }) => {
    await (await element(selector)).click();
    return null;
  },
  frame: async ({ selector }) => {
    frame = selector ? await (await element(selector)).contentFrame() : page.mainFrame();
    return null;
  },
  viewport: async ({ width: w, height: h }) => {
    await page.setViewport({ width: w, height: h });
    return null;
  },
  screenshot: async ({ path }) => {
    await page.screenshot({ path });
    return null;
  },
  errors: () => errors.splice(0),
};

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const { command, ...parameters } = JSON.parse(line);
  if (command === 'quit') {
    break;
  }
  let answer;
  try {
    answer = { value: (await COMMANDS[command](parameters)) ?? null };
  } catch (error) {
    answer = { error: `${command}: ${error.message}` };
  }
  process.stdout.write(`${JSON.stringify(answer)}\n`);
}
await browser.close();
