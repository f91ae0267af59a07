// SPDX-License-Identifier: MIT
// WebKitGTK's MiniBrowser (Debian's webkit2gtk-driver) through
// WebKitWebDriver, by selenium-webdriver, on an X server of its own.
import fs from 'node:fs';
import path from 'node:path';
import { Builder, Key } from 'selenium-webdriver';
import { pasteInPage, waitForStateInPage } from './in_page.mjs';
import { kChords } from './keys.mjs';
import { endProcess, firstWord, freePort, spawnOwned, using } from './processes.mjs';

// An X server of its own (Xvfb), on the display it picks itself and names
// once it takes connections (-displayfd).  Resolves to { display, stop }.
export async function startXvfb() {
  const server = spawnOwned('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const display = await firstWord(server, server.stdio[3], (named) => (named.includes('\n') ? `:${named.trim()}` : undefined), 'Xvfb');
  return { display, stop: () => endProcess(server) };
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

// The bound on MiniBrowser's start, which takes under a second even on two
// cores busy with a full run of the tests (0.4 to 0.7 s), and which a
// browser that failed to start waits out.
const kSessionStartMs = 20_000;

// WebKitWebDriver on an X server of its own, and a selenium-webdriver
// session of MiniBrowser in automation mode through it.  Resolves to
// { driver, stop }; stop() ends the session, the driver and the X server.
export async function startWebKit() {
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
      webdriver = spawnOwned('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
      url = `http://127.0.0.1:${port}`;
      if (await driverAnswers(url, webdriver)) break;
      if (attempt === 4) throw new Error('WebKitWebDriver never answered on its port');
    }
    const driver = new Builder()
      .usingServer(url)
      .withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
      })
      .build();
    // WebKitWebDriver waits for ever for a browser that ended as it
    // started: the session is given kSessionStartMs.
    let limit;
    const never = new Promise((_, reject) => {
      limit = setTimeout(() => reject(new Error(`MiniBrowser gave no session within ${kSessionStartMs / 1000} s`)), kSessionStartMs);
    });
    await Promise.race([driver.getSession(), never]).finally(() => clearTimeout(limit));
    // A loaded machine may take long over a page or a script: the tests
    // bound their own waits.
    await driver.manage().setTimeouts({ script: 300_000, pageLoad: 300_000 });
    return {
      driver,
      stop: async () => {
        try {
          await driver.quit();
        } finally {
          await endProcess(webdriver);
          await x.stop();
        }
      },
    };
  } catch (error) {
    if (webdriver) await endProcess(webdriver);
    await x.stop();
    throw error;
  }
}

// Whether the WebDriver server at `url` answers its status request before
// `child`, the server's process, ends.
async function driverAnswers(url, child) {
  let ended = child.exitCode !== null || child.pid === undefined;
  child.once('exit', () => (ended = true));
  child.once('error', () => (ended = true));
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

// Runs `body` with the selenium WebDriver of startWebKit(), whose session,
// driver and X server end afterwards.
export function withWebKit(body) {
  return using(startWebKit, ({ driver }) => body(driver));
}

// WebDriver's codes of the keys that have no character.
const kKeyCodes = { Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB, Shift: Key.SHIFT, Control: Key.CONTROL };

// A function's source and its arguments as a WebDriver script's body,
// which is awaited when it returns a promise.
const call = (source, args) => [`return (${source})(...arguments);`, ...args];

// The scenario's driver over a WebDriver session, relative URLs taken
// from `origin`: keys as key actions of WebDriver's keyboard, the rest as
// the page's own script would do it.
export function webkitDriver(driver, origin) {
  return {
    goto: (url) => driver.get(new URL(url, origin).href),
    type: (text) => driver.actions().sendKeys(text).perform(),
    async press(key) {
      const chord = kChords[key];
      if (!chord) throw new Error(`a key the driver does not know: ${key}`);
      const code = (name) => kKeyCodes[name] ?? name;
      let actions = driver.actions();
      for (const name of chord.slice(0, -1)) actions = actions.keyDown(code(name));
      actions = actions.sendKeys(code(chord[chord.length - 1]));
      for (const name of chord.slice(0, -1).reverse()) actions = actions.keyUp(code(name));
      await actions.perform();
    },
    paste: (text) => driver.executeScript(...call(pasteInPage, [text])),
    evaluate: (source, ...args) => driver.executeScript(...call(source, args)),
    waitForState: (state) => driver.executeScript(...call(waitForStateInPage, [state])),
    screenshot: async (file) => fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64')),
    focusedId: () => driver.executeScript('return document.activeElement?.id ?? "";'),
    // The viewport in CSS px: the window's size, less what MiniBrowser
    // draws around the page; it resolves to the size the page has, which
    // is no narrower than MiniBrowser's window allows.  WebDriver has no
    // media emulation.
    async view(width, height) {
      const inner = () => driver.executeScript('return [innerWidth, innerHeight];');
      const rect = await driver.manage().window().getRect();
      const [w, h] = await inner();
      await driver.manage().window().setRect({ width: rect.width - w + width, height: rect.height - h + height });
      return inner();
    },
  };
}
