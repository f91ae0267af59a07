// SPDX-License-Identifier: MIT
// The program under Node.js's WASI, for the bytes it writes, and the
// transcript a console shows of them: what every engine's page is held to.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as dialogue from '../support/dialogue.mjs';

export const kPrompt = dialogue.prompt;

// The module that the page in `folder` runs: the bytes that its
// feastdates-module.js holds in hexadecimal.
export function pageModule(folder) {
  const script = fs.readFileSync(path.join(folder, 'feastdates-module.js'), 'latin1');
  const hex = /^var feastdatesModuleHex = '([0-9a-f]+)';$/m.exec(script)?.[1];
  if (!hex || hex.length % 2 !== 0) throw new Error(`${folder}/feastdates-module.js holds no module in hexadecimal`);
  return Buffer.from(hex, 'hex');
}

// Runs the module `wasm` (its bytes, or the path of its file) under Node's
// WASI with `input` (a string) as its standard input, from a file;
// resolves to { stdout, status }, stdout being the bytes the program wrote.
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
    const module = await WebAssembly.compile(typeof wasm === 'string' ? fs.readFileSync(wasm) : wasm);
    const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
    const status = wasi.start(instance);
    return { stdout: fs.readFileSync(outputFile), status };
  } finally {
    fs.closeSync(stdin);
    fs.closeSync(stdout);
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Where the `count`-th prompt in `output` (bytes) ends, or -1 when it has
// fewer prompts.
export function endOfPrompt(output, count) {
  const text = Buffer.from(output).toString('latin1');
  let end = 0;
  for (let i = 0; i < count; i++) {
    const at = text.indexOf(kPrompt, end);
    if (at < 0) return -1;
    end = at + kPrompt.length;
  }
  return end;
}

// The text a console shows for `stdout` when `echoes` were typed, one at
// each prompt: the console's echo of what the read at that prompt took (a
// line and its CR LF; several lines, when the first are blank; a line cut
// short by Ctrl-D, without one).  Every byte of the output stays as it is.
export function consoleText(stdout, echoes) {
  const text = Buffer.from(stdout).toString('latin1');
  let shown = '';
  let from = 0;
  for (const echo of echoes) {
    const at = text.indexOf(kPrompt, from);
    if (at < 0) break;
    shown += text.slice(from, at + kPrompt.length) + echo;
    from = at + kPrompt.length;
  }
  return shown + text.slice(from);
}
