#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// A test whose browser fails to start leaves nothing running: each of the
// page's tests is run with its browser replaced by a program that ends at
// once (false), in a process group of its own, all of them side by side; it
// must fail, and once it has ended no process of its group (its server, its
// WebDriver, its X server) may be left.
//
//   node tests/web/leftovers_test.mjs <page folder> <cmake> <ServiceWorker.cmake> <the files it keeps>
// (the last three as web_offline takes them).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { onPath } from './processes.mjs';

const [folder, ...offline] = process.argv.slice(2);
if (offline.length !== 3) {
  console.error('usage: leftovers_test.mjs <page folder> <cmake> <ServiceWorker.cmake> <the files it keeps>');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const failing = onPath('false');

// Each test, its arguments, and the variable that names its browser.
const kTests = [
  { script: 'page_test.mjs', args: [folder], browser: 'FEASTDATES_CHROMIUM' },
  { script: 'run_test.mjs', args: [folder], browser: 'FEASTDATES_CHROMIUM' },
  { script: 'offline_test.mjs', args: [folder, ...offline], browser: 'FEASTDATES_CHROMIUM' },
  { script: 'firefox_test.mjs', args: [folder], browser: 'FEASTDATES_FIREFOX' },
  { script: 'webkit_test.mjs', args: [folder], browser: 'FEASTDATES_MINIBROWSER' },
  { script: 'lighthouse_test.mjs', args: [folder], browser: 'CHROME_PATH' },
  { script: 'shell_test.mjs', args: ['chromium', folder, ...offline], browser: 'FEASTDATES_CHROMIUM' },
  { script: 'shell_test.mjs', args: ['firefox', folder, ...offline], browser: 'FEASTDATES_FIREFOX' },
  { script: 'shell_test.mjs', args: ['webkit', folder, ...offline], browser: 'FEASTDATES_MINIBROWSER' },
];

// The processes of the group `group` that still run (a zombie has ended,
// whoever reaps it), from /proc: "pid (comm) state ppid pgrp ...".
function inGroup(group) {
  const left = [];
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
    } catch {
      continue; // ended meanwhile
    }
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(pgrp) === group && state !== 'Z') left.push(`${pid} ${stat.slice(stat.indexOf('('), stat.lastIndexOf(')') + 1)}`);
  }
  return left;
}

// One test with its browser replaced: resolves to its line of the report.
async function withoutBrowser({ script, args, browser }) {
  const name = script === 'shell_test.mjs' ? `${script} ${args[0]}` : script;
  const child = spawn(process.execPath, [path.join(here, script), ...args], {
    env: { ...process.env, [browser]: failing },
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  let said = '';
  child.stdout.on('data', (chunk) => (said += chunk));
  child.stderr.on('data', (chunk) => (said += chunk));
  const status = await new Promise((resolve) => child.once('exit', (code, signal) => resolve(code ?? signal)));
  // What it killed as it exited ends within moments.
  let left = inGroup(child.pid);
  for (let wait = 0; left.length > 0 && wait < 100; wait++) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    left = inGroup(child.pid);
  }
  try {
    assert.notEqual(status, 0, `${name} passed with a browser that cannot start`);
    assert.deepEqual(left, [], `${name} left these running`);
    return { ok: true, line: `ok - ${name} (ended with ${status})` };
  } catch (error) {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // nothing left after all
    }
    return { ok: false, line: `not ok - ${name}\n${String(error.message).replace(/^/gm, '  ')}\n  it said:\n${said.replace(/^/gm, '    ')}` };
  }
}

// All at once: most of their time is spent waiting for a browser that never
// answers (WebKit's session, Lighthouse's connection), each in its own group.
const results = await Promise.all(kTests.map(withoutBrowser));
for (const { line } of results) console.log(line);
const failed = results.filter((result) => !result.ok).length;
process.exit(failed === 0 ? 0 : 1);
