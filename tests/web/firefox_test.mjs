#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page's dialogue in headless Firefox (Debian's firefox-esr), driven
// over WebDriver BiDi by puppeteer-core: the scenario every engine runs
// (tests/web/scenario.mjs), and axe-core with no violation.
//
//   node tests/web/firefox_test.mjs <page folder> [screenshot.png]
import path from 'node:path';
import { expectIncompleteChecked } from './contrast.mjs';
import { firefoxDriver, withFirefox } from './firefox.mjs';
import { withServer } from './server.mjs';
import { pageModule } from './node_run.mjs';
import { runScenario } from './scenario.mjs';

const [folder, screenshot] = process.argv.slice(2);
if (!folder) {
  console.error('usage: firefox_test.mjs <page folder> [screenshot.png]');
  process.exit(2);
}
await withServer(folder, (server) =>
  withFirefox(async (browser) => {
    const page = await browser.newPage();
    const driver = firefoxDriver(page, server.url);
    const incomplete = await runScenario(driver, { url: server.url, wasm: pageModule(folder), screenshot });
    await expectIncompleteChecked(driver, incomplete, 'Firefox');
  })
);
