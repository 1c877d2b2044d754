// What the browser tests share: Debian's Chromium driven by playwright-core against the web build
// served on 127.0.0.1, and the game opened in a phone-sized touch context.
import { after, before } from 'node:test';
import path from 'node:path';
import { launchChromium } from '../../tools/browser.mjs';
import { startServer } from '../../tools/serve.mjs';

export const site = process.env.WEB_SITE ?? path.resolve('build/web/site');
export const phone = { width: 390, height: 844 };

export function launchBrowser() {
  return launchChromium();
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

// The centre of an interface element, in the page's pixels, once it is on screen, at least
// `wide` game pixels wide (buttons pop in and breathe about their centre, so it stays put).
export async function centreOf(page, path, wide = 40) {
  const handle = await page.waitForFunction(
    ([element, least]) => {
      const box = window.rayrunner.screenBox(element);
      return box && box[2] - box[0] > least ? box : null;
    },
    [path, wide],
    { polling: 100, timeout: 30000 },
  );
  const [left, bottom, right, top] = await handle.jsonValue();
  const { screen } = await page.evaluate(() => window.rayrunner.state());
  const ratio = screen[0] / phone.width;
  return { x: (left + right) / 2 / ratio, y: (screen[1] - (bottom + top) / 2) / ratio };
}
