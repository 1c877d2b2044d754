// Levels played by touch in the browser build and kept as replays, for the native build to play
// again: one finger sweeps the machine across the road and then taps the duel, as a player
// would, and the game's test hook hands over what it recorded.
//
//   node tools/browser-replay.mjs FILE              level 1, seed 1, written to FILE
//   node tools/browser-replay.mjs DIR --levels N    levels 1 to 5 in turn from seeds 1, 2, ...,
//                                                   N files in DIR, each played natively again
//
// Run after a web build (./play --web or ./test); the native check needs a release build.
// tests/data/replays/browser-level1.replay is the first form's output.
import { execFile } from 'node:child_process';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { launchChromium } from './browser.mjs';
import { startServer } from './serve.mjs';

export const phone = { width: 390, height: 844 };
const headless = path.resolve('build/release/src/rayrunner_headless');

const stateOf = (page) => page.evaluate(() => window.rayrunner.state());

// The replays the game keeps, one text each, oldest first.
export async function keptReplays(page) {
  const text = await page.evaluate(() => window.rayrunner.replays());
  return text.split(/^(?=replay \d+$)/m).filter((replay) => replay.length > 0);
}

// Starts the level waiting in its main menu with a tap, then sweeps one finger across the road,
// as a player steers, until the arena takes over.
export async function sweepRoadByTouch(context, page) {
  const session = await context.newCDPSession(page);
  const touch = (type, x, y) =>
    session.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y }],
    });
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
  await page.waitForFunction(() => window.rayrunner.state().state === 'Gameplay');
  let x = phone.width / 2;
  let step = 12;
  await touch('touchStart', x, phone.height * 0.8);
  while ((await stateOf(page)).state === 'Gameplay') {
    if (x + step > phone.width * 0.85 || x + step < phone.width * 0.15) step = -step;
    x += step;
    await touch('touchMove', x, phone.height * 0.8);
    await page.waitForTimeout(40);
  }
  await touch('touchEnd');
}

// Plays the level waiting in its main menu by touch until its end screen shows; returns the
// level's replay, its report line in it.
export async function playLevelByTouch(context, page) {
  await sweepRoadByTouch(context, page);
  await page.waitForFunction(() => window.rayrunner.state().state !== 'PrepareBossFight', null, {
    timeout: 30000,
  });
  while ((await stateOf(page)).state === 'BossFight') {
    await page.touchscreen.tap(phone.width / 2, phone.height * 0.6);
    await page.waitForTimeout(80);
  }
  // The report is noted when the end screen's button shows; the level is still under way, so
  // kept as cut short there.
  await page.waitForFunction(
    () => /\nreport \{[^\n]*\n(cut-short\n)?end \d+\n$/.test(window.rayrunner.replays()),
    null,
    {
      timeout: 30000,
    },
  );
  const kept = await keptReplays(page);
  return kept[kept.length - 1];
}

// Plays a replay file with the native build; its exit code and what it logged.
export async function playNatively(file) {
  try {
    const { stdout } = await promisify(execFile)(headless, ['--replay', file, '--replay-check'], {
      maxBuffer: 64 << 20,
    });
    return { code: 0, log: stdout };
  } catch (error) {
    return { code: error.code ?? 1, log: `${error.stdout ?? ''}${error.stderr ?? ''}` };
  }
}

async function main(args) {
  const out = args[0];
  const levelsAt = args.indexOf('--levels');
  const count = levelsAt >= 0 ? Number(args[levelsAt + 1]) : 0;
  if (!out || (levelsAt >= 0 && !(count >= 1))) {
    console.error('usage: node tools/browser-replay.mjs FILE | DIR --levels N');
    process.exit(2);
  }
  const server = await startServer({
    root: path.resolve('build/web/site'),
    port: 0,
    host: '127.0.0.1',
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchChromium();
  const files = [];
  try {
    for (let i = 0; i < Math.max(count, 1); i++) {
      const level = (i % 5) + 1;
      const seed = i + 1;
      const context = await browser.newContext({
        viewport: phone,
        deviceScaleFactor: 1,
        hasTouch: true,
        isMobile: true,
      });
      const page = await context.newPage();
      await page.addInitScript((stored) => {
        window.localStorage.setItem('rayrunner.CurrentLevel', String(stored));
      }, level);
      await page.goto(`${origin}/index.html?seed=${seed}`);
      await page.waitForFunction(() => window.rayrunner?.state().state === 'MainMenu', null, {
        timeout: 30000,
      });
      const replay = await playLevelByTouch(context, page);
      await context.close();
      const file = count > 0 ? path.join(out, `level${level}-seed${seed}.replay`) : out;
      await fs.mkdir(path.dirname(file), { recursive: true });
      await fs.writeFile(file, replay);
      files.push(file);
      console.log(`${file}: ${replay.match(/^report (.*)$/m)?.[1]}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (count === 0) return;
  let same = 0;
  for (const file of files) {
    const { code, log } = await playNatively(file);
    const drift = log.match(/went another way than recorded from second (\d+)/);
    const report = /the report differs/.test(log) ? 'report differs' : 'same report';
    console.log(
      `${file}: ${code === 0 ? 'the same' : `${report}, ${drift ? `apart from second ${drift[1]}` : 'states the same'}`}`,
    );
    if (code === 0) same++;
  }
  console.log(`${same} of ${files.length} browser levels play natively the same`);
}

if (import.meta.url === `file://${process.argv[1]}`) await main(process.argv.slice(2));
