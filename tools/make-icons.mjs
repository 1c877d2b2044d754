// Draws the game's home-screen icons (the road, the machine and its ray) as PNG files: plain
// ones, and a maskable one whose picture keeps inside the middle 80 %, the circle a phone may
// cut it to, with the sky and the grass running on to the edges. Each is then packed again by
// zopflipng (Debian's package zopfli), which finds the smallest lossless form: a palette where
// the icon has few enough colours, a third less to download.
//   node tools/make-icons.mjs OUT_DIR
import { spawnSync } from 'node:child_process';
import { deflateSync } from 'node:zlib';
import { writeFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';

const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
const palette = {
  skyTop: hex('#6EC6FF'),
  horizon: hex('#FFE3B3'),
  asphalt: hex('#3B3F4A'),
  mark: hex('#F5F5F0'),
  grass: hex('#7BC95A'),
  machine: hex('#F1F3F8'),
  accent: hex('#00C2FF'),
  ray: hex('#00E5FF'),
};

// Shapes in unit coordinates (0..1, y down); the last one that covers a point wins.
const insidePolygon = (points, x, y) => {
  let inside = false;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [xi, yi] = points[i];
    const [xj, yj] = points[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
};
const roundRect = (x0, y0, x1, y1, r) => (x, y) => {
  const cx = Math.min(Math.max(x, x0 + r), x1 - r);
  const cy = Math.min(Math.max(y, y0 + r), y1 - r);
  return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
};
const shapes = [
  { colour: palette.grass, alpha: 1, covers: (x, y) => y > 0.45 },
  // The road runs on past the bottom edge, for the maskable icon's margin.
  {
    colour: palette.asphalt,
    alpha: 1,
    covers: (x, y) =>
      insidePolygon(
        [
          [0.42, 0.45],
          [0.58, 0.45],
          [1.15, 1.3],
          [-0.15, 1.3],
        ],
        x,
        y,
      ),
  },
  {
    colour: palette.mark,
    alpha: 1,
    covers: (x, y) =>
      insidePolygon(
        [
          [0.495, 0.5],
          [0.505, 0.5],
          [0.515, 0.62],
          [0.485, 0.62],
        ],
        x,
        y,
      ),
  },
  {
    colour: palette.ray,
    alpha: 0.45,
    covers: (x, y) =>
      insidePolygon(
        [
          [0.5, 0.74],
          [0.3, 0.5],
          [0.7, 0.5],
        ],
        x,
        y,
      ),
  },
  { colour: palette.machine, alpha: 1, covers: roundRect(0.33, 0.7, 0.67, 0.9, 0.06) },
  { colour: palette.accent, alpha: 1, covers: roundRect(0.4, 0.66, 0.6, 0.76, 0.04) },
];

function pixel(x, y) {
  const t = Math.min(Math.max(y, 0) / 0.45, 1);
  let colour = palette.skyTop.map((c, i) => c + (palette.horizon[i] - c) * t);
  for (const shape of shapes) {
    if (shape.covers(x, y)) colour = colour.map((c, i) => c + (shape.colour[i] - c) * shape.alpha);
  }
  return colour;
}

function crcTable() {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
}
const table = crcTable();
const crc = (bytes) => {
  let c = 0xffffffff;
  for (const b of bytes) c = table[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
};

// `zoom` below 1 shrinks the picture about the middle and fills the margin around it.
function png(size, zoom = 1) {
  const samples = 4; // per axis, for smooth edges
  const rows = Buffer.alloc(size * (size * 3 + 1));
  for (let y = 0; y < size; ++y) {
    rows[y * (size * 3 + 1)] = 0;
    for (let x = 0; x < size; ++x) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; ++sy) {
        for (let sx = 0; sx < samples; ++sx) {
          const at = (v, s) => 0.5 + ((v + (s + 0.5) / samples) / size - 0.5) / zoom;
          const c = pixel(at(x, sx), at(y, sy));
          for (let i = 0; i < 3; ++i) sum[i] += c[i];
        }
      }
      for (let i = 0; i < 3; ++i) {
        rows[y * (size * 3 + 1) + 1 + x * 3 + i] = Math.round(sum[i] / (samples * samples));
      }
    }
  }
  // Each row is stored as its difference from the row above: the icon's flat areas become runs of
  // zeros, which deflate packs tight.
  const stride = size * 3 + 1;
  for (let y = size - 1; y > 0; --y) {
    rows[y * stride] = 2; // the "up" filter
    for (let i = y * stride + 1; i < (y + 1) * stride; ++i)
      rows[i] = (rows[i] - rows[i - stride]) & 0xff;
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const out = process.argv[2];
if (!out) {
  console.error('usage: node tools/make-icons.mjs OUT_DIR');
  process.exit(2);
}
function writeCompact(file, bytes) {
  writeFileSync(file, bytes);
  const run = spawnSync('zopflipng', ['-y', file, file]);
  if (run.error) throw new Error(`zopflipng (Debian's package zopfli): ${run.error.message}`);
  if (run.status !== 0) throw new Error(`zopflipng failed on ${file}: ${run.stdout}${run.stderr}`);
}

mkdirSync(out, { recursive: true });
for (const size of [192, 512]) writeCompact(path.join(out, `icon-${size}.png`), png(size));
writeCompact(path.join(out, 'icon-maskable-512.png'), png(512, 0.8));
