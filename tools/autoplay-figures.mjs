// The self-playing machine's figures, from the release build's headless game: for each level
// scene, its length from the start tap to the victory screen with --autoplay win, the upgrade
// level taken into the duel, the pieces swallowed and the mines hit; and how many levels `win`
// wins and `lose` wins, over varied seeds. `win` plays the level scenes in a row from level 1,
// once a seed; `lose` plays each level scene once a seed, from its level stored beforehand. By
// default there are as many seeds as make 100 levels each.
//   node tools/autoplay-figures.mjs [--seeds N] [--jobs N] [--headless PATH]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFile } from 'node:child_process';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const levelScenes =
  JSON.parse(fs.readFileSync(path.join(root, 'scenes/scenes.json'))).scenes.length - 1;
const seeds = Number(option('--seeds', String(Math.ceil(100 / levelScenes))));
const jobs = Number(option('--jobs', '8'));
const headless = path.resolve(
  option('--headless', path.join(root, 'build/release/src/rayrunner_headless')),
);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'autoplay-figures-'));

// One headless run; resolves with its report's lines, or an empty list (the failure told).
function play(name, mode, seed, levels, storedLevel) {
  const preferences = path.join(work, `${name}.json`);
  const report = path.join(work, `${name}.jsonl`);
  fs.writeFileSync(preferences, JSON.stringify({ CurrentLevel: storedLevel }));
  const argv = [
    '--autoplay',
    mode,
    '--levels',
    String(levels),
    '--seed',
    String(seed),
    '--preferences',
    preferences,
    '--report',
    report,
  ];
  return new Promise((resolve) => {
    execFile(headless, argv, { maxBuffer: 64 << 20 }, (error, stdout, stderr) => {
      const lines = fs.existsSync(report)
        ? fs
            .readFileSync(report, 'utf8')
            .trim()
            .split('\n')
            .filter(Boolean)
            .map((l) => JSON.parse(l))
        : [];
      if (error) {
        const last = (stdout + stderr)
          .split('\n')
          .filter((l) => l.includes('[error]'))
          .pop();
        console.error(`${name}: exit ${error.code}: ${last}`);
      }
      resolve(lines);
    });
  });
}

async function inParallel(tasks) {
  const results = [];
  let next = 0;
  const worker = async () => {
    while (next < tasks.length) {
      const index = next++;
      results[index] = await tasks[index]();
    }
  };
  await Promise.all(Array.from({ length: Math.min(jobs, tasks.length) }, worker));
  return results.flat();
}

const seedList = Array.from({ length: seeds }, (_, i) => i + 1);
const wins = await inParallel(
  seedList.map((seed) => () => play(`win-${seed}`, 'win', seed, levelScenes, 1)),
);
const losses = await inParallel(
  seedList.flatMap((seed) =>
    Array.from(
      { length: levelScenes },
      (_, i) => () => play(`lose-${seed}-${i + 1}`, 'lose', seed, 1, i + 1),
    ),
  ),
);
fs.rmSync(work, { recursive: true, force: true });

const mean = (values) => values.reduce((a, b) => a + b, 0) / Math.max(values.length, 1);
const fixed = (value, digits = 1) => value.toFixed(digits);
console.log(`--autoplay win, ${seeds} seeds, levels 1 to ${levelScenes} in a row:`);
console.log('scene  levels  won  seconds mean (min-max)  upgrade mean  pieces mean  hits mean');
for (let scene = 1; scene <= levelScenes; ++scene) {
  const played = wins.filter((r) => r.scene === scene);
  const seconds = played.map((r) => r.seconds);
  const range = played.length
    ? `${fixed(Math.min(...seconds))}-${fixed(Math.max(...seconds))}`
    : '-';
  console.log(
    [
      String(scene).padStart(5),
      String(played.length).padStart(7),
      String(played.filter((r) => r.result === 'win').length).padStart(4),
      `${fixed(mean(seconds))} (${range})`.padStart(23),
      fixed(mean(played.map((r) => r.upgrade))).padStart(13),
      fixed(mean(played.map((r) => r.pieces)), 0).padStart(12),
      fixed(mean(played.map((r) => r.hits))).padStart(10),
    ].join(''),
  );
}
const expected = seeds * levelScenes;
const won = (records) => records.filter((r) => r.result === 'win').length;
console.log(`win:  ${won(wins)} of ${wins.length} levels won (${expected} meant to be played)`);
console.log(`lose: ${won(losses)} of ${losses.length} levels won (${expected} meant to be played)`);
