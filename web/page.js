// SPDX-License-Identifier: MIT
// The page: the program's console as a transcript of what it wrote, with a
// text field at its prompt, on top of the system interface of
// wasi-console.js, where the program runs once and waits in its read for
// each line.  The field is the console in cooked mode: it edits the line,
// Enter hands it over, and what was handed over is echoed after the prompt
// in the transcript.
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
  const copy = $('copy');
  const status = $('status');
  const progress = $('progress');
  const heard = $('heard');
  const controls = $('controls');
  const kAfterEnd = 'Type a year to start again: ';
  // A batch of more lines than this is answered with a progress line, and
  // heard as one summary.
  const kBatch = 1;
  // The longest address the page writes for the lines of a run: a longer
  // one would be no link to share.
  const kLongestAddress = 4096;
  // Made when first needed: the first Intl.NumberFormat of a page takes
  // Chromium some 15 ms, which would delay the first prompt.
  let numbers = null;
  const number = { format: (value) => (numbers || (numbers = new Intl.NumberFormat('en'))).format(value) };
  // Lines of the transcript a block of its own, and blocks a group.
  const kBlockLines = 64;
  const kGroupBlocks = 16;
  // Groups a run shows at most: a million lines.
  const kShownGroups = 976;

  let module = null;
  let run = null; // the current run, as made by begin()
  let runs = 0;
  let firstPrompt = false;
  // While the page starts the first run: it is laid out once, after.
  let starting = false;

  // A run: its element in the transcript, the program's run (wasi-console's),
  // and what of the screen's stream is shown: `shown` bytes of it, decoded
  // into `parts` (the transcript's text, in whole lines) and `tail` (the
  // line the program has not ended, the prompt at the field); `query`, the
  // lines handed over as the page's address (null once too long); `batch`,
  // lines being answered.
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
    run = { element, out, group: null, folded: 0, note: null, program: null, shown: 0, parts: [], tail: '', decoder: new TextDecoder(), query: '', batch: null, ended: false, status: null };
    end.disabled = false;
    again.disabled = true;
    status.textContent = 'The program is running: type a year and press Enter.';
    root.dataset.state = 'running';
    address();
    try {
      const owner = run;
      owner.program = FeastdatesConsole.start(module, (program) => slice(owner, program));
    } catch (error) {
      finish(null, `The program could not start: ${error.message}.`);
    }
  }

  // Moving the field in the document takes the focus from it; it is given
  // back, so that a phone's keyboard stays up.
  function keepingFocus(move) {
    const had = document.activeElement === year || document.activeElement === end || document.activeElement === again;
    move();
    if (had) year.focus({ preventScroll: true });
  }

  // `text`, whole lines the program wrote (and their echoes), shown: in
  // blocks of some lines each, and the blocks in groups, so that the browser
  // lays out and paints only the groups in view (the style gives them
  // content-visibility), and in the newest group only the newest blocks,
  // however long the transcript grows.
  function show(text) {
    if (!text) return;
    run.parts.push(text);
    for (let put = 0; put < text.length; ) {
      let cut = put;
      for (let lines = 0; lines < kBlockLines && cut < text.length; lines++) {
        const next = text.indexOf('\n', cut);
        cut = next < 0 ? text.length : next + 1;
      }
      if (!run.group || run.group.childNodes.length >= kGroupBlocks) {
        run.group = document.createElement('span');
        run.out.append(run.group);
        if (run.out.childElementCount > kShownGroups) fold();
      }
      const block = document.createElement('span');
      block.textContent = text.slice(put, cut);
      run.group.append(block);
      put = cut;
    }
  }

  // The oldest group of a run's transcript taken out of the page, for one
  // that has grown too long for a browser to lay out (some 1.6 million
  // lines of it, 30 million CSS px, are the most that browsers place): its
  // text stays in the run, which Copy copies whole.
  function fold() {
    const oldest = run.out.firstElementChild;
    let lines = 0;
    for (const block of oldest.children) lines += block.textContent.split('\n').length - 1;
    oldest.remove();
    run.folded += lines;
    if (!run.note) {
      run.note = document.createElement('p');
      run.note.className = 'folded';
      run.element.prepend(run.note);
    }
    run.note.textContent = `The first ${number.format(run.folded)} lines of this run are left out of the page, which would be too long to show; Copy the run copies them too.`;
  }

  // After each slice of the program's running (the program waits for a
  // line, has ended, or has run its milliseconds and goes on in a later
  // task).
  function slice(owner, program) {
    if (owner !== run) return; // a run left by Start again
    const screen = program.screen();
    const tail = run.tail + run.decoder.decode(screen.subarray(run.shown), { stream: !program.exited });
    run.shown = screen.length;
    const cut = program.exited ? tail.length : tail.lastIndexOf('\n') + 1;
    show(tail.slice(0, cut));
    run.tail = tail.slice(cut);
    if (run.batch) tell(program);
    if (program.exited) {
      if (program.trap) {
        // A trap of the module (no build of the program has one): the run
        // ends as a program killed by the system would.
        finish(null, `The program stopped: ${program.trap.message}.`);
      } else {
        finish(program.status, explain(program.status, program.endedAtEnd));
      }
      return;
    }
    prompt.textContent = run.tail;
    if (program.waiting) {
      root.dataset.state = 'waiting';
      if (!firstPrompt) {
        // The first prompt written, and drawn: the task after the next
        // frame's rendering.
        firstPrompt = true;
        performance.mark('feastdates-first-prompt');
        requestAnimationFrame(() => setTimeout(() => performance.mark('feastdates-first-prompt-drawn'), 0));
      }
    }
    // The newest output in view as it comes, as a console scrolls.
    if (!starting) reveal();
  }

  // A batch's progress, and once it is answered, what is heard of it;
  // a single line's answer is heard as it is.
  function tell(program) {
    const { batch } = run;
    const done = Math.min(program.consumed - batch.from, batch.count);
    if (!program.waiting && !program.exited && done < batch.count) {
      if (batch.count <= kBatch) return;
      progress.hidden = false;
      progress.textContent = `Answering the pasted lines: ${number.format(done)} of ${number.format(batch.count)}.`;
      return;
    }
    progress.hidden = true;
    progress.textContent = '';
    const answer = lastAnswer(program);
    const label = program.lastRead.trim() || (batch.ending ? 'an empty line' : 'the end of input');
    const count = done < batch.count ? `${number.format(done)} of the ${number.format(batch.count)}` : number.format(done);
    const last = answer ? `${label}: ${answer}` : `${label}.`;
    heard.textContent = batch.count > kBatch ? `Answered ${count} pasted lines. The last, ${last}` : last;
    run.batch = null;
  }

  // The program's answer to the newest line: what it wrote after the echo
  // of that line, up to its next prompt, as one line of words; 'no dates'
  // for a line it answered with its prompt alone, nothing when it ended.
  function lastAnswer(program) {
    const screen = program.screen();
    let stop = screen.length;
    if (!program.exited) stop = screen.lastIndexOf(0x0a) + 1;
    const words = new TextDecoder()
      .decode(screen.subarray(program.echoEnd, Math.max(program.echoEnd, stop)))
      .split(/\r?\n/)
      .map((piece) => piece.trim())
      .filter(Boolean)
      .join(' ');
    return words || (program.exited ? '' : 'no dates.');
  }

  // What an exit status says, in words; `atEnd` tells whether the program
  // met the end of input where it looked for a year.
  function explain(code, atEnd) {
    const words = {
      0: 'The program ended normally: it read the year 0.',
      101: 'Writing the output failed.',
      106: atEnd
        ? 'The input ended before a year.'
        : 'The line read is not a year. A year is a number such as 2024, from -2147483648 to 2147483647, ' +
          'written in decimal, or in hexadecimal after $ (as $7E8), or in binary after % (as %11111101000).',
      215: 'The dates for that year cannot be worked out: its numbers grow too large for the program. ' +
        'From the year 178953210 on, those of the Passover rule do.',
    };
    return `${words[code] || `Reading the input failed, with the system's error code ${code}.`} (Exit status ${code}.)`;
  }

  // The end of a run: its whole stream stays in the transcript as written,
  // and the status line says why it ended.
  function finish(code, why) {
    show(run.tail);
    run.tail = '';
    run.ended = true;
    run.status = code;
    run.batch = null;
    progress.hidden = true;
    keepingFocus(() => transcript.after(line));
    prompt.textContent = kAfterEnd;
    end.disabled = true;
    again.disabled = false;
    status.textContent = `${why} Type a year, or press Start again, to run it again.`;
    root.dataset.status = code === null ? '' : String(code);
    root.dataset.state = 'ended';
    reveal();
  }

  // Hands `texts` to the program, each with `ending` after it (a line end,
  // or none for Ctrl-D), in a new run when the last one has ended; `close`
  // ends the input after them.  The program answers in a task of its own.
  function hand(texts, ending, close) {
    if (run.ended) begin();
    const { program } = run;
    program.deliverLines(texts, ending, ending ? '\r\n' : '');
    for (let i = 0; i < texts.length && run.query !== null && (ending || close); i++) {
      run.query += (run.query ? ',' : '') + encodeURIComponent(texts[i]).replace(/%24/g, '$');
      if (run.query.length > kLongestAddress) run.query = null;
    }
    if (texts.length > 0) run.batch = { from: program.delivered - texts.length, count: texts.length, ending };
    if (close) program.close();
    if (texts.length > 0 || close) {
      again.disabled = false;
      root.dataset.state = 'running';
    }
    address();
  }

  // The page's address follows the lines handed to the current run, so that
  // it opens the page with them typed and answered: ?2024,2030.
  function address() {
    if (!history.replaceState || location.protocol === 'file:') return;
    const query = run.query || '';
    const url = location.pathname + (query ? `?${query}` : '') + location.hash;
    if (url !== location.pathname + location.search + location.hash) history.replaceState(history.state, '', url);
  }

  // The lines of the address it was opened with: ?2024,2030.
  function linked() {
    const query = location.search.slice(1);
    if (!query) return [];
    return query.split(',').map((piece) => {
      try {
        return decodeURIComponent(piece.replace(/\+/g, ' '));
      } catch {
        return piece;
      }
    });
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
    if (module) hand([take()], '\n', false);
  });

  year.addEventListener('keydown', (event) => {
    if (event.isComposing || !event.ctrlKey || event.altKey || event.metaKey || event.key.toLowerCase() !== 'd') return;
    // Ctrl-D hands over the line as it stands, without a line end, as on
    // a Linux terminal; on an empty line that is a delivery of nothing,
    // the end of input.
    event.preventDefault();
    if (!module || (run.ended && year.value === '')) return;
    hand([take()], '', false);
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
    hand(lines, '\n', false);
  });

  // End closes the input: a line typed so far is handed over, and every
  // read after it meets the end of input, so that the program answers it
  // and ends.
  end.addEventListener('click', () => {
    if (run.ended) return;
    const text = take();
    hand(text ? [text] : [], '', true);
  });

  again.addEventListener('click', () => {
    year.value = '';
    begin();
    year.focus({ preventScroll: true });
    reveal();
  });

  // The current run's text as the program wrote it and the console echoed
  // it, CR LF and all.
  const textOf = (which) => (which ? which.parts.join('') + which.tail : '');
  copy.addEventListener('click', async () => {
    if (!run) return;
    const text = textOf(run);
    try {
      await navigator.clipboard.writeText(text);
      heard.textContent = 'The run is copied.';
    } catch (error) {
      heard.textContent = `The run could not be copied: ${error.message}.`;
    }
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
    stdout: () => (run && run.program ? run.program.stdout().slice() : new Uint8Array(0)),
    ended: () => Boolean(run && run.ended),
    status: () => (run && run.ended ? run.status : null),
    runs: () => runs,
    text: () => textOf(run),
  };

  // The module, compiled at once from the bytes that the build writes into
  // feastdates-module.js in hexadecimal: a script that the page loads before
  // this one, served or opened from a file (where a browser fetches no
  // module), so that the bytes are there when this script runs.  (A fetch of
  // the module, preloaded, answered Chromium some 12 ms after this script
  // had started.)  Compiled once: every run instantiates it from memory, so
  // that the page goes on working offline.
  function compileModule() {
    const hex = window.feastdatesModuleHex;
    if (typeof hex !== 'string') throw new Error('feastdates-module.js is missing');
    let bytes;
    if (typeof Uint8Array.fromHex === 'function') {
      bytes = Uint8Array.fromHex(hex);
    } else {
      bytes = new Uint8Array(hex.length / 2);
      for (let i = 0; i < bytes.length; i++) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    }
    return FeastdatesConsole.compileBytes(bytes);
  }

  const served = /^https?:$/.test(location.protocol);
  Promise.resolve().then(compileModule).then(
    (compiled) => {
      module = compiled;
      year.disabled = false;
      copy.disabled = false;
      // The years of the address, typed and answered.
      const years = linked();
      starting = true;
      try {
        begin(transcript.querySelector('.run'));
      } finally {
        starting = false;
      }
      // Focus and scrolling lay the page out: once, after every change the
      // first run made.
      year.focus({ preventScroll: true });
      reveal();
      if (years.length > 0) hand(years, '\n', false);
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
