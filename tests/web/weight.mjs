// SPDX-License-Identifier: MIT
// The weight of the page's files over the network.
import fs from 'node:fs';
import zlib from 'node:zlib';

// The bytes of `file`, raw and compressed by gzip at its highest level, as
// a server that compresses would send them.
export function weightOf(file) {
  const bytes = fs.readFileSync(file);
  return { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
}
