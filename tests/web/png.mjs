// Decodes the 8-bit RGB or RGBA PNG files that the browser's screenshots are.
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

export const PNG = {
  // Returns { width, height, data } with data as RGBA bytes.
  decode(buffer) {
    let offset = 8;
    let width = 0;
    let height = 0;
    let channels = 0;
    const compressed = [];
    while (offset < buffer.length) {
      const length = buffer.readUInt32BE(offset);
      const type = buffer.toString('ascii', offset + 4, offset + 8);
      const body = buffer.subarray(offset + 8, offset + 8 + length);
      if (type === 'IHDR') {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNG');
        channels = { 2: 3, 6: 4 }[body[9]];
        if (!channels) throw new Error(`PNG colour type ${body[9]} is not RGB or RGBA`);
      } else if (type === 'IDAT') {
        compressed.push(body);
      }
      offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(compressed));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
      const filter = raw[y * (stride + 1)];
      for (let x = 0; x < stride; ++x) {
        const value = raw[y * (stride + 1) + 1 + x];
        const left = x >= channels ? pixels[y * stride + x - channels] : 0;
        const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
        const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
        const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
        pixels[y * stride + x] = (value + predicted) & 0xff;
      }
    }
    const data = Buffer.alloc(width * height * 4);
    for (let i = 0; i < width * height; ++i) {
      for (let c = 0; c < 3; ++c) data[i * 4 + c] = pixels[i * channels + c];
      data[i * 4 + 3] = channels === 4 ? pixels[i * channels + 3] : 255;
    }
    return { width, height, data };
  },
};
