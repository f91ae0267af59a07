#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page installed and kept, in headless Chromium (Debian's chromium,
// driven by playwright-core, on a profile of its own): Chromium finds it
// installable (its manifest, its icon, its worker); after a first visit
// its service worker serves the kept version, which answers 2024 with the
// module's own bytes, with the network cut, while the server answers 503,
// and while a captive portal answers every request with its own page; a
// deploy that has uploaded the new sw.js and not yet the new page.js, or
// not yet the new index.html, keeps the old version whole; once the deploy
// has ended the new version replaces the old one's cache, and serves the
// page offline in its turn.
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
import { controlledInPage as controlled, settledInPage as settled, waitForStateInPage } from './in_page.mjs';
import { kPrompt, pageModule, runUnderNode } from './node_run.mjs';
import { withAnsweringServer } from './server.mjs';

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
const node = (await runUnderNode(pageModule(folder), '2024\n')).stdout.toString('latin1');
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
  // The page's address follows the lines typed (?2024); back to the bare
  // one, so that the next reload opens a fresh run, not 2024 answered.
  await page.evaluate(() => history.replaceState(null, '', location.pathname));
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

// Which build the page shows: its index.html's, and its page.js's (a
// changed build marks both).
const kBuild = `() => ({
  html: document.querySelector('meta[name="feastdates-build"]')?.content ?? 'first',
  script: window.feastdatesBuild ?? 'first',
})`;
const build = (page) => page.evaluate((source) => (0, eval)(`(${source})`)(), kBuild);

// The page.js kept in the cache named `name`: whether it is the changed
// build's.
const keptScript = (page, name) =>
  page.evaluate(async (cache) => {
    const kept = await (await caches.open(cache)).match('page.js');
    return kept ? ((await kept.text()).includes("feastdatesBuild = 'next'") ? 'next' : 'first') : 'none';
  }, name);

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-offline-'));
const served = path.join(work, 'page');
const staged = path.join(work, 'next');
fs.cpSync(folder, served, { recursive: true });
try {
  await withAnsweringServer(served, (server) =>
    withChromiumProfile(path.join(work, 'profile'), async (context) => {
      step('the build writes the same worker again from the same files');
      const built = fs.readFileSync(path.join(folder, 'sw.js'));
      writeWorker(served);
      assert.deepEqual(fs.readFileSync(path.join(served, 'sw.js')), built, 'the same files gave another sw.js');
      const first = versionIn(served);
      assert.ok(first, 'sw.js names no version');
      const cacheOf = (version) => `feastdates ${server.url} ${version}`;

      const page = context.pages()[0] ?? (await context.newPage());
      step('first visit: the worker installs and takes control; Chromium could install the page as an app');
      await page.goto(server.url);
      assert.equal(await bounded(page, controlled, 'no service worker took control of the page'), true);
      let state = await bounded(page, settled, 'the service worker never became active');
      assert.deepEqual(state.caches, [cacheOf(first)], 'the caches after the first visit');
      const cdp = await context.newCDPSession(page);
      const { errors } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, [], 'the web app manifest has errors');
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'Chromium would not install the page');
      await cdp.detach();
      await answers2024(page);

      // The kept version in place of what the network gives.
      for (const [what, cut] of [
        ['the browser offline', () => context.setOffline(true)],
        ['the server answers 503', () => server.answer('unavailable')],
        ['a captive portal answers every request with its page', () => server.answer('portal')],
      ]) {
        step(`${what}: the page reloaded is the kept one`);
        await cut();
        const response = await page.reload();
        assert.ok(response.fromServiceWorker(), `${what}: the page came from elsewhere than its worker`);
        assert.equal(response.status(), 200, `${what}: the page's status`);
        assert.match(await page.title(), /^feastdates/, `${what}: the page shown`);
        assert.deepEqual(await build(page), { html: 'first', script: 'first' }, what);
        await answers2024(page);
        await context.setOffline(false);
        state = await bounded(page, settled, `${what}: the service worker never settled`);
        assert.deepEqual(state.caches, [cacheOf(first)], `${what}: the caches`);
        assert.equal(state.failed, false, `${what}: a worker from the network`);
        server.answer('files');
      }

      step('a changed build, staged: its worker has another version');
      fs.cpSync(served, staged, { recursive: true });
      const html = path.join(staged, 'index.html');
      const marked = fs.readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="feastdates-build" content="next">');
      assert.notEqual(marked, fs.readFileSync(html, 'utf8'), 'index.html has no <head>');
      fs.writeFileSync(html, marked);
      fs.appendFileSync(path.join(staged, 'page.js'), "\nself.feastdatesBuild = 'next';\n");
      writeWorker(staged);
      const next = versionIn(staged);
      assert.ok(next && next !== first, `the changed page's worker has the version ${next}, the old one's ${first}`);
      const upload = (name) => fs.copyFileSync(path.join(staged, name), path.join(served, name));

      // A deploy that uploads the new sw.js first, then page.js, then
      // index.html: until it has ended, the old version stays, whole.
      for (const name of ['sw.js', 'page.js']) {
        step(`a deploy halfway, up to its ${name}: the old version stays, whole`);
        upload(name);
        await page.goto(server.url);
        state = await bounded(page, settled, 'the service worker never settled');
        assert.equal(state.failed, true, `the new worker installed with the server's files up to ${name} new`);
        assert.deepEqual(state.caches, [cacheOf(first)], `the caches, the server's files up to ${name} new`);
        assert.equal(await keptScript(page, cacheOf(first)), 'first', 'the page.js kept');
        await page.reload();
        assert.deepEqual(await build(page), { html: 'first', script: 'first' }, `the page, the server's files up to ${name} new`);
        await answers2024(page);
      }

      step('the deploy ended: the new worker installs, with the new files only, and takes over; the page open goes on with its own version');
      upload('index.html');
      state = await bounded(page, settled, 'the new service worker never became active');
      assert.equal(state.failed, false, 'the new worker failed with every file new');
      assert.ok(state.caches.includes(cacheOf(next)), `the caches after the deploy: ${state.caches}`);
      assert.equal(await keptScript(page, cacheOf(next)), 'next', 'the page.js kept under the new version');
      const asked = await page.evaluate(async () => (await (await fetch('page.js')).text()).includes("feastdatesBuild = 'next'"));
      assert.equal(asked, false, 'the page of the old version, asking for its page.js once the new worker took over, got the new one');

      await page.goto(server.url);
      assert.deepEqual(await build(page), { html: 'next', script: 'next' }, 'the visit after the deploy');
      await answers2024(page);

      step('offline again: the new version from its cache; the old one gone, as no page shows it');
      await context.setOffline(true);
      const response = await page.reload();
      assert.ok(response.fromServiceWorker(), 'the page offline came from elsewhere than its worker');
      assert.deepEqual(await build(page), { html: 'next', script: 'next' }, 'offline, the old version of the page came back');
      await answers2024(page);
      // The worker removes it in the reload's own time (waitUntil).
      const gone = await page
        .waitForFunction(async (only) => (await caches.keys()).join() === only, cacheOf(next), { timeout: 120_000 })
        .then(() => true, () => false);
      assert.ok(gone, `the caches once no page shows the old version: ${await page.evaluate(() => caches.keys())}`);
    })
  );
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
