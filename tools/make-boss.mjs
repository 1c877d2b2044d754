// Builds the bosses of the arenas, one template and one animation each, from the designs
// described here:
//   node tools/make-boss.mjs
//
// Every boss faces its local +z and stands on a body plan of its own (a mech on two legs, a
// tank, a six-legged walker, a sentinel on stilts, a floating orb), so that a player tells them
// apart by their outlines alone; the designs also differ in colours, head and guns. Every plan
// carries the same bones (a torso with the head and two gun arms on it), so that one aiming code
// and one shattering serve them all, and gets its own wake animation
// (scenes/animations/<template name>), written here from where its torso rests and how it
// slumps. scenes/templates/boss.json is the first level's; the others are named after their
// level's setting and chosen by tools/levels/levels.mjs.
//
// The intact version ("Full") is a rig of groups that the wake animation moves (the torso rises
// from its slump and straightens) and aiming bones (the head and both gun arms) that turn to the
// beams' contact point. The wake animation names the torso, the head's two eyes and its crest
// and sets the eyes' scale, so every head has those. The shattered version ("Shattered", hidden
// until the duel is won) has one piece for every part of the intact model in its standing pose,
// big parts broken in two or four, so that the swap cannot be seen; its pieces are handed to the
// ray from the top down. Groups carry positions only, so a part's place in the boss is the sum of
// its groups' offsets.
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

// The scale the wake animation gives the eyes.
const EYE = [0.3, 0.22, 0.14];
// The wake's pace: its moves, timed below for 1.45 s, end at 1.1 s, so that the boss stands ready
// within the final segment's 1.2 s of preparation, before its guns open the duel.
const WAKE_PACE = 0.76;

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

// An arm at `x` on the torso, its shoulder `y` up: a joint, an upper arm `reach` long hanging
// from it, and the gun as the forearm, the aiming bone, turned at the elbow.
function arm(d, p, gun, side, [x, y, z], reach = 1.3, thickness = 0.8) {
  const elbow = round(-reach / 2 - 0.9);
  return group(
    `Arm ${side}`,
    [x, y, z],
    [
      p.glow(sphere('Shoulder Joint', [0, 0, 0], [thickness, thickness, thickness])),
      p.steel(box('Upper Arm', [0, round(-reach / 2 - 0.1), 0], [thickness, reach, thickness])),
      group(
        'Gun',
        [0, elbow, 0.1],
        [p.glow(sphere('Elbow', [0, 0, 0], [0.7, 0.7, 0.7])), ...gun.parts],
        {
          extraChildren: [muzzle(d, side, gun.muzzle)],
        },
      ),
    ],
  );
}

// A box from one point to another in the boss's upright plane (x, y), `thickness` square.
function strut(name, [x0, y0], [x1, y1], thickness) {
  const length = round(Math.hypot(x1 - x0, y1 - y0));
  const roll = round((-Math.atan2(x1 - x0, y1 - y0) * 180) / Math.PI);
  return box(
    name,
    [round((x0 + x1) / 2), round((y0 + y1) / 2), 0],
    [thickness, length, thickness],
    { rotation: [0, 0, roll] },
  );
}

// Where an arm's muzzle stands in the boss, the torso at rest.
const muzzleOf = (torso, armAt, reach, gun) =>
  add(add(torso, armAt), [0, round(-reach / 2 - 0.9), round(0.1 + gun.muzzle)]);

// The chest of the upright plans: a waist, a chest of `chest` [width, height, depth] with its
// plate and glowing core, the design's shoulders, two stacks at the back and the head on top.
function upperBody(d, p) {
  const [width, height, depth] = d.chest;
  const chestY = round(0.45 + height / 2);
  const top = round(0.45 + height);
  return {
    top,
    chestY,
    parts: [
      p.steel(
        box(
          'Waist',
          [0, 0.3, 0],
          [round(Math.min(2.2, width - 0.6)), 0.8, round(Math.min(1.5, depth))],
        ),
      ),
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
          [round(width - 1), round(Math.min(1.3, height - 0.6)), 0.24],
          {
            split: ['x', 'Plate Left', 'Plate Right'],
          },
        ),
      ),
      p.glow(sphere('Core', [0, round(chestY + 0.05), round(depth / 2 + 0.2)], [0.85, 0.85, 0.5])),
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
    ],
  };
}

// A leg standing at `x`, its hip `hip` high and `bulk` thick: a foot (`foot` its size), an
// ankle, a shin, a knee and a thigh; the warden's, 4.25 high, is the measure of the others.
function leg(p, side, x, hip, bulk, foot = 1) {
  const knee = round((hip * 2.6) / 4.25);
  const shin = round(knee - 0.9);
  const thigh = round(hip - knee - 0.25);
  return group(
    `Leg ${side}`,
    [x, 0, 0],
    [
      p.dark(
        box('Foot', [0, 0.3, round(0.25 * foot)], [round(1.3 * foot), 0.6, round(2.0 * foot)]),
      ),
      p.steel(box('Toe', [0, 0.2, round(1.35 * foot)], [round(1.1 * foot), 0.4, 0.4])),
      p.glow(sphere('Ankle', [0, 0.75, 0], [0.55, 0.55, 0.55])),
      p.steel(
        box('Shin', [0, round(0.8 + shin / 2), 0], [round(0.95 * bulk), shin, round(0.95 * bulk)], {
          split: ['y', 'Shin Low', 'Shin High'],
        }),
      ),
      p.dark(
        box(
          'Shin Guard',
          [0, round(0.8 + shin * 0.588), round(0.52 * bulk)],
          [round(0.7 * Math.min(1, bulk)), round(shin * 0.706), 0.2],
        ),
      ),
      p.glow(sphere('Knee', [0, knee, 0.1], [0.6, 0.6, 0.6])),
      p.steel(
        box(
          'Thigh',
          [0, round(knee + 0.05 + thigh / 2), 0],
          [round(1.05 * bulk), thigh, round(1.05 * bulk)],
        ),
      ),
    ],
  );
}

// ---- Body plans. Each stands the torso ("Torso", which the wake animation raises from its
// slump) with the head ("Head") and both gun arms ("Arm Left", "Arm Right") on it in its own way,
// so that every boss has an outline of its own. A plan gives the rig's parts, the torso's rest
// position and how it slumps asleep and sways awake, the right muzzle (the beams' contact line
// starts between the two), the points its destruction's blasts go off at and, where its head
// asks for it, how its badge is framed.
const PLANS = {
  // A mech on two legs: the classic warden.
  biped: (d, p, gun) => {
    const torso = [0, 4.6, 0];
    const body = upperBody(d, p);
    const armAt = [d.shoulder, 1.6, 0];
    return {
      torso,
      slump: { drop: 0.75, back: 0.3, pitch: 32 },
      sway: 0.12,
      muzzle: muzzleOf(torso, armAt, 1.3, gun),
      parts: [
        leg(p, 'Left', -d.stance, 4.25, d.bulk),
        leg(p, 'Right', d.stance, 4.25, d.bulk),
        p.dark(
          box('Hip', [0, 4.25, 0], [2.9, 0.8, 1.5], { split: ['x', 'Hip Left', 'Hip Right'] }),
        ),
        p.glow(box('Hip Light', [0, 4.25, 0.77], [1.4, 0.16, 0.06])),
        group('Torso', torso, [
          ...body.parts,
          arm(d, p, gun, 'Left', [-armAt[0], armAt[1], 0]),
          arm(d, p, gun, 'Right', armAt),
        ]),
      ],
      blasts: {
        chest: [0, round(torso[1] + body.chestY + 0.05), round(d.chest[2] / 2 + 1.7)],
        head: [0, round(torso[1] + body.top + 0.65), 2.2],
        side: [round(d.shoulder + 0.05), 5.0, 2.6],
        low: [0, 3.8, 2.4],
      },
    };
  },

  // A tank: two wide tracks under a low hull, a turret on it with the head as its cupola and the
  // guns on its flanks.
  tank: (d, p, gun) => {
    const torso = [0, 2.5, -0.3];
    const track = (side, x) =>
      group(
        `Track ${side}`,
        [x, 0, 0],
        [
          p.dark(
            box('Belt', [0, 0.8, 0], [1.5, 1.5, 5.6], { split: ['z', 'Belt Back', 'Belt Front'] }),
          ),
          ...[-1.9, -0.65, 0.65, 1.9].map((z, i) =>
            p.steel(
              cylinder(`Wheel ${i + 1}`, [Math.sign(x) * 0.3, 0.8, z], [1.1, 1.2, 1.1], {
                rotation: [0, 0, 90],
              }),
            ),
          ),
          p.steel(box('Guard', [0, 1.62, 0], [1.8, 0.18, 5.9])),
          p.glow(box('Track Light', [Math.sign(x) * 0.92, 1.25, 0], [0.06, 0.16, 4.2])),
        ],
      );
    const armAt = [2.15, 1.0, 0.5];
    return {
      torso,
      slump: { drop: 0.3, back: 0.2, pitch: 10, guns: 18 },
      sway: 0.06,
      muzzle: muzzleOf(torso, armAt, 0.4, gun),
      parts: [
        track('Left', -2.7),
        track('Right', 2.7),
        p.steel(
          box('Hull', [0, 1.5, 0], [3.9, 1.2, 5.0], {
            split: ['z', 'Hull Back', 'Hull Front'],
            split2: 'x',
          }),
        ),
        p.dark(box('Glacis', [0, 1.75, 2.7], [3.6, 0.25, 1.3], { rotation: [-28, 0, 0] })),
        p.glow(box('Hull Light', [0, 1.55, 3.02], [2.2, 0.16, 0.06])),
        p.dark(cylinder('Exhaust Left', [-1.2, 2.4, -2.3], [0.5, 1.2, 0.5])),
        p.dark(cylinder('Exhaust Right', [1.2, 2.4, -2.3], [0.5, 1.2, 0.5])),
        group('Torso', torso, [
          p.dark(cylinder('Ring', [0, 0.2, 0], [3.6, 0.4, 3.6])),
          p.steel(
            box('Turret', [0, 1.0, 0], [3.2, 1.3, 3.0], {
              split: ['x', 'Turret Left', 'Turret Right'],
            }),
          ),
          p.dark(box('Mantlet', [0, 1.0, 1.6], [2.2, 0.9, 0.3])),
          p.glow(sphere('Core', [0, 1.0, 1.8], [0.7, 0.7, 0.4])),
          p.steel(box('Bustle', [0, 1.05, -1.9], [2.6, 1.0, 1.0])),
          p.dark(box('Antenna Mast', [1.2, 2.2, -1.9], [0.1, 1.4, 0.1])),
          p.glow(sphere('Antenna Tip', [1.2, 2.95, -1.9], [0.26, 0.26, 0.26])),
          group('Head', [0, 1.55, 0.2], HEADS[d.head](p)),
          arm(d, p, gun, 'Left', [-armAt[0], armAt[1], armAt[2]], 0.4, 0.9),
          arm(d, p, gun, 'Right', armAt, 0.4, 0.9),
        ]),
      ],
      blasts: {
        chest: [0, 3.5, 3.6],
        head: [0, 5.6, 2.4],
        side: [2.6, 2.6, 3.6],
        low: [0, 1.6, 4.2],
      },
    };
  },

  // A scorpion walker: a low body slung between six splayed legs, claws for guns up front and a
  // tail curled high over its back.
  walker: (d, p, gun) => {
    const torso = [0, 2.6, 0];
    // Each leg rises from its hip to a knee high over the body, then reaches down and out to
    // the ground: the arches of a spider seen from the front.
    const legPair = (i, z, spread) =>
      sides(1).map(([side, s]) =>
        group(
          `Leg ${side} ${i}`,
          [s * 1.4, 0, z],
          [
            p.glow(sphere('Hip Joint', [0, 2.5, 0], [0.6, 0.6, 0.6])),
            p.steel(strut('Upper', [0, 2.5], [s * 1.7, 4.6], 0.5)),
            p.glow(sphere('Knee', [s * 1.7, 4.6, 0], [0.55, 0.55, 0.55])),
            p.dark(strut('Lower', [s * 1.7, 4.6], [s * (1.7 + spread), 0.3], 0.46)),
            p.steel(
              cone('Claw', [s * (1.7 + spread), 0.25, 0], [0.5, 0.5, 0.5], {
                rotation: [180, 0, 0],
              }),
            ),
          ],
        ),
      );
    const armAt = [1.6, 0.2, 2.3];
    const tail = [
      [0, 0.6, -2.7, 1.3],
      [0, 1.7, -3.5, 1.15],
      [0, 3.0, -3.7, 1.0],
      [0, 4.2, -3.2, 0.9],
      [0, 5.0, -2.3, 0.8],
    ];
    return {
      torso,
      slump: { drop: 0.8, back: 0.2, pitch: 8, guns: 10 },
      sway: 0.12,
      muzzle: muzzleOf(torso, armAt, 0.4, gun),
      parts: [
        ...legPair(1, 1.6, 1.0),
        ...legPair(2, 0, 1.6),
        ...legPair(3, -1.6, 1.2),
        group('Torso', torso, [
          p.steel(
            box('Thorax', [0, 0, 0.2], [3.0, 1.4, 4.4], {
              split: ['z', 'Thorax Back', 'Thorax Front'],
              split2: 'x',
            }),
          ),
          p.dark(
            box('Carapace', [0, 0.85, 0], [2.6, 0.35, 3.6], {
              split: ['z', 'Carapace Back', 'Carapace Front'],
            }),
          ),
          p.glow(box('Spine Light', [0, 1.05, 0], [0.2, 0.1, 3.2])),
          p.glow(sphere('Core', [0, 0, 2.45], [0.8, 0.8, 0.4])),
          ...tail.map(([x, y, z, s], i) => p.dark(sphere(`Tail ${i + 1}`, [x, y, z], [s, s, s]))),
          p.glow(sphere('Tail Bulb', [0, 5.4, -1.4], [0.9, 0.9, 0.9])),
          p.steel(cone('Sting', [0, 5.1, -0.5], [0.4, 1.2, 0.4], { rotation: [100, 0, 0] })),
          group('Head', [0, 0.35, 2.5], HEADS[d.head](p)),
          arm(d, p, gun, 'Left', [-armAt[0], armAt[1], armAt[2]], 0.4, 0.8),
          arm(d, p, gun, 'Right', armAt, 0.4, 0.8),
        ]),
      ],
      blasts: {
        chest: [0, 2.8, 4.4],
        head: [0, 4.6, 3.6],
        side: [3.2, 2.2, 3.6],
        low: [0, 1.4, 3.0],
      },
    };
  },

  // A sentinel on stilts: long thin legs, a narrow chest high up and long thin arms.
  stilts: (d, p, gun) => {
    const hip = 5.9;
    const torso = [0, round(hip + 0.35), 0];
    const body = upperBody(d, p);
    const reach = 2.3;
    const armAt = [d.shoulder, round(d.chest[1] - 0.1), 0];
    return {
      torso,
      slump: { drop: 0.8, back: 0.35, pitch: 30 },
      sway: 0.15,
      muzzle: muzzleOf(torso, armAt, reach, gun),
      parts: [
        leg(p, 'Left', -d.stance, hip, d.bulk, 0.8),
        leg(p, 'Right', d.stance, hip, d.bulk, 0.8),
        p.dark(
          box('Hip', [0, hip, 0], [round(2 * d.stance + 0.8), 0.7, 1.2], {
            split: ['x', 'Hip Left', 'Hip Right'],
          }),
        ),
        p.glow(box('Hip Light', [0, hip, 0.62], [1.0, 0.14, 0.06])),
        group('Torso', torso, [
          ...body.parts,
          arm(d, p, gun, 'Left', [-armAt[0], armAt[1], 0], reach, 0.55),
          arm(d, p, gun, 'Right', armAt, reach, 0.55),
        ]),
      ],
      blasts: {
        chest: [0, round(torso[1] + body.chestY), round(d.chest[2] / 2 + 1.7)],
        head: [0, round(torso[1] + body.top + 0.9), 2.0],
        side: [round(d.shoulder + 0.05), round(torso[1] + armAt[1] - 2), 2.6],
        low: [0, round(hip - 1), 2.0],
      },
    };
  },

  // A floater: an armoured orb hovering over rings of glow, no legs, its guns on pods at its
  // sides and fins like wings.
  hover: (d, p, gun) => {
    const torso = [0, 4.3, 0];
    const armAt = [2.7, 0.6, 0.3];
    const rings = [
      [-1.9, 2.6],
      [-2.7, 1.9],
      [-3.4, 1.2],
    ];
    return {
      torso,
      slump: { drop: 2.2, back: 0.2, pitch: 16, guns: 30 },
      // The head sits low in the hull: the badge looks a little higher to take in its fin.
      portrait: { _lookOffset: [-0.25, 0.6, -0.2] },
      sway: 0.3,
      muzzle: muzzleOf(torso, armAt, 0.4, gun),
      parts: [
        group('Torso', torso, [
          p.steel(sphere('Hull', [0, 0, 0], [3.8, 3.0, 3.6])),
          p.dark(cylinder('Belt', [0, 0, 0], [4.3, 0.5, 4.1])),
          p.glow(cylinder('Belt Light', [0, 0, 0], [4.4, 0.14, 4.2])),
          p.glow(sphere('Core', [0, 0.2, 1.75], [0.9, 0.9, 0.4])),
          ...rings.map(([y, s], i) => p.glow(cylinder(`Ring ${i + 1}`, [0, y, 0], [s, 0.14, s]))),
          p.dark(cone('Keel', [0, -1.9, 0], [1.4, 1.2, 1.4], { rotation: [180, 0, 0] })),
          ...sides(1).flatMap(([side, s]) => [
            p.dark(
              box(`Wing ${side}`, [s * 2.9, 1.5, -0.6], [2.6, 0.2, 1.4], {
                rotation: [0, 0, s * 28],
              }),
            ),
            p.glow(
              box(`Wing Light ${side}`, [s * 3.9, 2.05, -0.6], [0.5, 0.1, 1.2], {
                rotation: [0, 0, s * 28],
              }),
            ),
            p.dark(box(`Pod ${side}`, [s * armAt[0], 0.6, -0.3], [1.2, 1.2, 1.6])),
          ]),
          group('Head', [0, 1.35, 0.3], HEADS[d.head](p)),
          arm(d, p, gun, 'Left', [-armAt[0], armAt[1], armAt[2]], 0.4, 0.8),
          arm(d, p, gun, 'Right', armAt, 0.4, 0.8),
        ]),
      ],
      blasts: {
        chest: [0, 4.4, 3.6],
        head: [0, 7.0, 2.2],
        side: [3.0, 4.4, 3.2],
        low: [0, 1.8, 2.4],
      },
    };
  },
};
// The intact model of a design, on its plan.
function rig(d) {
  const p = painter(d.colours);
  const gun = GUNS[d.gun](p);
  const plan = PLANS[d.plan](d, p, gun);
  // Between the two guns' muzzles: the boss's end of the beams' contact line.
  const source = [0, plan.muzzle[1], round(plan.muzzle[2] + 0.05)];
  return { ...plan, model: group('Rig', [0, 0, 0], plan.parts), source };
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
  const prefix = /^(Leg|Arm|Track) /.test(node.name) ? `${node.name} ` : limb;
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

// The box around the pieces, wide and deep toward the machine, so that the ray reaches it from
// the absorb point whatever the boss's shape.
function absorbZone(shattered) {
  const reach = (axis, sign) =>
    Math.max(...shattered.map((piece) => sign * piece.position[axis] + piece.scale[axis] / 2));
  const width = Math.max(8, round(2 * Math.max(reach(0, 1), reach(0, -1)) + 1));
  const height = Math.max(9, round(reach(1, 1) + 0.5));
  return { _size: [width, height, 9], _center: [0, round(height / 2), 2] };
}

// The boss's own animations: asleep, the torso slumped on its plan and the head and guns hung;
// the wake that lights the eyes and crest and raises it to its rest; the idle sway about it.
function animation(plan) {
  const [x, y, z] = plan.torso;
  // The guns hang as far as the slump leaves them room above the ground.
  const { drop, back, pitch, guns: hang = 62 } = plan.slump;
  const at = (dy, dz) => [x, round(y + dy), round(z + dz)];
  const guns = ['Torso/Arm Left/Gun', 'Torso/Arm Right/Gun'];
  const glows = ['Torso/Head/Eye Left', 'Torso/Head/Eye Right', 'Torso/Head/Crest'];
  const curve = (object, property, keys) => ({ object, property, keys });
  const wake = (time) => round(time * WAKE_PACE);
  return {
    triggers: ['Enable'],
    clips: {
      Slumped: {
        curves: [
          curve('Torso', 'position', [[0, at(-drop, -back)]]),
          curve('Torso', 'rotation', [[0, [pitch, 0, 0]]]),
          curve('Torso/Head', 'rotation', [[0, [24, 0, 0]]]),
          ...guns.map((gun) => curve(gun, 'rotation', [[0, [hang, 0, 0]]])),
          ...glows.map((glow) => curve(glow, 'active', [[0, false]])),
        ],
      },
      Wake: {
        curves: [
          curve(glows[0], 'active', [
            [0, false],
            [wake(0.25), true],
          ]),
          curve(glows[1], 'active', [
            [0, false],
            [wake(0.25), true],
          ]),
          curve(glows[2], 'active', [
            [0, false],
            [wake(0.4), true],
          ]),
          ...glows.slice(0, 2).map((eye) =>
            curve(eye, 'scale', [
              [wake(0.25), [0, 0, 0]],
              [wake(0.5), EYE, 'outBack'],
            ]),
          ),
          curve('Torso', 'position', [
            [0, at(-drop, -back)],
            [wake(0.3), at(-drop - 0.15, -back), 'outQuad'],
            [wake(0.95), at(0.15, 0.05), 'outQuad'],
            [wake(1.3), at(0, 0), 'inQuad'],
          ]),
          curve('Torso', 'rotation', [
            [0, [pitch, 0, 0]],
            [wake(0.3), [pitch + 4, 0, 0], 'outQuad'],
            [wake(0.95), [-7, 0, 0], 'outQuad'],
            [wake(1.3), [0, 0, 0], 'outBack'],
          ]),
          curve('Torso/Head', 'rotation', [
            [0, [24, 0, 0]],
            [wake(0.45), [24, 0, 0]],
            [wake(0.95), [-12, 0, 0], 'outQuad'],
            [wake(1.3), [0, 0, 0], 'outBack'],
          ]),
          ...guns.map((gun, i) =>
            curve(gun, 'rotation', [
              [0, [hang, 0, 0]],
              [wake(0.55 + i * 0.05), [hang, 0, 0]],
              [wake(1.15 + i * 0.05), [-10, 0, 0], 'outQuad'],
              [wake(1.4 + i * 0.05), [0, 0, 0], 'outBack'],
            ]),
          ),
        ],
      },
      Idle: {
        length: 2,
        curves: [
          curve('Torso', 'position', [
            [0, at(0, 0)],
            [1, at(-plan.sway, 0), 'outQuad'],
            [2, at(0, 0), 'inQuad'],
          ]),
        ],
      },
    },
    states: [
      { name: 'Asleep', clip: 'Slumped' },
      { name: 'Wake', clip: 'Wake' },
      { name: 'Idle', clip: 'Idle', loop: true },
    ],
    transitions: [
      { from: 'any', to: 'Wake', trigger: 'Enable' },
      { from: 'Wake', to: 'Idle', afterClip: true },
    ],
  };
}

function makeBoss(d) {
  const plan = rig(d);
  const shattered = shatter(d, plan.model);
  const { blasts } = plan;
  const mirrored = (point) => [-point[0], point[1], point[2]];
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
        ...plan.portrait,
        _rimColour: d.colours.glow,
      },
    ],
    children: [
      {
        name: 'Full',
        children: [
          {
            ...intact(plan.model),
            components: [{ type: 'AnimationController', _controller: animationPath(d) }],
          },
        ],
      },
      {
        name: 'Shattered',
        components: [
          { type: 'BossAbsorbManager', _absorbSpeed: 0.7 },
          { type: 'BoxCollider', _isTrigger: true, ...absorbZone(shattered), _layer: 'Boss' },
        ],
        children: shattered,
      },
      { name: 'Lazer Source', position: plan.source },
      {
        name: 'Blasts',
        children: [
          // In front of the body, so that no blast is cut by the model it covers.
          blast(d, 'Chest', blasts.chest, 0, 3.2),
          blast(d, 'Head', blasts.head, 0.15, 2.4),
          blast(d, 'Left', mirrored(blasts.side), 0.3, 2.6),
          blast(d, 'Right', blasts.side, 0.45, 2.6),
          blast(d, 'Hip', blasts.low, 0.6, 3.0),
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
  return { boss, animation: animation(plan), pieces: shattered.length };
}

// Each boss's animations are named as its template.
const animationPath = (d) => `scenes/animations/${d.file}`;

// An animation file: a clip's curves one a line, a key list on the line of its curve.
function formatAnimation(data) {
  const line = (value) => JSON.stringify(value).replace(/,/g, ', ').replace(/":/g, '": ');
  const clips = Object.entries(data.clips).map(([name, clip]) => {
    const { curves, ...own } = clip;
    const head = Object.keys(own).length > 0 ? `${line(own).slice(1, -1)}, ` : '';
    return `    "${name}": {${head}"curves": [\n${curves.map((curve) => `      ${line(curve)}`).join(',\n')}\n    ]}`;
  });
  return [
    '{',
    `  "triggers": ${line(data.triggers)},`,
    `  "clips": {\n${clips.join(',\n')}\n  },`,
    `  "states": [\n${data.states.map((state) => `    ${line(state)}`).join(',\n')}\n  ],`,
    `  "transitions": [\n${data.transitions.map((transition) => `    ${line(transition)}`).join(',\n')}\n  ]`,
    '}',
  ].join('\n');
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
    // The warden of the countryside: a mech on two legs, horned, single-barrelled, flat pads.
    file: 'boss.json',
    icon: 'boss_icon',
    plan: 'biped',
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
    // The city's enforcer: a tank in navy plate with amber lights, a wide visor for its cupola,
    // twin guns on the turret's flanks.
    file: 'boss_city.json',
    icon: 'boss_icon_city',
    plan: 'tank',
    colours: { steel: '#3D5A80', dark: '#1B263B', glow: '#FFB703' },
    beamWidth: 0.4,
    head: 'visor',
    gun: 'twin',
  },
  {
    // The desert's stalker: a rusted scorpion on six legs, a domed head, cannons for claws and
    // its tail curled over its back.
    file: 'boss_desert.json',
    icon: 'boss_icon_desert',
    plan: 'walker',
    colours: { steel: '#8C5A3C', dark: '#3B2A20', glow: '#FF7A00' },
    beamWidth: 0.5,
    head: 'dome',
    gun: 'cannon',
  },
  {
    // The snow's sentinel: pale, tall and thin on stilts, a crown of spikes, long arms with
    // forked guns, violet crystals.
    file: 'boss_snow.json',
    icon: 'boss_icon_snow',
    plan: 'stilts',
    colours: { steel: '#B8C4D6', dark: '#4A5A70', glow: '#9B5CFF' },
    stance: 0.85,
    bulk: 0.62,
    chest: [2.4, 1.9, 1.5],
    shoulder: 1.75,
    beamWidth: 0.36,
    head: 'crown',
    gun: 'prong',
    shoulders: 'crystals',
  },
  {
    // The night's hunter: a black orb with neon green that floats over rings of light, a finned
    // snout, wings, rotary guns on its side pods.
    file: 'boss_night.json',
    icon: 'boss_icon_night',
    plan: 'hover',
    colours: { steel: '#2B2D42', dark: '#0D0D1A', glow: '#39FF88' },
    beamWidth: 0.46,
    head: 'fin',
    gun: 'rotary',
  },
];

for (const design of BOSSES) {
  const { boss, animation: clips, pieces: count } = makeBoss(design);
  writeFileSync(
    new URL(`../scenes/templates/${design.file}`, import.meta.url),
    `${format(boss)}\n`,
  );
  writeFileSync(
    new URL(`../${animationPath(design)}`, import.meta.url),
    `${formatAnimation(clips)}\n`,
  );
  console.log(`${design.file}: ${count} pieces`);
}
