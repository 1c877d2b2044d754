// What the levels after the first change of it. Everything not named here (camera rig, player,
// managers, interface, pools and their sizes) is level 1's, so it changes in one place.
//
// - `render`: the light, ambient, fog and sky (RenderSettings).
// - `levelTime`: seconds of road before the final segment. The way to the arena, the duel and
//   the boss's absorption add about 11 s, so 13 to 15 s make levels of 24 to 26 s from the start
//   tap to the victory screen at five taps a second (`node tools/autoplay-figures.mjs`).
// - `segments`: the roadside variants, in the order of level 1's five segments.
// - `sameWay`, `oncoming`: the traffic pools, [template, body colour] each, and spawner values.
// - `harmless`, `damaging`: the item pools, template or [template, paint colour], and spawner
//   values. The harmless items also fill the row that lies on the road at the start.
// - `upgrades`: [points needed, machine scale] for each of the machine's five upgrade options.
//   The middle lane's items and mines give a machine that is never steered an upgrade level or
//   two at most; the points are in the traffic of the outer lanes, which takes steering (a
//   vehicle breaks only once the ray reaches its middle). Set so that a steered machine reaches
//   the top in the road's second half (`node tools/autoplay-figures.mjs` measures both).
// - `boss`: the boss's template (tools/make-boss.mjs writes them); its glow, of its eyes and
//   beams, colours its share of the duel's bar and its arena's lights (ring, walls, lamps).
// - `duel`: the final segment's damages per upgrade level of the machine: the boss lowers the
//   balance by `tickDamages` a second, a rate that grows by `tickGrowth` every second of the
//   duel, and every fight tap raises it by `tapDamages`. The growth decides every duel within
//   20 s at any steady rate; the taps set the slowest rate that wins for each upgrade level:
//   fully upgraded about 2.5 taps a second (three a second win in 3 to 4 s), with two upgrades
//   or fewer five or more, from level to level a little more. Level 1 forgives a machine that
//   a late mine took one level down from the top: three taps a second still win there.
//
// The level gets harder as it goes: longer, denser traffic, more hazards, dearer upgrades, a
// tougher duel.

export const LEVELS = [
  {
    file: 'level2.json',
    setting: 'city',
    render: {
      _lightDirection: [0.4, -0.85, 0.45],
      _lightColour: '#FFF4E0',
      _lightIntensity: 1.0,
      _ambientColour: '#9FC3E7',
      _ambientIntensity: 0.55,
      _fogStart: 24,
      _fogEnd: 46,
      _fogColour: '#E6EEF7',
      _skyTopColour: '#5AAEF0',
      _skyHorizonColour: '#E6EEF7',
    },
    levelTime: 14,
    segments: ['towers', 'shops', 'park', 'towers', 'shops'],
    sameWay: {
      vehicles: [
        ['taxi', '#FFD93D'],
        ['car', '#4D96FF'],
        ['bus', '#E94F4F'],
        ['taxi', '#FFD93D'],
        ['car_hatchback', '#F5F5F0'],
        ['car_estate', '#6BCB77'],
      ],
      spawner: { _minDelay: 1.7, _maxDelay: 3.6 },
    },
    oncoming: {
      vehicles: [
        ['car_van', '#B983FF'],
        ['taxi', '#FFD93D'],
        ['truck', '#F4A259'],
        ['car', '#FF6B6B'],
        ['bus', '#4D96FF'],
        ['car_hatchback', '#FFB703'],
      ],
      spawner: { _minDelay: 1.7, _maxDelay: 4.0 },
    },
    harmless: {
      items: [
        'cone',
        'bin',
        'crate',
        'cone',
        'bin',
        'barrel',
        'cone',
        'bin',
        'crate',
        'cone',
        'bin',
        'barrel',
      ],
    },
    damaging: {
      items: ['mine', 'mine', 'mine', 'mine'],
      spawner: { _minSeriesDelay: 2.4, _maxSeriesDelay: 5.2 },
    },
    upgrades: [
      [21, 1.12],
      [30, 1.25],
      [39, 1.4],
      [44, 1.55],
      [51, 1.7],
    ],
    boss: 'boss_city',
    duel: {
      tickDamages: [0.035, 0.035, 0.035, 0.035, 0.035, 0.035],
      tapDamages: [0.0242, 0.0282, 0.0344, 0.0431, 0.0551, 0.072],
      tickGrowth: 0.023,
    },
  },
  {
    file: 'level3.json',
    setting: 'desert',
    render: {
      _lightDirection: [0.35, -0.9, 0.4],
      _lightColour: '#FFE6C0',
      _lightIntensity: 1.05,
      _ambientColour: '#C9D6EE',
      _ambientIntensity: 0.5,
      _fogStart: 26,
      _fogEnd: 50,
      _fogColour: '#FFD9A0',
      _skyTopColour: '#3F95E0',
      _skyHorizonColour: '#FFD9A0',
    },
    levelTime: 14,
    segments: ['buttes', 'cacti', 'oasis', 'cacti', 'buttes'],
    sameWay: {
      vehicles: [
        ['truck', '#D9822B'],
        ['car_van', '#F5F5F0'],
        ['car_estate', '#FFD93D'],
        ['truck', '#C8553D'],
        ['car', '#4D96FF'],
        ['bus', '#6BCB77'],
      ],
      spawner: { _minDelay: 1.6, _maxDelay: 3.4 },
    },
    oncoming: {
      vehicles: [
        ['car_hatchback', '#FF6B6B'],
        ['truck', '#4D96FF'],
        ['car_van', '#FFB703'],
        ['car', '#6BCB77'],
        ['bus', '#F5F5F0'],
        ['car_estate', '#B983FF'],
      ],
      spawner: { _minDelay: 1.6, _maxDelay: 3.8 },
    },
    harmless: {
      items: [
        'cactus',
        ['barrel', '#FF9F1C'],
        'crate',
        'cactus',
        'cone',
        ['barrel', '#FF9F1C'],
        'cactus',
        'crate',
        'cone',
        'cactus',
        ['barrel', '#FF9F1C'],
        'crate',
      ],
    },
    damaging: {
      items: ['hazard_drum', 'mine', 'hazard_drum', 'mine', 'hazard_drum'],
      spawner: { _minSeriesDelay: 2.3, _maxSeriesDelay: 5 },
    },
    upgrades: [
      [23, 1.12],
      [32, 1.25],
      [42, 1.4],
      [48, 1.55],
      [55, 1.7],
    ],
    boss: 'boss_desert',
    duel: {
      tickDamages: [0.04, 0.04, 0.04, 0.04, 0.04, 0.04],
      tapDamages: [0.024, 0.0282, 0.034, 0.043, 0.0559, 0.0737],
      tickGrowth: 0.024,
    },
  },
  {
    file: 'level4.json',
    setting: 'snow',
    render: {
      _lightDirection: [0.5, -0.7, 0.5],
      _lightColour: '#FFFFFF',
      _lightIntensity: 0.95,
      _ambientColour: '#A8C8F0',
      _ambientIntensity: 0.6,
      _fogStart: 18,
      _fogEnd: 42,
      _fogColour: '#EAF2FC',
      _skyTopColour: '#8EBBEA',
      _skyHorizonColour: '#EAF2FC',
    },
    levelTime: 15,
    segments: ['pines', 'village', 'lake', 'pines', 'village'],
    sameWay: {
      vehicles: [
        ['car_hatchback', '#E94F4F'],
        ['car_van', '#4D96FF'],
        ['truck', '#E94F4F'],
        ['car', '#6BCB77'],
        ['bus', '#B983FF'],
        ['car_estate', '#FFD93D'],
      ],
      spawner: { _minDelay: 1.6, _maxDelay: 3.3 },
    },
    oncoming: {
      vehicles: [
        ['car_estate', '#4D96FF'],
        ['car', '#E94F4F'],
        ['truck', '#6BCB77'],
        ['car_van', '#F4A259'],
        ['bus', '#E94F4F'],
        ['car_hatchback', '#B983FF'],
      ],
      spawner: { _minDelay: 1.6, _maxDelay: 3.6 },
    },
    harmless: {
      items: [
        'snowman',
        'crate',
        ['barrel', '#E94F4F'],
        'snowman',
        'cone',
        'crate',
        'snowman',
        ['barrel', '#E94F4F'],
        'cone',
        'snowman',
        'crate',
        'cone',
      ],
    },
    damaging: {
      items: ['mine', 'hazard_drum', 'mine', 'hazard_drum', 'mine'],
      spawner: { _minSeriesDelay: 2.2, _maxSeriesDelay: 4.8 },
    },
    upgrades: [
      [24, 1.12],
      [34, 1.25],
      [44, 1.4],
      [50, 1.55],
      [58, 1.7],
    ],
    boss: 'boss_snow',
    duel: {
      tickDamages: [0.045, 0.045, 0.045, 0.045, 0.045, 0.045],
      tapDamages: [0.0236, 0.0277, 0.0337, 0.0429, 0.0557, 0.0739],
      tickGrowth: 0.025,
    },
  },
  {
    file: 'level5.json',
    setting: 'night',
    render: {
      _lightDirection: [0.3, -0.8, 0.6],
      _lightColour: '#9DB0FF',
      _lightIntensity: 0.7,
      _ambientColour: '#4A5A9A',
      _ambientIntensity: 0.6,
      _fogStart: 20,
      _fogEnd: 44,
      _fogColour: '#242A52',
      _skyTopColour: '#070B24',
      _skyHorizonColour: '#2C3366',
    },
    levelTime: 15,
    segments: ['towers', 'neon', 'lamps', 'towers', 'neon'],
    sameWay: {
      vehicles: [
        ['taxi', '#FFD93D'],
        ['car', '#00C2FF'],
        ['bus', '#E94F4F'],
        ['car_van', '#B983FF'],
        ['taxi', '#FFD93D'],
        ['car_estate', '#F5F5F0'],
      ],
      spawner: { _minDelay: 1.5, _maxDelay: 3.2 },
    },
    oncoming: {
      vehicles: [
        ['car_hatchback', '#FF6B6B'],
        ['taxi', '#FFD93D'],
        ['truck', '#4D96FF'],
        ['car', '#6BCB77'],
        ['bus', '#FFB703'],
        ['car_van', '#F5F5F0'],
      ],
      spawner: { _minDelay: 1.5, _maxDelay: 3.4 },
    },
    harmless: {
      items: [
        'barrier',
        'cone',
        'bin',
        'barrier',
        'crate',
        'cone',
        'barrier',
        'bin',
        'cone',
        'barrier',
        'crate',
        'bin',
      ],
    },
    damaging: {
      items: ['mine', 'hazard_drum', 'mine', 'hazard_drum', 'mine', 'hazard_drum'],
      spawner: { _minSeriesDelay: 2.1, _maxSeriesDelay: 4.6 },
    },
    upgrades: [
      [25, 1.12],
      [34, 1.25],
      [45, 1.4],
      [52, 1.55],
      [59, 1.7],
    ],
    boss: 'boss_night',
    duel: {
      tickDamages: [0.05, 0.05, 0.05, 0.05, 0.05, 0.05],
      tapDamages: [0.0232, 0.0273, 0.0333, 0.0428, 0.0564, 0.0741],
      tickGrowth: 0.026,
    },
  },
];
