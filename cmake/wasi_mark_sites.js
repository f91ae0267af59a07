// SPDX-License-Identifier: MIT
// The step after the link of the WebAssembly build.  WebAssembly's code has
// no addresses that a program can take, so a check cannot name itself by its
// return address as on the other targets.  Instead each check's failing half
// calls feastdates::StopAtSite(number, &kSiteMark), which the linker writes as
//     i32.const <address of kSiteMark>   (five-byte LEB128, relocated)
//     call <StopAtSite>                  (five-byte LEB128, relocated)
// This step replaces each such constant, in place and at its width, with the
// offset of the call that follows it from the start of the code section's
// contents: the address that the module's DWARF line table uses, so that
// `llvm-symbolizer --obj=feastdates.wasm -i 0x<offset>` names the check's
// line.  It writes the offset of the start-up code's call of main into the
// data word kCallerOfMain, which the report's last line prints.  No code
// moves, so the DWARF and the name section stay true.
//
// Usage: node wasi_mark_sites.js <module.wasm>     (rewrites it in place)
// It fails, and writes nothing, unless it finds every part of the pattern:
// the names, at least one site, one call of main and one caller word.
'use strict';

const fs = require('node:fs');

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

function mark(path) {
  const bytes = fs.readFileSync(path);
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

  // The bodies, so that no pattern is taken across two of them.
  const bodies = [];
  let [count, at] = readUleb(bytes, code.start);
  for (; count > 0; --count) {
    const [size, start] = readUleb(bytes, at);
    bodies.push([start, start + size]);
    at = start + size;
  }
  if (at !== code.end) fail('the code section does not add up');

  const sites = [];
  const mainCalls = [];
  let mark;
  for (const [start, end] of bodies) {
    for (let p = start; p + 6 <= end; ++p) {
      if (bytes[p] === kCall && readPadded(bytes, p + 1) === main) mainCalls.push(p);
      if (bytes[p] !== kI32Const || p + 12 > end || bytes[p + 6] !== kCall) continue;
      const value = readPadded(bytes, p + 1);
      if (value === undefined || readPadded(bytes, p + 7) !== stopAtSite) continue;
      if (mark !== undefined && value !== mark) fail(`two site marks: ${mark} and ${value}`);
      mark = value;
      sites.push(p);
    }
  }
  if (sites.length === 0) fail('no check site');
  if (mainCalls.length !== 1) fail(`${mainCalls.length} calls of main, not one`);

  const word = bytes.indexOf(kCallerWord, data.start);
  if (word < 0 || word + 4 > data.end || bytes.indexOf(kCallerWord, word + 1) !== -1 && bytes.indexOf(kCallerWord, word + 1) < data.end)
    fail('not exactly one caller-of-main word in the data section');

  for (const p of sites) writePadded(bytes, p + 1, p + 6 - code.start);
  bytes.writeUInt32LE(mainCalls[0] - code.start, word);
  fs.writeFileSync(path, bytes);
}

mark(process.argv[2] ?? fail('usage: node wasi_mark_sites.js <module.wasm>'));
