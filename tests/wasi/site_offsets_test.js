// SPDX-License-Identifier: MIT
// Every check site of the WebAssembly module, as the disassembly shows it,
// not only those a test input reaches: each call of the error stop carries
// the code offset of that very call, each offset is its own, and the line
// table turns each into a line of the calculators or the dialogue.  And
// the caller of main that the report prints is the start-up code's call of
// main.  A site the step after the link missed would carry the mark's
// address instead, and a wrong offset would name another instruction.
// Usage: node site_offsets_test.js WASM_OBJDUMP ADDR2LINE MODULE RUNNER
'use strict';

const { execFileSync } = require('node:child_process');
const [objdump, addr2line, modulePath, runner] = process.argv.slice(2);

let failures = 0;
function expect(condition, message) {
  if (!condition) {
    console.log(`FAILED: ${message}`);
    ++failures;
  }
}

const headers = execFileSync(objdump, ['-h', modulePath], { encoding: 'utf8' });
const code = /Code start=0x([0-9a-f]+)/.exec(headers);
if (!code) throw new Error(`no code section in\n${headers}`);
const codeStart = parseInt(code[1], 16);

// "  0014e4: 10 91 80 80 80 00   |   call 17 <feastdates::StopAtSite(...)>"
const lines = execFileSync(objdump, ['-d', modulePath], { encoding: 'utf8', maxBuffer: 1 << 26 }).split('\n');
const instruction = /^\s*([0-9a-f]+):[^|]*\|\s*(.*)$/;
const offsets = new Set();
let sites = 0;
for (let i = 1; i < lines.length; ++i) {
  const call = instruction.exec(lines[i]);
  if (!call || !/^call \d+ <feastdates::StopAtSite\(/.test(call[2])) continue;
  ++sites;
  const offset = parseInt(call[1], 16) - codeStart;
  const before = instruction.exec(lines[i - 1]);
  const constant = before && /^i32\.const (-?\d+)$/.exec(before[2]);
  expect(constant, `the call at code offset 0x${offset.toString(16)} follows no constant: ${lines[i - 1]}`);
  if (!constant) continue;
  expect(Number(constant[1]) === offset, `the call at 0x${offset.toString(16)} carries ${constant[1]}, not its offset`);
  expect(!offsets.has(offset), `two sites at 0x${offset.toString(16)}`);
  offsets.add(offset);

  // The chain, innermost first; the check's line is the first outside src/base/.
  const chain = execFileSync(addr2line, ['-i', '-e', modulePath, `0x${offset.toString(16)}`], { encoding: 'utf8' })
    .split('\n')
    .filter((line) => line !== '');
  const check = chain.find((line) => !line.startsWith('src/base/'));
  expect(check && /^src\/(feasts|dialogue)\/[a-z_]+\.(h|cpp):[1-9][0-9]*/.test(check),
    `the site at 0x${offset.toString(16)} resolves to ${JSON.stringify(chain)}`);
}
// At least the nine that the location tests reach: three Passover
// operations, the read of a year and the writes of five statements.
expect(sites >= 9, `only ${sites} check sites`);

// The report's last line: the offset of the call of main in the start-up code.
let report = '';
try {
  execFileSync(process.execPath, [runner, modulePath], { input: 'x\n', encoding: 'utf8' });
} catch (error) {
  report = error.stdout;
  expect(error.status === 106, `exit status ${error.status} for input that is no number`);
}
const caller = /\r\n  0x([0-9A-F]{8})\r\n\r\n$/.exec(report);
expect(caller, `no caller of main in ${JSON.stringify(report)}`);
if (caller) {
  const at = (parseInt(caller[1], 16) + codeStart).toString(16).padStart(6, '0');
  const line = lines.find((l) => l.trimStart().startsWith(`${at}:`));
  expect(line && /\| *call \d+ <(__original_main|__main_argc_argv|main)>/.test(line),
    `the caller of main, 0x${caller[1]}, is ${line}`);
}

console.log(`${sites} check sites`);
process.exit(failures === 0 ? 0 : 1);
