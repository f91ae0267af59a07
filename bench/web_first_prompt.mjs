#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The web page's time from navigation to its first prompt, in each engine
// the tests drive (Chromium, Firefox, WebKit), against the same page drawn
// without its program (index.html with its scripts left out: its style,
// its text, its empty console), from the same server in the same run: the
// ratio of the medians of `rounds` rounds (21 by default), the two pages'
// rounds taking turns so that the machine's drift hits both alike.  The
// goal is a ratio of at most 1.2: what the program adds to a visit is its
// scripts, its module's fetch and compilation, and its first run to the
// prompt.  Every round starts with
// nothing cached: a fresh browser context (Chromium, Firefox) or a fresh
// automation session, whose data is its own (WebKit).  It prints, too, the
// bytes of what the page fetched up to its first prompt, as each engine
// counts them, and gzipped.
//   node bench/web_first_prompt.mjs <page folder> [rounds] [engines, as Chromium,Firefox]
// The page's own time is its performance mark 'feastdates-first-prompt-drawn',
// made in the task after the frame that follows its first prompt; the bare
// page's is its first contentful paint, when it is drawn; both from the
// start of the navigation.  (Compared with the bare page's load event, which
// comes before it is drawn, the ratio would count the page's first frame
// against it alone.)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium } from '../tests/web/chromium.mjs';
import { kFirefox, launchFirefox } from '../tests/web/firefox.mjs';
import { onPath } from '../tests/web/processes.mjs';
import { serve } from '../tests/web/server.mjs';
import { startWebKit } from '../tests/web/webkit.mjs';
import { weightOf } from '../tests/web/weight.mjs';

const [folder, roundsArgument = '21', only] = process.argv.slice(2);
if (!folder) {
  console.error('usage: web_first_prompt.mjs <page folder> [rounds]');
  process.exit(2);
}
const rounds = Number(roundsArgument);
// The first prompt's time against the bare page's, at most.
const kGoal = 1.2;

// In the page: the time to the first prompt, or the bare page's load,
// and what the page fetched up to then, [name, bytes over the network]
// (the icon and the service worker come after, as the browser gets to
// them).
const kTimes = `(bare) => {
  const navigation = performance.getEntriesByType('navigation')[0];
  const time = bare
    ? performance.getEntriesByName('first-contentful-paint')[0]?.startTime
    : performance.getEntriesByName('feastdates-first-prompt-drawn')[0]?.startTime;
  const fetched = [navigation, ...performance.getEntriesByType('resource')]
    .filter((entry) => entry.responseEnd <= time)
    .map((entry) => [new URL(entry.name).pathname.replace(/^.*\\//, '') || 'index.html', entry.transferSize ?? 0]);
  return { time, fetched };
}`;

// In the page: resolves once the time that kTimes takes is there.
const kSettled = `(bare) => new Promise((resolve, reject) => {
  const name = bare ? 'first-contentful-paint' : 'feastdates-first-prompt-drawn';
  const until = performance.now() + 60000;
  const check = () => {
    if (performance.getEntriesByName(name).length > 0) resolve(true);
    else if (performance.now() > until) reject(new Error('no ' + name + ' after 60 s'));
    else setTimeout(check, 10);
  };
  check();
})`;

// Each engine: start() resolves to a session; visit(session, url, bare)
// loads url afresh and resolves to what kTimes gives.
const engines = [
  {
    name: 'Chromium',
    available: () => Boolean(process.env.FEASTDATES_CHROMIUM || onPath('chromium')),
    start: () => launchChromium(),
    async visit(browser, url, bare) {
      const context = await browser.newContext();
      try {
        const page = await context.newPage();
        await page.goto(url, { waitUntil: 'load' });
        await page.evaluate(`(${kSettled})(${bare})`);
        return await page.evaluate(`(${kTimes})(${bare})`);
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
    async visit(browser, url, bare) {
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        await page.goto(url, { waitUntil: 'load', timeout: 0 });
        await page.evaluate(`(${kSettled})(${bare})`);
        return await page.evaluate(`(${kTimes})(${bare})`);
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
    async visit(_, url, bare) {
      const webkit = await startWebKit();
      try {
        await webkit.driver.get(url);
        await webkit.driver.executeScript(`return (${kSettled})(${bare});`);
        return await webkit.driver.executeScript(`return (${kTimes})(${bare});`);
      } finally {
        await webkit.stop();
      }
    },
    stop: () => {},
  },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's folder and the bare page beside it, from one server.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-bench-'));
const served = path.join(work, 'page');
fs.cpSync(folder, served, { recursive: true });
// The bare page: index.html as it is, but for its script elements.
const html = fs.readFileSync(path.join(served, 'index.html'), 'utf8');
const bareHtml = html.replace(/<script\b[^>]*>[\s\S]*?<\/script>\n?/g, '');
if (bareHtml === html) throw new Error('index.html has no script element');
fs.writeFileSync(path.join(served, 'bare.html'), bareHtml);
const server = await serve(served);
try {
  for (const engine of engines) {
    if (only && !only.split(',').includes(engine.name)) continue;
    if (!engine.available()) {
      console.log(`${engine.name}: not installed`);
      continue;
    }
    const session = await engine.start();
    const times = { page: [], bare: [] };
    let fetched;
    try {
      // A first visit of each, not counted: the engine's own start-up (its
      // processes, its code from the disk) is no part of the page's time.
      await engine.visit(session, `${server.url}bare.html`, true);
      await engine.visit(session, server.url, false);
      for (let round = 0; round < rounds; round++) {
        times.bare.push((await engine.visit(session, `${server.url}bare.html`, true)).time);
        const visit = await engine.visit(session, server.url, false);
        times.page.push(visit.time);
        fetched = visit.fetched;
      }
    } finally {
      await engine.stop(session);
    }
    const page = median(times.page);
    const bare = median(times.bare);
    const network = fetched.reduce((sum, [, bytes]) => sum + bytes, 0);
    const gzip = fetched.reduce((sum, [name]) => sum + weightOf(path.join(served, name)).gzip, 0);
    console.log(
      `${engine.name}: first prompt ${page.toFixed(0)} ms, without its program ${bare.toFixed(0)} ms: ratio ${(page / bare).toFixed(2)} ` +
        `(medians of ${rounds}; page ${Math.min(...times.page).toFixed(0)}-${Math.max(...times.page).toFixed(0)} ms, ` +
        `bare ${Math.min(...times.bare).toFixed(0)}-${Math.max(...times.bare).toFixed(0)} ms); up to the prompt ` +
        `${fetched.length} files, ${network ? `${network} bytes over the network, ` : ''}${gzip} bytes gzipped ` +
        `(${fetched.map(([name]) => name).join(' ')}); ${page / bare <= kGoal ? 'within' : 'over'} the goal of ${kGoal}`
    );
  }
} finally {
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
