#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page installed and offline, in headless Chromium (Debian's chromium,
// driven by playwright-core, on a profile of its own): Chromium finds it
// installable (its manifest, its icon, its worker); after a first visit
// its service worker serves it with the network cut, and it answers 2024
// with the module's own bytes; a changed build (a new worker, its version
// made from the new files) is what the next visit shows, and it replaces
// the old version's cache, which then serves the page offline in its turn.
//
//   node tests/web/offline_test.mjs <page folder> <cmake> <ServiceWorker.cmake> <the files it keeps>
// (the last three as the build runs them: the command, the script, and its
// comma-separated list of files).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { withChromiumProfile } from './chromium.mjs';
import { waitForStateInPage } from './in_page.mjs';
import { kPrompt, runUnderNode } from './node_run.mjs';
import { serve } from './server.mjs';

const [folder, cmake, script, files] = process.argv.slice(2);
if (!files) {
  console.error('usage: offline_test.mjs <page folder> <cmake> <ServiceWorker.cmake> <the files it keeps>');
  process.exit(2);
}
// Each step is named as it starts, so that a test that times out shows
// where it waited.
const step = (what) => console.log(`-- ${what}`);

// The worker's version, as the build wrote it into the page's sw.js.
const versionIn = (page) => /^const version = '([0-9a-f]{16})';$/m.exec(fs.readFileSync(path.join(page, 'sw.js'), 'latin1'))?.[1];
// Writes the page's sw.js as the build does.
const writeWorker = (page) => execFileSync(cmake, [`-Dweb_dir=${page}`, `-Dfiles=${files}`, '-P', script]);

// What the module writes for 2024, up to the end of the prompt after it.
const node = (await runUnderNode(path.join(folder, 'feastdates.wasm'), '2024\n')).stdout.toString('latin1');
const second = node.indexOf(kPrompt, node.indexOf(kPrompt) + 1);
assert.ok(second > 0, `the module under Node asks no second time:\n${node}`);
const expected = node.slice(0, second + kPrompt.length);

// Types 2024 at the page's prompt and checks what the program wrote.
async function answers2024(page) {
  await page.evaluate(waitForStateInPage, 'waiting');
  await page.focus('#year');
  await page.keyboard.type('2024');
  await page.keyboard.press('Enter');
  await page.evaluate(waitForStateInPage, 'waiting');
  const stdout = Buffer.from(await page.evaluate(() => Array.from(window.feastdates.stdout()))).toString('latin1');
  assert.equal(stdout, expected, 'the program wrote other bytes for 2024');
}

// Resolves, in the page, once the registration's newest worker is the
// active one: after an update check, any worker installing or waiting has
// become active (it skips waiting) or failed, and the active one is
// activated.  Resolves to this origin's cache names and the active
// worker's state.
function settled() {
  return (async () => {
    const registration = await navigator.serviceWorker.ready;
    await registration.update();
    for (let worker; (worker = registration.installing || registration.waiting); ) {
      await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
      if (worker.state === 'redundant') throw new Error('the new service worker failed to install');
    }
    // Skipping its wait, it is active at once, and activated once its
    // activate event's work (the old caches' removal) has ended.
    const active = registration.active;
    while (active.state === 'activating') {
      await new Promise((resolve) => active.addEventListener('statechange', resolve, { once: true }));
    }
    return { caches: await caches.keys(), active: registration.active?.state };
  })();
}

// Resolves, in the page, once a service worker controls it.
function controlled() {
  return navigator.serviceWorker.controller
    ? true
    : new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true }));
}

// `page` evaluates `inPage`, a wait on the service worker, rejecting with
// `what` when that never comes (a worker that fails to register, or never
// takes over, leaves the wait without an event to end it).
async function bounded(page, inPage, what, limitMs = 120_000) {
  let limit;
  const never = new Promise((_, reject) => {
    limit = setTimeout(() => reject(new Error(`${what}: nothing after ${limitMs / 1000} s`)), limitMs);
  });
  try {
    return await Promise.race([page.evaluate(inPage), never]);
  } finally {
    clearTimeout(limit);
  }
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-offline-'));
const served = path.join(work, 'page');
fs.cpSync(folder, served, { recursive: true });
try {
  await withChromiumProfile(path.join(work, 'profile'), async (context) => {
    let server;
    try {
      step('the build writes the same worker again from the same files');
      const built = fs.readFileSync(path.join(folder, 'sw.js'));
      writeWorker(served);
      assert.deepEqual(fs.readFileSync(path.join(served, 'sw.js')), built, 'the same files gave another sw.js');
      const first = versionIn(served);
      assert.ok(first, 'sw.js names no version');

      const page = context.pages()[0] ?? (await context.newPage());
      step('first visit: the worker installs and takes control; Chromium could install the page as an app');
      server = await serve(served);
      await page.goto(server.url);
      assert.equal(await bounded(page, controlled, 'no service worker took control of the page'), true);
      let state = await bounded(page, settled, 'the service worker never became active');
      assert.deepEqual(state.caches, [`feastdates ${server.url} ${first}`], 'the caches after the first visit');
      const cdp = await context.newCDPSession(page);
      const { errors } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, [], 'the web app manifest has errors');
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'Chromium would not install the page');
      await cdp.detach();
      await answers2024(page);

      step('offline: the server stopped, the browser offline, the page reloaded');
      await server.stop();
      await context.setOffline(true);
      // The page's address carries the years typed (?2024): the visit opens
      // the bare address, where a reload would answer them again.
      let response = await page.goto(server.url);
      assert.ok(response.fromServiceWorker(), 'the page offline came from elsewhere than its worker');
      await answers2024(page);

      step('a changed build: its worker has another version');
      const html = path.join(served, 'index.html');
      const marked = fs.readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="feastdates-build" content="next">');
      assert.notEqual(marked, fs.readFileSync(html, 'utf8'), 'index.html has no <head>');
      fs.writeFileSync(html, marked);
      writeWorker(served);
      const next = versionIn(served);
      assert.ok(next && next !== first, `the changed page's worker has the version ${next}, the old one's ${first}`);
      const isNext = () => document.querySelector('meta[name="feastdates-build"]')?.content === 'next';

      step('the next visit: the new page, its worker replaces the old one and its cache');
      await context.setOffline(false);
      server = await serve(served, server.port);
      await page.goto(server.url);
      assert.ok(await page.evaluate(isNext), 'the next visit showed the old page');
      state = await bounded(page, settled, 'the new service worker never became active');
      assert.deepEqual(state, { caches: [`feastdates ${server.url} ${next}`], active: 'activated' }, 'the caches after the next visit');
      await answers2024(page);

      step('offline again: the new version from its cache');
      await server.stop();
      await context.setOffline(true);
      response = await page.goto(server.url);
      assert.ok(response.fromServiceWorker(), 'the page offline came from elsewhere than its worker');
      assert.ok(await page.evaluate(isNext), 'offline, the old version of the page came back');
      await answers2024(page);
    } finally {
      await server?.stop();
    }
  });
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
