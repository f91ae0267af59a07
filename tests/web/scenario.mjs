// SPDX-License-Identifier: MIT
// The page's dialogue, the same in every engine.  Each engine's test is a
// thin adapter from its driver library to this interface:
//
//   goto(url)                 loads the page
//   type(text)                types text with the keyboard into the focus
//   press(key)                'Enter', 'Backspace', 'Tab', 'Shift+Tab',
//                             'Control+d'
//   paste(text)               a clipboard paste of text/plain into the focus
//   evaluate(fnSource, ...args)
//                             calls the function whose source is fnSource
//                             in the page; awaits the promise it returns;
//                             resolves to its JSON value
//   waitForState(state)       until <html data-state> is state
//   screenshot(path)          a PNG of the viewport
//   focusedId()               the id of document.activeElement
//
// Typing, a paste and a click are handled by the page at once, in their
// own events: once the driver's call has returned, the program has run.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { consoleText, endOfPrompt, kPrompt, runUnderNode } from './node_run.mjs';
import * as dialogue from '../support/dialogue.mjs';

const require = createRequire(import.meta.url);

// What the page shows and holds, read in one call.
const kSnapshot = `() => {
  const runs = document.querySelectorAll('#transcript .run');
  const root = document.documentElement;
  return {
    state: root.dataset.state,
    status: root.dataset.status,
    runs: Array.from(runs, (run) => run.textContent),
    prompt: document.getElementById('prompt').textContent,
    field: document.getElementById('year').value,
    said: document.getElementById('status').textContent,
    stdout: Array.from(window.feastdates.stdout()),
    ended: window.feastdates.ended(),
    exit: window.feastdates.status(),
    count: window.feastdates.runs(),
  };
}`;

// In the page: from now on, each text that a live region adds (an element
// with aria-live polite or assertive, or a role of status, log or alert,
// not within aria-live off), as { region: its id, text }, in
// window.heardAdditions; called again, it starts the list afresh.
const kListen = `() => {
  window.heardAdditions = [];
  if (window.heardObserver) return;
  const regionOf = (node) => {
    for (let e = node.nodeType === 1 ? node : node.parentElement; e; e = e.parentElement) {
      const live = e.getAttribute('aria-live');
      if (live) return live === 'off' ? null : e;
      if (['status', 'log', 'alert'].includes(e.getAttribute('role'))) return e;
    }
    return null;
  };
  window.heardObserver = new MutationObserver((records) => {
    for (const record of records) {
      const nodes = record.type === 'characterData' ? [record.target] : Array.from(record.addedNodes);
      for (const node of nodes) {
        const region = regionOf(node);
        const text = node.textContent.trim();
        if (region && text) window.heardAdditions.push({ region: region.id, text });
      }
    }
  });
  window.heardObserver.observe(document.body, { subtree: true, childList: true, characterData: true });
}`;

// What the live regions have added since listen().
export const listen = (driver) => driver.evaluate(kListen);
export const heard = (driver) => driver.evaluate('() => window.heardAdditions');

export function snapshot(driver) {
  return driver.evaluate(kSnapshot);
}

export function click(driver, id) {
  return driver.evaluate('(id) => document.getElementById(id).click()', id);
}

// The page's current run must be what a console shows of the module's
// output under Node's WASI for the same input: `input` is that input as
// one file, `echoes` the console's echo at each prompt, `status` the exit
// status when the run has ended (and `why`, a pattern of the status line's
// words for it).  A run that waits has written what the run under Node
// writes up to its prompt number `prompts` (by default the one after the
// last echo), and shows the text after its last line end at the field.
// Returns the program's output as text.
export async function expectRun(driver, wasm, { input, echoes, status, why, prompts = echoes.length + 1 }) {
  await driver.waitForState(status === undefined ? 'waiting' : 'ended');
  const node = await runUnderNode(wasm, input);
  let stdout = node.stdout;
  if (status !== undefined) {
    assert.equal(node.status, status, 'exit status under Node');
  } else {
    const end = endOfPrompt(stdout, prompts);
    assert.ok(end >= 0, `the output under Node has fewer than ${prompts} prompts`);
    stdout = stdout.subarray(0, end);
  }
  const page = await snapshot(driver);
  assert.deepEqual(Buffer.from(page.stdout), stdout, 'the program wrote other bytes in the page');
  const text = consoleText(stdout, echoes);
  assert.equal(page.runs[page.runs.length - 1], text, 'the transcript of the run');
  assert.equal(page.ended, status !== undefined, 'whether the run ended');
  if (status === undefined) {
    assert.equal(page.prompt, text.slice(text.lastIndexOf('\n') + 1), 'the line at the field');
  } else {
    assert.equal(page.exit, status);
    assert.equal(page.status, String(status));
    assert.match(page.said, new RegExp(`\\(Exit status ${status}\\.\\)`));
    assert.match(page.said, why);
  }
  return stdout.toString('latin1');
}

// axe-core, injected from the npm package, over the whole page: asserts
// that it finds no violation and returns what it leaves "incomplete", for
// the caller to check its own way: [{ id, help, nodes: [{ target, html,
// messages }] }].
export async function runAxe(driver) {
  const source = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  // Its source is the function's body, not a string the page evaluates:
  // the page's Content-Security-Policy allows no eval.
  await driver.evaluate(`() => {\n if (window.axe) return;\n${source}\n}`);
  const result = await driver.evaluate(`() => axe.run(document, { resultTypes: ['violations', 'incomplete'] }).then((r) => {
    const brief = (rule) => ({
      id: rule.id,
      help: rule.help,
      nodes: rule.nodes.map((node) => ({
        target: node.target.join(' '),
        html: node.html,
        messages: [...node.any, ...node.all, ...node.none].map((check) => check.message),
      })),
    });
    return { violations: r.violations.map(brief), incomplete: r.incomplete.map(brief) };
  })`);
  assert.deepEqual(result.violations, [], 'axe-core violations');
  return result.incomplete;
}

// The dialogue, from the first prompt to its last end; `screenshot` is the
// path of a PNG of the pasted dialogue.  Returns what axe-core left
// incomplete at the page's states (waiting, ended), by rule.
export async function runScenario(driver, { url, wasm, screenshot }) {
  const incomplete = [];
  await driver.goto(url);
  await driver.waitForState('waiting');

  // The first prompt, the focus at the field.
  let page = await snapshot(driver);
  assert.deepEqual(page.runs, [kPrompt]);
  assert.equal(page.prompt, kPrompt);
  assert.equal(await driver.focusedId(), 'year');
  // Start again has nothing to start again until a line is handed over.
  assert.equal(await driver.evaluate("() => document.getElementById('again').disabled"), true);
  await listen(driver);

  // 2024 with a Backspace: a mistyped digit taken back is never handed over.
  await driver.press('Backspace');
  await driver.type('20245');
  await driver.press('Backspace');
  await driver.press('Enter');
  let output = await expectRun(driver, wasm, { input: '2024\n', echoes: ['2024\r\n'] });
  const answered = dialogue.answerTo('2024') + kPrompt;
  assert.ok(output.endsWith(answered), `the output does not end with the answer to 2024:\n${JSON.stringify(answered)}\nbut:\n${JSON.stringify(output)}`);
  // Heard once, the answer alone: the transcript is no live region, and
  // the prompt is not read out.
  const spoken = (bytes) => bytes.split(/\s+/).filter(Boolean).join(' ');
  assert.deepEqual(await heard(driver), [{ region: 'heard', text: `2024: ${spoken(dialogue.answerTo('2024'))}` }]);
  assert.equal(await driver.evaluate("() => document.getElementById('again').disabled"), false);
  incomplete.push(...(await runAxe(driver)));

  // Tab and Shift+Tab move between the field and the page's controls; a
  // key typed on a button reaches no line, and the line typed is kept.
  await driver.type('20');
  await driver.press('Tab');
  assert.equal(await driver.focusedId(), 'end');
  await driver.type('24');
  await driver.press('Tab');
  assert.equal(await driver.focusedId(), 'again');
  await driver.press('Shift+Tab');
  await driver.press('Shift+Tab');
  assert.equal(await driver.focusedId(), 'year');
  page = await snapshot(driver);
  assert.equal(page.field, '20');
  assert.equal(page.state, 'waiting');
  await driver.press('Backspace');
  await driver.press('Backspace');

  // A paste of a dozen lines is read line by line, to the end at 0.  Digits
  // typed before the paste join its first line; the empty line is read at
  // the same prompt as the line after it; the rest of a line after its year
  // is never read; lines after the 0 are never read.
  const lines = ['99', '2000', '2001', '  -7', '$7E8', '%11111010010', '2019', '', '2100 and more', '1900', '+2024', '33', '0', '1999'];
  await driver.type('19');
  await listen(driver);
  await driver.paste(`${lines.join('\n')}\n`);
  const echoes = ['2024', '1999', ...lines.slice(1, 13)].map((line) => `${line}\r\n`);
  echoes.splice(8, 2, '\r\n2100 and more\r\n');
  output = await expectRun(driver, wasm, {
    input: `2024\n19${lines.join('\n')}\n`, echoes, status: 0, why: /the year 0/,
  });
  assert.equal(output.split(dialogue.headings[0].text).length - 1, 11, 'eleven positive years; -7 has no report');
  // Heard as one summary, and the status line's ending.
  const said = (await snapshot(driver)).said;
  assert.deepEqual(await heard(driver), [
    { region: 'heard', text: 'Answered 13 of the 14 pasted lines. The last, 0.' },
    { region: 'status', text: said },
  ]);
  if (screenshot) await driver.screenshot(screenshot);
  assert.equal(await driver.focusedId(), 'year');

  // After the end, Tab goes straight to Start again (End is off), and
  // Start again keeps the earlier run above.
  const first = (await snapshot(driver)).runs[0];
  await driver.press('Tab');
  assert.equal(await driver.focusedId(), 'again');
  await driver.press('Enter');
  await driver.waitForState('waiting');
  page = await snapshot(driver);
  assert.deepEqual(page.runs, [first, kPrompt], 'the earlier run stays above');
  assert.equal(page.count, 2);
  assert.equal(await driver.focusedId(), 'year');

  // A bad year ends the run, explained; the report stays as written.
  await driver.type('x1');
  await driver.press('Enter');
  output = await expectRun(driver, wasm, { input: 'x1\n', echoes: ['x1\r\n'], status: 106, why: /not a year/ });
  assert.match(output, new RegExp(`^${dialogue.escaped(kPrompt)}${dialogue.errorReportPattern(106)}$`));
  incomplete.push(...(await runAxe(driver)));

  // A line typed after the end starts a new run with it.
  await driver.type('0');
  await driver.press('Enter');
  await expectRun(driver, wasm, { input: '0\n', echoes: ['0\r\n'], status: 0, why: /the year 0/ });
  assert.equal((await snapshot(driver)).runs.length, 3);

  // A paste after the end, too, with every line of it.
  await driver.paste('2000\n-1\n');
  await expectRun(driver, wasm, { input: '2000\n-1\n', echoes: ['2000\r\n', '-1\r\n'] });

  // An overflow ends the run after the reports that fit.
  await driver.type('178953210');
  await driver.press('Enter');
  output = await expectRun(driver, wasm, {
    input: '2000\n-1\n178953210\n', echoes: ['2000\r\n', '-1\r\n', '178953210\r\n'], status: 215, why: /too large for the program/,
  });
  assert.match(output, new RegExp(`${dialogue.escaped(dialogue.answerTo('178953210'))}${dialogue.errorReportPattern(215)}$`));

  // Ctrl-D after typed text hands it over without a line end: the token
  // goes on, its echo stays on the prompt's line; two deliveries of
  // nothing end it and the line, and the next prompt's read meets the end
  // of input.
  await click(driver, 'again');
  await driver.waitForState('waiting');
  await driver.type('1999');
  await driver.press('Control+d');
  await expectRun(driver, wasm, { input: '1999', echoes: ['1999'], prompts: 1 });
  assert.equal((await snapshot(driver)).prompt, `${kPrompt}1999`);
  await driver.press('Control+d');
  await expectRun(driver, wasm, { input: '1999', echoes: ['1999'], prompts: 1 });
  await driver.press('Control+d');
  await expectRun(driver, wasm, { input: '1999', echoes: ['1999'], prompts: 2 });
  await driver.press('Control+d');
  await expectRun(driver, wasm, { input: '1999', echoes: ['1999'], status: 106, why: /input ended before a year/ });
  // Ctrl-D on the empty field after the end starts nothing.
  const runs = (await snapshot(driver)).count;
  await driver.press('Control+d');
  assert.equal((await snapshot(driver)).count, runs);

  // End closes the input: the typed year is handed over and answered, and
  // the next read meets the end of input.
  await click(driver, 'again');
  await driver.waitForState('waiting');
  await driver.type('2025');
  await click(driver, 'end');
  output = await expectRun(driver, wasm, { input: '2025', echoes: ['2025'], status: 106, why: /input ended before a year/ });
  assert.equal(output.split(dialogue.headings[0].text).length - 1, 1);
  assert.equal(await driver.focusedId(), 'year');

  // A bad first line is not a year, however long: the program reads a
  // long line a request's worth at a time, and stops within it.
  for (const length of [4, 255, 256, 300, 5000]) {
    const bad = 'x'.repeat(length);
    await click(driver, 'again');
    await driver.waitForState('waiting');
    await driver.paste(`${bad}\n`);
    await expectRun(driver, wasm, { input: `${bad}\n`, echoes: [`${bad}\r\n`], status: 106, why: /not a year/ });
    assert.doesNotMatch((await snapshot(driver)).said, /32-bit/);
  }
  // A sign cut short by Ctrl-D, then the end of input: the program met the
  // end within what it read, which is not a year.
  await click(driver, 'again');
  await driver.waitForState('waiting');
  await driver.type('+');
  await driver.press('Control+d');
  await expectRun(driver, wasm, { input: '+', echoes: ['+'], prompts: 1 });
  await driver.press('Control+d');
  await expectRun(driver, wasm, { input: '+', echoes: ['+'], status: 106, why: /not a year/ });

  // A link to years: the page opens with them typed and answered, and its
  // address follows each line handed over since, until Start again.
  await driver.goto(`${url}?2024,%247E8`);
  await expectRun(driver, wasm, { input: '2024\n$7E8\n', echoes: ['2024\r\n', '$7E8\r\n'] });
  await driver.type('1999');
  await driver.press('Enter');
  await expectRun(driver, wasm, { input: '2024\n$7E8\n1999\n', echoes: ['2024\r\n', '$7E8\r\n', '1999\r\n'] });
  assert.equal(await driver.evaluate('() => location.search'), '?2024,$7E8,1999');
  await click(driver, 'again');
  await driver.waitForState('waiting');
  assert.equal(await driver.evaluate('() => location.search'), '');
  return incomplete;
}
