// SPDX-License-Identifier: MIT
// The processes the page's tests start (a server, a driver, an X server):
// each is ended when the test's process exits, however it exits, so that a
// test whose browser fails to start leaves nothing running; a free port;
// a program found on PATH.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

const running = new Set();
// 'exit' runs on a normal end, on process.exit() and after an uncaught
// error; its handlers may only do synchronous work, as kill() is.
// A signal's default action would end this process without 'exit': each
// ends it as that action does, by the shell's status for it, after the
// children.
const endAll = () => {
  for (const child of running) child.kill();
};
process.once('exit', endAll);
for (const [signal, number] of [['SIGHUP', 1], ['SIGINT', 2], ['SIGTERM', 15]]) {
  process.once(signal, () => {
    endAll();
    process.exit(128 + number);
  });
}

// child_process.spawn, the child ended at the latest when this process
// exits.
export function spawnOwned(command, args, options) {
  const child = spawn(command, args, options);
  running.add(child);
  child.once('exit', () => running.delete(child));
  // A program that is missing gives an 'error' event and no 'exit'.
  child.once('error', () => running.delete(child));
  return child;
}

// Kills `child` and resolves when it has ended.
export function endProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null || child.pid === undefined) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', () => resolve());
    child.kill();
  });
}

// Resolves to what `parse` makes of `child`'s output on the stream
// `stream` once it gives something (a port, a display), rejecting when the
// child ends first, with what it wrote on its standard error.
export function firstWord(child, stream, parse, what) {
  let said = '';
  child.stderr?.on('data', (chunk) => (said += chunk));
  return new Promise((resolve, reject) => {
    let out = '';
    stream.on('data', (chunk) => {
      out += chunk;
      const value = parse(out);
      if (value !== undefined) resolve(value);
    });
    child.once('error', reject);
    child.once('exit', (code, signal) => reject(new Error(`${what} ended with ${code ?? signal} before starting: ${said}`)));
  });
}

// The path of `name` on PATH, or null.
export function onPath(name) {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder || '.', name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  return null;
}

// A free TCP port on the loopback interface, as the system hands one out.
export function freePort() {
  return new Promise((resolve, reject) => {
    const listener = net.createServer();
    listener.on('error', reject);
    listener.listen(0, '127.0.0.1', () => {
      const { port } = listener.address();
      listener.close(() => resolve(port));
    });
  });
}

// Runs `body` with what `start` resolves to, then its stop(), whatever
// `body` did: the helpers' with...() are this over their own start.
export async function using(start, body) {
  const started = await start();
  try {
    return await body(started);
  } finally {
    await started.stop();
  }
}
