// SPDX-License-Identifier: MIT
// The page: the program's console as a transcript of what it wrote, with a
// text field at its prompt, on top of the replaying system interface of
// wasi-replay.js.  The field is the console in cooked mode: it edits the
// line, Enter hands it over, and what was handed over is echoed after the
// prompt in the transcript.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const root = document.documentElement;
  const transcript = $('transcript');
  const line = $('line');
  const prompt = $('prompt');
  const year = $('year');
  const end = $('end');
  const again = $('again');
  const status = $('status');
  const controls = $('controls');
  const encoder = new TextEncoder();
  const kAfterEnd = 'Type a year to start again: ';

  let module = null;
  let run = null; // the current run, as made by begin()
  let runs = 0;

  // A run: its element in the transcript, the deliveries of standard input
  // handed to it, and how much of its screen stream (output and echoes) is
  // shown: `text` is the stream decoded so far, `put` how much of it is in
  // the transcript's text (the rest, the line the program has not ended,
  // is the prompt at the field).
  function begin(element) {
    if (!element) {
      element = document.createElement('div');
      element.className = 'run';
      transcript.append(element);
    }
    const out = document.createElement('span');
    element.prepend(out);
    keepingFocus(() => element.append(line));
    runs += 1;
    run = { element, out, deliveries: [], shown: 0, text: '', put: 0, decoder: new TextDecoder(), stdout: new Uint8Array(0), closed: false, ended: false, status: null };
    end.disabled = false;
    status.textContent = 'The program is running: type a year and press Enter.';
    step();
  }

  // Moving the field in the document takes the focus from it; it is given
  // back, so that a phone's keyboard stays up.
  function keepingFocus(move) {
    const had = document.activeElement === year || document.activeElement === end;
    move();
    if (had) year.focus({ preventScroll: true });
  }

  function show(upTo) {
    if (upTo > run.put) {
      run.out.append(run.text.slice(run.put, upTo));
      run.put = upTo;
    }
  }

  // Runs the program on the run's deliveries and shows what it has written
  // since.  Once the input is closed, a read beyond its last line meets the
  // end of input, as every read after it does: the program, which ends at
  // its second end of input at the latest, is run until it ends.
  function step() {
    let result;
    try {
      result = FeastdatesReplay.run(module, run.deliveries);
      for (let extra = 0; !result.exited && run.closed && extra < 8; extra++) {
        run.deliveries.push(FeastdatesReplay.delivery(new Uint8Array(0), ''));
        result = FeastdatesReplay.run(module, run.deliveries);
      }
    } catch (error) {
      // A trap of the module (no build of the program has one): the run
      // ends as a program killed by the system would.
      finish(null, `The program stopped: ${error.message}.`);
      return;
    }
    run.text += run.decoder.decode(result.screen.subarray(run.shown), { stream: !result.exited });
    run.shown = result.screen.length;
    run.stdout = result.stdout;
    if (result.exited) {
      const last = run.deliveries[result.consumed - 1];
      finish(result.status, explain(result.status, !last || last.bytes.length === 0));
      return;
    }
    const cut = run.text.lastIndexOf('\n') + 1;
    show(cut);
    prompt.textContent = run.text.slice(cut);
    root.dataset.state = 'waiting';
    reveal();
  }

  // What an exit status says, in words; `atEnd` tells whether the last
  // read met the end of input.
  function explain(code, atEnd) {
    const words = {
      0: 'The program ended normally: it read the year 0.',
      101: 'Writing the output failed.',
      106: atEnd
        ? 'The input ended before a year.'
        : 'The line read is not a year: a year is a 32-bit whole number, in decimal, or in hexadecimal after $, or in binary after %.',
      215: 'The calculation for that year overflowed the 32-bit range: from the year 178953210 on, the Passover rule does.',
    };
    return `${words[code] || `Reading the input failed, with the system's error code ${code}.`} (Exit status ${code}.)`;
  }

  // The end of a run: its whole stream stays in the transcript as written,
  // and the status line says why it ended.
  function finish(code, why) {
    show(run.text.length);
    run.ended = true;
    run.status = code;
    keepingFocus(() => transcript.after(line));
    prompt.textContent = kAfterEnd;
    end.disabled = true;
    status.textContent = `${why} Type a year, or press Start again, to run it again.`;
    root.dataset.status = code === null ? '' : String(code);
    root.dataset.state = 'ended';
    reveal();
  }

  // Hands `lines` ([text, line end] pairs) to the program, in a new run
  // when the last one has ended; `close` ends the input after them.
  function hand(lines, close) {
    if (run.ended) begin();
    for (const [text, ending] of lines) {
      run.deliveries.push(FeastdatesReplay.delivery(encoder.encode(text + ending), text + (ending ? '\r\n' : '')));
    }
    run.closed = close;
    step();
  }

  // The line as typed, taken from the field.
  function take() {
    const text = year.value;
    year.value = '';
    return text;
  }

  // The newest output, the field and the page's controls in view, above a
  // phone's keyboard too.
  function reveal() {
    controls.scrollIntoView({ block: 'nearest' });
    if (document.activeElement === year) line.scrollIntoView({ block: 'nearest' });
  }

  // Enter, as the form's submission: a phone's keyboard sends it so too.
  line.addEventListener('submit', (event) => {
    event.preventDefault();
    if (module) hand([[take(), '\n']], false);
  });

  year.addEventListener('keydown', (event) => {
    if (event.isComposing || !event.ctrlKey || event.altKey || event.metaKey || event.key.toLowerCase() !== 'd') return;
    // Ctrl-D hands over the line as it stands, without a line end, as on
    // a Linux terminal; on an empty line that is a delivery of nothing,
    // the end of input.
    event.preventDefault();
    if (!module || (run.ended && year.value === '')) return;
    hand([[take(), '']], false);
  });

  // A paste of many lines is many lines: each is handed over in turn, and
  // its echo shows where the program reads it, as if typed at that prompt.
  // What stands after the last line break stays in the field.
  year.addEventListener('paste', (event) => {
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (!/[\r\n]/.test(text) || !module) return;
    event.preventDefault();
    const value = year.value;
    const lines = (value.slice(0, year.selectionStart) + text + value.slice(year.selectionEnd)).split(/\r\n|\r|\n/);
    year.value = lines.pop();
    hand(lines.map((piece) => [piece, '\n']), false);
  });

  // End closes the input: a line typed so far is handed over, and every
  // read after it meets the end of input.
  end.addEventListener('click', () => {
    if (run.ended) return;
    const text = take();
    hand(text ? [[text, '']] : [], true);
  });

  again.addEventListener('click', () => {
    year.value = '';
    begin();
    year.focus({ preventScroll: true });
    reveal();
  });

  // A phone's keyboard coming up shrinks the visual viewport; a pinch zoom
  // too, which is left alone while the field has no focus.
  if (window.visualViewport) {
    visualViewport.addEventListener('resize', () => {
      if (document.activeElement === year) reveal();
    });
  }

  // For the page's tests and for anyone curious in the console.
  window.feastdates = {
    stdout: () => (run ? run.stdout.slice() : new Uint8Array(0)),
    ended: () => Boolean(run && run.ended),
    status: () => (run && run.ended ? run.status : null),
    runs: () => runs,
  };

  // A page opened from a file may not fetch the module, but may run a
  // script beside it: the build writes the module's bytes into one.
  function fromFile() {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'feastdates-module.js';
      script.onload = () => {
        const hex = window.feastdatesModuleHex;
        const bytes = new Uint8Array(hex.length / 2);
        for (let i = 0; i < bytes.length; i++) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
        resolve(WebAssembly.compile(bytes));
      };
      script.onerror = () => reject(new Error('feastdates-module.js is missing'));
      document.head.append(script);
    });
  }

  const served = /^https?:$/.test(location.protocol);
  (location.protocol === 'file:' ? fromFile() : FeastdatesReplay.compile('feastdates.wasm')).then(
    (compiled) => {
      module = compiled;
      year.disabled = false;
      again.disabled = false;
      begin(transcript.querySelector('.run'));
      year.focus({ preventScroll: true });
      performance.mark('feastdates-first-prompt');
      document.body.dataset.ready = 'true';
      // The page's files kept for use offline, where the page is served.
      if (served && 'serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
    },
    (error) => {
      status.textContent = served
        ? `The program could not be loaded: ${error.message}.`
        : 'This browser does not let a page opened from a file load the program. Serve the folder instead: run ' +
          '`python3 -m http.server --bind 127.0.0.1` in it, then open http://127.0.0.1:8000/.';
      root.dataset.state = 'failed';
    }
  );
})();
