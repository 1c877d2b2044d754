// What the browser tests share: Debian's Chromium driven by playwright-core against the web build
// served on 127.0.0.1, and the game opened in a phone-sized touch context.
import { after, before } from 'node:test';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/serve.mjs';

export const site = process.env.WEB_SITE ?? path.resolve('build/web/site');
export const phone = { width: 390, height: 844 };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('Chromium was not found on PATH (set CHROMIUM to its path)');
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // WebGL 2 through SwiftShader; no background traffic on a machine without a network.
    args: [
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  });
}

// The served site and one browser for every test of the file that calls it.
export function useBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await startServer({ root: site, port: 0, host: '127.0.0.1' });
    shared.origin = `http://127.0.0.1:${shared.server.address().port}`;
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

export const menuShown = (page, timeout = 30000) =>
  page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu', null, { timeout });

// The game in a fresh context, waiting in its main menu; console errors and page errors are
// collected in `problems`, every console line in `messages`; `query` is the address's query.
// `touch: false` is a desktop browser, with a mouse and a keyboard; `reducedMotion: 'reduce'`
// emulates the system's setting.
export async function openGame(
  shared,
  {
    viewport = phone,
    deviceScaleFactor = 1,
    init,
    query = '',
    touch = true,
    reducedMotion = 'no-preference',
  } = {},
) {
  const context = await shared.browser.newContext({
    viewport,
    deviceScaleFactor,
    hasTouch: touch,
    isMobile: touch,
    reducedMotion,
  });
  const page = await context.newPage();
  const problems = [];
  const messages = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    messages.push(message.text());
    if (message.type() === 'error') problems.push(message.text());
  });
  if (init) await page.addInitScript(init);
  await page.goto(`${shared.origin}/index.html${query}`);
  await menuShown(page);
  return { context, page, problems, messages };
}
