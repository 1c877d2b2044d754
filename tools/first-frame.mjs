// How long the web build takes, in headless Chromium, from the start of navigation to the first
// level waiting in its main menu (its first frames drawn). Cold: a browser started afresh for
// each run, with empty caches. Warm: the same page opened again in that browser, from its caches
// (and its service worker, once it has taken over).
//   node tools/first-frame.mjs [SITE_DIR] [--runs N]     (default build/web/site, 5 runs)
import path from 'node:path';
import { launchChromium } from './browser.mjs';
import { startServer } from './serve.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 5;
if (!Number.isInteger(runs) || runs < 1) {
  console.error('usage: node tools/first-frame.mjs [SITE_DIR] [--runs N]');
  process.exit(2);
}
const site = path.resolve(args[0] ?? 'build/web/site');
const server = await startServer({ root: site, port: 0, host: '127.0.0.1' });
const url = `http://127.0.0.1:${server.address().port}/index.html`;

async function menuOnScreen(page) {
  await page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu', null, {
    timeout: 60000,
    polling: 'raf',
  });
  return page.evaluate(() => performance.now());
}

const cold = [];
const warm = [];
try {
  for (let run = 0; run < runs; ++run) {
    const browser = await launchChromium();
    try {
      const context = await browser.newContext({
        viewport: { width: 390, height: 844 },
        hasTouch: true,
      });
      const page = await context.newPage();
      await page.goto(url);
      cold.push(await menuOnScreen(page));
      await page.waitForTimeout(1500); // the service worker installs once the game is up
      for (let again = 0; again < 2; ++again) {
        await page.goto(url);
        warm.push(await menuOnScreen(page));
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  server.close();
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
for (const [name, values] of [
  ['cold', cold],
  ['warm', warm],
]) {
  console.log(
    `${name}: median ${median(values).toFixed(0)} ms, ` +
      `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)} ms over ` +
      `${values.length} runs (${values.map((v) => v.toFixed(0)).join(', ')})`,
  );
}
