// SPDX-License-Identifier: MIT
// Debian's Firefox ESR, headless, driven over WebDriver BiDi by
// puppeteer-core: FEASTDATES_FIREFOX, or firefox-esr on PATH.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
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
