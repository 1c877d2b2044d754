// The roadside of the levels after the first: three segment variants for each setting, made of
// primitives in the low-poly toy style of the countryside's. Each function returns a segment
// template; `make-levels.mjs` writes them as scenes/templates/<setting>_segment_<variant>.json.

import {
  building,
  group,
  mesh,
  pine,
  roadStrip,
  roundTree,
  segment,
  sequence,
  streetLamp,
} from './parts.mjs';

const WHITE = '#F5F5F0';
const TRUNK = '#8A5A3B';
const LEAVES = { trunk: TRUNK, leaves: '#3E9C4B' };

// ---- City: sidewalks, towers of glass, shops under awnings, a pocket park.
const CITY_STRIP = roadStrip({
  asphalt: '#3B3F4A',
  marks: WHITE,
  curb: ['#C9CED6', '#B3BAC4'],
  ground: ['#C9CED6', '#BFC5CE'],
});
const CITY_LAMP = { pole: '#5C6470', lamp: WHITE };
const cityWindows = { glass: '#3D5A80', roof: '#5C6470', bands: true, floor: 1.5 };

function cityTowers() {
  const random = sequence(11);
  return segment(CITY_STRIP, [
    building('Tower Left', [-8.5, 5], [5, 8, 13], '#E8D5B7', cityWindows, random),
    building('Block Left', [-14.5, 4], [6, 7, 8], '#B983FF', cityWindows, random),
    building('Tower Right', [8.8, 4.5], [5.5, 8, 16], '#8FB8DE', cityWindows, random),
    building('Block Right', [15, 5], [6, 8, 9], '#F4A259', cityWindows, random),
    streetLamp('Lamp Right', [4.7, 9], CITY_LAMP, false),
  ]);
}

function shop(name, [x, z], awning, wall) {
  const inward = x > 0 ? -1 : 1;
  return group(
    name,
    [x, 0, z],
    [
      mesh('Body', 'box', [0, 1.9, 0], [4, 3.8, 4.4], wall),
      mesh('Roof', 'box', [0, 3.9, 0], [4.3, 0.2, 4.7], '#5C6470'),
      mesh('Window', 'box', [inward * 2.03, 1.4, 0], [0.08, 1.5, 3.2], '#3D5A80'),
      mesh('Awning', 'box', [inward * 2.35, 2.45, 0], [0.7, 0.16, 3.8], awning, {
        rotation: [0, 0, inward * -18],
      }),
      mesh('Awning Trim', 'box', [inward * 2.7, 2.3, 0], [0.06, 0.24, 3.8], WHITE),
      mesh('Sign', 'box', [inward * 2.06, 3.2, 0], [0.08, 0.5, 2.4], awning),
    ],
  );
}

function cityShops() {
  return segment(CITY_STRIP, [
    shop('Shop Left 1', [-7, 2.6], '#E94F4F', '#F3E9DC'),
    shop('Shop Left 2', [-7, 7.6], '#4D96FF', '#E8D5B7'),
    shop('Shop Right 1', [7, 2.6], '#6BCB77', '#F3E9DC'),
    shop('Shop Right 2', [7, 7.6], '#FFB703', '#DCC9B6'),
    building('Back Left', [-13.5, 5], [5, 9, 11], '#8FB8DE', cityWindows, sequence(3)),
    building('Back Right', [13.5, 5], [5, 9, 12], '#E8D5B7', cityWindows, sequence(4)),
    streetLamp('Lamp Left', [-4.7, 5], CITY_LAMP, false),
  ]);
}

function bench(name, [x, z]) {
  return group(
    name,
    [x, 0, z],
    [
      mesh('Seat', 'box', [0, 0.45, 0], [0.5, 0.1, 1.6], TRUNK),
      mesh('Back', 'box', [x > 0 ? 0.22 : -0.22, 0.75, 0], [0.08, 0.5, 1.6], TRUNK),
      mesh('Legs', 'box', [0, 0.2, 0], [0.4, 0.4, 1.3], '#5C6470'),
    ],
  );
}

function cityPark() {
  return segment(CITY_STRIP, [
    mesh('Lawn Left', 'box', [-10, 0.02, 5], [10, 0.06, 9], '#7BC95A'),
    roundTree('Tree Left 1', [-7.5, 2.5], 1.1, LEAVES),
    roundTree('Tree Left 2', [-11.5, 7], 1.4, LEAVES),
    bench('Bench Left', [-5.2, 6.5]),
    group(
      'Fountain',
      [-12, 0, 2.5],
      [
        mesh('Basin', 'cylinder', [0, 0.3, 0], [3, 0.6, 3], '#C9CED6'),
        mesh('Water', 'cylinder', [0, 0.55, 0], [2.6, 0.1, 2.6], '#4DC3FF'),
        mesh('Spout', 'cylinder', [0, 1, 0], [0.4, 1, 0.4], '#C9CED6'),
        mesh('Jet', 'sphere', [0, 1.6, 0], [0.8, 0.6, 0.8], '#A9E4FF', { material: 'unlit' }),
      ],
    ),
    building('Tower Right', [9, 5], [6, 8, 14], '#B3BAC4', cityWindows, sequence(5)),
    building('Block Right', [15.5, 5], [5, 8, 7], '#E94F4F', cityWindows, sequence(6)),
    group(
      'Bus Stop',
      [5, 0, 3],
      [
        mesh('Roof', 'box', [0, 2.3, 0], [1.4, 0.12, 2.6], '#4D96FF'),
        mesh('Back', 'box', [0.6, 1.2, 0], [0.08, 2.1, 2.4], '#A9E4FF', {
          material: 'transparent',
        }),
        mesh('Post', 'box', [0.6, 1.15, -1.2], [0.12, 2.3, 0.12], '#5C6470'),
        mesh('Post 2', 'box', [0.6, 1.15, 1.2], [0.12, 2.3, 0.12], '#5C6470'),
        mesh('Sign', 'box', [-0.5, 2.7, -1.3], [0.5, 0.5, 0.08], '#FFD93D'),
      ],
    ),
  ]);
}

// ---- Desert: sand, red buttes, saguaros, an oasis with palms.
const DESERT_STRIP = roadStrip({
  asphalt: '#45464F',
  marks: '#FFE08A',
  curb: ['#F5E6C8', '#D9822B'],
  ground: ['#F2C98A', '#E9BC78'],
});
const ROCK = ['#C8553D', '#B5452F', '#D9734E'];

function butte(name, [x, z], [w, d, h]) {
  return group(
    name,
    [x, 0, z],
    [
      mesh('Foot', 'box', [0, h * 0.2, 0], [w * 1.25, h * 0.4, d * 1.2], ROCK[1]),
      mesh('Body', 'box', [0, h * 0.6, 0], [w, h * 0.5, d], ROCK[0]),
      mesh('Cap', 'box', [0, h * 0.9, 0], [w * 1.1, h * 0.14, d * 1.08], ROCK[2]),
    ],
  );
}

function saguaro(name, [x, z], size) {
  const green = '#4E9F3D';
  return group(
    name,
    [x, 0, z],
    [
      mesh('Stem', 'cylinder', [0, 1.5 * size, 0], [0.6 * size, 3 * size, 0.6 * size], green),
      mesh('Top', 'sphere', [0, 3 * size, 0], [0.6 * size, 0.4 * size, 0.6 * size], green),
      mesh(
        'Arm Left',
        'box',
        [-0.5 * size, 1.4 * size, 0],
        [0.6 * size, 0.3 * size, 0.3 * size],
        green,
      ),
      mesh(
        'Arm Left Up',
        'cylinder',
        [-0.75 * size, 1.9 * size, 0],
        [0.34 * size, 1.1 * size, 0.34 * size],
        green,
      ),
      mesh(
        'Arm Right',
        'box',
        [0.5 * size, 1.9 * size, 0],
        [0.6 * size, 0.3 * size, 0.3 * size],
        green,
      ),
      mesh(
        'Arm Right Up',
        'cylinder',
        [0.75 * size, 2.3 * size, 0],
        [0.34 * size, 0.9 * size, 0.34 * size],
        green,
      ),
    ],
  );
}

function desertButtes() {
  return segment(DESERT_STRIP, [
    butte('Butte Left', [-14, 5], [7, 6, 7]),
    butte('Butte Right', [16, 4], [6, 7, 9]),
    saguaro('Saguaro Left', [-6.5, 7.5], 1),
    mesh('Rock Right', 'sphere', [6.2, 0.3, 2.5], [1.6, 0.9, 1.2], ROCK[2], {
      rotation: [0, 30, 0],
    }),
    mesh('Rock Right 2', 'sphere', [7.1, 0.2, 3.3], [0.9, 0.6, 0.8], ROCK[0]),
  ]);
}

function desertCacti() {
  return segment(DESERT_STRIP, [
    saguaro('Saguaro Left 1', [-6.2, 2.5], 1.1),
    saguaro('Saguaro Left 2', [-11, 7.5], 1.4),
    saguaro('Saguaro Right', [8, 6], 1.2),
    mesh('Tumbleweed', 'sphere', [5.6, 0.45, 1.5], [0.9, 0.9, 0.9], '#B08850'),
    mesh('Skull Rock', 'sphere', [-8.5, 0.3, 4.5], [1.2, 0.8, 1], '#E8D5B7'),
    butte('Butte Far Right', [17, 5], [5, 6, 5]),
    group(
      'Sign',
      [5.5, 0, 8.5],
      [
        mesh('Post', 'cylinder', [0, 1, 0], [0.2, 2, 0.2], TRUNK),
        mesh('Board', 'box', [0, 2.1, 0], [1.1, 1.1, 0.1], '#FFB703', { rotation: [0, 0, 45] }),
        mesh('Mark', 'box', [0, 2.1, -0.06], [0.16, 0.6, 0.04], '#22223B'),
      ],
    ),
  ]);
}

function palm(name, [x, z], lean) {
  const trunk = '#A47148';
  const frond = '#3E9C4B';
  const top = [lean * 0.9, 3.6, 0];
  const fronds = [0, 72, 144, 216, 288].map((angle, i) =>
    mesh(`Frond ${i + 1}`, 'box', [top[0], top[1], top[2]], [2.6, 0.12, 0.7], frond, {
      rotation: [0, angle, -18],
    }),
  );
  return group(
    name,
    [x, 0, z],
    [
      mesh('Trunk Low', 'cylinder', [lean * 0.2, 0.9, 0], [0.4, 1.8, 0.4], trunk, {
        rotation: [0, 0, -lean * 8],
      }),
      mesh('Trunk High', 'cylinder', [lean * 0.6, 2.7, 0], [0.34, 1.9, 0.34], trunk, {
        rotation: [0, 0, -lean * 16],
      }),
      ...fronds,
      mesh('Coconuts', 'sphere', [top[0], top[1] - 0.2, top[2]], [0.5, 0.4, 0.5], '#6B4226'),
    ],
  );
}

function desertOasis() {
  return segment(DESERT_STRIP, [
    mesh('Pool', 'cylinder', [-10, 0.02, 5], [7, 0.06, 5], '#4DC3FF'),
    mesh('Pool Shore', 'cylinder', [-10, 0.01, 5], [8, 0.04, 6], '#D9B26F'),
    palm('Palm Left 1', [-6.5, 3], 1),
    palm('Palm Left 2', [-13, 7.5], -1),
    palm('Palm Right', [6.5, 6.5], -1),
    butte('Butte Right', [14, 5], [6, 8, 6]),
    mesh('Rock Left', 'sphere', [-7.5, 0.25, 8], [1, 0.7, 0.9], ROCK[2]),
  ]);
}

// ---- Snow: white fields, snowy pines, a village of cabins with lit windows, a frozen lake.
const SNOW_STRIP = roadStrip({
  asphalt: '#474D5A',
  marks: WHITE,
  curb: ['#F5F5F0', '#E94F4F'],
  ground: ['#F4F8FF', '#E4EDF8'],
  shoulder: '#FFFFFF',
});
const SNOW = '#FFFFFF';
const PINE = { trunk: TRUNK, leaves: '#2F7D4A' };

function snowPines() {
  return segment(SNOW_STRIP, [
    pine('Pine Left 1', [-6.5, 2], 1, PINE, SNOW),
    pine('Pine Left 2', [-9.5, 7], 1.4, PINE, SNOW),
    pine('Pine Left 3', [-14, 3.5], 1.7, PINE, SNOW),
    pine('Pine Right 1', [7, 6.5], 1.2, PINE, SNOW),
    pine('Pine Right 2', [11.5, 2.5], 1.6, PINE, SNOW),
    mesh('Drift Right', 'sphere', [6, 0.1, 1.5], [2, 0.7, 1.6], '#E4EDF8'),
  ]);
}

function cabin(name, [x, z], wall, roofColour) {
  const inward = x > 0 ? -1 : 1;
  return group(
    name,
    [x, 0, z],
    [
      mesh('Walls', 'box', [0, 1.2, 0], [3.4, 2.4, 3.6], wall),
      mesh('Roof Left', 'box', [-0.95, 2.9, 0], [2.3, 0.25, 4], roofColour, {
        rotation: [0, 0, 35],
      }),
      mesh('Roof Right', 'box', [0.95, 2.9, 0], [2.3, 0.25, 4], roofColour, {
        rotation: [0, 0, -35],
      }),
      mesh('Snow Left', 'box', [-0.9, 3.08, 0], [2.2, 0.16, 4.1], SNOW, { rotation: [0, 0, 35] }),
      mesh('Snow Right', 'box', [0.9, 3.08, 0], [2.2, 0.16, 4.1], SNOW, { rotation: [0, 0, -35] }),
      mesh('Window', 'box', [inward * 1.72, 1.3, -0.7], [0.08, 0.9, 0.9], '#FFD166', {
        material: 'unlit',
      }),
      mesh('Window 2', 'box', [inward * 1.72, 1.3, 0.9], [0.08, 0.9, 0.9], '#FFD166', {
        material: 'unlit',
      }),
      mesh('Door', 'box', [0, 0.8, -1.82], [0.9, 1.6, 0.08], '#6B4226'),
      mesh('Chimney', 'box', [0.9, 3.4, 1], [0.5, 1, 0.5], '#9AA3AE'),
    ],
  );
}

function snowVillage() {
  return segment(SNOW_STRIP, [
    cabin('Cabin Left', [-7.5, 4], '#A0522D', '#6B2E1F'),
    cabin('Cabin Right', [8, 6.5], '#C8553D', '#4A4E69'),
    pine('Pine Left', [-12.5, 7.5], 1.5, PINE, SNOW),
    pine('Pine Right', [13, 2.5], 1.3, PINE, SNOW),
    group(
      'Snowman',
      [5.3, 0, 2],
      [
        mesh('Base', 'sphere', [0, 0.45, 0], [0.9, 0.9, 0.9], SNOW),
        mesh('Head', 'sphere', [0, 1.1, 0], [0.6, 0.6, 0.6], SNOW),
        mesh('Nose', 'cone', [0, 1.1, -0.35], [0.1, 0.25, 0.1], '#FF9F1C', {
          rotation: [-90, 0, 0],
        }),
      ],
    ),
  ]);
}

function snowLake() {
  return segment(SNOW_STRIP, [
    mesh('Ice', 'cylinder', [-11, 0.02, 5], [10, 0.06, 7], '#BFE6FF'),
    mesh('Ice Shine', 'cylinder', [-10, 0.06, 4], [4, 0.02, 2.2], '#E8F7FF', { material: 'unlit' }),
    pine('Pine Left', [-6, 8.5], 1.1, PINE, SNOW),
    pine('Pine Right 1', [7.5, 3], 1.3, PINE, SNOW),
    pine('Pine Right 2', [12, 7.5], 1.8, PINE, SNOW),
    mesh('Ice Rock', 'sphere', [-15, 0.4, 8], [1.6, 1.1, 1.3], '#D7E9F7'),
    group(
      'Sled',
      [6, 0, 7.5],
      [
        mesh('Seat', 'box', [0, 0.35, 0], [0.8, 0.12, 1.5], '#E94F4F'),
        mesh('Runners', 'box', [0, 0.12, 0], [0.7, 0.08, 1.7], '#22223B'),
      ],
    ),
  ]);
}

// ---- Night: the city after dark, lit windows, neon, lamps that pool light on the sidewalk.
const NIGHT_STRIP = roadStrip({
  asphalt: '#2A2D38',
  marks: '#E6E6F0',
  curb: ['#5C6470', '#4A4E69'],
  ground: ['#3A4256', '#343B4E'],
});
const NIGHT_LAMP = { pole: '#4A4E69', lamp: '#FFE3B3' };
const nightWindows = { glass: '#1D2438', roof: '#22223B', lit: 0.55, light: '#FFD166', floor: 1.5 };

function nightTowers() {
  const random = sequence(21);
  return segment(NIGHT_STRIP, [
    building('Tower Left', [-8.5, 5], [5, 8, 14], '#3A3F5C', nightWindows, random),
    building('Block Left', [-14.5, 4], [6, 7, 9], '#4A3F5C', nightWindows, random),
    building('Tower Right', [8.8, 4.5], [5.5, 8, 17], '#33405C', nightWindows, random),
    streetLamp('Lamp Right', [4.7, 8], NIGHT_LAMP, true),
  ]);
}

function neonShop(name, [x, z], neon, wall) {
  const inward = x > 0 ? -1 : 1;
  return group(
    name,
    [x, 0, z],
    [
      mesh('Body', 'box', [0, 1.9, 0], [4, 3.8, 4.4], wall),
      mesh('Roof', 'box', [0, 3.9, 0], [4.3, 0.2, 4.7], '#22223B'),
      mesh('Window', 'box', [inward * 2.03, 1.4, 0], [0.08, 1.5, 3.2], '#FFE3B3', {
        material: 'unlit',
      }),
      mesh('Neon', 'box', [inward * 2.1, 3.1, 0], [0.1, 0.5, 3], neon, { material: 'unlit' }),
      mesh('Neon Frame', 'box', [inward * 2.06, 3.1, 0], [0.06, 0.7, 3.3], '#22223B'),
    ],
  );
}

function nightNeon() {
  return segment(NIGHT_STRIP, [
    neonShop('Shop Left 1', [-7, 2.6], '#FF2E63', '#3A3F5C'),
    neonShop('Shop Left 2', [-7, 7.6], '#00E5FF', '#4A3F5C'),
    neonShop('Shop Right', [7, 5], '#B983FF', '#33405C'),
    building('Back Left', [-13.5, 5], [5, 9, 12], '#2E3350', nightWindows, sequence(7)),
    building('Back Right', [13.5, 5], [5, 9, 10], '#3A3F5C', nightWindows, sequence(8)),
  ]);
}

function nightLamps() {
  const dark = { trunk: '#4A3B30', leaves: '#1F5C3A' };
  return segment(NIGHT_STRIP, [
    streetLamp('Lamp Left', [-4.7, 2.5], NIGHT_LAMP, true),
    streetLamp('Lamp Right', [4.7, 7.5], NIGHT_LAMP, true),
    roundTree('Tree Left', [-8, 7], 1.2, dark),
    roundTree('Tree Right', [8.5, 2], 1.3, dark),
    building('Block Left', [-14, 5], [6, 9, 10], '#3A3F5C', nightWindows, sequence(9)),
    building('Block Right', [14.5, 5], [6, 9, 13], '#2E3350', nightWindows, sequence(10)),
  ]);
}

export const SEGMENTS = {
  city_segment_towers: cityTowers,
  city_segment_shops: cityShops,
  city_segment_park: cityPark,
  desert_segment_buttes: desertButtes,
  desert_segment_cacti: desertCacti,
  desert_segment_oasis: desertOasis,
  snow_segment_pines: snowPines,
  snow_segment_village: snowVillage,
  snow_segment_lake: snowLake,
  night_segment_towers: nightTowers,
  night_segment_neon: nightNeon,
  night_segment_lamps: nightLamps,
};

// The arena's ground in each setting: it stands where the road ends.
export const ARENA_GROUNDS = {
  city: ['#C9CED6', '#BFC5CE'],
  desert: ['#F2C98A', '#E9BC78'],
  snow: ['#F4F8FF', '#E4EDF8'],
  night: ['#3A4256', '#2E3548'],
};
