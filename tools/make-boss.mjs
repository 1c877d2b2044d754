// Builds the boss of the arena, scenes/templates/boss.json, from the model described here:
//   node tools/make-boss.mjs
//
// A mech of dark steel with glowing eyes and joints, about 8.5 units tall, facing its local +z.
// The intact version ("Full") is a rig of groups that the wake animation moves (the whole rig
// rises, the torso straightens) and aiming bones (the head and both gun arms) that turn to the
// beams' contact point. The shattered version ("Shattered", hidden until the duel is won) has
// one piece for every part of the intact model in its standing pose, big parts broken in two or
// four, so that the swap cannot be seen; its pieces are handed to the ray from the top down.
// Groups carry positions only, so a part's place in the boss is the sum of its groups' offsets.
import { writeFileSync } from 'node:fs';

const STEEL = '#4A4E69';
const DARK = '#22223B';
const GLOW = '#FF2E63';

const box = (name, position, scale, colour = STEEL, extra = {}) => ({ name, mesh: 'box', position, scale, colour, ...extra });
const mesh = (kind) => (name, position, scale, colour = STEEL, extra = {}) => ({ name, mesh: kind, position, scale, colour, ...extra });
const sphere = mesh('sphere');
const cylinder = mesh('cylinder');
const cone = mesh('cone');
const glow = (part) => ({ ...part, colour: GLOW, unlit: true });
const group = (name, position, children, extra = {}) => ({ name, position, children, ...extra });

// Effects on a gun's muzzle: the beam, the charge that gathers before the duel and the flare
// while it fires.
const muzzle = (side) => ({
  name: 'Muzzle',
  position: [0, 0, 2.75],
  components: [
    { type: 'LazerLine', _beamLine: `Full/Rig/Torso/Arm ${side}/Gun/Muzzle` },
    { type: 'LineRenderer', _width: 0.42, _colour: GLOW },
  ],
  children: [
    {
      name: 'Charge',
      components: [{
        type: 'ParticleEffect', _duration: 1, _looping: true, _playOnActivate: false, _maxParticles: 40,
        _rateOverTime: 36, _lifetime: 0.45, _startSpeed: [0.2, 0.8], _spreadAngle: 180, _startSize: 0.9,
        _endSize: 0.1, _startColour: '#FF2E63', _endColour: '#FFFFFF00',
      }],
    },
    {
      name: 'Flare',
      components: [{
        type: 'ParticleEffect', _duration: 1, _looping: true, _playOnActivate: false, _maxParticles: 40,
        _rateOverTime: 40, _lifetime: 0.3, _startSpeed: [2, 4], _spreadAngle: 35, _startSize: 0.8,
        _endSize: 0.15, _startColour: '#FFFFFF', _endColour: '#FF2E6300',
      }],
    },
  ],
});

const leg = (side, x) => group(`Leg ${side}`, [x, 0, 0], [
  box('Foot', [0, 0.3, 0.25], [1.3, 0.6, 2.0], DARK),
  box('Toe', [0, 0.2, 1.35], [1.1, 0.4, 0.4], STEEL),
  glow(sphere('Ankle', [0, 0.75, 0], [0.55, 0.55, 0.55])),
  box('Shin', [0, 1.65, 0], [0.95, 1.7, 0.95], STEEL, { split: ['y', 'Shin Low', 'Shin High'] }),
  box('Shin Guard', [0, 1.8, 0.52], [0.7, 1.2, 0.2], DARK),
  glow(sphere('Knee', [0, 2.6, 0.1], [0.6, 0.6, 0.6])),
  box('Thigh', [0, 3.35, 0], [1.05, 1.4, 1.05], STEEL),
]);

const arm = (side, x) => group(`Arm ${side}`, [x, 1.6, 0], [
  glow(sphere('Shoulder Joint', [0, 0, 0], [0.8, 0.8, 0.8])),
  box('Upper Arm', [0, -0.75, 0], [0.8, 1.3, 0.8], STEEL),
  // The aiming bone: the forearm is the gun, turned at the elbow.
  group('Gun', [0, -1.55, 0.1], [
    glow(sphere('Elbow', [0, 0, 0], [0.7, 0.7, 0.7])),
    box('Housing', [0, 0, 0.9], [1.0, 1.0, 2.0], DARK, { split: ['z', 'Housing Back', 'Housing Front'] }),
    box('Vent', [0, 0.55, 0.7], [0.6, 0.14, 1.2], STEEL),
    cylinder('Barrel', [0, 0, 2.1], [0.5, 1.0, 0.5], STEEL, { rotation: [90, 0, 0] }),
    glow(cylinder('Muzzle Ring', [0, 0, 2.62], [0.66, 0.12, 0.66], GLOW, { rotation: [90, 0, 0] })),
  ], { extraChildren: [muzzle(side)] }),
]);

const model = group('Rig', [0, 0, 0], [
  leg('Left', -1.3),
  leg('Right', 1.3),
  box('Hip', [0, 4.25, 0], [2.9, 0.8, 1.5], DARK, { split: ['x', 'Hip Left', 'Hip Right'] }),
  glow(box('Hip Light', [0, 4.25, 0.77], [1.4, 0.16, 0.06])),
  group('Torso', [0, 4.6, 0], [
    box('Waist', [0, 0.3, 0], [2.2, 0.8, 1.5], STEEL),
    box('Chest', [0, 1.55, 0], [3.6, 2.2, 2.2], STEEL, { split: ['x', 'Chest Left', 'Chest Right'], split2: 'y' }),
    box('Plate', [0, 1.75, 1.15], [2.6, 1.3, 0.24], DARK, { split: ['x', 'Plate Left', 'Plate Right'] }),
    glow(sphere('Core', [0, 1.6, 1.3], [0.85, 0.85, 0.5])),
    box('Pad Left', [-2.3, 2.25, 0], [1.4, 0.9, 1.7], DARK),
    box('Pad Right', [2.3, 2.25, 0], [1.4, 0.9, 1.7], DARK),
    glow(box('Pad Light Left', [-2.3, 2.25, 0.87], [1.0, 0.14, 0.06])),
    glow(box('Pad Light Right', [2.3, 2.25, 0.87], [1.0, 0.14, 0.06])),
    cylinder('Stack Left', [-0.8, 2.6, -1.25], [0.55, 1.5, 0.55], DARK),
    cylinder('Stack Right', [0.8, 2.6, -1.25], [0.55, 1.5, 0.55], DARK),
    glow(cylinder('Stack Glow Left', [-0.8, 3.36, -1.25], [0.4, 0.05, 0.4])),
    glow(cylinder('Stack Glow Right', [0.8, 3.36, -1.25], [0.4, 0.05, 0.4])),
    // The aiming bone of the head.
    group('Head', [0, 2.75, 0.2], [
      cylinder('Neck', [0, 0.1, 0], [0.7, 0.4, 0.7], DARK),
      box('Skull', [0, 0.65, 0], [1.5, 1.0, 1.4], STEEL),
      box('Visor', [0, 0.7, 0.68], [1.3, 0.36, 0.12], DARK),
      glow(sphere('Eye Left', [-0.32, 0.7, 0.74], [0.3, 0.22, 0.14])),
      glow(sphere('Eye Right', [0.32, 0.7, 0.74], [0.3, 0.22, 0.14])),
      cone('Horn Left', [-0.62, 1.4, -0.1], [0.3, 0.6, 0.3], DARK, { rotation: [0, 0, 18] }),
      cone('Horn Right', [0.62, 1.4, -0.1], [0.3, 0.6, 0.3], DARK, { rotation: [0, 0, -18] }),
      box('Crest', [0, 1.2, -0.1], [0.18, 0.3, 1.0], GLOW, { unlit: true }),
    ]),
    arm('Left', -2.55),
    arm('Right', 2.55),
  ]),
]);

const round = (v) => Math.round(v * 1000) / 1000;
const add = (a, b) => a.map((v, i) => round(v + b[i]));

function meshComponent(part) {
  const component = { type: 'MeshRenderer', _mesh: part.mesh, _colour: part.colour };
  if (part.unlit) component._material = 'unlit';
  return component;
}

// The intact model as a hierarchy.
function intact(node) {
  if (node.mesh) {
    const object = { name: node.name, position: node.position, scale: node.scale, components: [meshComponent(node)] };
    if (node.rotation) object.rotation = node.rotation;
    return object;
  }
  const object = { name: node.name, position: node.position, children: node.children.map(intact) };
  if (node.extraChildren) object.children.push(...node.extraChildren);
  return object;
}

// A box broken in two along one axis (and each half again along a second one).
function split(part, place) {
  if (!part.split) return [{ ...part, position: place }];
  const [axis, low, high] = part.split;
  const index = { x: 0, y: 1, z: 2 }[axis];
  const halves = [[low, -1], [high, 1]].map(([name, sign]) => {
    const scale = [...part.scale];
    scale[index] = round(scale[index] / 2);
    const position = [...place];
    position[index] = round(position[index] + (sign * part.scale[index]) / 4);
    return { ...part, name, scale, position, split: part.split2 ? [part.split2, `${name} Low`, `${name} High`] : undefined, split2: undefined };
  });
  return halves.flatMap((half) => split(half, half.position));
}

// Every part in the boss's space, standing; a limb's parts are named after their limb.
function pieces(node, offset = [0, 0, 0], limb = '') {
  const place = add(offset, node.position);
  if (node.mesh) {
    const named = { ...node, name: limb + node.name };
    if (node.split) named.split = [node.split[0], limb + node.split[1], limb + node.split[2]];
    return split(named, place);
  }
  const prefix = /^(Leg|Arm) /.test(node.name) ? `${node.name} ` : limb;
  return node.children.flatMap((child) => pieces(child, place, prefix));
}

const shattered = pieces(model).map((part) => {
  const object = {
    name: part.name,
    position: part.position,
    scale: part.scale,
    components: [meshComponent(part), { type: 'AbsorbablePart', _upgradePrice: 0 }],
  };
  if (part.rotation) object.rotation = part.rotation;
  return object;
});
if (shattered.length < 40) throw new Error(`only ${shattered.length} pieces`);
const names = new Set(shattered.map((p) => p.name));
if (names.size !== shattered.length) throw new Error('two pieces share a name');

// One blast of the boss's destruction, played after its delay.
const blast = (name, position, delay, size) => ({
  name,
  position,
  rotation: [-90, 0, 0],
  components: [
    { type: 'DestroyEffect', _delay: delay },
    {
      type: 'ParticleEffect', _duration: 0.1, _playOnActivate: false, _maxParticles: 48, _burstCount: 40,
      _lifetime: 0.7, _startSpeed: [3, 7], _spreadAngle: 80, _gravityModifier: 0.4, _startSize: size,
      _endSize: size / 3, _startColour: '#FFD166', _endColour: '#FF2E6330',
    },
  ],
});

const boss = {
  name: 'Boss',
  components: [
    {
      type: 'BossController',
      _icon: 'boss_icon',
      _animator: 'Full/Rig',
      _lazersCharge: ['Full/Rig/Torso/Arm Left/Gun/Muzzle/Charge', 'Full/Rig/Torso/Arm Right/Gun/Muzzle/Charge'],
      _lazersFiring: ['Full/Rig/Torso/Arm Left/Gun/Muzzle/Flare', 'Full/Rig/Torso/Arm Right/Gun/Muzzle/Flare'],
      _badAxes: false,
      _aimingBones: ['Full/Rig/Torso/Head', 'Full/Rig/Torso/Arm Left/Gun', 'Full/Rig/Torso/Arm Right/Gun'],
      _fullVersion: 'Full',
      _shatteredVersion: 'Shattered',
    },
    {
      type: 'CombatManager',
      _lazers: ['Full/Rig/Torso/Arm Left/Gun/Muzzle', 'Full/Rig/Torso/Arm Right/Gun/Muzzle'],
      _destroyEffects: ['Blasts/Chest', 'Blasts/Head', 'Blasts/Left', 'Blasts/Right', 'Blasts/Hip'],
    },
  ],
  children: [
    { name: 'Full', children: [{ ...intact(model), components: [{ type: 'AnimationController', _controller: 'scenes/animations/boss.json' }] }] },
    {
      name: 'Shattered',
      components: [
        { type: 'BossAbsorbManager', _absorbSpeed: 0.7 },
        // Wide and deep toward the machine, so that the ray reaches it from the absorb point.
        { type: 'BoxCollider', _isTrigger: true, _size: [8, 9, 9], _center: [0, 4.5, 2], _layer: 'Boss' },
      ],
      children: shattered,
    },
    // Between the two guns: the boss's end of the beams' contact line.
    { name: 'Lazer Source', position: [0, 4.65, 2.9] },
    {
      name: 'Blasts',
      children: [
        // In front of the body, so that no blast is cut by the model it covers.
        blast('Chest', [0, 6.2, 2.8], 0, 3.2),
        blast('Head', [0, 7.9, 2.2], 0.15, 2.4),
        blast('Left', [-2.6, 5.0, 2.6], 0.3, 2.6),
        blast('Right', [2.6, 5.0, 2.6], 0.45, 2.6),
        blast('Hip', [0, 3.8, 2.4], 0.6, 3.0),
      ],
    },
    // The shattered version is made with the level and hidden after its first frame, so that
    // showing it after the duel creates nothing.
    { name: 'Set Up', components: [{ type: 'SwitchOffAfterSetUp', _targets: ['Shattered'] }] },
  ],
};

// One object a line, its children indented below it, as the other templates are written.
function format(object, indent = '') {
  const { children, ...own } = object;
  const head = JSON.stringify(own).replace(/,/g, ', ').replace(/":/g, '": ');
  if (!children) return indent + head;
  const inner = children.map((child) => format(child, `${indent}    `)).join(',\n');
  return `${indent}${head.slice(0, -1)}, "children": [\n${inner}\n${indent}]}`;
}

writeFileSync(new URL('../scenes/templates/boss.json', import.meta.url), `${format(boss)}\n`);
console.log(`boss.json: ${shattered.length} pieces`);
