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
