// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, driven by playwright-core:
// FEASTDATES_CHROMIUM, or chromium on PATH.  As root it runs only without
// its sandbox.
import { pasteInPage, waitForStateInPage } from './in_page.mjs';
import { onPath, using } from './processes.mjs';

function chromiumOptions() {
  const args = typeof process.getuid === 'function' && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return { executablePath: process.env.FEASTDATES_CHROMIUM || onPath('chromium'), headless: true, args };
}

// Resolves to the playwright Browser.
export async function launchChromium() {
  const { chromium } = await import('playwright-core');
  return chromium.launch(chromiumOptions());
}

// The same on a profile of its own in the folder `profile`, as a user's
// browser is (not a private window, where Chromium installs no web app).
// Resolves to the playwright BrowserContext.
export async function launchChromiumProfile(profile) {
  const { chromium } = await import('playwright-core');
  return chromium.launchPersistentContext(profile, chromiumOptions());
}

// Runs `body` with a Browser of launchChromium(), closed afterwards.
export function withChromium(body) {
  return using(async () => {
    const browser = await launchChromium();
    return { browser, stop: () => browser.close() };
  }, ({ browser }) => body(browser));
}

// Runs `body` with a BrowserContext of launchChromiumProfile(), closed
// afterwards.
export function withChromiumProfile(profile, body) {
  return using(async () => {
    const context = await launchChromiumProfile(profile);
    return { context, stop: () => context.close() };
  }, ({ context }) => body(context));
}

// The shared scenario's driver (tests/web/scenario.mjs) over a playwright
// Page, and the means of Chromium's emulation: the viewport in CSS px
// (resolving to the size the page has), a media type ('print', 'screen'),
// a colour scheme.
export function chromiumDriver(page) {
  return {
    goto: (url) => page.goto(url),
    type: (text) => page.keyboard.type(text),
    press: (key) => page.keyboard.press(key),
    paste: (text) => page.evaluate(pasteInPage, text),
    evaluate: (source, ...args) => page.evaluate(([fn, list]) => (0, eval)(`(${fn})`)(...list), [source, args]),
    waitForState: (state) => page.evaluate(waitForStateInPage, state),
    screenshot: (file) => page.screenshot({ path: file }),
    focusedId: () => page.evaluate(() => document.activeElement?.id ?? ''),
    view: async (width, height) => {
      await page.setViewportSize({ width, height });
      return page.evaluate(() => [innerWidth, innerHeight]);
    },
    media: (type) => page.emulateMedia({ media: type }),
    scheme: (value) => page.emulateMedia({ colorScheme: value }),
  };
}
