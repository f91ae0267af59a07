// SPDX-License-Identifier: MIT
// A test file's cases, run one after another against the page served from
// one folder, in one Chromium; each is reported on a line of its own, as
// TAP does, and the process ends with status 1 if any failed.
import { withChromium } from './chromium.mjs';
import { withServer } from './server.mjs';

// `cases`: [{ name, body }], each body given { browser, server }.
export async function runInChromium(folder, cases) {
  let failed = 0;
  await withServer(folder, (server) =>
    withChromium(async (browser) => {
      for (const { name, body } of cases) {
        try {
          await body({ browser, server });
          console.log(`ok - ${name}`);
        } catch (error) {
          failed += 1;
          console.log(`not ok - ${name}\n${String(error.stack || error).replace(/^/gm, '  ')}`);
        }
      }
    })
  );
  process.exit(failed === 0 ? 0 : 1);
}
