// Gives the road's vehicles and items their shattered versions, made from their intact models:
//   node tools/shatter-models.mjs
//
// Each template gets an intact version ("Full", the model as drawn) and a shattered one
// ("Shattered", hidden until the ray's touch), whose pieces sit exactly where the model's parts
// are, so that the swap cannot be seen until pieces fly. Some parts break in two (a car's shell
// into halves). Every piece is a weightless trigger with its own body, grouped by a
// PartsManager; the root gets the detector's collider around the whole model (a vehicle's only
// around the middle of its width, see VEHICLE_CORE). Running it again rebuilds the shattered
// version from the intact one.
import { readFileSync, writeFileSync } from 'node:fs';

import { formatTemplate } from './levels/format.mjs';

// Parts that break in two: along an axis, into the two names given (minus side first).
const CAR_SPLITS = {
  Body: ['x', 'Shell Left', 'Shell Right'],
  Cabin: ['x', 'Roof Left', 'Roof Right'],
};
const TRUCK_SPLITS = {
  Cab: ['x', 'Door Left', 'Door Right'],
  Cargo: ['z', 'Cargo Rear', 'Cargo Front'],
  Chassis: ['z', 'Chassis Rear', 'Chassis Front'],
};
const BUS_SPLITS = {
  Body: ['x', 'Side Left', 'Side Right'],
  Roof: ['z', 'Roof Rear', 'Roof Front'],
};
// `paint`: the parts in the body colour, which a scene may repaint through the model's Paint.
const CAR = { vehicle: true, splits: CAR_SPLITS, paint: ['Body', 'Nose', 'Tail', 'Cabin'] };
const MODELS = {
  'car.json': CAR,
  'car_estate.json': CAR,
  'car_hatchback.json': CAR,
  'car_van.json': CAR,
  'taxi.json': CAR,
  'truck.json': { vehicle: true, splits: TRUCK_SPLITS, paint: ['Cab', 'Bonnet', 'Cargo Stripe'] },
  'bus.json': { vehicle: true, splits: BUS_SPLITS, paint: ['Body'] },
  'cone.json': { vehicle: false, splits: {} },
  'crate.json': { vehicle: false, splits: {} },
  'barrel.json': { vehicle: false, splits: {}, paint: ['Drum'] },
  'bin.json': { vehicle: false, splits: {}, paint: ['Can'] },
  'cactus.json': { vehicle: false, splits: {} },
  'snowman.json': { vehicle: false, splits: {} },
  'barrier.json': { vehicle: false, splits: {} },
};

// The share of a vehicle's width that its detector covers, about its middle: the ray has to be
// steered over a vehicle to break it, so that a ray that only grazes the next lane from the
// middle one takes nothing from its traffic.
const VEHICLE_CORE = 0.3;

const AXES = { x: 0, y: 1, z: 2 };
const round = (v) => Math.round(v * 1000) / 1000;

// q = qy * qx * qz, as the engine reads Euler angles.
function rotate([ex, ey, ez], v) {
  const [x, y, z] = v;
  const r = (d) => (d * Math.PI) / 180;
  const [cz, sz] = [Math.cos(r(ez)), Math.sin(r(ez))];
  const [cx, sx] = [Math.cos(r(ex)), Math.sin(r(ex))];
  const [cy, sy] = [Math.cos(r(ey)), Math.sin(r(ey))];
  const a = [x * cz - y * sz, x * sz + y * cz, z];
  const b = [a[0], a[1] * cx - a[2] * sx, a[1] * sx + a[2] * cx];
  return [b[0] * cy + b[2] * sy, b[1], -b[0] * sy + b[2] * cy];
}

function bounds(parts) {
  const lo = [Infinity, Infinity, Infinity];
  const hi = [-Infinity, -Infinity, -Infinity];
  for (const part of parts) {
    const scale = part.scale ?? [1, 1, 1];
    for (const corner of [-0.5, 0.5].flatMap((x) =>
      [-0.5, 0.5].flatMap((y) => [-0.5, 0.5].map((z) => [x, y, z])),
    )) {
      const turned = rotate(
        part.rotation ?? [0, 0, 0],
        corner.map((c, i) => c * scale[i]),
      );
      turned.forEach((c, i) => {
        lo[i] = Math.min(lo[i], c + part.position[i]);
        hi[i] = Math.max(hi[i], c + part.position[i]);
      });
    }
  }
  return {
    centre: lo.map((l, i) => round((l + hi[i]) / 2)),
    size: lo.map((l, i) => round(hi[i] - l)),
  };
}

// How far the model reaches from its vertical axis.
function reach(parts) {
  let far = 0;
  for (const part of parts) {
    const scale = part.scale ?? [1, 1, 1];
    for (const corner of [-0.5, 0.5].flatMap((x) =>
      [-0.5, 0.5].flatMap((y) => [-0.5, 0.5].map((z) => [x, y, z])),
    )) {
      const [x, , z] = rotate(
        part.rotation ?? [0, 0, 0],
        corner.map((c, i) => c * scale[i]),
      );
      far = Math.max(far, Math.hypot(x + part.position[0], z + part.position[2]));
    }
  }
  return far;
}

// Bigger pieces are worth more; the smallest (lights) one point.
function price(scale) {
  const volume = scale[0] * scale[1] * scale[2];
  return volume >= 0.8 ? 4 : volume >= 0.15 ? 2 : 1;
}

function piece(part, name, position, scale) {
  const renderer = part.components.find((c) => c.type === 'MeshRenderer');
  const out = { name, position: position.map(round) };
  if (part.rotation) out.rotation = part.rotation;
  out.scale = scale.map(round);
  out.components = [
    renderer,
    { type: 'BoxCollider', _isTrigger: true, _layer: 'Pieces' },
    {
      type: 'RigidBody',
      _mass: round(Math.max(0.2, scale[0] * scale[1] * scale[2])),
      _useGravity: false,
    },
    { type: 'AbsorbablePart', _upgradePrice: price(scale) },
  ];
  return out;
}

function pieces(part, splits) {
  const scale = part.scale ?? [1, 1, 1];
  const split = splits[part.name];
  if (!split) return [piece(part, part.name, part.position, scale)];
  const [axis, lowName, highName] = split;
  const i = AXES[axis];
  const half = scale.map((s, j) => (j === i ? s / 2 : s));
  const shifted = (sign) => part.position.map((p, j) => (j === i ? p + (sign * scale[i]) / 4 : p));
  return [piece(part, lowName, shifted(-1), half), piece(part, highName, shifted(1), half)];
}

// The painted parts, whole and in pieces, in the colour the model is drawn in.
function paintwork(parts, groups, splits, paint) {
  const colourOf = (part) => part.components.find((c) => c.type === 'MeshRenderer')._colour;
  const painted = parts.filter((p) => paint.includes(p.name));
  const renderers = painted.map((p) => `Full/${p.name}:MeshRenderer`);
  for (const [group, members] of groups) {
    for (const part of members.filter((p) => paint.includes(p.name))) {
      const names = splits[part.name] ? splits[part.name].slice(1) : [part.name];
      renderers.push(...names.map((name) => `Shattered/${group}/${name}:MeshRenderer`));
    }
  }
  return { type: 'Paint', _colour: colourOf(painted[0]), _renderers: renderers };
}

function shatter(file, { vehicle, splits, paint = [] }) {
  const path = `scenes/templates/${file}`;
  const template = JSON.parse(readFileSync(path, 'utf8'));
  const full = template.children.find((c) => c.name === 'Full');
  const parts = structuredClone(full ? full.children : template.children);
  const behaviour = template.components.find((c) => c.type === (vehicle ? 'Vehicle' : 'Item'));
  const occludee = template.components.find((c) => c.type === 'Occludee');

  // Wheels come off as a group of their own; the rest is the body.
  const groups = vehicle
    ? [
        ['Body', parts.filter((p) => !p.name.startsWith('Wheel'))],
        ['Wheels', parts.filter((p) => p.name.startsWith('Wheel'))],
      ]
    : [['Pieces', parts]];
  const box = bounds(parts);
  if (vehicle) box.size[0] = round(box.size[0] * VEHICLE_CORE);
  // An item's clear zone covers its model however it is turned about the vertical.
  if (!vehicle) behaviour._radius = Math.ceil(reach(parts) * 100) / 100;
  // The switch between the versions comes after them, so that the level's load creates the
  // shattered pieces (and readies their physics) before the switch hides them: breaking apart
  // in play then creates nothing.
  const behaviours = [`:${behaviour.type}`, 'Switch:AbsorbableObject', ':BoxCollider'];
  template.components = [
    behaviour,
    {
      type: 'BoxCollider',
      _isTrigger: true,
      _size: box.size,
      _center: box.centre,
      _layer: 'Vehicles',
    },
    {
      type: 'AbsorbDetector',
      _absorbable: 'Switch',
      ...(vehicle ? { _vehicleBehaviour: ':Vehicle' } : {}),
      _partsManagers: groups.map(([name]) => `Shattered/${name}:PartsManager`),
    },
    { ...occludee, _behaviours: behaviours, _renderers: [] },
  ];
  if (paint.length > 0) template.components.push(paintwork(parts, groups, splits, paint));
  template.children = [
    { name: 'Full', children: parts },
    {
      name: 'Shattered',
      children: groups.map(([name, members]) => ({
        name,
        components: [{ type: 'PartsManager' }],
        children: members.flatMap((part) => pieces(part, splits)),
      })),
    },
    {
      name: 'Switch',
      components: [
        { type: 'AbsorbableObject', _fullVersion: 'Full', _shatteredVersion: 'Shattered' },
      ],
    },
  ];
  writeFileSync(path, formatTemplate(template) + '\n');
  const count = template.children[1].children.reduce((n, g) => n + g.children.length, 0);
  console.log(`${file}: ${count} pieces`);
}

for (const [file, model] of Object.entries(MODELS)) shatter(file, model);
