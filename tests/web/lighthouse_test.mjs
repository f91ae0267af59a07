#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Lighthouse (the locked npm package's command) on Debian's chromium
// (CHROME_PATH), with its default settings, a phone on a slow 4G network
// with a processor four times slower (simulated), against the page served
// by Python's http.server as the README tells a user to: each of the four
// categories (performance, accessibility, best practices, SEO) scores at
// least kFloor, the median of up to three runs.  The scores, and each audit
// that fell short, are printed.
//
//   node tests/web/lighthouse_test.mjs <page folder>
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { withServer } from './server.mjs';

// On a quiet machine the page scores 100 in each; a loaded machine's
// slower tasks, which Lighthouse scales as a phone's, may cost a few points
// of performance.
const kFloor = 95;
const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];

const [folder] = process.argv.slice(2);
if (!folder) {
  console.error('usage: lighthouse_test.mjs <page folder>');
  process.exit(2);
}
const require = createRequire(import.meta.url);
const command = path.join(path.dirname(require.resolve('lighthouse/package.json')), 'cli', 'index.js');
// As root Chromium runs only without its sandbox.
const flags = ['--headless=new', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];

// One run of Lighthouse against `url`: resolves to its four scores, after
// printing them with the page's timings and every audit that fell short.
async function score(url, report) {
  await promisify(execFile)(
    process.execPath,
    [command, url, '--output=json', `--output-path=${report}`, `--chrome-flags=${flags.join(' ')}`, '--quiet'],
    { maxBuffer: 1 << 26 }
  );
  const result = JSON.parse(fs.readFileSync(report, 'utf8'));
  assert.equal(result.configSettings.formFactor, 'mobile', 'the default settings are a phone');
  // A loaded machine's processor seems slow to Lighthouse, which says so
  // and scores on; any other warning is of the run itself (a redirect, a
  // page that never settled).
  for (const warning of result.runWarnings) console.log(`Lighthouse warns: ${warning}`);
  const others = result.runWarnings.filter((warning) => !/slower CPU than\s+Lighthouse expects/.test(warning));
  assert.deepEqual(others, [], 'Lighthouse warned of its run');
  const scores = Object.fromEntries(kCategories.map((id) => [id, Math.round(result.categories[id].score * 100)]));
  console.log(`Lighthouse ${result.lighthouseVersion}, ${result.configSettings.formFactor}: ${JSON.stringify(scores)}`);
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'interactive', 'total-blocking-time', 'total-byte-weight']) {
    console.log(`  ${result.audits[id].title}: ${result.audits[id].displayValue}`);
  }
  for (const id of kCategories) {
    for (const { id: audit, weight } of result.categories[id].auditRefs) {
      const { score: got, title, displayValue = '' } = result.audits[audit];
      if (weight > 0 && got !== null && got < 1) console.log(`  ${id}: ${title} (${got}) ${displayValue}`);
    }
  }
  return scores;
}

// Each category's median over three runs, as Lighthouse's guide to its
// variability advises (a moment's load on the machine stretches one run's
// main-thread tasks, which it scales as a phone's).  When the first two
// runs agree that a category is at the floor or above, or that it is
// under, the third cannot move its median across the floor, and is not
// made.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-lighthouse-'));
try {
  await withServer(folder, async (server) => {
    const runs = [];
    const open = () => kCategories.some((id) => runs.filter((run) => run[id] >= kFloor).length === 1);
    while (runs.length < 2 || (runs.length < 3 && open())) {
      runs.push(await score(server.url, path.join(work, `report-${runs.length}.json`)));
    }
    // The median is at the floor or above when most runs are.
    for (const id of kCategories) {
      const above = runs.filter((run) => run[id] >= kFloor).length;
      assert.ok(above * 2 > runs.length, `${id}: the median of ${runs.map((run) => run[id]).join(', ')} is under ${kFloor}`);
    }
  });
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
