#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page's one run in headless Chromium (Debian's, driven by
// playwright-core), where the engine's protocol shows what the others'
// drivers do not: a paste of 10,000 years and one of 1 MiB answered in
// slices with no long task, an Enter after them as quick as on a fresh
// page, what the accessibility tree makes live, the Copy button's text,
// and a link to years opened offline.
//
//   node tests/web/run_test.mjs <page folder>
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import path from 'node:path';
import { runInChromium } from './cases.mjs';
import { chromiumDriver } from './chromium.mjs';
import { waitForStateInPage } from './in_page.mjs';
import { consoleText, endOfPrompt, pageModule, runUnderNode } from './node_run.mjs';
import { serve } from './server.mjs';
import { expectRun, snapshot } from './scenario.mjs';
import * as dialogue from '../support/dialogue.mjs';

const [folder] = process.argv.slice(2);
if (!folder) {
  console.error('usage: run_test.mjs <page folder>');
  process.exit(2);
}
const wasm = pageModule(folder);
// The longest task the page may take, and the bound on an Enter after a
// long paste against one on a fresh page (medians).
const kLongestTask = 100;
const kEnterRatio = 1.5;

// In the page: from now on, every long task's duration (the engine reports
// those over 50 ms) in window.longTasks, and each text the progress line
// shows in window.progressTexts.
function watchInPage() {
  window.longTasks = [];
  new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((entry) => entry.duration))).observe({
    type: 'longtask',
  });
  window.progressTexts = [];
  const progress = document.getElementById('progress');
  new MutationObserver(() => {
    if (!progress.hidden && progress.textContent) window.progressTexts.push(progress.textContent);
  }).observe(progress, { childList: true, characterData: true, subtree: true, attributes: true });
}

// In the page: the milliseconds from an Enter on `text` to the frame after
// the answer (the program waits again and the page has drawn).
function enterInPage(text) {
  return new Promise((resolve) => {
    const root = document.documentElement;
    const start = performance.now();
    document.getElementById('year').value = text;
    document.getElementById('line').requestSubmit();
    const check = () => {
      if (root.dataset.state === 'waiting') requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
      else setTimeout(check, 0);
    };
    check();
  });
}

async function medianEnter(page, rounds = 9) {
  const times = [];
  for (let i = 0; i < rounds; i++) times.push(await page.evaluate(enterInPage, String(2024 + (i % 3))));
  return times.sort((a, b) => a - b)[Math.floor(rounds / 2)];
}

// In the page: SHA-256 of the program's standard output and of the run's
// text, in hexadecimal.
async function hashesInPage() {
  const hex = async (bytes) =>
    Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)), (b) => b.toString(16).padStart(2, '0')).join('');
  return { stdout: await hex(window.feastdates.stdout()), text: await hex(new TextEncoder().encode(window.feastdates.text())) };
}
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// `count` years, each its own line, all different in their dates.
const yearsText = (count) => Array.from({ length: count }, (_, i) => `${1583 + (i % 3000)}\n`).join('');

async function open(browser, server, query = '') {
  const context = await browser.newContext({ viewport: { width: 1100, height: 820 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url + query);
  await page.evaluate(waitForStateInPage, 'waiting');
  return { context, page, driver: chromiumDriver(page), errors };
}

const cases = [];
const test = (name, body) => cases.push({ name, body });

test('10,000 pasted years: answered in slices with a progress line, no long task, heard as one summary, an Enter after them as quick as on a fresh page', async ({ browser, server }) => {
  const { context, page, driver, errors } = await open(browser, server);
  // The engine's compilers warmed up first, as they are after a paste.
  await medianEnter(page, 3);
  const fresh = await medianEnter(page);
  await page.evaluate(watchInPage);
  const pasted = yearsText(10000);
  await driver.paste(pasted);
  await driver.waitForState('waiting');
  const fresh9 = Array.from({ length: 12 }, (_, i) => `${2024 + (i % 3)}\n`).join('');
  const echoes = (fresh9 + pasted).split('\n').slice(0, -1).map((line) => `${line}\r\n`);
  await expectRun(driver, wasm, { input: fresh9 + pasted, echoes });
  const { longTasks, progressTexts, said } = await page.evaluate(() => ({
    longTasks: window.longTasks,
    progressTexts: window.progressTexts,
    said: document.getElementById('heard').textContent,
  }));
  assert.ok(Math.max(0, ...longTasks) <= kLongestTask, `long tasks of ${longTasks.join(', ')} ms`);
  assert.ok(progressTexts.length > 0, 'no progress line shown');
  for (const text of progressTexts) assert.match(text, /^Answering the pasted lines: [0-9,]+ of 10,000\.$/);
  assert.equal(await page.evaluate(() => document.getElementById('progress').hidden), true, 'the progress line stays');
  assert.match(said, new RegExp(`^Answered 10,000 pasted lines\\. The last, 2582: ${dialogue.headings.map((h) => dialogue.escaped(h.text)).join(' .* ')} .*$`));
  // 50,000 characters of years would be no link: the address is left bare.
  assert.equal(await page.evaluate(() => location.search), '');
  const after = await medianEnter(page);
  // A fresh page again, after the paste: the slower of the two fresh
  // medians stands, so that a load that grew meanwhile counts for neither.
  const second = await open(browser, server);
  await medianEnter(second.page, 3);
  const onFresh = Math.max(fresh, await medianEnter(second.page));
  await second.context.close();
  console.log(`# an Enter: ${onFresh.toFixed(1)} ms on a fresh page (${fresh.toFixed(1)} before the paste), ${after.toFixed(1)} ms after 10,000 years; long tasks: ${longTasks.join(', ') || 'none'}`);
  assert.ok(after <= kEnterRatio * onFresh, `an Enter takes ${after.toFixed(1)} ms after the paste, ${onFresh.toFixed(1)} ms on a fresh page`);
  assert.deepEqual(errors, []);
  await context.close();
});

// A fresh page with 1 MiB of years pasted, once it waits, and its long tasks.
async function pasteMebibyte(browser, server, pasted) {
  const opened = await open(browser, server);
  await opened.page.evaluate(watchInPage);
  await opened.driver.paste(pasted);
  await opened.driver.waitForState('waiting');
  const longTasks = await opened.page.evaluate(() => window.longTasks);
  console.log(`# 1 MiB: long tasks of ${longTasks.join(', ') || 'none'} ms`);
  return { ...opened, longTasks };
}

test('1 MiB of pasted years: no long task, every byte written as under Node, the run copied whole', async ({ browser, server }) => {
  const pasted = yearsText(209716).slice(0, 1 << 20); // 1 MiB: 209,715 whole lines and a part
  const whole = pasted.slice(0, pasted.lastIndexOf('\n') + 1);
  let run = await pasteMebibyte(browser, server, pasted);
  if (Math.max(0, ...run.longTasks) > kLongestTask) {
    // Two busy cores can keep the page's process from running for most of
    // a slice (a 109 ms task beside a full run of the tests): a page that
    // slices its work has no such task on a second, fresh page, and one
    // that does not has it again.
    await run.context.close();
    run = await pasteMebibyte(browser, server, pasted);
  }
  const { context, page, errors, longTasks } = run;
  assert.ok(Math.max(0, ...longTasks) <= kLongestTask, `long tasks of ${longTasks.join(', ')} ms`);
  // The part after the last line break stays in the field.
  assert.equal(await page.inputValue('#year'), pasted.slice(whole.length));
  // Under Node the input ends after it: what the program wrote up to the
  // prompt after the last line is what it writes in the page, waiting.
  const node = await runUnderNode(wasm, whole);
  const echoes = whole.split('\n').slice(0, -1).map((line) => `${line}\r\n`);
  const stdout = node.stdout.subarray(0, endOfPrompt(node.stdout, echoes.length + 1));
  assert.ok(stdout.length > 16 << 20, `${stdout.length} bytes written`);
  const inPage = await page.evaluate(hashesInPage);
  assert.equal(inPage.stdout, sha256(stdout), 'the program wrote other bytes in the page');
  assert.equal(inPage.text, sha256(Buffer.from(consoleText(stdout, echoes), 'latin1')), 'the run’s text');
  // Too long to show whole: the oldest lines are left out of the page, and
  // it says so.
  assert.match(await page.locator('.folded').innerText(), /^The first [0-9,]+ lines of this run are left out of the page/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the accessibility tree: the transcript a log that is not live; what is heard, the answer alone', async ({ browser, server }) => {
  const { context, page, driver } = await open(browser, server);
  await driver.type('2024');
  await driver.press('Enter');
  await expectRun(driver, wasm, { input: '2024\n', echoes: ['2024\r\n'] });
  const session = await context.newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
  // The text under a node, from its static text descendants.
  const textOf = (node) =>
    node.role?.value === 'StaticText' ? node.name?.value || '' : (node.childIds || []).map((id) => textOf(byId.get(id) || {})).join('');
  const log = nodes.filter((node) => node.role?.value === 'log');
  assert.equal(log.length, 1);
  assert.ok(!property(log[0], 'live') || property(log[0], 'live') === 'off', `the log is ${property(log[0], 'live')}`);
  // The roots of live regions: live, and their parent not.
  const parentOf = new Map(nodes.flatMap((node) => (node.childIds || []).map((id) => [id, node])));
  const live = (node) => ['polite', 'assertive'].includes(property(node, 'live'));
  const regions = nodes.filter((node) => live(node) && !(parentOf.get(node.nodeId) && live(parentOf.get(node.nodeId))));
  const texts = regions.map(textOf).filter(Boolean);
  const spoken = dialogue.answerTo('2024').split(/\s+/).filter(Boolean).join(' ');
  assert.deepEqual(texts, ['The program is running: type a year and press Enter.', `2024: ${spoken}`]);
  await context.close();
});

test('Copy the run: the run’s text as the program wrote it and the console echoed it', async ({ browser, server }) => {
  const { context, page, driver } = await open(browser, server);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await driver.paste('2024\n-7\n$7E8\n');
  const output = await expectRun(driver, wasm, { input: '2024\n-7\n$7E8\n', echoes: ['2024\r\n', '-7\r\n', '$7E8\r\n'] });
  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('heard').textContent === 'The run is copied.');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, consoleText(Buffer.from(output, 'latin1'), ['2024\r\n', '-7\r\n', '$7E8\r\n']));
  assert.equal(copied, (await snapshot(driver)).runs.at(-1));
  assert.ok(copied.includes('\r\n31 of March\r\n'));
  await context.close();
});

test('a link to years, offline: the kept page opens with them answered', async ({ browser }) => {
  const server = await serve(folder);
  let stopped = false;
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await page.evaluate(waitForStateInPage, 'waiting');
    // Kept once its worker controls the page.
    await page.evaluate(() => navigator.serviceWorker.ready);
    if (!(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)))) await page.reload();
    assert.ok(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), 'no service worker');
    await server.stop();
    stopped = true;
    const driver = chromiumDriver(page);
    await driver.goto(`${server.url}?2024,2030`);
    await expectRun(driver, wasm, { input: '2024\n2030\n', echoes: ['2024\r\n', '2030\r\n'] });
  } finally {
    await context.close();
    if (!stopped) await server.stop();
  }
});

await runInChromium(folder, cases);
