// Builds the bosses of the arenas, one template each, from the designs described here:
//   node tools/make-boss.mjs
//
// Every boss is a mech about 8.5 units tall facing its local +z, made of the same rig, so that
// one wake animation, one aiming code and one shattering serve them all; the designs differ in
// colours, proportions, head, guns and shoulders. scenes/templates/boss.json is the first
// level's; the others are named after their level's setting and chosen by
// tools/levels/levels.mjs.
//
// The intact version ("Full") is a rig of groups that the wake animation moves (the whole rig
// rises, the torso straightens) and aiming bones (the head and both gun arms) that turn to the
// beams' contact point. The wake animation names the torso, the head's two eyes and its crest
// and sets the eyes' scale, so every head has those and the torso stands where the animation
// puts it. The shattered version ("Shattered", hidden until the duel is won) has one piece for
// every part of the intact model in its standing pose, big parts broken in two or four, so that
// the swap cannot be seen; its pieces are handed to the ray from the top down. Groups carry
// positions only, so a part's place in the boss is the sum of its groups' offsets.
import { writeFileSync } from 'node:fs';

// The badge on the duel's bar: 160 pixels, as many as the bar's 150 units on a phone, the head
// and shoulders seen from a little to the boss's right, placed from the head's aiming bone.
const PORTRAIT = {
  _size: 160,
  _cameraOffset: [2, 1.25, 6.2],
  _lookOffset: [-0.25, 0, -0.2],
  _fieldOfView: 38,
};
// Every badge is lit alike against the dark steel of an arena, whatever the level's weather.
const PORTRAIT_LOOK = {
  _lightDirection: [-0.45, -0.8, -0.55],
  _lightColour: '#FFE3B3',
  _lightIntensity: 1.1,
  _ambientColour: '#6EC6FF',
  _ambientIntensity: 0.5,
  _fogStart: 60,
  _fogEnd: 120,
  _fogColour: '#22223B',
  _skyTopColour: '#1D1D2C',
  _skyHorizonColour: '#4A4E69',
};

// Where the wake animation leaves the torso, and the scale it gives the eyes.
const TORSO_HEIGHT = 4.6;
const EYE = [0.3, 0.22, 0.14];

// A primitive part; the design's palette gives its colour.
const mesh =
  (kind) =>
  (name, position, scale, extra = {}) => ({ name, mesh: kind, position, scale, ...extra });
const box = mesh('box');
const sphere = mesh('sphere');
const cylinder = mesh('cylinder');
const cone = mesh('cone');
const group = (name, position, children, extra = {}) => ({ name, position, children, ...extra });

// The palette of one design: `steel` and `dark` for the body, `glow` for the eyes, joints and
// beams (lit by nothing, so they shine).
function painter({ steel, dark, glow }) {
  return {
    steel: (part) => ({ ...part, colour: steel }),
    dark: (part) => ({ ...part, colour: dark }),
    glow: (part) => ({ ...part, colour: glow, unlit: true }),
  };
}

// Effects on a gun's muzzle: the beam, the charge that gathers before the duel and the flare
// while it fires.
const muzzle = (d, side, z) => ({
  name: 'Muzzle',
  position: [0, 0, z],
  components: [
    { type: 'LazerLine', _beamLine: `Full/Rig/Torso/Arm ${side}/Gun/Muzzle` },
    { type: 'LineRenderer', _width: d.beamWidth, _colour: d.colours.glow },
  ],
  children: [
    {
      name: 'Charge',
      components: [
        {
          type: 'ParticleEffect',
          _duration: 1,
          _looping: true,
          _playOnActivate: false,
          _maxParticles: 40,
          _rateOverTime: 36,
          _lifetime: 0.45,
          _startSpeed: [0.2, 0.8],
          _spreadAngle: 180,
          _startSize: 0.9,
          _endSize: 0.1,
          _startColour: d.colours.glow,
          _endColour: '#FFFFFF00',
        },
      ],
    },
    {
      name: 'Flare',
      components: [
        {
          type: 'ParticleEffect',
          _duration: 1,
          _looping: true,
          _playOnActivate: false,
          _maxParticles: 40,
          _rateOverTime: 40,
          _lifetime: 0.3,
          _startSpeed: [2, 4],
          _spreadAngle: 35,
          _startSize: 0.8,
          _endSize: 0.15,
          _startColour: '#FFFFFF',
          _endColour: `${d.colours.glow}00`,
        },
      ],
    },
  ],
});

// ---- Guns: the forearm of each arm, turned at the elbow; `muzzle` is where the beam leaves.
const GUNS = {
  // A housing with a vent and one barrel.
  laser: (p) => ({
    muzzle: 2.75,
    parts: [
      p.dark(
        box('Housing', [0, 0, 0.9], [1.0, 1.0, 2.0], {
          split: ['z', 'Housing Back', 'Housing Front'],
        }),
      ),
      p.steel(box('Vent', [0, 0.55, 0.7], [0.6, 0.14, 1.2])),
      p.steel(cylinder('Barrel', [0, 0, 2.1], [0.5, 1.0, 0.5], { rotation: [90, 0, 0] })),
      p.glow(cylinder('Muzzle Ring', [0, 0, 2.62], [0.66, 0.12, 0.66], { rotation: [90, 0, 0] })),
    ],
  }),
  // Two thin barrels side by side under a glowing sight.
  twin: (p) => ({
    muzzle: 2.75,
    parts: [
      p.dark(
        box('Housing', [0, 0, 0.8], [1.2, 0.9, 1.8], {
          split: ['z', 'Housing Back', 'Housing Front'],
        }),
      ),
      p.glow(box('Sight', [0, 0.52, 0.6], [0.2, 0.16, 0.9])),
      ...[
        ['Left', -0.3],
        ['Right', 0.3],
      ].flatMap(([side, x]) => [
        p.steel(
          cylinder(`Barrel ${side}`, [x, 0, 2.0], [0.34, 1.2, 0.34], { rotation: [90, 0, 0] }),
        ),
        p.glow(cylinder(`Ring ${side}`, [x, 0, 2.62], [0.44, 0.1, 0.44], { rotation: [90, 0, 0] })),
      ]),
    ],
  }),
  // A short fat drum with a wide glowing bore and a fin on top.
  cannon: (p) => ({
    muzzle: 2.4,
    parts: [
      p.dark(
        box('Housing', [0, 0, 0.7], [1.3, 1.3, 1.6], {
          split: ['z', 'Housing Back', 'Housing Front'],
        }),
      ),
      p.steel(cylinder('Drum', [0, 0, 1.8], [1.15, 0.9, 1.15], { rotation: [90, 0, 0] })),
      p.glow(cylinder('Bore', [0, 0, 2.27], [0.72, 0.06, 0.72], { rotation: [90, 0, 0] })),
      p.steel(box('Fin', [0, 0.78, 0.7], [0.14, 0.5, 1.3])),
    ],
  }),
  // Two prongs with glowing tips around a coil.
  prong: (p) => ({
    muzzle: 3.0,
    parts: [
      p.dark(
        box('Housing', [0, 0, 0.8], [0.8, 0.8, 1.8], {
          split: ['z', 'Housing Back', 'Housing Front'],
        }),
      ),
      p.glow(cylinder('Coil', [0, 0, 1.8], [0.55, 0.3, 0.55], { rotation: [90, 0, 0] })),
      ...[
        ['Top', 0.32],
        ['Bottom', -0.32],
      ].flatMap(([side, y]) => [
        p.steel(box(`Prong ${side}`, [0, y, 2.15], [0.2, 0.2, 1.7])),
        p.glow(sphere(`Tip ${side}`, [0, y, 3.0], [0.3, 0.3, 0.3])),
      ]),
    ],
  }),
  // Three barrels in a ring around a glowing hub, held by a clamp.
  rotary: (p) => ({
    muzzle: 2.8,
    parts: [
      p.dark(
        box('Housing', [0, 0, 0.8], [1.0, 1.0, 1.8], {
          split: ['z', 'Housing Back', 'Housing Front'],
        }),
      ),
      p.glow(cylinder('Hub', [0, 0, 1.75], [0.8, 0.2, 0.8], { rotation: [90, 0, 0] })),
      ...[
        [0, 0.26],
        [0.23, -0.13],
        [-0.23, -0.13],
      ].map(([x, y], i) =>
        p.steel(
          cylinder(`Barrel ${i + 1}`, [x, y, 2.2], [0.24, 1.2, 0.24], { rotation: [90, 0, 0] }),
        ),
      ),
      p.dark(cylinder('Clamp', [0, 0, 2.5], [0.85, 0.14, 0.85], { rotation: [90, 0, 0] })),
    ],
  }),
};

// ---- Heads: each has the two eyes and the crest that the wake animation lights.
const eyes = (p, x, y, z) => [
  p.glow(sphere('Eye Left', [-x, y, z], EYE)),
  p.glow(sphere('Eye Right', [x, y, z], EYE)),
];
const neck = (p) => p.dark(cylinder('Neck', [0, 0.1, 0], [0.7, 0.4, 0.7]));

const HEADS = {
  // A block with a visor and two horns swept back.
  horned: (p) => [
    neck(p),
    p.steel(box('Skull', [0, 0.65, 0], [1.5, 1.0, 1.4])),
    p.dark(box('Visor', [0, 0.7, 0.68], [1.3, 0.36, 0.12])),
    ...eyes(p, 0.32, 0.7, 0.74),
    p.dark(cone('Horn Left', [-0.62, 1.4, -0.1], [0.3, 0.6, 0.3], { rotation: [0, 0, 18] })),
    p.dark(cone('Horn Right', [0.62, 1.4, -0.1], [0.3, 0.6, 0.3], { rotation: [0, 0, -18] })),
    p.glow(box('Crest', [0, 1.2, -0.1], [0.18, 0.3, 1.0])),
  ],
  // Wide and flat under a brow, with two antennas.
  visor: (p) => [
    neck(p),
    p.steel(box('Skull', [0, 0.6, 0], [1.9, 0.8, 1.3])),
    p.dark(box('Brow', [0, 1.06, 0.08], [2.1, 0.14, 1.45])),
    p.dark(box('Visor', [0, 0.62, 0.66], [1.7, 0.3, 0.1])),
    ...eyes(p, 0.46, 0.62, 0.72),
    p.dark(cylinder('Antenna Left', [-0.8, 1.55, -0.35], [0.08, 0.9, 0.08])),
    p.dark(cylinder('Antenna Right', [0.8, 1.55, -0.35], [0.08, 0.9, 0.08])),
    p.glow(box('Crest', [0, 1.17, -0.15], [0.9, 0.1, 0.5])),
  ],
  // A dome with a jaw, ear discs and a glowing ridge.
  dome: (p) => [
    neck(p),
    p.steel(sphere('Skull', [0, 0.75, 0], [1.6, 1.4, 1.5])),
    p.dark(box('Jaw', [0, 0.35, 0.35], [1.2, 0.4, 0.9])),
    p.dark(box('Visor', [0, 0.82, 0.68], [1.1, 0.28, 0.12])),
    ...eyes(p, 0.26, 0.82, 0.75),
    p.dark(cylinder('Ear Left', [-0.8, 0.75, 0], [0.5, 0.2, 0.5], { rotation: [0, 0, 90] })),
    p.dark(cylinder('Ear Right', [0.8, 0.75, 0], [0.5, 0.2, 0.5], { rotation: [0, 0, 90] })),
    p.glow(box('Crest', [0, 1.45, 0], [0.14, 0.2, 1.1])),
  ],
  // A tall narrow head under a crown of spikes around a glowing crystal.
  crown: (p) => [
    p.dark(cylinder('Neck', [0, 0.15, 0], [0.6, 0.5, 0.6])),
    p.steel(box('Skull', [0, 0.8, 0], [1.2, 1.2, 1.2])),
    p.dark(box('Face', [0, 0.72, 0.62], [1.0, 0.5, 0.1])),
    ...eyes(p, 0.26, 0.72, 0.68),
    p.dark(cone('Spike Left', [-0.45, 1.7, 0], [0.3, 0.8, 0.3], { rotation: [0, 0, 16] })),
    p.dark(cone('Spike Right', [0.45, 1.7, 0], [0.3, 0.8, 0.3], { rotation: [0, 0, -16] })),
    p.dark(cone('Spike Back', [0, 1.65, -0.42], [0.28, 0.7, 0.28], { rotation: [-16, 0, 0] })),
    p.glow(cone('Crest', [0, 1.85, 0.05], [0.32, 0.95, 0.32])),
  ],
  // A long snout under a fin that runs from brow to nape.
  fin: (p) => [
    neck(p),
    p.steel(box('Skull', [0, 0.6, 0.05], [1.4, 0.9, 1.6])),
    p.dark(box('Snout', [0, 0.4, 0.9], [1.0, 0.4, 0.5])),
    p.dark(box('Visor', [0, 0.8, 0.86], [1.2, 0.24, 0.1])),
    ...eyes(p, 0.3, 0.8, 0.92),
    p.dark(box('Fin', [0, 1.3, -0.1], [0.2, 0.6, 1.6])),
    p.glow(box('Crest', [0, 1.64, -0.1], [0.08, 0.1, 1.5])),
  ],
};

// ---- Shoulders: what stands on the torso over each arm; `x` is the arm's side, `top` the
// chest's top.
const SHOULDERS = {
  // Flat pads with a glowing strip.
  pads: (p, x, top) => [
    p.dark(box('Pad Left', [-x, top - 0.4, 0], [1.4, 0.9, 1.7])),
    p.dark(box('Pad Right', [x, top - 0.4, 0], [1.4, 0.9, 1.7])),
    p.glow(box('Pad Light Left', [-x, top - 0.4, 0.87], [1.0, 0.14, 0.06])),
    p.glow(box('Pad Light Right', [x, top - 0.4, 0.87], [1.0, 0.14, 0.06])),
  ],
  // Radar dishes tilted back, a lamp in each.
  dishes: (p, x, top) =>
    sides(x).flatMap(([side, sx]) => [
      p.dark(box(`Pad ${side}`, [sx, top - 0.5, 0], [1.2, 0.6, 1.4])),
      p.steel(
        cylinder(`Dish ${side}`, [sx, top + 0.15, -0.2], [1.4, 0.16, 1.4], {
          rotation: [-35, 0, 0],
        }),
      ),
      p.glow(sphere(`Dish Lamp ${side}`, [sx, top + 0.3, 0.0], [0.3, 0.3, 0.3])),
    ]),
  // Heavy pads with two spikes each.
  spikes: (p, x, top) =>
    sides(x).flatMap(([side, sx]) => [
      p.dark(box(`Pad ${side}`, [sx, top - 0.45, 0], [1.5, 1.0, 1.8])),
      p.steel(cone(`Spike Front ${side}`, [sx, top + 0.35, 0.4], [0.45, 0.9, 0.45])),
      p.steel(cone(`Spike Back ${side}`, [sx, top + 0.35, -0.45], [0.45, 0.9, 0.45])),
      p.glow(box(`Pad Light ${side}`, [sx, top - 0.45, 0.92], [1.1, 0.14, 0.06])),
    ]),
  // Glowing crystals growing outward from small pads.
  crystals: (p, x, top) =>
    sides(x).flatMap(([side, sx]) => {
      const out = Math.sign(sx);
      return [
        p.dark(box(`Pad ${side}`, [sx, top - 0.45, 0], [1.2, 0.8, 1.5])),
        p.glow(
          cone(`Crystal ${side}`, [sx + out * 0.2, top + 0.45, 0], [0.5, 1.4, 0.5], {
            rotation: [0, 0, -out * 20],
          }),
        ),
        p.glow(
          cone(`Shard ${side}`, [sx - out * 0.3, top + 0.2, -0.4], [0.34, 0.9, 0.34], {
            rotation: [-12, 0, -out * 10],
          }),
        ),
      ];
    }),
  // Rocket pods, four glowing tubes on each face.
  pods: (p, x, top) =>
    sides(x).flatMap(([side, sx]) => [
      p.dark(box(`Pod ${side}`, [sx, top - 0.2, -0.1], [1.4, 1.1, 1.6])),
      p.steel(box(`Pod Face ${side}`, [sx, top - 0.2, 0.72], [1.2, 0.9, 0.06])),
      ...[
        [-0.3, 0.22],
        [0.3, 0.22],
        [-0.3, -0.22],
        [0.3, -0.22],
      ].map(([dx, dy], i) =>
        p.glow(
          cylinder(`Tube ${side} ${i + 1}`, [sx + dx, top - 0.2 + dy, 0.77], [0.26, 0.04, 0.26], {
            rotation: [90, 0, 0],
          }),
        ),
      ),
    ]),
};
function sides(x) {
  return [
    ['Left', -x],
    ['Right', x],
  ];
}

const round = (v) => Math.round(v * 1000) / 1000;
const add = (a, b) => a.map((v, i) => round(v + b[i]));

// The intact model of a design: legs `stance` apart and `bulk` thick, a chest of `chest`
// [width, height, depth], arms `shoulder` from the middle.
function rig(d) {
  const p = painter(d.colours);
  const [width, height, depth] = d.chest;
  const chestY = round(0.45 + height / 2);
  const top = round(0.45 + height);
  const gun = GUNS[d.gun](p);

  const leg = (side, x) =>
    group(
      `Leg ${side}`,
      [x, 0, 0],
      [
        p.dark(box('Foot', [0, 0.3, 0.25], [1.3, 0.6, 2.0])),
        p.steel(box('Toe', [0, 0.2, 1.35], [1.1, 0.4, 0.4])),
        p.glow(sphere('Ankle', [0, 0.75, 0], [0.55, 0.55, 0.55])),
        p.steel(
          box('Shin', [0, 1.65, 0], [round(0.95 * d.bulk), 1.7, round(0.95 * d.bulk)], {
            split: ['y', 'Shin Low', 'Shin High'],
          }),
        ),
        p.dark(box('Shin Guard', [0, 1.8, round(0.52 * d.bulk)], [0.7, 1.2, 0.2])),
        p.glow(sphere('Knee', [0, 2.6, 0.1], [0.6, 0.6, 0.6])),
        p.steel(box('Thigh', [0, 3.35, 0], [round(1.05 * d.bulk), 1.4, round(1.05 * d.bulk)])),
      ],
    );

  const arm = (side, x) =>
    group(
      `Arm ${side}`,
      [x, 1.6, 0],
      [
        p.glow(sphere('Shoulder Joint', [0, 0, 0], [0.8, 0.8, 0.8])),
        p.steel(box('Upper Arm', [0, -0.75, 0], [0.8, 1.3, 0.8])),
        // The aiming bone: the forearm is the gun, turned at the elbow.
        group(
          'Gun',
          [0, -1.55, 0.1],
          [p.glow(sphere('Elbow', [0, 0, 0], [0.7, 0.7, 0.7])), ...gun.parts],
          {
            extraChildren: [muzzle(d, side, gun.muzzle)],
          },
        ),
      ],
    );

  const model = group(
    'Rig',
    [0, 0, 0],
    [
      leg('Left', -d.stance),
      leg('Right', d.stance),
      p.dark(box('Hip', [0, 4.25, 0], [2.9, 0.8, 1.5], { split: ['x', 'Hip Left', 'Hip Right'] })),
      p.glow(box('Hip Light', [0, 4.25, 0.77], [1.4, 0.16, 0.06])),
      group(
        'Torso',
        [0, TORSO_HEIGHT, 0],
        [
          p.steel(box('Waist', [0, 0.3, 0], [2.2, 0.8, 1.5])),
          p.steel(
            box('Chest', [0, chestY, 0], [width, height, depth], {
              split: ['x', 'Chest Left', 'Chest Right'],
              split2: 'y',
            }),
          ),
          p.dark(
            box(
              'Plate',
              [0, round(chestY + 0.2), round(depth / 2 + 0.05)],
              [round(width - 1), 1.3, 0.24],
              {
                split: ['x', 'Plate Left', 'Plate Right'],
              },
            ),
          ),
          p.glow(
            sphere('Core', [0, round(chestY + 0.05), round(depth / 2 + 0.2)], [0.85, 0.85, 0.5]),
          ),
          ...SHOULDERS[d.shoulders](p, round(d.shoulder - 0.25), top),
          p.dark(
            cylinder(
              'Stack Left',
              [-0.8, round(top - 0.05), round(-depth / 2 - 0.15)],
              [0.55, 1.5, 0.55],
            ),
          ),
          p.dark(
            cylinder(
              'Stack Right',
              [0.8, round(top - 0.05), round(-depth / 2 - 0.15)],
              [0.55, 1.5, 0.55],
            ),
          ),
          p.glow(
            cylinder(
              'Stack Glow Left',
              [-0.8, round(top + 0.71), round(-depth / 2 - 0.15)],
              [0.4, 0.05, 0.4],
            ),
          ),
          p.glow(
            cylinder(
              'Stack Glow Right',
              [0.8, round(top + 0.71), round(-depth / 2 - 0.15)],
              [0.4, 0.05, 0.4],
            ),
          ),
          // The aiming bone of the head.
          group('Head', [0, round(top + 0.1), 0.2], HEADS[d.head](p)),
          arm('Left', -d.shoulder),
          arm('Right', d.shoulder),
        ],
      ),
    ],
  );
  // Between the two guns' muzzles: the boss's end of the beams' contact line.
  const source = [0, round(TORSO_HEIGHT + 1.6 - 1.55), round(0.1 + gun.muzzle + 0.05)];
  return { model, top, source };
}

function meshComponent(part) {
  const component = { type: 'MeshRenderer', _mesh: part.mesh, _colour: part.colour };
  if (part.unlit) component._material = 'unlit';
  return component;
}

// The intact model as a hierarchy.
function intact(node) {
  if (node.mesh) {
    const object = {
      name: node.name,
      position: node.position,
      scale: node.scale,
      components: [meshComponent(node)],
    };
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
  const halves = [
    [low, -1],
    [high, 1],
  ].map(([name, sign]) => {
    const scale = [...part.scale];
    scale[index] = round(scale[index] / 2);
    const position = [...place];
    position[index] = round(position[index] + (sign * part.scale[index]) / 4);
    return {
      ...part,
      name,
      scale,
      position,
      split: part.split2 ? [part.split2, `${name} Low`, `${name} High`] : undefined,
      split2: undefined,
    };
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

function shatter(d, model) {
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
  if (shattered.length < 40) throw new Error(`${d.file}: only ${shattered.length} pieces`);
  const names = new Set(shattered.map((piece) => piece.name));
  if (names.size !== shattered.length) throw new Error(`${d.file}: two pieces share a name`);
  return shattered;
}

// One blast of the boss's destruction, played after its delay.
const blast = (d, name, position, delay, size) => ({
  name,
  position,
  rotation: [-90, 0, 0],
  components: [
    { type: 'DestroyEffect', _delay: delay },
    {
      type: 'ParticleEffect',
      _duration: 0.1,
      _playOnActivate: false,
      _maxParticles: 48,
      _burstCount: 40,
      _lifetime: 0.7,
      _startSpeed: [3, 7],
      _spreadAngle: 80,
      _gravityModifier: 0.4,
      _startSize: size,
      _endSize: size / 3,
      _startColour: '#FFD166',
      _endColour: `${d.colours.glow}30`,
    },
  ],
});

function makeBoss(d) {
  const { model, top, source } = rig(d);
  const shattered = shatter(d, model);
  const side = round(d.shoulder + 0.05);
  const boss = {
    name: 'Boss',
    components: [
      {
        type: 'BossController',
        _icon: d.icon,
        _animator: 'Full/Rig',
        _lazersCharge: [
          'Full/Rig/Torso/Arm Left/Gun/Muzzle/Charge',
          'Full/Rig/Torso/Arm Right/Gun/Muzzle/Charge',
        ],
        _lazersFiring: [
          'Full/Rig/Torso/Arm Left/Gun/Muzzle/Flare',
          'Full/Rig/Torso/Arm Right/Gun/Muzzle/Flare',
        ],
        _badAxes: false,
        _aimingBones: [
          'Full/Rig/Torso/Head',
          'Full/Rig/Torso/Arm Left/Gun',
          'Full/Rig/Torso/Arm Right/Gun',
        ],
        _fullVersion: 'Full',
        _shatteredVersion: 'Shattered',
      },
      {
        type: 'CombatManager',
        _lazers: ['Full/Rig/Torso/Arm Left/Gun/Muzzle', 'Full/Rig/Torso/Arm Right/Gun/Muzzle'],
        _destroyEffects: [
          'Blasts/Chest',
          'Blasts/Head',
          'Blasts/Left',
          'Blasts/Right',
          'Blasts/Hip',
        ],
      },
      {
        type: 'BossPortrait',
        _head: 'Full/Rig/Torso/Head',
        _look: 'Portrait Look',
        ...PORTRAIT,
        _rimColour: d.colours.glow,
      },
    ],
    children: [
      {
        name: 'Full',
        children: [
          {
            ...intact(model),
            components: [
              { type: 'AnimationController', _controller: 'scenes/animations/boss.json' },
            ],
          },
        ],
      },
      {
        name: 'Shattered',
        components: [
          { type: 'BossAbsorbManager', _absorbSpeed: 0.7 },
          // Wide and deep toward the machine, so that the ray reaches it from the absorb point.
          {
            type: 'BoxCollider',
            _isTrigger: true,
            _size: [8, 9, 9],
            _center: [0, 4.5, 2],
            _layer: 'Boss',
          },
        ],
        children: shattered,
      },
      { name: 'Lazer Source', position: source },
      {
        name: 'Blasts',
        children: [
          // In front of the body, so that no blast is cut by the model it covers.
          blast(
            d,
            'Chest',
            [0, round(TORSO_HEIGHT + 0.45 + d.chest[1] / 2 + 0.05), round(d.chest[2] / 2 + 1.7)],
            0,
            3.2,
          ),
          blast(d, 'Head', [0, round(TORSO_HEIGHT + top + 0.65), 2.2], 0.15, 2.4),
          blast(d, 'Left', [-side, 5.0, 2.6], 0.3, 2.6),
          blast(d, 'Right', [side, 5.0, 2.6], 0.45, 2.6),
          blast(d, 'Hip', [0, 3.8, 2.4], 0.6, 3.0),
        ],
      },
      // The badge's own light and sky, switched off so that it never lights the level.
      {
        name: 'Portrait Look',
        components: [{ type: 'RenderSettings', enabled: false, ...PORTRAIT_LOOK }],
      },
      // The shattered version is made with the level and hidden after its first frame, so that
      // showing it after the duel creates nothing.
      { name: 'Set Up', components: [{ type: 'SwitchOffAfterSetUp', _targets: ['Shattered'] }] },
    ],
  };
  return { boss, pieces: shattered.length };
}

// One object a line, its children indented below it, as the other templates are written.
function format(object, indent = '') {
  const { children, ...own } = object;
  const head = JSON.stringify(own).replace(/,/g, ', ').replace(/":/g, '": ');
  if (!children) return indent + head;
  const inner = children.map((child) => format(child, `${indent}    `)).join(',\n');
  return `${indent}${head.slice(0, -1)}, "children": [\n${inner}\n${indent}]}`;
}

// The bosses, the first level's first. `icon`: the name of the picture on the duel's bar, which
// the game draws from the boss in its level (BossPortrait), its rim in the glow colour.
const BOSSES = [
  {
    // The warden of the countryside: horned, single-barrelled, flat pads.
    file: 'boss.json',
    icon: 'boss_icon',
    colours: { steel: '#4A4E69', dark: '#22223B', glow: '#FF2E63' },
    stance: 1.3,
    bulk: 1,
    chest: [3.6, 2.2, 2.2],
    shoulder: 2.55,
    beamWidth: 0.42,
    head: 'horned',
    gun: 'laser',
    shoulders: 'pads',
  },
  {
    // The city's enforcer: navy plate, amber lights, a wide visor, twin guns, radar dishes.
    file: 'boss_city.json',
    icon: 'boss_icon_city',
    colours: { steel: '#3D5A80', dark: '#1B263B', glow: '#FFB703' },
    stance: 1.4,
    bulk: 1,
    chest: [4.0, 2.0, 2.0],
    shoulder: 2.75,
    beamWidth: 0.4,
    head: 'visor',
    gun: 'twin',
    shoulders: 'dishes',
  },
  {
    // The desert's hulk: rusted and squat, a domed head, cannons, spiked pads.
    file: 'boss_desert.json',
    icon: 'boss_icon_desert',
    colours: { steel: '#8C5A3C', dark: '#3B2A20', glow: '#FF7A00' },
    stance: 1.5,
    bulk: 1.2,
    chest: [3.8, 2.4, 2.5],
    shoulder: 2.7,
    beamWidth: 0.5,
    head: 'dome',
    gun: 'cannon',
    shoulders: 'spikes',
  },
  {
    // The snow's sentinel: pale and narrow, a crown of spikes, forked guns, violet crystals.
    file: 'boss_snow.json',
    icon: 'boss_icon_snow',
    colours: { steel: '#B8C4D6', dark: '#4A5A70', glow: '#9B5CFF' },
    stance: 1.15,
    bulk: 0.85,
    chest: [3.2, 2.6, 2.0],
    shoulder: 2.35,
    beamWidth: 0.36,
    head: 'crown',
    gun: 'prong',
    shoulders: 'crystals',
  },
  {
    // The night's hunter: black with neon green, a finned snout, rotary guns, rocket pods.
    file: 'boss_night.json',
    icon: 'boss_icon_night',
    colours: { steel: '#2B2D42', dark: '#0D0D1A', glow: '#39FF88' },
    stance: 1.35,
    bulk: 1.1,
    chest: [3.9, 2.3, 2.3],
    shoulder: 2.7,
    beamWidth: 0.46,
    head: 'fin',
    gun: 'rotary',
    shoulders: 'pods',
  },
];

for (const design of BOSSES) {
  const { boss, pieces: count } = makeBoss(design);
  writeFileSync(
    new URL(`../scenes/templates/${design.file}`, import.meta.url),
    `${format(boss)}\n`,
  );
  console.log(`${design.file}: ${count} pieces`);
}
