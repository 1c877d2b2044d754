// How long the web build takes, in headless Chromium, from the start of navigation to the first
// level waiting in its main menu (its first frames drawn).
//   node tools/first-frame.mjs [SITE_DIR]     (default build/web/site)
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { startServer } from './serve.mjs';

const site = path.resolve(process.argv[2] ?? 'build/web/site');
const server = await startServer({ root: site, port: 0, host: '127.0.0.1' });
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim(),
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic'],
});
try {
  for (let run = 1; run <= 3; ++run) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    await page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu', null,
                               { timeout: 60000, polling: 'raf' });
    const ms = await page.evaluate(() => performance.now());
    console.log(`run ${run}: main menu on screen ${ms.toFixed(0)} ms after navigation`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
