// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, driven by playwright-core:
// FEASTDATES_CHROMIUM, or chromium on PATH.  As root it runs only without
// its sandbox.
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
