#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page around the program, measured in one engine: its
// Content-Security-Policy kept with no violation, served and from a file
// (and a violation counted where a page breaks it); the service worker's
// kept copy behind a server's errors and a portal, and through a deploy
// halfway; the field seen without
// its focus and every control large enough to aim at; the newest answer's
// first line in view at 400% zoom; the page on paper; the words on the
// years whose dates are exact, and on the reports.
//
//   node tests/web/shell_test.mjs <chromium|firefox|webkit> <page folder> <cmake> <ServiceWorker.cmake> <the files it keeps> [check ...]
// (the three after the folder as the build writes sw.js: the command, the
// script, and its comma-separated list of files; then the checks by name,
// all when none is given).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromiumDriver, withChromium } from './chromium.mjs';
import { kEdge, kPrinted } from './contrast.mjs';
import { firefoxDriver, withFirefox } from './firefox.mjs';
import { controlledInPage, kNewestAnswer, kTargets, settledInPage } from './in_page.mjs';
import { kPrompt, pageModule, runUnderNode } from './node_run.mjs';
import { withAnsweringServer, withServer } from './server.mjs';
import { webkitDriver, withWebKit } from './webkit.mjs';
import * as dialogue from '../support/dialogue.mjs';

const [engine, folder, cmake, script, files, ...only] = process.argv.slice(2);
// Each engine: runs `body` with open(), which resolves to the scenario's
// driver (tests/web/scenario.mjs) on a page of its own at desktop size.
const kEngines = {
  chromium: (origin, body) =>
    withChromium((browser) =>
      body(async () => chromiumDriver(await (await browser.newContext({ viewport: { width: 1100, height: 820 } })).newPage()))
    ),
  firefox: (origin, body) =>
    withFirefox((browser) =>
      body(async () => {
        const page = await browser.newPage();
        await page.setViewport({ width: 1100, height: 820 });
        return firefoxDriver(page, origin);
      })
    ),
  // One window, which each check takes in turn.
  webkit: (origin, body) =>
    withWebKit((webdriver) =>
      body(async () => {
        const driver = webkitDriver(webdriver, origin);
        await driver.view(1100, 820);
        return driver;
      })
    ),
};
if (!kEngines[engine] || !files) {
  console.error('usage: shell_test.mjs <chromium|firefox|webkit> <page folder> <cmake> <ServiceWorker.cmake> <the files it keeps> [check ...]');
  process.exit(2);
}
const wasm = pageModule(folder);

// Loads `url`, and answers `years` (each typed, then Enter).
async function visit(driver, url, years = []) {
  await driver.goto(url);
  await driver.waitForState('waiting');
  for (const year of years) {
    await driver.type(year);
    await driver.press('Enter');
    await driver.waitForState('waiting');
  }
}

// A copy of the page's folder in `into` whose index.html runs csp-probe.js
// first thing after its policy: it counts the policy's violations, as the
// events the page gets for them, into window.feastdatesViolations.
// `broken`, when given, goes at the start of the body.
function probed(into, broken = '') {
  fs.cpSync(folder, into, { recursive: true });
  const html = path.join(into, 'index.html');
  const page = fs.readFileSync(html, 'utf8');
  const policy = /<meta http-equiv="Content-Security-Policy"[^>]*>\n/.exec(page);
  assert.ok(policy, 'index.html has no Content-Security-Policy');
  fs.writeFileSync(
    html,
    page.replace(policy[0], `${policy[0]}<script src="csp-probe.js"></script>\n`).replace('<body>\n', `<body>\n${broken}`)
  );
  fs.writeFileSync(
    path.join(into, 'csp-probe.js'),
    `// SPDX-License-Identifier: MIT
window.feastdatesViolations = [];
document.addEventListener('securitypolicyviolation', (event) => {
  window.feastdatesViolations.push(event.violatedDirective + ' ' + event.blockedURI);
});
`
  );
}
// In the page: the style sheets' print rules made to apply to the screen
// (`on`), or put back as they were: each @media rule for print applies to
// all media, each for the screen to none.  The page's policy bars no
// change made through the CSS object model.
const kPrintRules = `(on) => {
  const was = (window.feastdatesMedia ??= new Map());
  for (const sheet of document.styleSheets) {
    for (const rule of sheet.cssRules) {
      if (!(rule instanceof CSSMediaRule)) continue;
      if (!was.has(rule)) was.set(rule, rule.media.mediaText);
      const text = was.get(rule);
      rule.media.mediaText = !on ? text : /\\bprint\\b/.test(text) ? 'all' : /^screen\\b/.test(text) ? 'not all' : text;
    }
  }
}`;
const violations = (driver) => driver.evaluate('() => window.feastdatesViolations');

const checks = {
  // The policy: nothing the page does breaks it, served or from a file;
  // the count itself is shown to work by a page with an inline style.
  async policy({ open, server, work }) {
    probed(path.join(work, 'page'));
    probed(path.join(work, 'broken'), '<p style="color: red">styled in the page</p>\n');
    const driver = await open();
    for (const [where, url] of [
      ['served', `${server.url}page/`],
      ['from a file', pathToFileURL(path.join(work, 'page', 'index.html')).href],
    ]) {
      await visit(driver, url, ['2024']);
      assert.deepEqual(await violations(driver), [], `${where}: the page broke its Content-Security-Policy`);
    }
    await visit(driver, `${server.url}broken/`);
    const broken = await violations(driver);
    assert.ok(broken.length > 0 && broken.every((said) => /^style-src/.test(said)), `the inline style's violation: ${broken}`);
  },

  // The kept copy: once visited, the page answers 2024 while its server
  // answers 503 to everything, and while a captive portal answers every
  // request with its own page (offline_test.mjs goes further in Chromium:
  // the network cut, a deploy halfway, a new version).
  async kept({ open }) {
    await withAnsweringServer(folder, async (server) => {
      const driver = await open();
      await visit(driver, server.url);
      // Until a worker controls the page, with its version kept.
      await driver.evaluate(String(controlledInPage));
      for (const answer of ['unavailable', 'portal']) {
        server.answer(answer);
        await visit(driver, server.url, ['2024']);
        const shown = await driver.evaluate('() => Array.from(window.feastdates.stdout())');
        const expected = (await runUnderNode(wasm, '2024\n')).stdout;
        const end = expected.indexOf(kPrompt, expected.indexOf(kPrompt) + 1) + kPrompt.length;
        assert.deepEqual(Buffer.from(shown), expected.subarray(0, end), `the server answering ${answer}: the program's bytes`);
      }
    });
  },

  // A deploy that uploads the new sw.js, then page.js, then index.html:
  // until it has ended the old version stays, whole; then the new worker
  // takes over, and the page open goes on with its own version's files;
  // the next visit is the new version.
  async deploy({ open, work }) {
    const served = path.join(work, 'deployed');
    const staged = path.join(work, 'staged');
    fs.cpSync(folder, served, { recursive: true });
    fs.cpSync(folder, staged, { recursive: true });
    const html = path.join(staged, 'index.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="feastdates-build" content="next">'));
    fs.appendFileSync(path.join(staged, 'page.js'), "\nself.feastdatesBuild = 'next';\n");
    execFileSync(cmake, [`-Dweb_dir=${staged}`, `-Dfiles=${files}`, '-P', script]);
    const upload = (name) => fs.copyFileSync(path.join(staged, name), path.join(served, name));
    const build = `() => ({
      html: document.querySelector('meta[name="feastdates-build"]')?.content ?? 'first',
      script: window.feastdatesBuild ?? 'first',
    })`;
    await withAnsweringServer(served, async (server) => {
      const driver = await open();
      await visit(driver, server.url);
      await driver.evaluate(String(controlledInPage));
      const [first] = (await driver.evaluate(String(settledInPage))).caches;
      for (const name of ['sw.js', 'page.js']) {
        upload(name);
        await visit(driver, server.url);
        const state = await driver.evaluate(String(settledInPage));
        assert.deepEqual([state.caches, state.failed], [[first], true], `the server's files up to ${name} new`);
        await visit(driver, server.url, ['2024']);
        assert.deepEqual(await driver.evaluate(build), { html: 'first', script: 'first' }, `the page, the files up to ${name} new`);
      }
      upload('index.html');
      const state = await driver.evaluate(String(settledInPage));
      assert.equal(state.failed, false, 'the new worker, every file new');
      assert.equal(state.caches.length, 2, `the caches as the new worker takes over: ${state.caches}`);
      const asked = await driver.evaluate(`() => fetch('page.js').then((answer) => answer.text()).then((text) => text.includes('feastdatesBuild'))`);
      assert.equal(asked, false, 'the page open, asking for its page.js once the new worker took over, got the new one');
      await visit(driver, server.url, ['2024']);
      assert.deepEqual(await driver.evaluate(build), { html: 'next', script: 'next' }, 'the visit after the deploy');
    });
  },

  // The field without its focus: an edge all round at 3:1 against the
  // console; every control at least 24 by 24 CSS px.  In each colour
  // scheme the engine can be given.
  async field({ open, server }) {
    const driver = await open();
    for (const scheme of driver.scheme ? ['light', 'dark'] : ['light']) {
      if (driver.scheme) await driver.scheme(scheme);
      await visit(driver, server.url, ['2024']);
      await driver.evaluate('() => document.activeElement.blur()');
      assert.notEqual(await driver.focusedId(), 'year');
      for (const { side, width, style, contrast } of await driver.evaluate(kEdge, 'year')) {
        assert.ok(width >= 1 && !['none', 'hidden'].includes(style), `${scheme}: the field's ${side} edge is ${width} px ${style}`);
        assert.ok(contrast >= 3, `${scheme}: the field's ${side} edge is at ${contrast.toFixed(2)}:1`);
      }
      const targets = await driver.evaluate(kTargets);
      assert.deepEqual(targets.map(({ id }) => id).sort(), ['again', 'copy', 'end', 'year'], 'the controls');
      for (const { id, width, height } of targets) {
        assert.ok(width >= 24 && height >= 24, `${scheme}: ${id} is ${width} x ${height} CSS px`);
      }
    }
  },

  // 400% zoom of a 1280 x 800 screen: 320 x 200 CSS px (MiniBrowser's
  // window is no narrower than some 450: a wider screen's 400%).  After
  // each answer, its first line and the field are in view.
  async zoom({ open, server }) {
    const driver = await open();
    const [width, height] = await driver.view(320, 200);
    assert.ok(height === 200 && width >= 320 && width <= 480, `the viewport is ${width} x ${height}`);
    if (width !== 320) console.log(`# ${engine}: the viewport is ${width} x ${height}`);
    await visit(driver, server.url);
    for (const year of ['2024', '1999', '2100']) {
      await driver.type(year);
      await driver.press('Enter');
      await driver.waitForState('waiting');
      const seen = await driver.evaluate(kNewestAnswer, kPrompt);
      assert.equal(seen.line, dialogue.headings[0].text, `after ${year}: the newest answer's first line`);
      assert.ok(seen.lineInView && seen.fieldInView, `after ${year}: ${JSON.stringify(seen)}`);
    }
    // The closer lines leave every control as large as it must be.
    for (const { id, width: w, height: h } of await driver.evaluate(kTargets)) {
      assert.ok(w >= 24 && h >= 24, `zoomed: ${id} is ${w} x ${h} CSS px`);
    }
  },

  // On paper: no control, and every text of the transcript dark on white.
  // Where the driver cannot give the page the print media type, the page's
  // own rules are switched in its style sheets (kPrintRules): what is
  // measured is then the print rules as the engine applies them on screen.
  async print({ open, server }) {
    const driver = await open();
    await visit(driver, server.url, ['2024', '1999']);
    const media = driver.media ?? ((type) => driver.evaluate(kPrintRules, type === 'print'));
    if (!driver.media) console.log(`# ${engine}: print rules switched in the style sheets, no print media emulated`);
    await media('print');
    const { shown, texts } = await driver.evaluate(kPrinted);
    assert.deepEqual(shown, [], 'controls on paper');
    assert.ok(texts.some(({ text }) => text.includes(dialogue.headings[0].text)), `the transcript on paper: ${JSON.stringify(texts)}`);
    for (const { text, back, contrast } of texts) {
      assert.deepEqual(back, [255, 255, 255, 1], `"${text}" on paper is not on white`);
      assert.ok(contrast >= 7, `"${text}" on paper is at ${contrast.toFixed(2)}:1`);
    }
    await media('screen');
  },

  // The words: the example of a year outside the exact ones is what the
  // program writes for it; the introduction names the reports by the
  // headings the program writes.
  async words({ open, server }) {
    const driver = await open();
    await visit(driver, server.url);
    const page = await driver.evaluate(`() => ({
      exact: document.getElementById('exact').textContent.replace(/\\s+/g, ' '),
      named: Array.from(document.querySelectorAll('main > p:first-of-type q'), (q) => q.textContent),
    })`);
    assert.match(page.exact, /exact for the years 1900 to 2099\b/);
    const example = /for (\d+) it gives Orthodox Easter on (\d+ of \w+)/.exec(page.exact);
    assert.ok(example, `no example on the page: ${page.exact}`);
    const written = (await runUnderNode(wasm, `${example[1]}\n0\n`)).stdout.toString('latin1');
    assert.equal(new RegExp(`${dialogue.escaped(dialogue.heading('orthodox'))}\r\n([^\r]*)\r\n`).exec(written)?.[1].trim(), example[2], `what the program writes for ${example[1]}`);
    const headings = Array.from(written.matchAll(/^(\w+):\r$/gm), (match) => match[1]);
    assert.deepEqual(page.named, headings, 'the reports as the introduction names them');
  },
};

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-shell-'));
let failed = 0;
try {
  fs.cpSync(folder, path.join(work, 'root'), { recursive: true });
  await withServer(work, (served) => {
    // The page at the server's root folder, the probed copies beside it.
    const server = { url: `${served.url}root/` };
    const probes = { url: served.url };
    return kEngines[engine](server.url, async (open) => {
      for (const [name, check] of Object.entries(checks)) {
        if (only.length > 0 && !only.includes(name)) continue;
        try {
          await check({ open, server: name === 'policy' ? probes : server, work });
          console.log(`ok - ${engine}: ${name}`);
        } catch (error) {
          failed += 1;
          console.log(`not ok - ${engine}: ${name}\n${String(error.stack || error).replace(/^/gm, '  ')}`);
        }
      }
    });
  });
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed === 0 ? 0 : 1);
