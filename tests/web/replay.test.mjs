// Replays in the browser: a level played by touch is kept with its report, plays again the same
// in the native build, and the settings panel's "Save replay" downloads the last two levels.
//   node --test tests/web/replay.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { keptReplays, playLevelByTouch, playNatively } from '../../tools/browser-replay.mjs';
import { centreOf, openGame, useBrowser } from './support.mjs';

const shared = useBrowser();

test('a level played by touch plays again natively with its report, and "Save replay" downloads it with the next', async () => {
  const { context, page, problems } = await openGame(shared, { query: '?seed=3' });
  const replay = await playLevelByTouch(context, page);
  assert.match(replay, /^replay 1\nversion \S+\nseed 3\nlevel 1\nscene 1\n/);
  const report = replay.match(/^report (.*)$/m)[1];
  assert.match(report, /^\{"level":1,"scene":1,"result":"win",/);

  const work = await fs.mkdtemp(path.join(os.tmpdir(), 'rayrunner-replay-'));
  const file = path.join(work, 'level1.replay');
  await fs.writeFile(file, replay);
  const native = await playNatively(file);
  assert.equal(native.code, 0, native.log);
  assert.ok(native.log.includes(`replay 1 (level 1): ${report}`), 'the same report natively');

  // On the next level's main menu both levels are kept: the one played and the one under way.
  await page.touchscreen.tap(...Object.values(await centreOf(page, 'Canvas/Screens/Next Button')));
  await page.waitForFunction(() => {
    const { state, level } = window.rayrunner.state();
    return state === 'MainMenu' && level === 2;
  });
  // Small buttons, and the picture may have lost resolution on a slow machine.
  await page.touchscreen.tap(
    ...Object.values(await centreOf(page, 'Canvas/Settings/Corner/Open', 10)),
  );
  const save = await centreOf(page, 'Canvas/Settings/Panel/Box/Save Replay', 10);
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.touchscreen.tap(save.x, save.y),
  ]);
  assert.match(download.suggestedFilename(), /^rayrunner-.*\.replay$/);
  const saved = await fs.readFile(await download.path(), 'utf8');
  const levels = saved.split(/^(?=replay \d+$)/m);
  assert.equal(levels.length, 2);
  assert.ok(levels[0].startsWith(replay.slice(0, replay.indexOf('\nframes\n'))));
  assert.ok(levels[0].includes(`\nreport ${report}\n`));
  assert.match(levels[1], /\nlevel 2\nscene 2\n/);
  // The hook hands over the same levels; the one under way has played on since the download.
  const kept = await keptReplays(page);
  assert.equal(kept.length, 2);
  assert.equal(kept[0], levels[0]);
  const header = (level) => level.slice(0, level.indexOf('\nframes\n'));
  assert.equal(header(kept[1]), header(levels[1]));
  assert.deepEqual(problems, []);
  await fs.rm(work, { recursive: true });
  await context.close();
});
