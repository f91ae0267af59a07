#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page's dialogue in WebKitGTK's MiniBrowser (Debian's
// webkit2gtk-driver), on an X server of its own, driven through
// WebKitWebDriver by selenium-webdriver: the scenario every engine runs
// (tests/web/scenario.mjs), and axe-core with no violation.
//
//   node tests/web/webkit_test.mjs <page folder> [screenshot.png]
import fs from 'node:fs';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import { expectIncompleteChecked } from './contrast.mjs';
import { pasteInPage, waitForStateInPage } from './in_page.mjs';
import { kChords } from './keys.mjs';
import { withServer } from './server.mjs';
import { withWebKit } from './webkit.mjs';
import { runScenario } from './scenario.mjs';

// WebDriver's codes of the keys that have no character.
const kKeyCodes = { Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB, Shift: Key.SHIFT, Control: Key.CONTROL };

// A function's source and its arguments as a WebDriver script's body,
// which is awaited when it returns a promise.
const call = (source, args) => [`return (${source})(...arguments);`, ...args];

// The scenario's driver over a WebDriver session, relative URLs taken
// from `origin`: keys as key actions of WebDriver's keyboard, the rest as
// the page's own script would do it.
function webkitDriver(driver, origin) {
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
  };
}

const [folder, screenshot] = process.argv.slice(2);
if (!folder) {
  console.error('usage: webkit_test.mjs <page folder> [screenshot.png]');
  process.exit(2);
}
await withServer(folder, (server) =>
  withWebKit(async (webdriver) => {
    const driver = webkitDriver(webdriver, server.url);
    const incomplete = await runScenario(driver, { url: server.url, wasm: path.join(folder, 'feastdates.wasm'), screenshot });
    await expectIncompleteChecked(driver, incomplete, 'WebKit');
  })
);
