// Reads the PNG files the tests compare (8-bit RGB or RGBA, not interlaced:
// what chromium's screenshots and the game's pictures are) into RGBA pixels.
"use strict";

const zlib = require("node:zlib");

function decodePng(buffer) {
  const signature = "89504e470d0a1a0a";
  if (buffer.subarray(0, 8).toString("hex") !== signature) throw new Error("not a PNG file");
  let offset = 8;
  let width = 0,
    height = 0,
    colourType = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("latin1", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || (colourType !== 2 && colourType !== 6) || body[12] !== 0)
        throw new Error(
          `unsupported PNG (depth ${body[8]}, colour type ${colourType}, interlace ${body[12]})`,
        );
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const channels = colourType === 6 ? 4 : 3;
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left),
          pb = Math.abs(p - up),
          pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const to = (y * width + x) * 4;
      line.copy(pixels, to, x * channels, x * channels + 3);
      pixels[to + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// The picture's rectangle (x, y, width, height in its pixels) shrunk to
// width x height by averaging the pixels under each target pixel.
function resample(image, rect, width, height) {
  const out = Buffer.alloc(width * height * 4);
  const sx = rect.width / width,
    sy = rect.height / height;
  for (let y = 0; y < height; ++y) {
    const y0 = rect.y + y * sy,
      y1 = y0 + sy;
    for (let x = 0; x < width; ++x) {
      const x0 = rect.x + x * sx,
        x1 = x0 + sx;
      const sum = [0, 0, 0, 0];
      let weight = 0;
      for (let py = Math.floor(y0); py < Math.ceil(y1); ++py) {
        const wy = Math.min(py + 1, y1) - Math.max(py, y0);
        for (let px = Math.floor(x0); px < Math.ceil(x1); ++px) {
          const w = wy * (Math.min(px + 1, x1) - Math.max(px, x0));
          const at = (Math.min(py, image.height - 1) * image.width + Math.min(px, image.width - 1)) * 4;
          for (let c = 0; c < 4; ++c) sum[c] += image.pixels[at + c] * w;
          weight += w;
        }
      }
      for (let c = 0; c < 4; ++c) out[(y * width + x) * 4 + c] = Math.round(sum[c] / weight);
    }
  }
  return { width, height, pixels: out };
}

// How far apart two pictures of one size are in their first `rows` rows:
// the mean difference of the colour channels (0 to 255) and the share of
// pixels whose largest channel difference is above `far`.
function difference(a, b, rows = a.height, far = 48) {
  if (a.width !== b.width || a.height !== b.height) throw new Error("pictures of different sizes");
  let total = 0,
    farPixels = 0;
  const count = a.width * rows;
  for (let i = 0; i < count; ++i) {
    let largest = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.pixels[i * 4 + c] - b.pixels[i * 4 + c]);
      total += d;
      largest = Math.max(largest, d);
    }
    if (largest > far) ++farPixels;
  }
  return { mean: total / (count * 3), farShare: farPixels / count };
}

module.exports = { decodePng, resample, difference };
