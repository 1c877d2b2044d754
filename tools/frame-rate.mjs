// Frames per second and main-thread time per frame of the web build in headless Chromium
// (SwiftShader), in the 390x844 phone context with touch, beside a trivial WebGL 2 page (a
// full-screen canvas, 4x multisampled, a few triangles a frame) measured in turn in the same
// run, at the same scale factor and CPU slowdown.
//
// Each run plays a level from a tap on its main menu through the phases asked for: the road
// (a finger sweeping the machine across it), the duel (tapped five times a second), the boss's
// absorption after the won duel, and the victory's confetti. The slowdown is Chromium's CPU
// throttling (4 is a mid-range phone's), set once the main menu shows. For every level, scale
// factor and phase the table gives the medians over the runs: frames per second, the share of
// frame intervals over 17.5 ms, the main thread's busy time per frame (every task: script,
// WebAssembly, the WebGL calls, layout), the trivial page's figures beside them, the game's rate
// as a share of the trivial page's, and the worst quality step the game took in the phase
// (0 is the best picture). A phase a run did not reach (a lost duel) is left out of its medians.
// Run it on a quiet machine; the figures swing with the machine's load. To judge a change, give
// the other build with --compare: each run then plays both builds and the trivial page in turn,
// so that both meet the same load, and each build gets its own rows (A the site, B the other).
// --gl-calls counts the game's WebGL calls per frame (the last column); counting slows every
// call, so the times of such a run are not the game's.
//   node tools/frame-rate.mjs [SITE_DIR] [--compare OTHER_SITE_DIR] [--gl-calls] [--slowdown R]
//        [--levels 1,5] [--scales 1,2,3] [--phases road,duel,absorption,confetti] [--runs N]
//        [--seconds S]
import path from 'node:path';
import { launchChromium } from './browser.mjs';
import { startServer } from './serve.mjs';
import { trivialPage as makeTrivialPage } from './trivial-page.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const list = (text) => text.split(',').filter((item) => item !== '');
const seconds = Number(option('--seconds', '8'));
const compared = option('--compare', null);
const countCalls = args.includes('--gl-calls');
if (countCalls) args.splice(args.indexOf('--gl-calls'), 1);
const slowdown = Number(option('--slowdown', '1'));
const runs = Number(option('--runs', '5'));
const levels = list(option('--levels', '1')).map(Number);
const scales = list(option('--scales', '1,2,3')).map(Number);
const allPhases = ['road', 'duel', 'absorption', 'confetti'];
const phases = list(option('--phases', allPhases.join(',')));
for (const phase of phases) {
  if (!allPhases.includes(phase)) {
    console.error(`frame-rate: unknown phase "${phase}" (one of ${allPhases.join(', ')})`);
    process.exit(2);
  }
}
// A run ends once the last phase asked for is measured.
const lastPhase = allPhases.filter((name) => phases.includes(name)).at(-1);
const sites = [path.resolve(args[0] ?? 'build/web/site')];
if (compared !== null) sites.push(path.resolve(compared));
const buildNames = ['A', 'B'];
const phone = { width: 390, height: 844 };
// How long a phase is measured at most; the duel and the absorption end by themselves sooner.
const longest = {
  road: seconds,
  duel: seconds,
  absorption: seconds,
  confetti: Math.min(seconds, 4),
};

const trivialPage = makeTrivialPage({ antialias: true, spinning: true });

// Records the time of every animation frame the page gets, from before any of its scripts.
const recorder = () => {
  window.frameTimes = [];
  const tick = (time) => {
    window.frameTimes.push(time);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

// Counts every call of a WebGL 2 context's methods, from before any of the page's scripts.
const callCounter = () => {
  window.glCalls = 0;
  const methods = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(methods)) {
    const { value } = Object.getOwnPropertyDescriptor(methods, name);
    if (typeof value !== 'function' || name === 'constructor') continue;
    methods[name] = function (...callArgs) {
      ++window.glCalls;
      return value.apply(this, callArgs);
    };
  }
};

const median = (values) => {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// A page under measurement: its frames and its main thread's busy time between two marks.
class Meter {
  constructor(page, session) {
    this.page = page;
    this.session = session;
  }

  async mark() {
    const { metrics } = await this.session.send('Performance.getMetrics');
    const value = (name) => metrics.find((metric) => metric.name === name).value;
    const [frames, calls] = await this.page.evaluate(() => [
      window.frameTimes.length,
      window.glCalls ?? 0,
    ]);
    return { busy: value('TaskDuration'), script: value('ScriptDuration'), frames, calls };
  }

  // The figures of the frames from one mark to another.
  async between(from, to) {
    const times = await this.page.evaluate(
      ([first, last]) => window.frameTimes.slice(first, last),
      [from.frames, to.frames],
    );
    const intervals = times.slice(1).map((t, i) => t - times[i]);
    const span = (times.at(-1) - times[0]) / 1000;
    return {
      fps: intervals.length / span,
      late: intervals.filter((i) => i > 17.5).length / intervals.length,
      busyMs: ((to.busy - from.busy) * 1000) / (to.frames - from.frames),
      scriptMs: ((to.script - from.script) * 1000) / (to.frames - from.frames),
      calls: (to.calls - from.calls) / (to.frames - from.frames),
    };
  }
}

async function openContext(browser, scale, init) {
  const context = await browser.newContext({
    viewport: phone,
    deviceScaleFactor: scale,
    hasTouch: true,
    isMobile: true,
  });
  const page = await context.newPage();
  await page.addInitScript(recorder);
  if (init) await page.addInitScript(init.script, init.argument);
  if (init && countCalls) await page.addInitScript(callCounter);
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  return { context, page, session, meter: new Meter(page, session) };
}

const throttle = (session) => session.send('Emulation.setCPUThrottlingRate', { rate: slowdown });

async function measureTrivial(browser, origin, scale) {
  const { context, page, session, meter } = await openContext(browser, scale);
  try {
    await page.route(`${origin}/trivial.html`, (route) =>
      route.fulfill({ contentType: 'text/html', body: trivialPage }),
    );
    await page.goto(`${origin}/trivial.html`);
    await throttle(session);
    await page.waitForTimeout(1000);
    const from = await meter.mark();
    await page.waitForTimeout(seconds * 1000);
    return await meter.between(from, await meter.mark());
  } finally {
    await context.close();
  }
}

// Plays one level through its phases; the figures of each phase reached, by name.
async function measureGame(browser, origin, scale, level, seed) {
  const { context, page, session, meter } = await openContext(browser, scale, {
    script: (stored) => window.localStorage.setItem('rayrunner.CurrentLevel', String(stored)),
    argument: level,
  });
  const state = () => page.evaluate(() => window.rayrunner.state());
  const nextButtonShown = () =>
    page.evaluate(() => {
      const box = window.rayrunner.screenBox('Canvas/Screens/Next Button');
      return box !== null && box[2] - box[0] > 40;
    });
  const touch = (type, x, y) =>
    session.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y }],
    });
  const tap = () => page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  const results = {};
  // Runs `act` every `period` ms while `going` holds, measuring the frames meanwhile (for at most
  // the phase's longest time) under `name`; the worst quality step seen goes with them.
  const phase = async (name, going, act, period) => {
    const measured = phases.includes(name);
    const from = await meter.mark();
    const start = Date.now();
    let to = null;
    let worstStep = 0;
    while (!(to !== null && name === lastPhase) && (await going())) {
      await act();
      await page.waitForTimeout(period);
      if (measured && to === null) {
        worstStep = Math.max(worstStep, (await state()).quality);
        if (Date.now() - start >= longest[name] * 1000) to = await meter.mark();
      }
    }
    if (!measured) return;
    to ??= await meter.mark();
    if (to.frames - from.frames < 10) return; // too short to judge
    results[name] = { ...(await meter.between(from, to)), quality: worstStep };
  };
  try {
    await page.goto(`${origin}/index.html?seed=${seed}`);
    await page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu', null, {
      timeout: 120000,
    });
    await throttle(session);
    await page.waitForTimeout(500);
    await tap();
    await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay');

    // One finger sweeps the machine across the road until the arena takes over.
    let x = phone.width / 2;
    let step = 12;
    await touch('touchStart', x, phone.height * 0.8);
    await phase(
      'road',
      async () => (await state()).state === 'Gameplay',
      async () => {
        if (x + step > phone.width * 0.85 || x + step < phone.width * 0.15) step = -step;
        x += step;
        await touch('touchMove', x, phone.height * 0.8);
      },
      40,
    );
    await touch('touchEnd');
    if (lastPhase === 'road') return results;

    await page.waitForFunction(() => window.rayrunner.state().state !== 'PrepareBossFight', null, {
      timeout: 60000,
    });
    await phase('duel', async () => (await state()).state === 'BossFight', tap, 200);
    if ((await state()).state !== 'Finish') return results;
    await phase(
      'absorption',
      async () => !(await nextButtonShown()) && (await state()).state === 'Finish',
      async () => {},
      50,
    );
    if (!(await nextButtonShown())) return results; // lost: no confetti
    const confettiEnds = Date.now() + longest.confetti * 1000;
    await phase(
      'confetti',
      async () => Date.now() < confettiEnds,
      async () => {},
      100,
    );
    return results;
  } finally {
    await context.close();
  }
}

const servers = await Promise.all(
  sites.map((root) => startServer({ root, port: 0, host: '127.0.0.1' })),
);
const origins = servers.map((server) => `http://127.0.0.1:${server.address().port}`);
const browser = await launchChromium();

try {
  const percent = (share) => `${(share * 100).toFixed(1)} %`;
  const ms = (value) => `${value.toFixed(2)} ms`;
  // The columns of the table: a heading and how a cell is written from the figures.
  const pageColumns = [
    ['fps', (f) => median(f.map((one) => one.fps)).toFixed(1)],
    ['> 17.5 ms', (f) => percent(median(f.map((one) => one.late)))],
    ['main/frame', (f) => ms(median(f.map((one) => one.busyMs)))],
    ['script/frame', (f) => ms(median(f.map((one) => one.scriptMs)))],
  ];
  const row = (cells) =>
    cells
      .map((cell, i) => (i === 2 ? cell.padEnd(10) : String(cell).padStart(i < 2 ? 5 : 12)))
      .join('  ');
  if (sites.length > 1) sites.forEach((site, i) => console.log(`${buildNames[i]}: ${site}`));
  console.log(
    `${runs} runs, medians; ${phone.width}x${phone.height} touch context, headless Chromium ` +
      `(SwiftShader), CPU slowdown ${slowdown}x; the road's first ${seconds} s, ` +
      `the trivial page ${seconds} s`,
  );
  // A heading over the four columns of one page.
  const group = (title) => {
    const width = pageColumns.length * 14 - 2;
    return ` ${title} `.padStart((width + title.length + 2) >> 1, '-').padEnd(width, '-');
  };
  console.log(`${' '.repeat(26)}${group('game')}  ${group('trivial page')}`);
  console.log(
    row([
      'level',
      'scale',
      'phase',
      ...pageColumns.map(([heading]) => heading),
      ...pageColumns.map(([heading]) => heading),
      'game/trivial',
      'worst step',
      ...(countCalls ? ['GL calls/frame'] : []),
    ]),
  );
  for (const level of levels) {
    for (const scale of scales) {
      // The figures of each build, phase by phase.
      const games = sites.map(() => Object.fromEntries(phases.map((name) => [name, []])));
      const trivial = [];
      for (let run = 0; run < runs; ++run) {
        for (const [i, origin] of origins.entries()) {
          const played = await measureGame(browser, origin, scale, level, run + 1);
          for (const [name, figures] of Object.entries(played)) games[i][name].push(figures);
        }
        trivial.push(await measureTrivial(browser, origins[0], scale));
      }
      const trivialFps = median(trivial.map((t) => t.fps));
      for (const name of phases) {
        for (const [i, game] of games.entries()) {
          const figures = game[name];
          const reached = figures.length < runs ? ` (${figures.length} of ${runs} runs)` : '';
          console.log(
            row([
              level,
              scale,
              sites.length > 1 ? `${name} ${buildNames[i]}` : name,
              ...pageColumns.map(([, cell]) => cell(figures)),
              ...pageColumns.map(([, cell]) => cell(trivial)),
              percent(median(figures.map((f) => f.fps)) / trivialFps),
              Math.max(0, ...figures.map((f) => f.quality)),
              ...(countCalls ? [median(figures.map((f) => f.calls)).toFixed(1)] : []),
            ]) + reached,
          );
        }
      }
    }
  }
} finally {
  await browser.close();
  for (const server of servers) server.close();
}
