#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The web page in headless Chromium (Debian's, driven by playwright-core).
//
//   node tests/web/page_test.mjs <page folder> [folder for screenshots]
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './page_support.mjs';
import { runScenario } from './scenario.mjs';

const [folder, shots] = process.argv.slice(2);
if (!folder) {
  console.error('usage: page_test.mjs <page folder> [folder for screenshots]');
  process.exit(2);
}
const wasm = path.join(folder, 'feastdates.wasm');
const kWait = 120000;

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

const cases = [];
const test = (name, body) => cases.push({ name, body });

test('the shared scenario at desktop size', async ({ browser, server }) => {
  const context = await browser.newContext({ viewport: { width: 1100, height: 820 } });
  const page = await context.newPage();
  const incomplete = await runScenario(driverOf(page), { url: server.url, wasm, screenshot: shots && path.join(shots, 'web-page.png') });
  console.log(JSON.stringify(incomplete, null, 1));
  await context.close();
});

const server = await serve(folder);
const args = typeof process.getuid === 'function' && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath: process.env.FEASTDATES_CHROMIUM || '/usr/bin/chromium', headless: true, args });
let failed = 0;
try {
  for (const { name, body } of cases) {
    try {
      await body({ browser, server });
      console.log(`ok - ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`not ok - ${name}\n${String(error.stack || error).replace(/^/gm, '  ')}`);
    }
  }
} finally {
  await browser.close();
  server.stop();
}
process.exit(failed === 0 ? 0 : 1);
