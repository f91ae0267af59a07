#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page's dialogue in WebKitGTK's MiniBrowser (Debian's
// webkit2gtk-driver), on an X server of its own, driven through
// WebKitWebDriver by selenium-webdriver: the scenario every engine runs
// (tests/web/scenario.mjs), and axe-core with no violation.
//
//   node tests/web/webkit_test.mjs <page folder> [screenshot.png]
import path from 'node:path';
import { expectIncompleteChecked } from './contrast.mjs';
import { withServer } from './server.mjs';
import { webkitDriver, withWebKit } from './webkit.mjs';
import { pageModule } from './node_run.mjs';
import { runScenario } from './scenario.mjs';

const [folder, screenshot] = process.argv.slice(2);
if (!folder) {
  console.error('usage: webkit_test.mjs <page folder> [screenshot.png]');
  process.exit(2);
}
await withServer(folder, (server) =>
  withWebKit(async (webdriver) => {
    const driver = webkitDriver(webdriver, server.url);
    const incomplete = await runScenario(driver, { url: server.url, wasm: pageModule(folder), screenshot });
    await expectIncompleteChecked(driver, incomplete, 'WebKit');
  })
);
