// SPDX-License-Identifier: MIT
// What the page's test stands on: a plain static file server for the page's
// folder, Debian's Chromium driven headless, the program run under Node's
// WASI for the bytes it writes, and the terminal's text as the
// accessibility tree gives it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const kPrompt = 'Year (0 to quit) = ';
export const kChromium = process.env.FEASTDATES_CHROMIUM || '/usr/bin/chromium';

// Serves `folder` with Python's http.server, as the README tells a user to;
// resolves to { url, stop }.
export async function serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '-d', folder], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const port = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const match = /port (\d+)/.exec(said);
      if (match) resolve(Number(match[1]));
    });
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code} before serving`)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => server.kill(),
  };
}

// Debian's Chromium, headless.  As root it runs only without its sandbox.
export function launch() {
  const args = typeof process.getuid === 'function' && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({ executablePath: kChromium, headless: true, args });
}

// Runs the module at `wasm` under Node's WASI with `input` (a string) as
// its standard input, from a file; resolves to { stdout, status }, stdout
// being the bytes the program wrote.
export async function runUnderNode(wasm, input) {
  // The test's own standard error stays for its findings.
  const warn = process.emitWarning;
  process.emitWarning = (warning, ...rest) => (/WASI/.test(String(warning)) ? undefined : warn.call(process, warning, ...rest));
  const { WASI } = await import('node:wasi');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-page-'));
  const inputFile = path.join(folder, 'input');
  const outputFile = path.join(folder, 'output');
  fs.writeFileSync(inputFile, input);
  const stdin = fs.openSync(inputFile, 'r');
  const stdout = fs.openSync(outputFile, 'w');
  try {
    const wasi = new WASI({ version: 'preview1', args: ['feastdates'], env: {}, stdin, stdout, stderr: 2, returnOnExit: true });
    const module = await WebAssembly.compile(fs.readFileSync(wasm));
    const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
    const status = wasi.start(instance);
    return { stdout: fs.readFileSync(outputFile), status };
  } finally {
    fs.closeSync(stdin);
    fs.closeSync(stdout);
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The rows a console shows for `stdout` when `echoes` were typed, one at
// each prompt: the console's echo of what the read at that prompt took
// (a line and its line end; or several lines, when the first are blank).
// Empty rows at the end are dropped, as the terminal's rows below its text
// are empty.
export function consoleRows(stdout, echoes) {
  const text = Buffer.from(stdout).toString('latin1');
  let shown = '';
  let from = 0;
  for (const echo of echoes) {
    const at = text.indexOf(kPrompt, from);
    if (at < 0) break;
    shown += text.slice(from, at + kPrompt.length) + echo;
    from = at + kPrompt.length;
  }
  shown += text.slice(from);
  const rows = shown.split('\r\n');
  while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
  return rows;
}

// The terminal's whole buffer, line by line (a long line wrapped onto
// several rows is one), as the page has it.
export function screenRows(page) {
  return page.evaluate(() => window.feastdates.screen());
}

// The program's standard output in the page's current run.
export async function pageStdout(page) {
  return Buffer.from(await page.evaluate(() => window.feastdates.stdout()));
}

// The terminal's visible rows as Chromium's accessibility tree names them
// (what a screen reader reads), trailing empty rows dropped.
export async function accessibleRows(page) {
  const session = await page.context().newCDPSession(page);
  try {
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const list = nodes.find(
      (node) => node.role?.value === 'list' && (node.childIds || []).some((id) => byId.get(id)?.role?.value === 'listitem')
    );
    if (!list) return [];
    // A row's text is that of the text nodes under it: a list item takes
    // no name from its contents.
    const textOf = (node) =>
      node.role?.value === 'StaticText'
        ? node.name?.value ?? ''
        : (node.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(textOf).join('');
    const rows = list.childIds
      .map((id) => byId.get(id))
      .filter((node) => node?.role?.value === 'listitem')
      .map((node) => textOf(node).replace(/\u00a0/g, ' ').trimEnd());
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows;
  } finally {
    await session.detach();
  }
}

// The rows the terminal's viewport shows, as the page has them, trailing
// empty rows dropped.
export function viewportRows(page) {
  return page.evaluate(() => window.feastdates.viewport());
}

// Waits until the accessibility tree's rows are `rows`; the tree follows
// the screen after a delay of its own.  Rejects with both texts when it
// never gets there.
export async function expectAccessibleRows(page, rows, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const seen = await accessibleRows(page);
    // Blanks at the end of a row are not read out.
    if (JSON.stringify(seen) === JSON.stringify(rows.map((row) => row.trimEnd()))) return;
    if (Date.now() > deadline) {
      throw new Error(`accessibility tree:\n${seen.join('\n')}\n--- expected:\n${rows.join('\n')}`);
    }
    await page.waitForTimeout(100);
  }
}

// Pastes `text` into the terminal as a clipboard paste does.
export function paste(page, text) {
  return page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    const target = document.querySelector('#terminal textarea');
    target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Waits until the terminal has taken in everything the page has written.
export function idle(page) {
  return page.evaluate(() => window.feastdates.idle());
}
