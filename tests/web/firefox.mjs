// SPDX-License-Identifier: MIT
// Debian's Firefox ESR, headless, driven over WebDriver BiDi by
// puppeteer-core: FEASTDATES_FIREFOX, or firefox-esr on PATH.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pasteInPage, waitForStateInPage } from './in_page.mjs';
import { kChords } from './keys.mjs';
import { onPath, using } from './processes.mjs';

export const kFirefox = process.env.FEASTDATES_FIREFOX || onPath('firefox-esr') || onPath('firefox');

// On a fresh profile of its own that goes when the browser closes.
// Resolves to the puppeteer Browser; its close() also removes the profile.
export async function launchFirefox() {
  const { default: puppeteer } = await import('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'feastdates-firefox-'));
  const remove = () => fs.rmSync(profile, { recursive: true, force: true });
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: kFirefox,
      headless: true,
      userDataDir: profile,
      // A loaded machine may take long over one protocol request.
      protocolTimeout: 300_000,
    });
  } catch (error) {
    remove();
    throw error;
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      remove();
    }
  };
  return browser;
}

// Runs `body` with a Browser of launchFirefox(), closed afterwards.
export function withFirefox(body) {
  return using(async () => {
    const browser = await launchFirefox();
    return { browser, stop: () => browser.close() };
  }, ({ browser }) => body(browser));
}

// The scenario's driver over a puppeteer Page, relative URLs taken from
// `origin`: keys as a user's keyboard sends them, the rest as the page's
// own script would do it.
export function firefoxDriver(page, origin) {
  return {
    goto: (url) => page.goto(new URL(url, origin).href, { waitUntil: 'load', timeout: 0 }),
    type: (text) => page.keyboard.type(text),
    async press(key) {
      const chord = kChords[key];
      if (!chord) throw new Error(`a key the driver does not know: ${key}`);
      for (const name of chord.slice(0, -1)) await page.keyboard.down(name);
      await page.keyboard.press(chord[chord.length - 1]);
      for (const name of chord.slice(0, -1).reverse()) await page.keyboard.up(name);
    },
    paste: (text) => page.evaluate(pasteInPage, text),
    // The function's source and its arguments, as JSON, go over the
    // protocol as one expression.
    evaluate: (source, ...args) => page.evaluate(`(${source})(...${JSON.stringify(args)})`),
    waitForState: (state) => page.evaluate(waitForStateInPage, state),
    screenshot: (file) => page.screenshot({ path: file }),
    focusedId: () => page.evaluate(() => document.activeElement?.id ?? ''),
    // The viewport in CSS px; it resolves to the size the page has.  Over
    // WebDriver BiDi puppeteer emulates no media type nor colour scheme.
    view: async (width, height) => {
      await page.setViewport({ width, height });
      return page.evaluate(() => [innerWidth, innerHeight]);
    },
  };
}
