#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The web page in headless Chromium: the dialogue typed, pasted and ended
// in its terminal shows, byte for byte, what the same module writes under
// Node's WASI for the same input, with a console's echo; screen readers get
// the same rows through the accessibility tree.
//
//   node tests/web/page_test.mjs <page folder> [screenshot.png]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  accessibleRows,
  consoleRows,
  expectAccessibleRows,
  idle,
  kPrompt,
  launch,
  pageStdout,
  paste,
  runUnderNode,
  screenRows,
  serve,
  viewportRows,
} from './page_support.mjs';

const [folder, screenshot] = process.argv.slice(2);
if (!folder) {
  console.error('usage: page_test.mjs <page folder> [screenshot.png]');
  process.exit(2);
}
const wasm = path.join(folder, 'feastdates.wasm');
const ended = (status) => `[feastdates ended with exit status ${status}. Press Enter to start again.]`;

// The page's terminal after a run must show what a console shows of the
// module's output under Node's WASI for the same input: `input` is that
// input as one file, `echoes` the console's echo at each prompt, `status`
// the exit status when the run has ended.  A run that waits for more has
// written what the run under Node writes up to its prompt number `prompts`
// (by default the one after the last echo).  Returns the program's output.
async function expectDialogue(page, { input, echoes, status, prompts = echoes.length + 1 }) {
  await idle(page);
  const node = await runUnderNode(wasm, input);
  if (status !== undefined) assert.equal(node.status, status, 'exit status under Node');
  else node.stdout = node.stdout.subarray(0, endOfPrompt(node.stdout, prompts));
  assert.deepEqual(await pageStdout(page), node.stdout, 'the program wrote other bytes in the page');
  const tail = status === undefined ? '' : ended(status);
  assert.deepEqual(await screenRows(page), consoleRows(Buffer.concat([node.stdout, Buffer.from(tail)]), echoes));
  assert.equal(await page.evaluate(() => window.feastdates.ended()), status !== undefined, 'whether the run ended');
  if (status !== undefined) assert.match(await page.locator('#status').innerText(), new RegExp(`exit status ${status}\\b`));
  await expectAccessibleRows(page, await viewportRows(page));
  return node.stdout.toString('latin1');
}

// Where the `count`-th prompt in `output` ends.
function endOfPrompt(output, count) {
  let end = 0;
  for (let i = 0; i < count; i++) {
    const at = output.indexOf(kPrompt, end);
    assert.ok(at >= 0, `the output has fewer than ${count} prompts`);
    end = at + kPrompt.length;
  }
  return end;
}

async function restart(page) {
  await page.getByRole('button', { name: 'Start again' }).click();
  await idle(page);
  assert.deepEqual(await screenRows(page), [kPrompt]);
}

const cases = [];
const test = (name, body) => cases.push({ name, body });

test('the module in the page is the build’s module', () => {
  const built = path.join(folder, '..', 'feastdates.wasm');
  if (fs.existsSync(built)) assert.deepEqual(fs.readFileSync(wasm), fs.readFileSync(built));
});

test('the first prompt; 2024 typed with a Backspace once the terminal is clicked', async ({ page }) => {
  await expectAccessibleRows(page, [kPrompt]);
  await page.locator('#terminal').click();
  // Backspace takes back nothing before the line, and a mistyped digit
  // taken back is never delivered.
  await page.keyboard.press('Backspace');
  await page.keyboard.type('20245');
  await page.keyboard.press('Backspace');
  await idle(page);
  assert.deepEqual(await screenRows(page), ['Year (0 to quit) = 2024']);
  await page.keyboard.press('Enter');
  await expectDialogue(page, { input: '2024\n', echoes: ['2024\r\n'] });
  // The three dates, as a screen reader reads them.
  assert.deepEqual(await accessibleRows(page), [
    'Year (0 to quit) = 2024', '', 'Orthodox:', ' 5 of May', '', 'Catholic:', '31 of March', '', 'Jewish:', '23 of April', '',
    'Year (0 to quit) =',
  ]);
});

test('a paste of a dozen lines is read line by line, to the end at 0', async ({ page, screenshot }) => {
  await restart(page);
  // Digits typed before the paste join its first line; the empty line is
  // read at the same prompt as the line after it; the rest of a line
  // after its year is never read.
  const lines = ['99', '2000', '2001', '  -7', '$7E8', '%11111010010', '2019', '', '2100 and more', '1900', '+2024', '33', '0'];
  await page.keyboard.type('19');
  await paste(page, `${lines.join('\n')}\n`);
  const echoes = ['1999', ...lines.slice(1)].map((line) => `${line}\r\n`);
  echoes.splice(7, 2, '\r\n2100 and more\r\n');
  const output = await expectDialogue(page, { input: `19${lines.join('\n')}\n`, echoes, status: 0 });
  assert.equal(output.split('Orthodox:').length - 1, 10, 'ten positive years; -7 has no report');
  if (screenshot) await page.screenshot({ path: screenshot });
  // Lines pasted beyond the end are never read.
  await restart(page);
  await paste(page, '2024\n0\n2025\n');
  await expectDialogue(page, { input: '2024\n0\n2025\n', echoes: ['2024\r\n', '0\r\n'], status: 0 });
});

test('a line longer than a read request is handed over a request at a time', async ({ page }) => {
  await restart(page);
  // The year's token is cut after 255 bytes: 254 zeros and a 1.
  const long = `${'0'.repeat(254)}1999${' and the rest'.repeat(40)}`;
  await paste(page, `${long}\n$7E8\n`);
  const output = await expectDialogue(page, { input: `${long}\n$7E8\n`, echoes: [`${long}\r\n`, '$7E8\r\n'] });
  assert.equal(output.split('Orthodox:').length - 1, 2);
});

test('Backspace and Ctrl-U take back a typed line across the rows it wraps onto', async ({ page }) => {
  await restart(page);
  // 19 columns of prompt and 84 typed: the line wraps onto a second row.
  await page.keyboard.type(`2024${' '.repeat(70)}abcdefghij`);
  for (let i = 0; i < 30; i++) await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  const kept = `2024${' '.repeat(50)}`;
  await expectDialogue(page, { input: `${kept}\n`, echoes: [`${kept}\r\n`] });
  await page.keyboard.type(`-1${'x'.repeat(100)}`);
  await page.keyboard.press('Control+u');
  await page.keyboard.type('-1');
  await page.keyboard.press('Enter');
  await expectDialogue(page, { input: `${kept}\n-1\n`, echoes: [`${kept}\r\n`, '-1\r\n'] });
});

test('an overflow report ends the run; Enter starts again', async ({ page }) => {
  await restart(page);
  await page.keyboard.type('178953210');
  await page.keyboard.press('Enter');
  const output = await expectDialogue(page, { input: '178953210\n', echoes: ['178953210\r\n'], status: 215 });
  assert.match(output, /Catholic:\r\n11 of April\r\n\r\nRuntime error 215 at 0x([0-9A-F]{8})\r\n  0x\1\r\n  0x[0-9A-F]{8}\r\n\r\n$/);
  // Keys other than Enter do nothing after the end.
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await idle(page);
  assert.deepEqual(await screenRows(page), [kPrompt]);
  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await expectDialogue(page, { input: '0\n', echoes: ['0\r\n'], status: 0 });
});

test('Ctrl-D: at the start of a line the end of input, within a line its delivery', async ({ page }) => {
  await restart(page);
  await page.keyboard.press('Control+d');
  await expectDialogue(page, { input: '', echoes: [], status: 106 });
  // 1999 handed over without a line end: the token goes on with the next
  // delivery, which is the end of input; so is the next, which ends the
  // line; the next prompt's read then meets the end of input again.
  await restart(page);
  await page.keyboard.type('1999');
  await page.keyboard.press('Control+d');
  await expectDialogue(page, { input: '1999', echoes: ['1999'], prompts: 1 });
  await page.keyboard.press('Control+d');
  await page.keyboard.press('Control+d');
  await expectDialogue(page, { input: '1999', echoes: ['1999'], prompts: 2 });
  await page.keyboard.press('Control+d');
  await expectDialogue(page, { input: '1999', echoes: ['1999'], status: 106 });
});

test('offline once loaded: starting again fetches nothing', async ({ page, context }) => {
  await context.setOffline(true);
  try {
    await restart(page);
    await page.keyboard.type('2000');
    await page.keyboard.press('Enter');
    const output = await expectDialogue(page, { input: '2000\n', echoes: ['2000\r\n'] });
    assert.ok(output.includes('30 of April\r\n\r\nCatholic:\r\n23 of April\r\n\r\nJewish:\r\n20 of April\r\n'));
  } finally {
    await context.setOffline(false);
  }
});

test('a server that sends the module with another type', async ({ context, server }) => {
  const page = await context.newPage();
  try {
    await page.route('**/feastdates.wasm', async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    });
    await page.goto(server.url);
    await page.waitForSelector('body[data-ready]');
    await page.keyboard.type('-5');
    await page.keyboard.press('Enter');
    await expectDialogue(page, { input: '-5\n', echoes: ['-5\r\n'] });
  } finally {
    await page.close();
  }
});

const server = await serve(folder);
const browser = await launch();
let failed = 0;
try {
  const context = await browser.newContext({ viewport: { width: 1100, height: 820 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  await page.waitForSelector('body[data-ready]');
  for (const { name, body } of cases) {
    try {
      await body({ page, context, server, screenshot });
      assert.deepEqual(errors, [], 'errors in the page');
      console.log(`ok - ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`not ok - ${name}\n${String(error.stack || error).replace(/^/gm, '  ')}`);
    }
  }
} finally {
  await browser.close();
  server.stop();
}
process.exit(failed === 0 ? 0 : 1);
