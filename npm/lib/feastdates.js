// SPDX-License-Identifier: MIT
// Runs a WASI module (wasi_snapshot_preview1) under Node.js's WASI, on this
// process's own standard input, output and error, and ends the process with
// the module's exit status.  The module gets no arguments, no environment
// and no folder: feastdates asks for none.
//
//   node lib/feastdates.js <module.wasm> [arguments...]   any module, as the
//       build's tests run it; the arguments are not passed on
//   require('feastdates/lib/feastdates.js').run(path)
//
// Nothing of this file's own reaches standard error: Node's WASI is
// experimental, and says so on standard error when it is first used unless
// that one warning is held back.
'use strict';

const fs = require('node:fs');

// The WASI object, made while Node's ExperimentalWarning for WASI is held
// back; any other warning passes on.  Node emits the warning when the module
// is loaded (Node 18) or when the object is made (Node 20): both happen here,
// and a static import would warn before this could run.
function makeWasi() {
  const emitWarning = process.emitWarning;
  process.emitWarning = function holdBackWasisWarning(warning, ...rest) {
    const type = typeof rest[0] === 'string' ? rest[0] : rest[0] && rest[0].type;
    if (type === 'ExperimentalWarning' && /WASI/.test(String(warning))) return;
    emitWarning.call(process, warning, ...rest);
  };
  try {
    let WASI;
    try {
      ({ WASI } = require('node:wasi'));
    } catch (error) {
      // Before 18.17 the module needs --experimental-wasi-unstable-preview1.
      if (error.code !== 'ERR_UNKNOWN_BUILTIN_MODULE') throw error;
      process.stderr.write(`feastdates needs Node.js 18.17 or later, not ${process.version}\n`);
      process.exit(1);
    }
    // returnOnExit false: the module's proc_exit ends this process at once
    // with its status, as exit() ends a native program.  The WASI file
    // descriptors 0, 1 and 2 are this process's own, and each read or write
    // of the module is one request of the process's.
    return new WASI({ version: 'preview1', args: ['feastdates'], env: {}, returnOnExit: false });
  } finally {
    process.emitWarning = emitWarning;
  }
}

// Runs the module at `modulePath`; returns only if it returns from its start
// function without calling proc_exit, which for a command means status 0.
function run(modulePath) {
  const wasi = makeWasi();
  const compiled = new WebAssembly.Module(fs.readFileSync(modulePath));
  const instance = new WebAssembly.Instance(compiled, { wasi_snapshot_preview1: wasi.wasiImport });
  wasi.start(instance);
}

module.exports = { run };

if (require.main === module) {
  if (process.argv.length < 3) {
    process.stderr.write('usage: node feastdates.js <module.wasm> [arguments...]\n');
    process.exit(2);
  }
  run(process.argv[2]);
}
