#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The web page's time from navigation to its first prompt, in each engine
// the tests drive (Chromium, Firefox, WebKit), against the load of an empty
// page from the same server in the same run: the ratio of the medians of
// `rounds` rounds (21 by default), the two pages' rounds taking turns so
// that the machine's drift hits both alike.  Every round starts with
// nothing cached: a fresh browser context (Chromium, Firefox) or a fresh
// automation session, whose data is its own (WebKit).  It prints, too, the
// bytes of what the page fetched up to its first prompt, as each engine
// counts them, and gzipped.
//   node bench/web_first_prompt.mjs <page folder> [rounds]
// The page's own time is its performance mark 'feastdates-first-prompt',
// made as it shows the prompt (data-state=waiting); the empty page's is the
// end of its load event; both from the start of the navigation.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium } from '../tests/web/chromium.mjs';
import { kFirefox, launchFirefox } from '../tests/web/firefox.mjs';
import { waitForStateInPage } from '../tests/web/in_page.mjs';
import { onPath } from '../tests/web/processes.mjs';
import { serve } from '../tests/web/server.mjs';
import { startWebKit } from '../tests/web/webkit.mjs';
import { weightOf } from '../tests/web/weight.mjs';

const [folder, roundsArgument = '21'] = process.argv.slice(2);
if (!folder) {
  console.error('usage: web_first_prompt.mjs <page folder> [rounds]');
  process.exit(2);
}
const rounds = Number(roundsArgument);

// In the page: the time to the first prompt, or the empty page's load,
// and what the page fetched up to then, [name, bytes over the network]
// (the icon and the service worker come after, as the browser gets to
// them).
const kTimes = `(empty) => {
  const navigation = performance.getEntriesByType('navigation')[0];
  const time = empty ? navigation.loadEventEnd : performance.getEntriesByName('feastdates-first-prompt')[0]?.startTime;
  const fetched = [navigation, ...performance.getEntriesByType('resource')]
    .filter((entry) => entry.responseEnd <= time)
    .map((entry) => [new URL(entry.name).pathname.replace(/^.*\\//, '') || 'index.html', entry.transferSize ?? 0]);
  return { time, fetched };
}`;

// Each engine: start() resolves to a session; visit(session, url, empty)
// loads url afresh and resolves to what kTimes gives.
const engines = [
  {
    name: 'Chromium',
    available: () => Boolean(process.env.FEASTDATES_CHROMIUM || onPath('chromium')),
    start: () => launchChromium(),
    async visit(browser, url, empty) {
      const context = await browser.newContext();
      try {
        const page = await context.newPage();
        await page.goto(url, { waitUntil: 'load' });
        if (!empty) await page.evaluate(waitForStateInPage, 'waiting');
        return await page.evaluate(`(${kTimes})(${empty})`);
      } finally {
        await context.close();
      }
    },
    stop: (browser) => browser.close(),
  },
  {
    name: 'Firefox',
    available: () => Boolean(kFirefox),
    start: () => launchFirefox(),
    async visit(browser, url, empty) {
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        await page.goto(url, { waitUntil: 'load', timeout: 0 });
        if (!empty) await page.evaluate(waitForStateInPage, 'waiting');
        return await page.evaluate(`(${kTimes})(${empty})`);
      } finally {
        await context.close();
      }
    },
    stop: (browser) => browser.close(),
  },
  {
    name: 'WebKit',
    available: () => Boolean(onPath('WebKitWebDriver') && onPath('Xvfb')),
    start: () => null,
    async visit(_, url, empty) {
      const webkit = await startWebKit();
      try {
        await webkit.driver.get(url);
        if (!empty) await webkit.driver.executeScript(`return (${waitForStateInPage})('waiting');`);
        return await webkit.driver.executeScript(`return (${kTimes})(${empty});`);
      } finally {
        await webkit.stop();
      }
    },
    stop: () => {},
  },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's folder and an empty page beside it, from one server.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-bench-'));
const served = path.join(work, 'page');
fs.cpSync(folder, served, { recursive: true });
fs.writeFileSync(path.join(served, 'empty.html'), '<!DOCTYPE html>\n<html lang="en"><title>empty</title></html>\n');
const server = await serve(served);
try {
  for (const engine of engines) {
    if (!engine.available()) {
      console.log(`${engine.name}: not installed`);
      continue;
    }
    const session = await engine.start();
    const times = { page: [], empty: [] };
    let fetched;
    try {
      // A first visit of each, not counted: the engine's own start-up (its
      // processes, its code from the disk) is no part of the page's time.
      await engine.visit(session, `${server.url}empty.html`, true);
      await engine.visit(session, server.url, false);
      for (let round = 0; round < rounds; round++) {
        times.empty.push((await engine.visit(session, `${server.url}empty.html`, true)).time);
        const visit = await engine.visit(session, server.url, false);
        times.page.push(visit.time);
        fetched = visit.fetched;
      }
    } finally {
      await engine.stop(session);
    }
    const page = median(times.page);
    const empty = median(times.empty);
    const network = fetched.reduce((sum, [, bytes]) => sum + bytes, 0);
    const gzip = fetched.reduce((sum, [name]) => sum + weightOf(path.join(served, name)).gzip, 0);
    console.log(
      `${engine.name}: first prompt ${page.toFixed(0)} ms, empty page ${empty.toFixed(0)} ms: ratio ${(page / empty).toFixed(2)} ` +
        `(medians of ${rounds}; page ${Math.min(...times.page).toFixed(0)}-${Math.max(...times.page).toFixed(0)} ms, ` +
        `empty ${Math.min(...times.empty).toFixed(0)}-${Math.max(...times.empty).toFixed(0)} ms); up to the prompt ` +
        `${fetched.length} files, ${network ? `${network} bytes over the network, ` : ''}${gzip} bytes gzipped ` +
        `(${fetched.map(([name]) => name).join(' ')})`
    );
  }
} finally {
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
