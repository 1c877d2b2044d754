// The self-playing machine's figures, from the release build's headless game, each level scene
// played on its own from its stored level, once a seed:
// - the upgrade level taken into the duel by a machine never steered (`idle`) and by a steered
//   one (`win`), and when the steered one first reached the top, in seconds from the start tap
//   and as a share of the road (the start tap to the arena);
// - the level's length from the start tap to its end screen, steered and tapping the duel 3, 5
//   and 8 times a second, with the duels' lengths and the wins;
// - at 3 taps a second, the duels won and lost by the upgrade level taken into them (steered and
//   not);
// - and that `lose` wins nothing.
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
const seeds = Number(option('--seeds', '20'));
const jobs = Number(option('--jobs', '8'));
const headless = path.resolve(
  option('--headless', path.join(root, 'build/release/src/rayrunner_headless')),
);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'autoplay-figures-'));
const TAP_RATES = [3, 5, 8];

// One level played from its stored level; resolves with its report's line, or null (the
// failure told).
function play(name, mode, seed, storedLevel, tapRate) {
  const preferences = path.join(work, `${name}.json`);
  const report = path.join(work, `${name}.jsonl`);
  fs.writeFileSync(preferences, JSON.stringify({ CurrentLevel: storedLevel }));
  const argv = [
    '--data',
    root,
    '--autoplay',
    mode,
    '--seed',
    String(seed),
    '--preferences',
    preferences,
    '--report',
    report,
    ...(tapRate ? ['--tap-rate', String(tapRate)] : []),
  ];
  return new Promise((resolve) => {
    execFile(headless, argv, { maxBuffer: 64 << 20 }, (error, stdout, stderr) => {
      const lines = fs.existsSync(report)
        ? fs.readFileSync(report, 'utf8').trim().split('\n').filter(Boolean)
        : [];
      if (error || lines.length === 0) {
        const last = (stdout + stderr)
          .split('\n')
          .filter((l) => l.includes('[error]'))
          .pop();
        console.error(`${name}: exit ${error?.code ?? 0}: ${last ?? 'no report'}`);
      }
      resolve(lines.length ? { ...JSON.parse(lines[0]), mode, tapRate } : null);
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
  return results.filter(Boolean);
}

const players = [['idle', 0], ['idle', 3], ...TAP_RATES.map((rate) => ['win', rate]), ['lose', 0]];
const tasks = [];
for (let seed = 1; seed <= seeds; ++seed) {
  for (let level = 1; level <= levelScenes; ++level) {
    for (const [mode, rate] of players) {
      tasks.push(() => play(`${mode}-${rate}-${seed}-${level}`, mode, seed, level, rate));
    }
  }
}
const records = await inParallel(tasks);
fs.rmSync(work, { recursive: true, force: true });

const of = (mode, rate, scene) =>
  records.filter(
    (r) => r.mode === mode && r.tapRate === rate && (scene === undefined || r.scene === scene),
  );
const median = (values) => {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const mean = (values) => (values.length ? values.reduce((a, b) => a + b, 0) / values.length : NaN);
const fixed = (value, digits = 1) => (Number.isFinite(value) ? value.toFixed(digits) : '-');
const row = (cells, widths) => cells.map((cell, i) => String(cell).padStart(widths[i])).join('');

console.log(`${seeds} seeds, each level scene on its own`);
console.log(
  '\nupgrade level taken into the duel (median), and when the steered machine reached the top',
);
let widths = [5, 15, 20, 22, 15];
console.log(
  row(['scene', 'never steered', 'steered', 'top at s (min-max)', 'share of road'], widths),
);
for (let scene = 1; scene <= levelScenes; ++scene) {
  const steered = of('win', 5, scene);
  const tops = steered.filter((r) => r.top !== null);
  const topSeconds = tops.map((r) => r.top);
  console.log(
    row(
      [
        scene,
        fixed(median(of('idle', 0, scene).map((r) => r.upgrade))),
        `${fixed(median(steered.map((r) => r.upgrade)))} (${tops.length}/${steered.length} top)`,
        `${fixed(median(topSeconds))} (${fixed(Math.min(...topSeconds))}-${fixed(Math.max(...topSeconds))})`,
        fixed(median(tops.map((r) => r.top / r.road)), 2),
      ],
      widths,
    ),
  );
}

console.log(
  '\nsteered: level length from the start tap to the end screen, mean s; duel mean s; wins',
);
widths = [5, ...TAP_RATES.map(() => 26)];
console.log(row(['scene', ...TAP_RATES.map((rate) => `${rate} taps a second`)], widths));
for (let scene = 1; scene <= levelScenes; ++scene) {
  console.log(
    row(
      [
        scene,
        ...TAP_RATES.map((rate) => {
          const played = of('win', rate, scene);
          const won = played.filter((r) => r.result === 'win').length;
          return `${fixed(mean(played.map((r) => r.seconds)))} duel ${fixed(mean(played.map((r) => r.duel)))} ${won}/${played.length}`;
        }),
      ],
      widths,
    ),
  );
}

console.log(
  '\n3 taps a second: duels won and lost by the upgrade level taken into them (all levels)',
);
const atThree = [...of('win', 3), ...of('idle', 3)];
for (let upgrade = 0; upgrade <= 5; ++upgrade) {
  const duels = atThree.filter((r) => r.upgrade === upgrade);
  const won = duels.filter((r) => r.result === 'win');
  const lost = duels.filter((r) => r.result !== 'win');
  console.log(
    `  upgrade level ${upgrade}: ${won.length} won (duel ${fixed(mean(won.map((r) => r.duel)))} s), ` +
      `${lost.length} lost (duel ${fixed(mean(lost.map((r) => r.duel)))} s)`,
  );
}

const lost = of('lose', 0);
console.log(
  `\nlose: ${lost.filter((r) => r.result === 'win').length} of ${lost.length} levels won`,
);
const expected = seeds * levelScenes * players.length;
if (records.length !== expected) console.log(`(${expected - records.length} runs failed)`);
