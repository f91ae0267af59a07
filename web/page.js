// SPDX-License-Identifier: MIT
// The page: the program in a terminal, with the line editing a console
// does in cooked mode (echo, Backspace, Ctrl-U, Enter, Ctrl-D), on top of
// the replaying system interface of wasi-replay.js.
(function () {
  'use strict';

  const encoder = new TextEncoder();
  const status = document.getElementById('status');
  const again = document.getElementById('again');

  const term = new Terminal({
    cols: 80,
    rows: 30,
    // Screen readers read the terminal's rows through the accessibility
    // tree, and hear new output through its live region.
    screenReaderMode: true,
    cursorBlink: true,
    scrollback: 10000,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace',
    fontSize: 16,
    theme: { background: '#1e1e1e', foreground: '#e6e6e6' },
  });
  term.open(document.getElementById('terminal'));

  // What the console shows of a typed character: a TAB moves on by one
  // column, so that Backspace takes back exactly what was shown.
  const shownAs = (ch) => (ch === '\t' ? ' ' : ch);
  const echoOf = (text) => Array.from(text, shownAs).join('');

  let module = null;
  let deliveries = []; // every line handed to the program in this run
  let shown = 0; // bytes of the run's screen stream already on the screen
  let line = []; // the line being typed, one character per element
  let ended = false;
  let lastStdout = new Uint8Array(0);
  let lastByte = 0x0a;

  function write(bytes) {
    if (bytes.length === 0) return;
    term.write(bytes);
    lastByte = bytes[bytes.length - 1];
  }

  // Runs the program on the lines delivered so far and shows what it has
  // written since the last run.
  function step() {
    let result;
    try {
      result = FeastdatesReplay.run(module, deliveries);
    } catch (error) {
      // A trap of the module (no build of the program has one): the run
      // ends as a program killed by the system would.
      stopped(`stopped by ${error.name}: ${error.message}`, `The program stopped: ${error.message}.`);
      return;
    }
    write(result.screen.subarray(shown));
    shown = result.screen.length;
    lastStdout = result.stdout;
    if (!result.exited) return;
    stopped(`ended with exit status ${result.status}`, `The program ended with exit status ${result.status}.`);
  }

  // The end of a run: the terminal says how it ended, on a line of its own
  // and dimmed, so that it is not taken for the program's output.
  function stopped(how, summary) {
    ended = true;
    line = [];
    if (lastByte !== 0x0a) term.write('\r\n');
    term.write(`\x1b[2m[feastdates ${how}. Press Enter to start again.]\x1b[0m\r\n`);
    status.textContent = summary;
  }

  function start() {
    term.reset();
    // Backspace at the start of a row that a long line wrapped onto goes
    // back to the end of the row before (reverse wraparound), so that the
    // line editing takes back a line of any length.
    term.write('\x1b[?45h');
    deliveries = [];
    shown = 0;
    line = [];
    ended = false;
    lastByte = 0x0a;
    status.textContent = 'The program is running: type a year and press Enter.';
    step();
  }

  // Hands the typed line to the program.  `ending` is the line end, or ''
  // for a line cut short by Ctrl-D (and for the end of input, when the line
  // is empty).  `onScreen` tells whether the line's characters are already
  // shown, as typed: then the screen stream's copy of them is not written
  // again.
  function deliver(ending, onScreen) {
    const text = line.join('');
    const echo = echoOf(text);
    deliveries.push(FeastdatesReplay.delivery(encoder.encode(text + ending), echo + (ending ? '\r\n' : '')));
    if (onScreen) shown += encoder.encode(echo).length;
    line = [];
  }

  // Keys and pastes alike come here.  A paste of many lines is many lines:
  // each is delivered in turn, and its echo shows up where the program
  // reads it, as if it had been typed at that prompt.
  function input(data) {
    if (ended) {
      if (/[\r\n]/.test(data)) start();
      return;
    }
    // Cursor and function keys come as escape sequences; as in a
    // console's cooked mode, a line is edited at its end only, so they do
    // nothing.
    if (data.startsWith('\x1b')) return;
    let delivered = false;
    for (let i = 0; i < data.length; i++) {
      const ch = data[i];
      if (ch === '\r' || ch === '\n') {
        deliver('\n', !delivered);
        delivered = true;
      } else if (ch === '\x04') {
        // Ctrl-D hands over the line as it stands, without a line end; on
        // an empty line that is a delivery of nothing: the end of input.
        deliver('', !delivered);
        delivered = true;
      } else if (ch === '\x7f' || ch === '\b') {
        if (line.length === 0) continue;
        line.pop();
        // Back one cell and blank it, leaving the row's wrap as it is.
        if (!delivered) term.write('\b\x1b[X');
      } else if (ch === '\x15') {
        if (!delivered) term.write('\b'.repeat(line.length) + '\x1b[J');
        line = [];
      } else if (ch === '\t' || ch >= ' ') {
        // A surrogate pair is one character, both for the echo and for
        // Backspace.
        let character = ch;
        const code = ch.charCodeAt(0);
        if (code >= 0xd800 && code < 0xdc00 && i + 1 < data.length) character += data[++i];
        line.push(character);
        if (!delivered) term.write(shownAs(character));
      }
    }
    if (!delivered) return;
    step();
    if (!ended && line.length > 0) term.write(echoOf(line.join('')));
  }

  term.onData(input);
  again.addEventListener('click', () => {
    start();
    term.focus();
  });
  document.getElementById('terminal').addEventListener('click', () => term.focus());

  // The terminal's rows from `first` up to `end`, trailing empty rows
  // dropped; with `joined`, a row that a long line wrapped onto is joined
  // to the row before it.
  function rowsOf(first, end, joined) {
    const buffer = term.buffer.active;
    const rows = [];
    for (let y = first; y < Math.min(end, buffer.length); y++) {
      const row = buffer.getLine(y);
      if (joined && row.isWrapped && rows.length > 0) rows[rows.length - 1] += row.translateToString(true);
      else rows.push(row.translateToString(true));
    }
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows;
  }

  // For the page's own test and for anyone curious in the console: the
  // program's standard output in the current run, and the terminal's text:
  // its lines, and the rows in view.
  window.feastdates = {
    stdout: () => Array.from(lastStdout),
    screen: () => rowsOf(0, term.buffer.active.length, true),
    viewport: () => rowsOf(term.buffer.active.viewportY, term.buffer.active.viewportY + term.rows),
    ended: () => ended,
    // Resolves once the terminal has taken in everything written before.
    idle: () => new Promise((resolve) => term.write('', resolve)),
  };

  feastdatesModule.then(
    (compiled) => {
      module = compiled;
      again.disabled = false;
      start();
      // The first prompt is on the screen at the frame after the terminal
      // has taken it in.
      term.write('', () =>
        requestAnimationFrame(() => {
          performance.mark('feastdates-first-prompt');
          document.body.dataset.ready = 'true';
        })
      );
      term.focus();
    },
    (error) => {
      status.textContent = `The program could not be loaded: ${error.message}`;
      term.write(`\x1b[31mThe program could not be loaded: ${error.message}\x1b[0m\r\n`);
    }
  );
})();
