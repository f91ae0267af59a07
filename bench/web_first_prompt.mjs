#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The web page's time from navigation to its first prompt, in each engine
// the tests drive (Chromium, Firefox, WebKit), against the same page drawn
// without its program (index.html with its scripts left out: its style,
// its text, its console showing the same prompt as text of the page), from
// the same server in the same run: the ratio of the medians of `rounds`
// rounds (21 by default), the two pages' rounds taking turns so that the
// machine's drift hits both alike.  The goal is a ratio of at most 1.2:
// what the program adds to a visit is its scripts (the module's among
// them), the module's compilation, and its first run to the prompt.
// Every round starts with nothing cached: a fresh browser context
// (Chromium, Firefox) or a fresh automation session, whose data is its own
// (WebKit).  It prints, too, the bytes of what the page fetched up to its
// first prompt, as each engine counts them, and gzipped.
//   node bench/web_first_prompt.mjs <page folder> [rounds] [engines, as Chromium,Firefox]
// Both pages are timed alike, by the same script that the bench puts first
// into both copies (inline, its hash added to their Content-Security-Policy),
// on the same element, the prompt's label: where the engine has Element
// Timing (Chromium), the time it reports for the paint of the frame that
// first shows the label's text; elsewhere, the task after the first frame
// that follows the label's getting its text (a frame's callbacks, then a
// task).  Both from the start of the navigation.  (The bare page's first
// contentful paint against the page's own mark, as before, is not like with
// like: in Chromium a frame is shown some 10 ms after the task that follows
// it, so that it counted the page's paint early; in Firefox the task comes
// after the paint.)
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium } from '../tests/web/chromium.mjs';
import { kPrompt } from '../tests/web/node_run.mjs';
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

// First in both pages: the times of the prompt's label, in `window.firstPrompt`:
// `painted`, Element Timing's time of its first paint with its text, where
// the engine has it; `drawn`, the task after the first frame that follows
// its getting its text.
const kTimer = `(() => {
  const times = (window.firstPrompt = {});
  const label = () => document.getElementById('prompt');
  const seen = () => {
    if (times.written !== undefined || !label() || !label().textContent) return;
    times.written = performance.now();
    requestAnimationFrame(() => setTimeout(() => (times.drawn = performance.now()), 0));
  };
  new MutationObserver(seen).observe(document, { subtree: true, childList: true, characterData: true });
  if ((PerformanceObserver.supportedEntryTypes || []).includes('element')) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.identifier === 'first-prompt' && times.painted === undefined) times.painted = entry.renderTime || entry.startTime;
      }
    }).observe({ type: 'element', buffered: true });
  }
})();`;

// In the page: the time to the first prompt, by Element Timing where the
// engine has it, and what the page fetched up to then, [name, bytes over
// the network] (the icon and the service worker come after, as the
// browser gets to them); null until the time is there.
const kTimes = `() => {
  const times = window.firstPrompt;
  const painted = (PerformanceObserver.supportedEntryTypes || []).includes('element');
  const time = painted ? times.painted : times.drawn;
  if (time === undefined || times.drawn === undefined) return null;
  const navigation = performance.getEntriesByType('navigation')[0];
  const fetched = [navigation, ...performance.getEntriesByType('resource')]
    .filter((entry) => entry.responseEnd <= time)
    .map((entry) => [new URL(entry.name).pathname.replace(/^.*\\//, '') || 'index.html', entry.transferSize ?? 0]);
  return { time, drawn: times.drawn, how: painted ? 'Element Timing' : 'a frame, then a task', fetched };
}`;

// In the page: resolves to what kTimes gives, once it is there.
const kSettled = `() => new Promise((resolve, reject) => {
  const until = performance.now() + 60000;
  const check = () => {
    const times = (${kTimes})();
    if (times) resolve(times);
    else if (performance.now() > until) reject(new Error('no first prompt after 60 s'));
    else setTimeout(check, 10);
  };
  check();
})`;

// Each engine: start() resolves to a session; visit(session, url)
// loads url afresh and resolves to what kTimes gives.
const engines = [
  {
    name: 'Chromium',
    available: () => Boolean(process.env.FEASTDATES_CHROMIUM || onPath('chromium')),
    start: () => launchChromium(),
    async visit(browser, url) {
      const context = await browser.newContext();
      try {
        const page = await context.newPage();
        await page.goto(url, { waitUntil: 'load' });
        return await page.evaluate(`(${kSettled})()`);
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
    async visit(browser, url) {
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        await page.goto(url, { waitUntil: 'load', timeout: 0 });
        return await page.evaluate(`(${kSettled})()`);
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
    async visit(_, url) {
      const webkit = await startWebKit();
      try {
        await webkit.driver.get(url);
        return await webkit.driver.executeScript(`return (${kSettled})();`);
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
const html = fs.readFileSync(path.join(served, 'index.html'), 'utf8');
// The bare page: index.html as it is, but for its script elements, and with
// the program's first prompt as the label's text.
const escaped = kPrompt.replace(/&/g, '&amp;').replace(/</g, '&lt;');
const labelled = /(<label id="prompt"[^>]*>)(<\/label>)/;
const bareHtml = html.replace(/<script\b[^>]*>[\s\S]*?<\/script>\n?/g, '').replace(labelled, `$1${escaped}$2`);
if (!labelled.test(html) || !bareHtml.includes(escaped)) throw new Error('index.html has no empty label#prompt');
if (bareHtml.length === html.length + escaped.length) throw new Error('index.html has no script element');
// Both: the timing script first in the head, allowed by its hash, and the
// label marked for Element Timing.
const timer = `<script>${kTimer}</script>`;
const hash = `'sha256-${crypto.createHash('sha256').update(kTimer).digest('base64')}'`;
const timed = (text) => {
  const out = text
    .replace(/(<meta http-equiv="Content-Security-Policy" content="[^"]*script-src)/, `$1 ${hash}`)
    .replace(/<head>\n?/, (head) => head + timer + '\n')
    .replace('<label id="prompt"', '<label id="prompt" elementtiming="first-prompt"');
  if (!out.includes(hash) || !out.includes(timer) || !out.includes('elementtiming')) throw new Error('index.html has no script-src to add the timer to');
  return out;
};
fs.writeFileSync(path.join(served, 'index.html'), timed(html));
fs.writeFileSync(path.join(served, 'bare.html'), timed(bareHtml));
const server = await serve(served);
try {
  for (const engine of engines) {
    if (only && !only.split(',').includes(engine.name)) continue;
    if (!engine.available()) {
      console.log(`${engine.name}: not installed`);
      continue;
    }
    const session = await engine.start();
    const times = { page: [], bare: [], pageDrawn: [], bareDrawn: [] };
    let fetched;
    let how;
    try {
      // A first visit of each, not counted: the engine's own start-up (its
      // processes, its code from the disk) is no part of the page's time.
      await engine.visit(session, `${server.url}bare.html`);
      await engine.visit(session, server.url);
      for (let round = 0; round < rounds; round++) {
        const bareVisit = await engine.visit(session, `${server.url}bare.html`);
        times.bare.push(bareVisit.time);
        times.bareDrawn.push(bareVisit.drawn);
        const visit = await engine.visit(session, server.url);
        times.page.push(visit.time);
        times.pageDrawn.push(visit.drawn);
        ({ fetched, how } = visit);
      }
    } finally {
      await engine.stop(session);
    }
    const page = median(times.page);
    const bare = median(times.bare);
    // Where the engine has Element Timing, the other way's ratio too.
    const drawn = how === 'a frame, then a task' ? '' : `; by a frame, then a task, ${(median(times.pageDrawn) / median(times.bareDrawn)).toFixed(2)}`;
    const network = fetched.reduce((sum, [, bytes]) => sum + bytes, 0);
    const gzip = fetched.reduce((sum, [name]) => sum + weightOf(path.join(served, name)).gzip, 0);
    console.log(
      `${engine.name}: first prompt ${page.toFixed(0)} ms, without its program ${bare.toFixed(0)} ms: ratio ${(page / bare).toFixed(2)} ` +
        `(by ${how}${drawn}) ` +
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
