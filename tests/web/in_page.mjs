// SPDX-License-Identifier: MIT
// Functions the tests run in the page, which each engine's driver sends as
// their source: the fit of the page in its viewport, a paste, a wait on
// the page's state.

// kFits: whether the page scrolls sideways, and where the text field and
// the newest output are against the viewport (as the visual viewport, a
// phone's keyboard taken off, gives it).
export const kFits = `() => {
  const root = document.documentElement;
  const view = window.visualViewport || { offsetTop: 0, height: innerHeight, width: innerWidth };
  const inView = (element) => {
    const box = element.getBoundingClientRect();
    return box.height > 0 && box.top >= view.offsetTop - 1 && box.bottom <= view.offsetTop + view.height + 1 && box.left >= -1 && box.right <= view.width + 1;
  };
  const runs = document.querySelectorAll('#transcript .run');
  const last = runs[runs.length - 1];
  // The newest output's last line: the run's bottom, above the field.
  const range = document.createRange();
  range.selectNodeContents(last.querySelector('span'));
  const lines = Array.from(range.getClientRects()).filter((box) => box.height > 0);
  const newest = lines[lines.length - 1];
  return {
    width: root.clientWidth,
    scrollWidth: root.scrollWidth,
    fieldInView: inView(document.getElementById('year')),
    newestInView: !newest || (newest.top >= view.offsetTop - 1 && newest.bottom <= view.offsetTop + view.height + 1),
  };
}`;

// In the page: a paste of `text` on the focused element, as the clipboard
// hands it to a page, a cancelable paste event carrying the text.
export function pasteInPage(text) {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
  // Firefox leaves a constructed event's clipboard data empty: the event
  // then carries the text as its own property, which a page's listener
  // reads alike.
  if (event.clipboardData?.getData('text/plain') !== text) Object.defineProperty(event, 'clipboardData', { value: data });
  (document.activeElement || document.body).dispatchEvent(event);
}

// In the page: resolves once the page's state (data-state on its root) is
// `state`; rejects at once when the page has failed, with what its status
// says, and after `limitMs` without the state, naming the state it is in
// (a bound for a test that would otherwise wait for ever: the page changes
// its state within the event that changes it).
export function waitForStateInPage(state, limitMs = 120_000) {
  return new Promise((resolve, reject) => {
    const root = document.documentElement;
    const said = () => document.querySelector('#status')?.textContent;
    const observer = new MutationObserver(() => check());
    const stop = (settle, value) => {
      observer.disconnect();
      clearTimeout(limit);
      settle(value);
    };
    const check = () => {
      const now = root.dataset.state;
      if (now === state) stop(resolve);
      else if (now === 'failed') stop(reject, new Error(`the page failed: ${said()}`));
    };
    const limit = setTimeout(
      () => stop(reject, new Error(`the page is still ${root.dataset.state} after ${limitMs / 1000} s, never ${state}: ${said()}`)),
      limitMs
    );
    observer.observe(root, { attributes: true, attributeFilter: ['data-state'] });
    check();
  });
}

// kTargets: each control's box in CSS px, that a pointer or a finger
// aims at (WCAG 2.2, 2.5.8, asks for 24 by 24 at least).  Resolves to
// [{ id, width, height }].
export const kTargets = `() => Array.from(document.querySelectorAll('input, button, a[href]'))
  .filter((element) => element.getClientRects().length > 0)
  .map((element) => {
    const box = element.getBoundingClientRect();
    return { id: element.id || element.textContent.trim(), width: box.width, height: box.height };
  })`;

// kNewestAnswer: the first line of the newest answer (the first line with
// text after the line of the latest year handed over) and the field,
// against the viewport: whether each is in view, and their boxes.
export const kNewestAnswer = `(prompt) => {
  const runs = document.querySelectorAll('#transcript .run');
  const output = runs[runs.length - 1].querySelector('span');
  const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
  const nodes = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);
  const text = nodes.map((node) => node.data).join('');
  // The answer after the last prompt's line, its first line with text.
  let at = text.indexOf('\\n', text.lastIndexOf(prompt)) + 1;
  while (at < text.length && /[\\r\\n]/.test(text[at])) at++;
  const end = text.indexOf('\\r', at);
  const range = document.createRange();
  const place = (offset, edge) => {
    for (const node of nodes) {
      if (offset <= node.data.length) return range[edge](node, offset);
      offset -= node.data.length;
    }
  };
  place(at, 'setStart');
  place(end < 0 ? text.length : end, 'setEnd');
  const view = window.visualViewport || { offsetTop: 0, height: innerHeight };
  const seen = (box) => box.height > 0 && box.top >= view.offsetTop - 1 && box.bottom <= view.offsetTop + view.height + 1;
  // The boxes of the line's text (WebKit adds an empty one at the end of
  // the line before).
  const boxes = Array.from(range.getClientRects()).filter((box) => box.width > 0);
  const line = { top: Math.min(...boxes.map((box) => box.top)), bottom: Math.max(...boxes.map((box) => box.bottom)), height: boxes.length };
  const field = document.getElementById('year').getBoundingClientRect();
  return { line: range.toString(), lineInView: seen(line), fieldInView: seen(field), lineTop: line.top, fieldBottom: field.bottom, height: view.height };
}`;

// In the page: resolves once the registration's newest worker has
// settled: after an update check, any worker installing or waiting has
// become active (it skips waiting) or failed (redundant), and the active
// one is activated.  Resolves to this origin's cache names, the active
// worker's state and whether a new worker failed to install.
export function settledInPage() {
  return (async () => {
    const registration = await navigator.serviceWorker.ready;
    // A server that gives no worker script fails the check itself, and
    // the worker stays.
    await registration.update().catch(() => {});
    let failed = false;
    for (let worker; (worker = registration.installing || registration.waiting); ) {
      await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
      if (worker.state === 'redundant') failed = true;
    }
    // Skipping its wait, it is active at once, and activated once its
    // activate event's work (the old caches' removal) has ended.
    const active = registration.active;
    while (active.state === 'activating') {
      await new Promise((resolve) => active.addEventListener('statechange', resolve, { once: true }));
    }
    return { caches: (await caches.keys()).sort(), active: registration.active?.state, failed };
  })();
}

// In the page: resolves once a service worker controls it.
export function controlledInPage() {
  return navigator.serviceWorker.controller
    ? true
    : new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true }));
}
