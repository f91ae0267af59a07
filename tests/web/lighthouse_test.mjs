#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Lighthouse (the locked npm package's command) on Debian's chromium
// (CHROME_PATH), with its default settings, a phone on a slow 4G network
// with a processor four times slower (simulated), against the page served
// by Python's http.server as the README tells a user to: each of the four
// categories (performance, accessibility, best practices, SEO) scores at
// least kFloor.  The scores, and each audit that fell short, are printed.
//
//   node tests/web/lighthouse_test.mjs <page folder>
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { serveOn } from './page_support.mjs';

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

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-lighthouse-'));
const report = path.join(work, 'report.json');
const server = await serveOn(folder);
try {
  await promisify(execFile)(
    process.execPath,
    [command, server.url, '--output=json', `--output-path=${report}`, `--chrome-flags=${flags.join(' ')}`, '--quiet'],
    { maxBuffer: 1 << 26 }
  );
  const result = JSON.parse(fs.readFileSync(report, 'utf8'));
  assert.deepEqual(result.runWarnings, [], 'Lighthouse warned of its run');
  const scores = Object.fromEntries(kCategories.map((id) => [id, Math.round(result.categories[id].score * 100)]));
  console.log(`Lighthouse ${result.lighthouseVersion}, ${result.configSettings.formFactor}: ${JSON.stringify(scores)}`);
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'interactive', 'total-blocking-time', 'total-byte-weight']) {
    console.log(`  ${result.audits[id].title}: ${result.audits[id].displayValue}`);
  }
  // What fell short, by category, for whoever reads a failure.
  for (const id of kCategories) {
    for (const { id: audit, weight } of result.categories[id].auditRefs) {
      const { score, title, displayValue = '' } = result.audits[audit];
      if (weight > 0 && score !== null && score < 1) console.log(`  ${id}: ${title} (${score}) ${displayValue}`);
    }
  }
  assert.equal(result.configSettings.formFactor, 'mobile', 'the default settings are a phone');
  for (const id of kCategories) assert.ok(scores[id] >= kFloor, `${id} scores ${scores[id]}, under ${kFloor}`);
} finally {
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
