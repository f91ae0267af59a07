// SPDX-License-Identifier: MIT
// What the page's tests stand on, in every engine: a plain static file
// server for the page's folder, the program run under Node's WASI for the
// bytes it writes, and the transcript a console shows of those bytes.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import * as dialogue from '../support/dialogue.mjs';

export const kPrompt = dialogue.prompt;

// Serves `folder` with Python's http.server, as the README tells a user to;
// resolves to { url, stop }.
export async function serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '-d', folder], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const port = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const match = /port (\d+)/.exec(said);
      if (match) resolve(Number(match[1]));
    });
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code} before serving`)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => server.kill(),
  };
}

// Runs the module at `wasm` under Node's WASI with `input` (a string) as
// its standard input, from a file; resolves to { stdout, status }, stdout
// being the bytes the program wrote.
export async function runUnderNode(wasm, input) {
  // The test's own standard error stays for its findings.
  const warn = process.emitWarning;
  process.emitWarning = (warning, ...rest) => (/WASI/.test(String(warning)) ? undefined : warn.call(process, warning, ...rest));
  const { WASI } = await import('node:wasi');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-page-'));
  const inputFile = path.join(folder, 'input');
  const outputFile = path.join(folder, 'output');
  fs.writeFileSync(inputFile, input);
  const stdin = fs.openSync(inputFile, 'r');
  const stdout = fs.openSync(outputFile, 'w');
  try {
    const wasi = new WASI({ version: 'preview1', args: ['feastdates'], env: {}, stdin, stdout, stderr: 2, returnOnExit: true });
    const module = await WebAssembly.compile(fs.readFileSync(wasm));
    const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
    const status = wasi.start(instance);
    return { stdout: fs.readFileSync(outputFile), status };
  } finally {
    fs.closeSync(stdin);
    fs.closeSync(stdout);
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Where the `count`-th prompt in `output` (bytes) ends, or -1 when it has
// fewer prompts.
export function endOfPrompt(output, count) {
  const text = Buffer.from(output).toString('latin1');
  let end = 0;
  for (let i = 0; i < count; i++) {
    const at = text.indexOf(kPrompt, end);
    if (at < 0) return -1;
    end = at + kPrompt.length;
  }
  return end;
}

// The text a console shows for `stdout` when `echoes` were typed, one at
// each prompt: the console's echo of what the read at that prompt took (a
// line and its CR LF; several lines, when the first are blank; a line cut
// short by Ctrl-D, without one).  Every byte of the output stays as it is.
export function consoleText(stdout, echoes) {
  const text = Buffer.from(stdout).toString('latin1');
  let shown = '';
  let from = 0;
  for (const echo of echoes) {
    const at = text.indexOf(kPrompt, from);
    if (at < 0) break;
    shown += text.slice(from, at + kPrompt.length) + echo;
    from = at + kPrompt.length;
  }
  return shown + text.slice(from);
}

// The bytes of `file`, raw and compressed by gzip at its highest level, as
// a server that compresses would send them.
export function weightOf(file) {
  const bytes = fs.readFileSync(file);
  return { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
}

// Functions to evaluate in the page (as sources, for any engine's driver).
//
// kTextColours: every text on the page (each text node but blanks, and
// each text field's value and label) with its font size in CSS px and the
// contrast of its colour against the background it is drawn on (the first
// ancestor's with a colour, transparent layers composited over it): what
// WCAG 2.1 (1.4.3) asks of each text, by its definition of relative
// luminance.  Resolves to [{ text, contrast, size }].
export const kTextColours = `() => {
  // Computed colours are rgb() or rgba() of sRGB's 0-255 channels.
  const parse = (value) => {
    const parts = /rgba?\\(([^)]*)\\)/.exec(value)[1].split(/[ ,/]+/).filter(Boolean).map(Number);
    return [parts[0], parts[1], parts[2], parts.length > 3 ? parts[3] : 1];
  };
  const over = (top, bottom) => [0, 1, 2].map((i) => top[i] * top[3] + bottom[i] * (1 - top[3])).concat(1);
  const background = (element) => {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const colour = parse(getComputedStyle(e).backgroundColor);
      if (colour[3] === 0) continue;
      layers.push(colour);
      if (colour[3] === 1) break;
    }
    let result = [255, 255, 255, 1];
    for (const layer of layers.reverse()) result = over(layer, result);
    return result;
  };
  const luminance = ([r, g, b]) => {
    const f = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  const measure = (element, text) => {
    const style = getComputedStyle(element);
    const back = background(element);
    const fore = over(parse(style.color), back);
    const [l1, l2] = [luminance(fore), luminance(back)].sort((a, b) => b - a);
    return { text: text.trim().slice(0, 40), contrast: (l1 + 0.05) / (l2 + 0.05), size: parseFloat(style.fontSize) };
  };
  const seen = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!node.data.trim() || element.closest('script, noscript')) continue;
    if (element.getClientRects().length === 0) continue;
    seen.push(measure(element, node.data));
  }
  for (const field of document.querySelectorAll('input')) if (field.value) seen.push(measure(field, field.value));
  return seen;
}`;

// kFits: whether the page scrolls sideways, and where the text field and
// the newest output are against the viewport (as the visual viewport, a
// phone's keyboard taken off, gives it).
export const kFits = `() => {
  const root = document.documentElement;
  const view = window.visualViewport || { offsetTop: 0, height: innerHeight, width: innerWidth };
  const inView = (element) => {
    const box = element.getBoundingClientRect();
    return box.height > 0 && box.top >= view.offsetTop - 1 && box.bottom <= view.offsetTop + view.height + 1 && box.left >= -1 && box.right <= view.width + 1;
  };
  const runs = document.querySelectorAll('#transcript .run');
  const last = runs[runs.length - 1];
  // The newest output's last line: the run's bottom, above the field.
  const range = document.createRange();
  range.selectNodeContents(last.querySelector('span'));
  const lines = Array.from(range.getClientRects()).filter((box) => box.height > 0);
  const newest = lines[lines.length - 1];
  return {
    width: root.clientWidth,
    scrollWidth: root.scrollWidth,
    fieldInView: inView(document.getElementById('year')),
    newestInView: !newest || (newest.top >= view.offsetTop - 1 && newest.bottom <= view.offsetTop + view.height + 1),
  };
}`;

// ---- Firefox, WebKit, and a server that can be stopped and started again
// on its port (helper functions for the Firefox, WebKit, offline and
// Lighthouse tests and the first-prompt bench) ----
import net from 'node:net';

// The path of `name` on PATH, or null.
export function onPath(name) {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder || '.', name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  return null;
}

// Debian's Chromium, headless, driven by playwright-core:
// FEASTDATES_CHROMIUM, or chromium on PATH.  As root it runs only without
// its sandbox.
export async function launchChromium() {
  const { chromium } = await import('playwright-core');
  return chromium.launch(chromiumOptions());
}

// The same on a profile of its own in the folder `profile`, as a user's
// browser is (not a private window, where Chromium installs no web app).
// Resolves to the playwright BrowserContext.
export async function launchChromiumProfile(profile) {
  const { chromium } = await import('playwright-core');
  return chromium.launchPersistentContext(profile, chromiumOptions());
}

function chromiumOptions() {
  const args = typeof process.getuid === 'function' && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return { executablePath: process.env.FEASTDATES_CHROMIUM || onPath('chromium'), headless: true, args };
}

// Debian's Firefox ESR: FEASTDATES_FIREFOX, or firefox-esr on PATH.
export const kFirefox = process.env.FEASTDATES_FIREFOX || onPath('firefox-esr') || onPath('firefox');

// Headless Firefox driven over WebDriver BiDi by puppeteer-core, on a
// fresh profile of its own that goes when the browser closes.  Resolves to
// the puppeteer Browser; its close() also removes the profile.
export async function launchFirefox() {
  const { default: puppeteer } = await import('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: kFirefox,
    headless: true,
    userDataDir: profile,
    // A loaded machine may take long over one protocol request.
    protocolTimeout: 300_000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  };
  return browser;
}

// A free TCP port on the loopback interface, as the system hands one out.
export function freePort() {
  return new Promise((resolve, reject) => {
    const listener = net.createServer();
    listener.on('error', reject);
    listener.listen(0, '127.0.0.1', () => {
      const { port } = listener.address();
      listener.close(() => resolve(port));
    });
  });
}

// Kills `child` and resolves when it has ended.
function end(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', () => resolve());
    child.kill();
  });
}

// An X server of its own (Xvfb), on the display it picks itself and names
// once it takes connections (-displayfd).  Resolves to { display, stop }.
export async function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let said = '';
  server.stderr.on('data', (chunk) => (said += chunk));
  const display = await new Promise((resolve, reject) => {
    let named = '';
    server.stdio[3].on('data', (chunk) => {
      named += chunk;
      if (named.includes('\n')) resolve(`:${named.trim()}`);
    });
    server.on('exit', (code) => reject(new Error(`Xvfb ended with ${code} before taking connections: ${said}`)));
  });
  return { display, stop: () => end(server) };
}

// WebKitGTK's MiniBrowser, where webkit2gtk puts it (its library folder,
// which no PATH names): FEASTDATES_MINIBROWSER, or the first one found.
export function miniBrowser() {
  if (process.env.FEASTDATES_MINIBROWSER) return process.env.FEASTDATES_MINIBROWSER;
  for (const root of ['/usr/lib', '/usr/libexec', '/usr/local/lib']) {
    let entries;
    try {
      entries = fs.readdirSync(root, { withFileTypes: true });
    } catch {
      continue;
    }
    // /usr/lib/<multiarch>/webkit2gtk-4.x/ or /usr/lib/webkit2gtk-4.x/.
    const folders = entries.filter((entry) => entry.isDirectory()).map((entry) => path.join(root, entry.name));
    for (const folder of [root, ...folders]) {
      let names;
      try {
        names = fs.readdirSync(folder);
      } catch {
        continue;
      }
      for (const name of names.filter((n) => /^webkit2?gtk-/.test(n)).sort().reverse()) {
        const candidate = path.join(folder, name, 'MiniBrowser');
        if (fs.existsSync(candidate)) return candidate;
      }
    }
  }
  return null;
}

// WebKitWebDriver on an X server of its own, and a selenium-webdriver
// session of MiniBrowser in automation mode through it.  Resolves to
// { driver, stop }; stop() ends the session, the driver and the X server.
export async function startWebKit() {
  const { Builder } = await import('selenium-webdriver');
  const x = await startXvfb();
  // On that display only, even in a desktop's session, where GTK would
  // take a Wayland display first.
  const env = { ...process.env, DISPLAY: x.display, GDK_BACKEND: 'x11' };
  delete env.WAYLAND_DISPLAY;
  let webdriver;
  let url;
  try {
    // The port is free when asked for, and may be taken before the driver
    // binds it: then the driver ends, and another port is tried.
    for (let attempt = 0; ; attempt++) {
      const port = await freePort();
      webdriver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
      url = `http://127.0.0.1:${port}`;
      if (await driverAnswers(url, webdriver)) break;
      if (attempt === 4) throw new Error('WebKitWebDriver never answered on its port');
    }
    const driver = await new Builder()
      .usingServer(url)
      .withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
      })
      .build();
    // A loaded machine may take long over a page or a script: the tests
    // bound their own waits.
    await driver.manage().setTimeouts({ script: 300_000, pageLoad: 300_000 });
    return {
      driver,
      stop: async () => {
        try {
          await driver.quit();
        } finally {
          await end(webdriver);
          await x.stop();
        }
      },
    };
  } catch (error) {
    if (webdriver) await end(webdriver);
    await x.stop();
    throw error;
  }
}

// Whether the WebDriver server at `url` answers its status request before
// `child`, the server's process, ends.
async function driverAnswers(url, child) {
  let ended = child.exitCode !== null;
  child.once('exit', () => (ended = true));
  while (!ended) {
    try {
      const answer = await fetch(`${url}/status`);
      if (answer.ok) return true;
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return false;
}

// Serves `folder` with Python's http.server on `port` of 127.0.0.1 (a free
// one when 0), so that the same origin can be served again after a stop.
// Resolves to { url, port, stop }, stop() resolving once the server ended.
export async function serveOn(folder, port = 0) {
  const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '-d', folder], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let said = '';
  server.stderr.on('data', (chunk) => (said += chunk));
  const bound = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /port (\d+)/.exec(out);
      if (match) resolve(Number(match[1]));
    });
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code} before serving: ${said}`)));
  });
  return { url: `http://127.0.0.1:${bound}/`, port: bound, stop: () => end(server) };
}

// In the page (each engine's driver sends these functions' source): a
// paste of `text` on the focused element, as the clipboard hands it to a
// page, a cancelable paste event carrying the text.
export function pasteInPage(text) {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
  // Firefox leaves a constructed event's clipboard data empty: the event
  // then carries the text as its own property, which a page's listener
  // reads alike.
  if (event.clipboardData?.getData('text/plain') !== text) Object.defineProperty(event, 'clipboardData', { value: data });
  (document.activeElement || document.body).dispatchEvent(event);
}

// In the page: resolves once the page's state (data-state on its root) is
// `state`; rejects at once when the page has failed, with what its status
// says, and after `limitMs` without the state, naming the state it is in
// (a bound for a test that would otherwise wait for ever: the page changes
// its state within the event that changes it).
export function waitForStateInPage(state, limitMs = 120_000) {
  return new Promise((resolve, reject) => {
    const root = document.documentElement;
    const said = () => document.querySelector('#status')?.textContent;
    const observer = new MutationObserver(() => check());
    const stop = (settle, value) => {
      observer.disconnect();
      clearTimeout(limit);
      settle(value);
    };
    const check = () => {
      const now = root.dataset.state;
      if (now === state) stop(resolve);
      else if (now === 'failed') stop(reject, new Error(`the page failed: ${said()}`));
    };
    const limit = setTimeout(
      () => stop(reject, new Error(`the page is still ${root.dataset.state} after ${limitMs / 1000} s, never ${state}: ${said()}`)),
      limitMs
    );
    observer.observe(root, { attributes: true, attributeFilter: ['data-state'] });
    check();
  });
}

// The scenario's names of the keys it presses, each as the keys held down
// in turn.
export const kChords = {
  Enter: ['Enter'],
  Backspace: ['Backspace'],
  Tab: ['Tab'],
  'Shift+Tab': ['Shift', 'Tab'],
  'Control+d': ['Control', 'd'],
};
// What axe-core leaves "incomplete" (`incomplete`, from the scenario),
// checked in the page through a scenario driver: the contrast of a text,
// which it leaves open where it cannot tell the background, is measured
// for every text instead (kTextColours: 4.5:1 and 16 px at least); any
// other open rule fails, for a check of its own to be written.
export async function expectIncompleteChecked(driver, incomplete, where) {
  const texts = await driver.evaluate(kTextColours);
  if (texts.length <= 5) throw new Error(`${where}: only ${texts.length} texts found on the page`);
  for (const { text, contrast, size } of texts) {
    if (!(contrast >= 4.5)) throw new Error(`${where}: "${text}" has a contrast of ${contrast.toFixed(2)}:1`);
    if (!(size >= 16)) throw new Error(`${where}: "${text}" is ${size} px`);
  }
  const others = incomplete.filter((rule) => rule.id !== 'color-contrast').map((rule) => rule.id);
  if (others.length > 0) throw new Error(`${where}: axe-core left open ${others.join(', ')}`);
}
// ---- end of the Firefox, WebKit and server section ----
