// Writes the levels after the first from level 1 and what each level changes of it:
//   node tools/make-levels.mjs          writes scenes/levelN.json, their roadside segments and
//                                       the scene list
//   node tools/make-levels.mjs --check  writes nothing; fails, naming the files, where the
//                                       committed ones differ from what it would write
//
// Level 1 (scenes/level1.json) is edited by hand and holds everything the levels share; the
// differences are in tools/levels/levels.mjs, the roadside scenery in tools/levels/settings.mjs.
// Run it after every change of level 1 or of those files.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';

import { formatTemplate } from './levels/format.mjs';
import { LEVELS } from './levels/levels.mjs';
import { ARENA_GROUNDS, SEGMENTS } from './levels/settings.mjs';

const templatePath = (name) => `scenes/templates/${name}.json`;

function fail(message) {
  throw new Error(`make-levels: ${message}`);
}

// An object of the scene by its path of names from the roots, as scene references name them.
function find(scene, path) {
  let found = { children: scene.objects };
  for (const name of path.split('/')) {
    found = (found.children ?? []).find((child) => child.name === name);
    if (!found) fail(`level 1 has no object at "${path}"`);
  }
  return found;
}

function setFields(scene, path, type, fields) {
  const component = (find(scene, path).components ?? []).find((c) => c.type === type);
  if (!component) fail(`level 1 has no ${type} at "${path}"`);
  Object.assign(component, fields);
}

const readTemplate = (name) => JSON.parse(readFileSync(templatePath(name), 'utf8'));
const templateName = (path) => path.replace(/^scenes\/templates\/(.*)\.json$/, '$1');
const colourOf = (object, type) => object?.components?.find((c) => c.type === type)?._colour;

// A boss's glow, of its eyes, joints and beams (tools/make-boss.mjs gives each design its own):
// its share of the duel's bar and the lights of its arena take it, so that the colour has one
// source. The badge's rim is drawn in it.
function bossGlow(name) {
  const glow = readTemplate(name).components?.find((c) => c.type === 'BossPortrait')?._rimColour;
  if (!glow) fail(`${templatePath(name)} has no BossPortrait with a _rimColour`);
  return glow;
}

// The parts of the boss's arena that glow in level 1's boss colour (its ring's), by their paths
// inside the arena: every other level's arena glows in its own boss's colour.
function arenaGlows(level1) {
  const arena = readTemplate('final_arena');
  const glowOf = (object) => colourOf(object, 'MeshRenderer');
  const ring = (arena.children ?? []).find((child) => child.name === 'Ring');
  if (!ring || !glowOf(ring)) fail('the arena template has no coloured "Ring"');
  const glow = glowOf(ring);
  // Level 1 is written by hand: its arena and its bar must already glow as its boss does.
  const boss = bossGlow(templateName(find(level1, 'Final Segment/Arena/Boss').template));
  const track = readTemplate('boss_bar').children?.find((child) => child.name === 'Track');
  const bar = track?.children?.find((child) => child.name === 'Boss Fill');
  for (const [what, colour] of [
    ['arena', glow],
    ['boss bar', colourOf(bar, 'Image')],
  ]) {
    if (colour !== boss) fail(`level 1's ${what} is ${colour}, its boss glows ${boss}`);
  }
  const parts = [];
  const walk = (object, path) => {
    if (glowOf(object) === glow) parts.push(path);
    for (const child of object.children ?? [])
      walk(child, path ? `${path}/${child.name}` : child.name);
  };
  for (const child of arena.children ?? []) walk(child, child.name);
  return parts;
}

function addOverrides(instance, overrides) {
  instance.overrides = [...(instance.overrides ?? []), ...overrides];
}

const paint = (colour) => ({ object: '', component: 'Paint', fields: { _colour: colour } });

// A pool's members: named and placed as level 1's, and given what level 1 gives each of them
// (the mines' explosions, say); `entries` are template names or [template, paint colour].
function fillPool(scene, path, entries) {
  const pool = find(scene, path);
  const members = pool.children.filter((child) => child.template);
  if (members.length === 0) fail(`"${path}" holds no template instances in level 1`);
  const [first] = members;
  const prefix = first.name.replace(/ \d+$/, '');
  const others = pool.children.filter((child) => !child.template);
  pool.children = [
    ...entries.map((entry, i) => {
      const [name, colour] = Array.isArray(entry) ? entry : [entry];
      const member = {
        template: templatePath(name),
        name: `${prefix} ${i}`,
        position: first.position,
      };
      const overrides = [...(first.overrides ?? []), ...(colour ? [paint(colour)] : [])];
      if (overrides.length > 0) member.overrides = overrides;
      return member;
    }),
    ...others,
  ];
}

// The row of things to swallow that lies on the road when the level starts: level 1's places,
// filled with the level's own harmless items in order.
function fillOpening(scene, entries) {
  const opening = find(scene, 'Road/On Road/Opening');
  opening.children = opening.children.map((member, i) => {
    const [name, colour] = [entries[i % entries.length]].flat();
    const placed = { ...member, template: templatePath(name) };
    delete placed.overrides;
    if (colour) placed.overrides = [paint(colour)];
    return placed;
  });
}

// The road's segments keep their places; only their scenery changes.
function replaceSegments(scene, setting, variants) {
  const segments = find(scene, 'Road').children.filter((child) => child.template);
  if (segments.length !== variants.length) {
    fail(`level 1 has ${segments.length} road segments; ${setting} names ${variants.length}`);
  }
  segments.forEach((segment, i) => {
    segment.template = templatePath(`${setting}_segment_${variants[i]}`);
  });
}

function makeLevel(level1, level, glows) {
  const glow = bossGlow(level.boss);
  const scene = structuredClone(level1);
  setFields(scene, 'Render Settings', 'RenderSettings', level.render);
  setFields(scene, 'Road', 'RoadGenerator', { _levelDuration: level.levelTime });
  replaceSegments(scene, level.setting, level.segments);
  for (const [key, path] of [
    ['sameWay', 'Traffic/Same Way'],
    ['oncoming', 'Traffic/Oncoming'],
  ]) {
    fillPool(scene, path, level[key].vehicles);
    if (level[key].spawner) setFields(scene, path, 'VehicleSpawner', level[key].spawner);
  }
  for (const [key, path] of [
    ['harmless', 'Items/Harmless'],
    ['damaging', 'Items/Damaging'],
  ]) {
    fillPool(scene, path, level[key].items);
    if (level[key].spawner) setFields(scene, path, 'ItemSpawner', level[key].spawner);
  }
  fillOpening(scene, level.harmless.items);
  addOverrides(
    find(scene, 'Player'),
    level.upgrades.map(([points, scale], i) => ({
      object: `Suspension/Body/Upgrades/Option ${i + 1}`,
      component: 'UpgradeOption',
      fields: { _requiredPoints: points, _upgradedScale: scale },
    })),
  );
  find(scene, 'Final Segment/Arena/Boss').template = templatePath(level.boss);
  addOverrides(find(scene, 'Canvas'), [
    {
      object: 'Safe Frame/Boss Bar/Track/Boss Fill',
      component: 'Image',
      fields: { _colour: glow },
    },
  ]);
  setFields(scene, 'Final Segment', 'BossFightSegment', {
    _tickDamages: level.duel.tickDamages,
    _tapDamages: level.duel.tapDamages,
    _tickGrowth: level.duel.tickGrowth,
  });
  const [near, far] = ARENA_GROUNDS[level.setting];
  const recolour = (object, colour) => ({
    object,
    component: 'MeshRenderer',
    fields: { _colour: colour },
  });
  addOverrides(find(scene, 'Final Segment/Arena'), [
    recolour('Grass Left', near),
    recolour('Grass Right', near),
    recolour('Grass Far', far),
    ...glows.map((part) => recolour(part, glow)),
  ]);
  return scene;
}

function outputs() {
  const level1 = JSON.parse(readFileSync('scenes/level1.json', 'utf8'));
  const glows = arenaGlows(level1);
  const files = new Map();
  for (const [name, make] of Object.entries(SEGMENTS)) {
    files.set(templatePath(name), formatTemplate(make()) + '\n');
  }
  for (const level of LEVELS) {
    files.set(
      `scenes/${level.file}`,
      JSON.stringify(makeLevel(level1, level, glows), null, 2) + '\n',
    );
  }
  const list = ['boot.json', 'level1.json', ...LEVELS.map((level) => level.file)];
  files.set('scenes/scenes.json', formatTemplate({ scenes: list }) + '\n');
  return files;
}

try {
  const files = outputs();
  if (process.argv.includes('--check')) {
    const stale = [...files].filter(
      ([path, text]) => !existsSync(path) || readFileSync(path, 'utf8') !== text,
    );
    if (stale.length > 0) {
      fail(
        `out of date: ${stale.map(([path]) => path).join(', ')}; run node tools/make-levels.mjs`,
      );
    }
    console.log(`make-levels: ${files.size} files up to date`);
  } else {
    for (const [path, text] of files) writeFileSync(path, text);
    console.log(`make-levels: wrote ${files.size} files`);
  }
} catch (error) {
  console.error(error.message);
  process.exit(1);
}
