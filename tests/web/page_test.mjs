#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The web page in headless Chromium (Debian's, driven by playwright-core):
// the shared scenario at desktop size and in a phone's emulation, the year
// as each way a phone's keyboard sends it, the clipboard, the fit on small
// and zoomed screens, colours and contrast in both schemes, and the weight
// of the first load.  Every wait is on the page's own state.
//
//   node tests/web/page_test.mjs <page folder> [folder for screenshots]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { runInChromium } from './cases.mjs';
import { kTextColours } from './contrast.mjs';
import { kFits } from './in_page.mjs';
import { kPrompt, pageModule } from './node_run.mjs';
import { weightOf } from './weight.mjs';
import { expectRun, runAxe, runScenario, snapshot } from './scenario.mjs';
import * as dialogue from '../support/dialogue.mjs';

const [folder, shots] = process.argv.slice(2);
if (!folder) {
  console.error('usage: page_test.mjs <page folder> [folder for screenshots]');
  process.exit(2);
}
const wasm = pageModule(folder);
const shot = (name) => shots && path.join(shots, name);
// A bound for a wait on the page under a heavy load; the page answers in
// milliseconds.
const kWait = 120000;
const kPhone = {
  viewport: { width: 360, height: 740 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36',
};
const kDesktop = { viewport: { width: 1100, height: 820 } };

// The scenario's driver over a Playwright page.
function driverOf(page) {
  return {
    goto: (url) => page.goto(url),
    type: (text) => page.keyboard.type(text),
    press: (key) => page.keyboard.press(key),
    paste: (text) =>
      page.evaluate((pasted) => {
        const data = new DataTransfer();
        data.setData('text/plain', pasted);
        document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      }, text),
    evaluate: (source, ...args) => page.evaluate(([fn, list]) => (0, eval)(`(${fn})`)(...list), [source, args]),
    waitForState: (state) =>
      page.waitForFunction((wanted) => document.documentElement.dataset.state === wanted, state, { timeout: kWait }),
    screenshot: (file) => page.screenshot({ path: file }),
    focusedId: () => page.evaluate(() => document.activeElement && document.activeElement.id),
  };
}

// Every text on the page at 16 px or more and at 4.5:1 against its
// background or more: axe-core leaves the contrast of a text "incomplete"
// where it cannot tell the background, and this measures each one.
async function expectReadable(page, where) {
  const texts = await page.evaluate((source) => (0, eval)(`(${source})`)(), kTextColours);
  assert.ok(texts.length > 5, `${where}: texts found`);
  for (const { text, contrast, size } of texts) {
    assert.ok(contrast >= 4.5, `${where}: "${text}" has a contrast of ${contrast.toFixed(2)}:1`);
    assert.ok(size >= 16, `${where}: "${text}" is ${size} px`);
  }
}

// axe-core's incomplete results, each checked its own way: the contrast
// of every text is measured (expectReadable); any other rule fails here,
// for a check of its own to be written.
async function expectAccessible(page, driver, where, incomplete = []) {
  incomplete.push(...(await runAxe(driver)));
  console.log(`# ${where}: axe-core left incomplete: ${incomplete.map((rule) => `${rule.id} (${rule.nodes.map((node) => node.messages.join(' ')).join('; ')})`).join(', ') || 'nothing'}`);
  await expectReadable(page, where);
  const others = incomplete.filter((rule) => rule.id !== 'color-contrast');
  assert.deepEqual(others, [], `${where}: axe-core left these incomplete`);
}

async function fits(page) {
  return page.evaluate((source) => (0, eval)(`(${source})`)(), kFits);
}

async function open(browser, server, options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const driver = driverOf(page);
  await driver.goto(server.url);
  await driver.waitForState('waiting');
  return { context, page, driver, errors };
}

const cases = [];
const test = (name, body) => cases.push({ name, body });

test('the page ships the npm package’s stripped module', () => {
  const bytes = wasm;
  const npm = path.join(folder, '..', 'npm', 'feastdates', 'feastdates.wasm');
  if (fs.existsSync(npm)) assert.deepEqual(bytes, fs.readFileSync(npm));
  // No debug information and no names are left: a section is its id and
  // a LEB128 size, a custom one (id 0) then its name, as a LEB128 length
  // and the bytes.
  const leb = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = bytes[at++];
      value |= (byte & 0x7f) << shift;
      if (byte < 0x80) return value;
    }
  };
  let at = 8;
  const custom = [];
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = leb();
    const end = at + size;
    if (id === 0) {
      const length = leb();
      custom.push(bytes.subarray(at, at + length).toString());
    }
    at = end;
  }
  assert.deepEqual(custom.filter((name) => /^(\.debug|name$|sourceMappingURL$|external_debug_info$)/.test(name)), []);
  // Asyncify's bookkeeping in the functions on the way to the read makes
  // some 60% of it.
  assert.ok(bytes.length < 48 * 1024, `the module is ${bytes.length} bytes`);
  // The page's program waits in its read: the module unwinds and rewinds.
  const exports = WebAssembly.Module.exports(new WebAssembly.Module(bytes)).map((entry) => entry.name);
  for (const name of ['asyncify_start_unwind', 'asyncify_stop_unwind', 'asyncify_start_rewind', 'asyncify_stop_rewind']) {
    assert.ok(exports.includes(name), name);
  }
});

for (const [name, options] of [['desktop size', kDesktop], ['a phone’s emulation', kPhone]]) {
  test(`the shared scenario at ${name}; axe-core and every text’s contrast`, async ({ browser, server }) => {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const driver = driverOf(page);
    const incomplete = await runScenario(driver, {
      url: server.url, wasm, screenshot: shot(options === kPhone ? 'web-page-phone.png' : 'web-page.png'),
    });
    await expectAccessible(page, driver, name, incomplete);
    assert.deepEqual(errors, [], 'errors in the page');
    await context.close();
  });
}

// The ways a phone's keyboard hands text to a focused field.  Each types
// `text` into the focused field; Enter then hands the line over.
const kKeyboards = {
  'Input.insertText': (page, session, text) => session.send('Input.insertText', { text }),
  'IME composition': async (page, session, text) => {
    for (let i = 1; i <= text.length; i++) {
      await session.send('Input.imeSetComposition', { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
    }
    await session.send('Input.insertText', { text });
  },
  // A keyboard that sends events only: each character a beforeinput of
  // insertText, which, not cancelled, inserts it, then its input event.
  'beforeinput and input events': (page, session, text) =>
    page.evaluate((typed) => {
      const field = document.activeElement;
      for (const data of typed) {
        const init = { inputType: 'insertText', data, bubbles: true, cancelable: true, composed: true };
        if (!field.dispatchEvent(new InputEvent('beforeinput', init))) continue;
        field.setRangeText(data, field.selectionStart, field.selectionEnd, 'end');
        field.dispatchEvent(new InputEvent('input', { ...init, cancelable: false }));
      }
    }, text),
};

for (const [way, send] of Object.entries(kKeyboards)) {
  test(`a phone: ten years typed by ${way}, every digit arriving`, async ({ browser, server }) => {
    const { context, page, driver, errors } = await open(browser, server, kPhone);
    const session = await context.newCDPSession(page);
    const years = [];
    for (let round = 0; round < 10; round++) {
      // Years whose dates all differ, so that a lost digit shows.
      const year = String(2024 + 7 * round);
      years.push(year);
      await send(page, session, year);
      assert.equal(await page.inputValue('#year'), year, `round ${round}: the field`);
      await page.keyboard.press('Enter');
      const input = years.map((y) => `${y}\n`).join('');
      await expectRun(driver, wasm, { input, echoes: years.map((y) => `${y}\r\n`) });
      assert.ok((await fits(page)).fieldInView, `round ${round}: the field in view`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the clipboard: Ctrl+V pastes a line or many, Ctrl+C copies a selection and with none does nothing', async ({ browser, server }) => {
  const { context, page, driver } = await open(browser, server, kDesktop);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  const clipboard = (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
  // One line goes into the field, at the caret, as typed.
  await page.keyboard.type('2');
  await clipboard('02');
  await page.keyboard.press('Control+v');
  await page.keyboard.type('4');
  assert.equal(await page.inputValue('#year'), '2024');
  await page.keyboard.press('Enter');
  await expectRun(driver, wasm, { input: '2024\n', echoes: ['2024\r\n'] });
  // Many lines: each read at its own prompt; the rest stays in the field.
  await clipboard('1999\r\n$7E8\n20');
  await page.keyboard.press('Control+v');
  await expectRun(driver, wasm, { input: '2024\n1999\n$7E8\n', echoes: ['2024\r\n', '1999\r\n', '$7E8\r\n'] });
  assert.equal(await page.inputValue('#year'), '20');
  // Ctrl+C with nothing selected: the line stays, nothing is handed over,
  // the clipboard keeps what it had.
  await page.evaluate(() => getSelection().removeAllRanges());
  await page.focus('#year');
  await page.evaluate(() => document.getElementById('year').setSelectionRange(2, 2));
  await clipboard('kept');
  const before = await snapshot(driver);
  await page.keyboard.press('Control+c');
  assert.equal(await page.inputValue('#year'), '20');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'kept');
  assert.deepEqual(await snapshot(driver), before);
  // A selection in the transcript copies as it is shown.
  const selected = await page.evaluate(() => {
    const out = document.querySelector('#transcript .run span');
    const range = document.createRange();
    range.selectNodeContents(out);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    return getSelection().toString();
  });
  assert.ok(selected.includes(dialogue.headings[0].text), selected);
  await page.keyboard.press('Control+c');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), selected);
  await context.close();
});

test('fits: no sideways scroll at 320 CSS px and at 400% zoom, the field and newest output in view with a phone keyboard up', async ({ browser, server }) => {
  const long = `${'0'.repeat(254)}1999${' and the rest'.repeat(30)}`;
  // 1280 x 800 at 400% is 320 x 200 CSS px; 360 x 360 is a phone with its
  // keyboard up (the page asks for the layout to be resized).
  for (const [name, options] of [
    ['320 px', { viewport: { width: 320, height: 568 }, isMobile: true, hasTouch: true }],
    ['400% zoom', { viewport: { width: 320, height: 200 }, deviceScaleFactor: 4 }],
    ['a phone, keyboard up', { ...kPhone, viewport: { width: 360, height: 360 } }],
  ]) {
    const { context, page, driver } = await open(browser, server, options);
    // The first prompt in view as the page starts, though the text above
    // it fills the screen.
    const first = await fits(page);
    assert.ok(first.fieldInView, `${name}, first prompt: ${JSON.stringify(first)}`);
    await driver.paste(`2024\n${long}\n`);
    await expectRun(driver, wasm, { input: `2024\n${long}\n`, echoes: ['2024\r\n', `${long}\r\n`] });
    await page.keyboard.type('1999');
    await page.keyboard.press('Control+d');
    await expectRun(driver, wasm, { input: `2024\n${long}\n1999`, echoes: ['2024\r\n', `${long}\r\n`, '1999'], prompts: 3 });
    let seen = await fits(page);
    assert.ok(seen.scrollWidth <= seen.width, `${name}: ${seen.scrollWidth} px wide in ${seen.width}`);
    assert.ok(seen.fieldInView && seen.newestInView, `${name}: ${JSON.stringify(seen)}`);
    await page.keyboard.press('Control+d');
    await page.keyboard.press('Control+d');
    await page.keyboard.press('Control+d');
    await driver.waitForState('ended');
    seen = await fits(page);
    assert.ok(seen.scrollWidth <= seen.width, `${name}, ended: ${JSON.stringify(seen)}`);
    assert.ok(seen.fieldInView, `${name}, ended: ${JSON.stringify(seen)}`);
    if (name === '320 px') await page.screenshot({ path: shot('web-page-320.png') || undefined, fullPage: false });
    await context.close();
  }
});

test('a phone: the keyboard coming up keeps the field and the newest output in view', async ({ browser, server }) => {
  const { context, page, driver } = await open(browser, server, kPhone);
  const years = ['2024', '1999', '2000', '2001', '2002', '2003'];
  await driver.paste(years.map((year) => `${year}\n`).join(''));
  await expectRun(driver, wasm, { input: years.map((year) => `${year}\n`).join(''), echoes: years.map((year) => `${year}\r\n`) });
  // Scrolled back to the top, as a reader would, then the keyboard takes
  // the lower half of the screen.
  await page.evaluate(() => scrollTo(0, 0));
  assert.equal((await fits(page)).fieldInView, false, 'the field out of view at the top');
  await page.setViewportSize({ width: 360, height: 360 });
  // The resize event comes before the next frame's callbacks.
  await page.waitForFunction(() => visualViewport.height === 360, null, { timeout: kWait });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const seen = await fits(page);
  assert.ok(seen.fieldInView && seen.newestInView, JSON.stringify(seen));
  await context.close();
});

test('dark mode, reduced motion, the focus ring', async ({ browser, server }) => {
  const { context, page, driver } = await open(browser, server, { ...kPhone, colorScheme: 'dark', reducedMotion: 'reduce' });
  await page.keyboard.type('2024');
  await page.keyboard.press('Enter');
  await driver.waitForState('waiting');
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(18, 18, 18)');
  await expectAccessible(page, driver, 'dark');
  if (shots) await page.screenshot({ path: shot('web-page-dark.png') });
  assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
  // A ring of 2 px or more around the focused field and button.
  for (const id of ['year', 'end', 'again']) {
    if (id !== 'year') await page.keyboard.press('Tab');
    assert.equal(await driver.focusedId(), id);
    const ring = await page.evaluate((which) => getComputedStyle(document.getElementById(which)).outlineWidth, id);
    assert.ok(parseFloat(ring) >= 2, `${id}: outline ${ring}`);
  }
  await context.close();
});

test('the field is named by its prompt; the transcript is a log', async ({ browser, server }) => {
  const { context, page } = await open(browser, server, kDesktop);
  await page.getByRole('textbox', { name: kPrompt.trim(), exact: true }).waitFor({ timeout: kWait });
  assert.equal(await page.getByRole('log').count(), 1);
  // A phone's keyboard for text, with nothing of its own put in: years
  // may be $7CF or -%101.
  const field = await page.evaluate(() => {
    const year = document.getElementById('year');
    const names = ['type', 'autocomplete', 'autocorrect', 'autocapitalize', 'spellcheck', 'enterkeyhint', 'inputmode'];
    return Object.fromEntries(names.map((name) => [name, year.getAttribute(name)]));
  });
  assert.deepEqual(field, {
    type: 'text', autocomplete: 'off', autocorrect: 'off', autocapitalize: 'off', spellcheck: 'false', enterkeyhint: 'enter', inputmode: null,
  });
  await context.close();
});

test('an engine without Uint8Array.fromHex: the page decodes its module itself, and runs', async ({ browser, server }) => {
  const context = await browser.newContext(kDesktop);
  await context.addInitScript(() => {
    delete Uint8Array.fromHex;
  });
  const page = await context.newPage();
  const driver = driverOf(page);
  await driver.goto(server.url);
  await driver.waitForState('waiting');
  assert.equal(await page.evaluate(() => typeof Uint8Array.fromHex), 'undefined');
  await page.keyboard.type('2024');
  await page.keyboard.press('Enter');
  await expectRun(driver, wasm, { input: '2024\n', echoes: ['2024\r\n'] });
  await context.close();
});

test('an engine that compiles no module of this size at once: the page has it compiled apart, and runs', async ({ browser, server }) => {
  const context = await browser.newContext(kDesktop);
  // What such an engine throws from the constructor on the main thread.
  await context.addInitScript(() => {
    const { Module } = WebAssembly;
    const refusing = function () {
      throw new RangeError('WebAssembly.Module(): Buffer size exceeds the limit on the main thread');
    };
    refusing.prototype = Module.prototype;
    for (const name of ['imports', 'exports', 'customSections']) refusing[name] = Module[name];
    WebAssembly.Module = refusing;
  });
  const page = await context.newPage();
  const driver = driverOf(page);
  await driver.goto(server.url);
  await driver.waitForState('waiting');
  await page.keyboard.type('2024');
  await page.keyboard.press('Enter');
  await expectRun(driver, wasm, { input: '2024\n', echoes: ['2024\r\n'] });
  await context.close();
});

test('opened from a file, the page works; without its module’s script it says how to serve it', async ({ browser }) => {
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  const driver = driverOf(page);
  await driver.goto(pathToFileURL(path.join(folder, 'index.html')).href);
  await driver.waitForState('waiting');
  await page.keyboard.type('2024');
  await page.keyboard.press('Enter');
  await expectRun(driver, wasm, { input: '2024\n', echoes: ['2024\r\n'] });
  // The same page with no script of the module.
  const bare = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-page-'));
  try {
    for (const name of ['index.html', 'page.css', 'page.js', 'wasi-console.js']) fs.copyFileSync(path.join(folder, name), path.join(bare, name));
    await driver.goto(pathToFileURL(path.join(bare, 'index.html')).href);
    await driver.waitForState('failed');
    assert.match(await page.locator('#status').innerText(), /Serve the folder instead: run `python3 -m http\.server --bind 127\.0\.0\.1` in it/);
  } finally {
    fs.rmSync(bare, { recursive: true, force: true });
  }
  await context.close();
});

test('the first load: at most 48 KiB compressed with gzip, all from the page’s own server', async ({ browser, server }) => {
  const context = await browser.newContext(kDesktop);
  const fetched = new Set();
  context.on('request', (request) => fetched.add(request.url()));
  const page = await context.newPage();
  const driver = driverOf(page);
  await driver.goto(server.url);
  await driver.waitForState('waiting');
  // The service worker, where there is one, keeps the page's files: what
  // it fetches belongs to the first load too.
  if (fs.existsSync(path.join(folder, 'sw.js'))) {
    await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => true), null, { timeout: kWait });
  }
  await context.close();
  let total = 0;
  const rows = [];
  const files = new Set();
  for (const url of fetched) {
    assert.ok(url.startsWith(server.url), `fetched from another site: ${url}`);
    let name = decodeURIComponent(new URL(url).pathname.slice(1)) || 'index.html';
    if (!fs.existsSync(path.join(folder, name))) continue; // a name the server does not have
    if (files.has(name)) continue;
    files.add(name);
    const { raw, gzip } = weightOf(path.join(folder, name));
    total += gzip;
    rows.push(`${name}: ${raw} bytes, ${gzip} gzipped`);
  }
  console.log(`# ${rows.join('; ')}; total ${total} gzipped`);
  for (const name of ['index.html', 'page.css', 'page.js', 'wasi-console.js', 'feastdates-module.js']) assert.ok(files.has(name), name);
  assert.ok(total <= 48 * 1024, `the first load is ${total} bytes gzipped`);
});

await runInChromium(folder, cases);
