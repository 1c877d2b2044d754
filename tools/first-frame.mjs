// How long the web build takes, in headless Chromium, from the start of navigation to its first
// frame on the screen (the first level waiting in its main menu), beside a trivial WebGL 2 page
// (a canvas, one triangle) and a blank page, each in a browser started afresh with empty
// caches, in turn, at the CPU's own speed and under a CPU slowdown. For each page: the median
// and the spread of the first frame, and the longest main-thread task until then (the page
// cannot answer a tap meanwhile); for the game, the split of its start (the performance marks
// the page and the game make on the way) and the warm start (the page opened again in the same
// browser, from its caches and its service worker). `--beside DIR` measures another build of the
// game in turn too (the one before a change), `--phone-network` downloads at a phone's 1.6 Mbit/s
// with 150 ms of latency.
//   node tools/first-frame.mjs [SITE_DIR] [--runs N] [--slowdown R] [--beside DIR] [--phone-network]
//   (default build/web/site, 7 runs, a slowdown of 4; --slowdown 1 measures at 1x only)
import path from 'node:path';
import { emulatePhoneNetwork, launchChromium } from './browser.mjs';
import { startServer } from './serve.mjs';
import { trivialPage as makeTrivialPage } from './trivial-page.mjs';

const args = process.argv.slice(2);
const textOption = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : undefined;
};
const option = (name, fallback) => Number(textOption(name) ?? fallback);
const flag = (name) => args.includes(name) && Boolean(args.splice(args.indexOf(name), 1));
const runs = option('--runs', 7);
const slowdown = option('--slowdown', 4);
const beside = textOption('--beside');
const phoneNetwork = flag('--phone-network');
if (!Number.isInteger(runs) || runs < 1 || !(slowdown >= 1) || args.length > 1) {
  console.error(
    'usage: node tools/first-frame.mjs [SITE_DIR] [--runs N] [--slowdown R] [--beside DIR] [--phone-network]',
  );
  process.exit(2);
}
const serve = async (dir) => {
  const server = await startServer({ root: path.resolve(dir), port: 0, host: '127.0.0.1' });
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
};
const served = [await serve(args[0] ?? 'build/web/site')];
if (beside) served.push(await serve(beside));
const { origin } = served[0];

// Each page marks the frame that draws its first picture "first frame": the game's is its first
// level waiting in its main menu, the trivial page's its triangle, the blank page's its first
// animation frame.
const trivialPage = makeTrivialPage({ antialias: false, spinning: false });
const blankPage =
  "<!doctype html><html><body><script>requestAnimationFrame(() => performance.mark('first frame'))</script></body></html>";

const menuShown = () =>
  document.getElementById('loading')?.hidden === true &&
  window.rayrunner?.state().state === 'MainMenu';
const games = beside ? ['game', 'beside'] : ['game'];
const pages = {
  game: { url: `${origin}/index.html`, menuShown },
  ...(beside && { beside: { url: `${served[1].origin}/index.html`, menuShown } }),
  trivial: { url: `${origin}/trivial.html`, body: trivialPage },
  blank: { url: `${origin}/blank.html`, body: blankPage },
};

// Every main-thread task over 50 ms, from before the page's own scripts; and the time of the
// animation frame after the page's first frame, when that frame is on the screen. The tool waits
// for it without asking for animation frames itself: on a fresh start every frame drawn holds
// the GPU up, and a poller's frames would slow down only the pages whose main thread is free.
const watchPage = () => {
  window.longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      window.longTasks.push({ start: entry.startTime, duration: entry.duration });
  }).observe({ type: 'longtask', buffered: true });
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    if (name === 'first frame') {
      requestAnimationFrame(() => {
        window.firstFrameShown ??= performance.now();
      });
    }
    return mark(name, ...rest);
  };
};

// The first animation frame after the page's first frame, in ms from the start of navigation;
// the longest task begun by then; the marks made by then.
async function firstFrame(page, menuShown) {
  await page.waitForFunction(() => window.firstFrameShown !== undefined, null, {
    timeout: 60000,
    polling: 10,
  });
  const at = await page.evaluate(() => window.firstFrameShown);
  if (menuShown && !(await page.evaluate(menuShown)))
    throw new Error('the first frame came without the main menu or under the loading screen');
  await page.waitForTimeout(200); // the observer hears of the last tasks a little later
  return page.evaluate((until) => {
    const tasks = window.longTasks.filter((task) => task.start < until);
    return {
      at: until,
      longestTask: Math.max(0, ...tasks.map((task) => task.duration)),
      marks: performance
        .getEntriesByType('mark')
        .filter((mark) => mark.startTime <= until)
        .map((mark) => [mark.name, mark.startTime]),
    };
  }, at);
}

async function measure(name, rate, warm) {
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 },
      hasTouch: true,
    });
    const page = await context.newPage();
    await page.addInitScript(watchPage);
    if (pages[name].body) {
      await page.route(pages[name].url, (route) =>
        route.fulfill({ contentType: 'text/html', body: pages[name].body }),
      );
    }
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    if (phoneNetwork) await emulatePhoneNetwork(cdp);
    await page.goto(pages[name].url);
    const cold = await firstFrame(page, pages[name].menuShown);
    if (warm) {
      await page.waitForTimeout(1500); // the service worker installs once the game is up
      for (let again = 0; again < 2; ++again) {
        await page.goto(pages[name].url);
        warm.push((await firstFrame(page, pages[name].menuShown)).at);
      }
    }
    return cold;
  } finally {
    await browser.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(0)} ms`;
const spread = (values) =>
  `${ms(median(values))} (${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)})`;

const rates = slowdown > 1 ? [1, slowdown] : [1];
const results = {};
const warm = [];
try {
  for (let run = 0; run < runs; ++run) {
    for (const rate of rates) {
      for (const name of Object.keys(pages)) {
        const key = `${name} ${rate}`;
        (results[key] ??= []).push(
          await measure(name, rate, name === 'game' && rate === 1 ? warm : null),
        );
      }
    }
  }
} finally {
  for (const { server } of served) server.close();
}

console.log(
  `${runs} runs, 390x844 touch, headless Chromium, a fresh browser for each page, in turn` +
    (phoneNetwork ? ', 1.6 Mbit/s and 150 ms' : ''),
);
if (beside) console.log(`beside: the game built in ${beside}`);
for (const rate of rates) {
  console.log(`\nCPU ${rate}x        first frame          longest task until then`);
  for (const name of Object.keys(pages)) {
    const cold = results[`${name} ${rate}`];
    console.log(
      `${name.padEnd(9)} ${spread(cold.map((r) => r.at)).padEnd(20)} ${spread(cold.map((r) => r.longestTask))}`,
    );
  }
  const trivial = median(results[`trivial ${rate}`].map((r) => r.at));
  for (const name of games) {
    const game = median(results[`${name} ${rate}`].map((r) => r.at));
    console.log(`${name} / trivial page: ${(game / trivial).toFixed(2)}`);
    // Each mark at the median of its times, in the order the medians come.
    const byMark = {};
    for (const { marks } of results[`${name} ${rate}`]) {
      for (const [mark, time] of marks) (byMark[mark] ??= []).push(time);
    }
    const split = Object.entries(byMark)
      .map(([mark, times]) => [mark, median(times)])
      .sort((a, b) => a[1] - b[1]);
    if (split.length > 0)
      console.log(
        `the ${name}'s start: ${split.map(([mark, time]) => `${mark} ${ms(time)}`).join(', ')}`,
      );
  }
}
console.log(`\nwarm (the game opened again): ${spread(warm)} over ${warm.length} loads`);
