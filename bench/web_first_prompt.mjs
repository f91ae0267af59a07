#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The web page's time from navigation to the first prompt on the screen,
// in headless Chromium, each round in a fresh browser context (nothing
// cached), the page served by Python's http.server from the local machine.
//   node bench/web_first_prompt.mjs <page folder> [rounds]
import { launch, serve } from '../tests/web/page_support.mjs';

const [folder, roundsArgument = '21'] = process.argv.slice(2);
if (!folder) {
  console.error('usage: web_first_prompt.mjs <page folder> [rounds]');
  process.exit(2);
}
const server = await serve(folder);
const browser = await launch();
const times = [];
try {
  for (let round = 0; round < Number(roundsArgument); round++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready]');
    times.push(await page.evaluate(() => performance.getEntriesByName('feastdates-first-prompt')[0].startTime));
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(
  `navigation to first prompt: median ${median.toFixed(0)} ms, ` +
    `fastest ${times[0].toFixed(0)} ms, slowest ${times[times.length - 1].toFixed(0)} ms (${times.length} rounds)`
);
