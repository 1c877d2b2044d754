// Building blocks of the roadside scenery: primitives in the game's template format, and the
// road strip every segment shares (asphalt, lane marks, curbs, the ground to both sides).
// A segment is 10 units long along z, from 0 to 10; the asphalt is 7 wide, centred on x = 0.

const round = (v) => Math.round(v * 1000) / 1000;

// One primitive. `options`: rotation (Euler degrees), material ("lit", "unlit", "transparent").
export function mesh(name, shape, position, scale, colour, options = {}) {
  const object = { name, position: position.map(round) };
  if (options.rotation) object.rotation = options.rotation;
  object.scale = scale.map(round);
  const renderer = { type: 'MeshRenderer', _mesh: shape, _colour: colour };
  if (options.material) renderer._material = options.material;
  object.components = [renderer];
  return object;
}

export function group(name, position, children) {
  return { name, position: position.map(round), children };
}

// A small deterministic sequence, so that "random" window lights and tree sizes are the same
// every time the files are written.
export function sequence(seed) {
  let state = seed >>> 0 || 1;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

// `style`: asphalt, marks, curb (two colours, striped every metre), ground (light and dark
// halves of the segment), and `shoulder` (a bank on the curb, as snow piles up at the edge).
export function roadStrip(style) {
  const { asphalt, marks, curb, ground } = style;
  const children = [
    {
      ...mesh('Asphalt', 'box', [0, -0.1, 5], [7, 0.2, 10.04], asphalt),
      components: [
        { type: 'MeshRenderer', _mesh: 'box', _colour: asphalt },
        { type: 'BoxCollider', _layer: 'Road' },
      ],
    },
  ];
  for (const [side, x] of [
    ['Left', -1.2],
    ['Right', 1.2],
  ]) {
    children.push(mesh(`Lane Dash ${side} 1`, 'box', [x, 0, 2.5], [0.2, 0.04, 2], marks));
    children.push(mesh(`Lane Dash ${side} 2`, 'box', [x, 0, 7.5], [0.2, 0.04, 2], marks));
  }
  for (const [side, sign] of [
    ['Left', -1],
    ['Right', 1],
  ]) {
    children.push(
      mesh(`Edge Line ${side}`, 'box', [sign * 3.32, 0, 5], [0.16, 0.04, 10.02], marks),
    );
    const stripes = [0.5, 2.5, 4.5, 6.5, 8.5].map((z, i) =>
      mesh(`Stripe ${i + 1}`, 'box', [0, -0.02, z], [0.52, 0.3, 1], curb[1]),
    );
    const curbParts = [mesh('Base', 'box', [0, -0.03, 5], [0.5, 0.3, 10.04], curb[0]), ...stripes];
    if (style.shoulder) {
      curbParts.push(
        mesh('Bank', 'box', [sign * 0.2, 0.16, 5], [0.7, 0.26, 10.04], style.shoulder),
      );
    }
    children.push(group(`Curb ${side}`, [sign * 3.75, 0, 0], curbParts));
    const x = sign * 15;
    children.push(mesh(`Ground ${side}`, 'box', [x, -0.1, 2.5], [22, 0.2, 5], ground[0]));
    children.push(mesh(`Ground ${side} Dark`, 'box', [x, -0.09, 7.5], [22, 0.2, 5.06], ground[1]));
  }
  return children;
}

export function segment(strip, scenery) {
  return {
    name: 'Segment',
    components: [{ type: 'RoadSegment' }, { type: 'Occludee', _behaviours: [':RoadSegment'] }],
    children: [...strip, group('Scenery', [0, 0, 0], scenery)],
  };
}

// A block of a building standing on the ground at (x, z), `w` wide (x), `d` deep (z), `h` high,
// with rows of windows on the face toward the road and on the face toward the camera (-z).
// `windows`: { glass, lit (share of lit panes), light (their colour), floor (height of a
// storey), bands (one strip of glass a storey instead of panes) }.
export function building(name, [x, z], [w, d, h], colour, windows, random) {
  const parts = [mesh('Body', 'box', [0, h / 2, 0], [w, h, d], colour)];
  parts.push(mesh('Roof', 'box', [0, h + 0.1, 0], [w + 0.3, 0.2, d + 0.3], windows.roof ?? colour));
  const inward = x > 0 ? -1 : 1; // the face toward the road
  const floor = windows.floor ?? 1.6;
  const floors = Math.floor((h - 0.8) / floor);
  const pane = (paneName, position, scale) => {
    const lit = random() < (windows.lit ?? 0);
    return lit
      ? mesh(paneName, 'box', position, scale, windows.light, { material: 'unlit' })
      : mesh(paneName, 'box', position, scale, windows.glass);
  };
  for (let f = 0; f < floors; ++f) {
    const y = 1.1 + f * floor + floor * 0.3;
    const faceX = (inward * w) / 2 + inward * 0.03;
    const faceZ = -d / 2 - 0.03;
    if (windows.bands) {
      parts.push(pane(`Band ${f + 1}`, [faceX, y, 0], [0.08, floor * 0.45, d * 0.86]));
      parts.push(pane(`Front Band ${f + 1}`, [0, y, faceZ], [w * 0.86, floor * 0.45, 0.08]));
      continue;
    }
    const along = Math.max(1, Math.round(d / 2.2));
    for (let i = 0; i < along; ++i) {
      const pz = -d / 2 + (d * (i + 0.5)) / along;
      parts.push(
        pane(
          `Pane ${f + 1}.${i + 1}`,
          [faceX, y, pz],
          [0.08, floor * 0.5, Math.min(1.2, d / along - 0.5)],
        ),
      );
    }
    const across = Math.max(1, Math.round(w / 2.2));
    for (let i = 0; i < across; ++i) {
      const px = -w / 2 + (w * (i + 0.5)) / across;
      parts.push(
        pane(
          `Front Pane ${f + 1}.${i + 1}`,
          [px, y, faceZ],
          [Math.min(1.2, w / across - 0.5), floor * 0.5, 0.08],
        ),
      );
    }
  }
  return group(name, [x, 0, z], parts);
}

// A street lamp on the sidewalk, its arm over the road; `glow`: the lamp shines (night).
export function streetLamp(name, [x, z], colours, glow) {
  const inward = x > 0 ? -1 : 1;
  const parts = [
    mesh('Foot', 'box', [0, 0.2, 0], [0.5, 0.4, 0.5], colours.pole),
    mesh('Pole', 'cylinder', [0, 1.9, 0], [0.28, 3.8, 0.28], colours.pole),
    mesh('Arm', 'box', [inward * 1, 3.7, 0], [2.2, 0.24, 0.28], colours.pole),
    mesh(
      'Lamp',
      'box',
      [inward * 1.85, 3.52, 0],
      [0.8, 0.2, 0.5],
      colours.lamp,
      glow ? { material: 'unlit' } : {},
    ),
  ];
  return group(name, [x, 0, z], parts);
}

export function roundTree(name, [x, z], size, colours) {
  return group(
    name,
    [x, 0, z],
    [
      mesh(
        'Trunk',
        'cylinder',
        [0, 0.5 * size, 0],
        [0.45 * size, 1 * size, 0.45 * size],
        colours.trunk,
      ),
      mesh(
        'Crown',
        'sphere',
        [0, 1.75 * size, 0],
        [2 * size, 1.8 * size, 2 * size],
        colours.leaves,
      ),
    ],
  );
}

// A pine; `snow` caps each tier.
export function pine(name, [x, z], size, colours, snow) {
  const parts = [
    mesh(
      'Trunk',
      'cylinder',
      [0, 0.45 * size, 0],
      [0.45 * size, 0.9 * size, 0.45 * size],
      colours.trunk,
    ),
    mesh('Crown', 'cone', [0, 1.8 * size, 0], [2.3 * size, 2.2 * size, 2.3 * size], colours.leaves),
    mesh(
      'Crown Top',
      'cone',
      [0, 3 * size, 0],
      [1.7 * size, 1.9 * size, 1.7 * size],
      colours.leaves,
    ),
  ];
  if (snow) {
    parts.push(
      mesh('Snow', 'cone', [0, 2.35 * size, 0], [1.5 * size, 1.1 * size, 1.5 * size], snow),
    );
    parts.push(
      mesh('Snow Top', 'cone', [0, 3.55 * size, 0], [0.9 * size, 0.8 * size, 0.9 * size], snow),
    );
  }
  return group(name, [x, 0, z], parts);
}
