// SPDX-License-Identifier: MIT
// The page served as the README tells a user to: Python's http.server over
// the page's folder, on the loopback interface.
import { endProcess, firstWord, spawnOwned, using } from './processes.mjs';

// Serves `folder` on `port` of 127.0.0.1 (a free one when 0), so that the
// same origin can be served again after a stop.  Resolves to { url, port,
// stop }, stop() resolving once the server has ended.
export async function serve(folder, port = 0) {
  const server = spawnOwned('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '-d', folder], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const bound = await firstWord(server, server.stdout, (out) => /port (\d+)/.exec(out)?.[1], 'http.server').catch(async (error) => {
    await endProcess(server);
    throw error;
  });
  return { url: `http://127.0.0.1:${bound}/`, port: Number(bound), stop: () => endProcess(server) };
}

// Runs `body` with the server of `folder` (as serve() gives it), which it
// stops afterwards, whatever `body` did.
export function withServer(folder, body, port = 0) {
  return using(() => serve(folder, port), body);
}

// The types of the page's files, as Python's http.server gives them.
const kTypes = {
  '.html': 'text/html',
  '.css': 'text/css',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
};

// A page that a captive portal gives for every address it stands in for.
export const kPortalPage = '<!DOCTYPE html>\n<html lang="en"><title>Sign in</title><p>Sign in to use this network.</p></html>\n';

// Serves `folder` on a free port of 127.0.0.1, from Node itself, and can
// answer otherwise than with the files: answer('files'), the files;
// answer('unavailable'), 503 to every request; answer('portal'), 200 and
// kPortalPage to every request, as a captive portal does.  Resolves to
// { url, port, answer, stop }.
export async function serveAnswering(folder) {
  const http = await import('node:http');
  const fs = await import('node:fs');
  const path = await import('node:path');
  let mode = 'files';
  const server = http.createServer((request, response) => {
    if (mode === 'unavailable') return response.writeHead(503, { 'content-type': 'text/plain' }).end('Service Unavailable\n');
    if (mode === 'portal') return response.writeHead(200, { 'content-type': 'text/html' }).end(kPortalPage);
    const name = decodeURIComponent(new URL(request.url, 'http://host/').pathname).replace(/\/$/, '/index.html');
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      return response.writeHead(404, { 'content-type': 'text/plain' }).end('Not Found\n');
    }
    response.writeHead(200, { 'content-type': kTypes[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    port,
    answer: (how) => {
      if (!['files', 'unavailable', 'portal'].includes(how)) throw new Error(`no such answer: ${how}`);
      mode = how;
    },
    stop: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

// Runs `body` with serveAnswering(folder)'s server, stopped afterwards.
export function withAnsweringServer(folder, body) {
  return using(() => serveAnswering(folder), body);
}
