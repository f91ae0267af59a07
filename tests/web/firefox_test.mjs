#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page's dialogue in headless Firefox (Debian's firefox-esr), driven
// over WebDriver BiDi by puppeteer-core: the scenario every engine runs
// (tests/web/scenario.mjs), and axe-core with no violation.
//
//   node tests/web/firefox_test.mjs <page folder> [screenshot.png]
import path from 'node:path';
import { expectIncompleteChecked } from './contrast.mjs';
import { withFirefox } from './firefox.mjs';
import { pasteInPage, waitForStateInPage } from './in_page.mjs';
import { kChords } from './keys.mjs';
import { withServer } from './server.mjs';
import { runScenario } from './scenario.mjs';

// The scenario's driver over a puppeteer Page, relative URLs taken from
// `origin`: keys as a user's keyboard sends them, the rest as the page's
// own script would do it.
function firefoxDriver(page, origin) {
  return {
    goto: (url) => page.goto(new URL(url, origin).href, { waitUntil: 'load', timeout: 0 }),
    type: (text) => page.keyboard.type(text),
    async press(key) {
      const chord = kChords[key];
      if (!chord) throw new Error(`a key the driver does not know: ${key}`);
      for (const name of chord.slice(0, -1)) await page.keyboard.down(name);
      await page.keyboard.press(chord[chord.length - 1]);
      for (const name of chord.slice(0, -1).reverse()) await page.keyboard.up(name);
    },
    paste: (text) => page.evaluate(pasteInPage, text),
    // The function's source and its arguments, as JSON, go over the
    // protocol as one expression.
    evaluate: (source, ...args) => page.evaluate(`(${source})(...${JSON.stringify(args)})`),
    waitForState: (state) => page.evaluate(waitForStateInPage, state),
    screenshot: (file) => page.screenshot({ path: file }),
    focusedId: () => page.evaluate(() => document.activeElement?.id ?? ''),
  };
}

const [folder, screenshot] = process.argv.slice(2);
if (!folder) {
  console.error('usage: firefox_test.mjs <page folder> [screenshot.png]');
  process.exit(2);
}
await withServer(folder, (server) =>
  withFirefox(async (browser) => {
    const page = await browser.newPage();
    const driver = firefoxDriver(page, server.url);
    const incomplete = await runScenario(driver, { url: server.url, wasm: path.join(folder, 'feastdates.wasm'), screenshot });
    await expectIncompleteChecked(driver, incomplete, 'Firefox');
  })
);
