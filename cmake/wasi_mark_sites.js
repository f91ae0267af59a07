// SPDX-License-Identifier: MIT
// The step after the link of the WebAssembly build: the module made able to
// wait in its read, and each check site given its own location.
//
// WebAssembly's code has no addresses that a program can take, so a check
// cannot name itself by its return address as on the other targets.  Instead
// each check's failing half calls feastdates::StopAtSite(number, &kSiteMark),
// which the linker writes as
//     i32.const <address of kSiteMark>   (five-byte LEB128, relocated)
//     call <StopAtSite>                  (five-byte LEB128, relocated)
// The constant becomes the offset of the call that follows it from the start
// of the code section's contents: the address that the module's DWARF line
// table uses, so that `llvm-symbolizer --obj=feastdates.wasm -i 0x<offset>`
// names the check's line.  The offset of the start-up code's call of main
// goes into the data word kCallerOfMain, which the report's last line prints.
//
// Between the two, binaryen's Asyncify (wasm-opt --asyncify) lets the module
// unwind its stack from within its read of standard input and rewind it
// later, so that the web page runs the program once and hands each line to
// the read that waits for it.  Only the functions on the way to fd_read are
// changed (the table's functions, the calculators, never read); a runtime
// that never unwinds, as Node.js's WASI, runs the module as any other.
// wasm-opt writes every function afresh, so that code moves: it keeps the
// DWARF and the name section true to the new code (-g), and the locations
// are written after it.  It writes each LEB128 at its shortest, so that the
// site constants, which hold the mark's small address after the link, are
// first given a value whose shortest form is five bytes, the width that the
// offset is then written in: nothing moves after wasm-opt.
//
// Usage: node wasi_mark_sites.js <wasm-opt> <module.wasm>   (rewrites it in
// place).  It fails, and writes nothing, unless it finds every part of the
// pattern: the names, at least one site, one call of main and one caller
// word, and after wasm-opt the same sites again.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const nodePath = require('node:path');

// As the name section spells them: wasm-ld writes demangled names unless
// told not to.
const kStopAtSite = ['feastdates::StopAtSite(unsigned short, void const*)', '_ZN10feastdates10StopAtSiteEtPKv'];
const kMainNames = ['__original_main', '__main_argc_argv', 'main'];
const kCallerWord = Buffer.from([0x7e, 0xda, 0xa5, 0xfe]);  // 0xFEA5DA7E, little-endian
const kI32Const = 0x41;
const kCall = 0x10;

function fail(message) {
  process.stderr.write(`wasi_mark_sites: ${message}\n`);
  process.exit(1);
}

// An unsigned LEB128 at `at`: [value, the offset after it].
function readUleb(bytes, at) {
  let value = 0, shift = 0, byte;
  do {
    byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
  } while (byte & 0x80);
  return [value, at];
}

// The five-byte LEB128 that the linker writes for a relocated value, or
// undefined where the five bytes at `at` are not one.
function readPadded(bytes, at) {
  for (let i = 0; i < 4; ++i) if (!(bytes[at + i] & 0x80)) return undefined;
  if (bytes[at + 4] & 0x80) return undefined;
  return readUleb(bytes, at)[0];
}

// `value` as a five-byte signed LEB128 (i32.const takes a signed one): for
// values in [0, 2^31), the unsigned form with bit 6 of the last byte clear.
function writePadded(bytes, at, value) {
  for (let i = 0; i < 4; ++i) bytes[at + i] = ((value >>> (7 * i)) & 0x7f) | 0x80;
  bytes[at + 4] = (value >>> 28) & 0x07;
}

function sections(bytes) {
  if (bytes.readUInt32LE(0) !== 0x6d736100 || bytes.readUInt32LE(4) !== 1) fail('not a WebAssembly module');
  const found = [];
  for (let at = 8; at < bytes.length;) {
    const id = bytes[at];
    const [size, start] = readUleb(bytes, at + 1);
    let name = '';
    if (id === 0) {
      const [length, text] = readUleb(bytes, start);
      name = bytes.toString('utf8', text, text + length);
    }
    found.push({ id, name, start, end: start + size });
    at = start + size;
  }
  return found;
}

// Function index -> name, from the name section's function names.
function functionNames(bytes, section) {
  const names = new Map();
  let [length, at] = readUleb(bytes, section.start);
  at += length;
  while (at < section.end) {
    const kind = bytes[at];
    const [size, start] = readUleb(bytes, at + 1);
    if (kind === 1) {
      let [count, p] = readUleb(bytes, start);
      for (; count > 0; --count) {
        let index, nameLength;
        [index, p] = readUleb(bytes, p);
        [nameLength, p] = readUleb(bytes, p);
        names.set(index, bytes.toString('utf8', p, p + nameLength));
        p += nameLength;
      }
    }
    at = start + size;
  }
  return names;
}

function importedFunctions(bytes, section) {
  if (!section) return 0;
  let [count, at] = readUleb(bytes, section.start);
  let functions = 0;
  for (; count > 0; --count) {
    for (let field = 0; field < 2; ++field) {
      const [length, p] = readUleb(bytes, at);
      at = p + length;
    }
    const kind = bytes[at++];
    if (kind === 0) {
      ++functions;
      at = readUleb(bytes, at)[1];
    } else if (kind === 1) {  // table: element type, limits
      at += 1;
      const flags = bytes[at++];
      at = readUleb(bytes, at)[1];
      if (flags & 1) at = readUleb(bytes, at)[1];
    } else if (kind === 2) {  // memory: limits
      const flags = bytes[at++];
      at = readUleb(bytes, at)[1];
      if (flags & 1) at = readUleb(bytes, at)[1];
    } else {  // global: value type, mutability
      at += 2;
    }
  }
  return functions;
}

// The module's parts that the marks are found by.
function layout(bytes) {
  const all = sections(bytes);
  const code = all.find((s) => s.id === 10);
  const data = all.find((s) => s.id === 11);
  const nameSection = all.find((s) => s.id === 0 && s.name === 'name');
  if (!code || !data || !nameSection) fail('the module needs its code, data and name sections');
  const names = functionNames(bytes, nameSection);
  const indexOf = (name) => [...names].find(([, n]) => n === name)?.[0];
  const stopAtSite = kStopAtSite.map(indexOf).find((index) => index !== undefined);
  const main = kMainNames.map(indexOf).find((index) => index !== undefined);
  if (stopAtSite === undefined) fail(`no function ${kStopAtSite[0]}`);
  if (main === undefined) fail('no main function');
  // The bodies, so that no pattern is taken across two of them, each with
  // its function's index (the imported functions come first).
  const imported = importedFunctions(bytes, all.find((s) => s.id === 2));
  const bodies = [];
  let [count, at] = readUleb(bytes, code.start);
  for (let index = imported; count > 0; --count, ++index) {
    const [size, start] = readUleb(bytes, at);
    bodies.push({ index, start, end: start + size });
    at = start + size;
  }
  if (at !== code.end) fail('the code section does not add up');
  return { code, data, names, stopAtSite, main, bodies };
}

// A site constant's value between the two steps: at or above 2^27, its
// shortest signed LEB128 is five bytes, and below 2^31 it is positive.
const kWide = 0x7ffffff0;

// The sites as the linker writes them: every one the mark's address, which
// becomes kWide.  Returns how many.
function widen(bytes) {
  const { stopAtSite, bodies } = layout(bytes);
  let mark;
  let sites = 0;
  for (const { start, end } of bodies) {
    for (let p = start; p + 12 <= end; ++p) {
      if (bytes[p] !== kI32Const || bytes[p + 6] !== kCall) continue;
      const value = readPadded(bytes, p + 1);
      if (value === undefined || readPadded(bytes, p + 7) !== stopAtSite) continue;
      if (mark !== undefined && value !== mark) fail(`two site marks: ${mark} and ${value}`);
      mark = value;
      writePadded(bytes, p + 1, kWide);
      ++sites;
    }
  }
  if (sites === 0) fail('no check site');
  return sites;
}

// The sites and the call of main after wasm-opt, each given its offset.
function mark(bytes, expected) {
  const { code, data, names, stopAtSite, main, bodies } = layout(bytes);
  const wide = Buffer.alloc(5);
  writePadded(wide, 0, kWide);
  const sites = [];
  const mainCalls = [];
  for (const { index, start, end } of bodies) {
    for (let p = start; p + 7 <= end; ++p) {
      // The start-up code's call of main, in _start alone: the shortest
      // LEB128 of a function's index is too short a pattern for the rest.
      if (names.get(index) === '_start' && bytes[p] === kCall && readUleb(bytes, p + 1)[0] === main) mainCalls.push(p);
      if (bytes[p] !== kI32Const || !wide.equals(bytes.subarray(p + 1, p + 6)) || bytes[p + 6] !== kCall) continue;
      if (readUleb(bytes, p + 7)[0] !== stopAtSite) continue;
      sites.push(p);
    }
  }
  if (sites.length !== expected) fail(`${expected} check sites after the link, ${sites.length} after wasm-opt`);
  if (mainCalls.length !== 1) fail(`${mainCalls.length} calls of main in _start, not one`);

  const word = bytes.indexOf(kCallerWord, data.start);
  if (word < 0 || word + 4 > data.end || bytes.indexOf(kCallerWord, word + 1) !== -1 && bytes.indexOf(kCallerWord, word + 1) < data.end)
    fail('not exactly one caller-of-main word in the data section');

  for (const p of sites) writePadded(bytes, p + 1, p + 6 - code.start);
  bytes.writeUInt32LE(mainCalls[0] - code.start, word);
}

// Asyncify for the one import that waits, fd_read, and for the calls that
// reach it; the indirect calls reach the calculators alone, which never
// read.  -g keeps the names and the DWARF, true to the new code.  No
// optimisation level: at 1 and above Asyncify tidies the functions it
// changed (the module at some 40% of its size), and the line table then
// loses the inlined chain of a check in ReadYear.
function asyncify(wasmOpt, input, output) {
  const run = childProcess.spawnSync(wasmOpt, [
    '-g', '--asyncify',
    '--pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read',
    '--pass-arg=asyncify-ignore-indirect',
    '--simplify-locals-nostructure', '--vacuum',
    input, '-o', output,
  ], { encoding: 'utf8' });
  if (run.error) fail(`${wasmOpt}: ${run.error.message}`);
  if (run.status !== 0 || run.stderr) fail(`${wasmOpt} failed (${run.status}): ${run.stderr}`);
}

function asyncifyAndMark(wasmOpt, path) {
  const linked = fs.readFileSync(path);
  const sites = widen(linked);
  const work = fs.mkdtempSync(nodePath.join(os.tmpdir(), 'feastdates-wasm-'));
  try {
    const [wide, optimised] = ['wide.wasm', 'asyncified.wasm'].map((name) => nodePath.join(work, name));
    fs.writeFileSync(wide, linked);
    asyncify(wasmOpt, wide, optimised);
    const bytes = fs.readFileSync(optimised);
    mark(bytes, sites);
    fs.writeFileSync(path, bytes);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

if (process.argv.length !== 4) fail('usage: node wasi_mark_sites.js <wasm-opt> <module.wasm>');
asyncifyAndMark(process.argv[2], process.argv[3]);
