// Renders the Cloverhub clover mark into every PNG/ICO the desktop host and
// web client ship. Run by hand after changing the design:
//   node host/icons/render-icons.mjs
// Output is byte-for-byte reproducible so regenerated icons only show up in a
// diff when the drawing actually changed.
import { deflateSync } from 'node:zlib';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const OUT = dirname(fileURLToPath(import.meta.url));

const GREEN = [0x23, 0xa5, 0x59];
const DEEP = [0x19, 0x7a, 0x41]; // shaded half of each leaf and the stem
const TILE = [0x12, 0x12, 0x14];
const SAMPLES = 8; // per axis; 64 samples keeps curved edges smooth at 16 px

// Mark geometry in "mark units": the mark's box is 1×1 with the leaves'
// meeting point at CENTRE. Each leaf is a heart: two lobes plus the cone that
// joins them to the centre, so neighbouring leaves only meet at one point.
const CENTRE = [0.5, 0.4];
const LOBE_AT = 0.235; // lobe centre distance along the leaf axis
const LOBE_SPREAD = 0.07; // lobe centre offset across the axis
const LOBE_R = 0.088;
const lobeDist = Math.hypot(LOBE_AT, LOBE_SPREAD);
const coneHalf = Math.asin(LOBE_R / lobeDist);
const coneReach = lobeDist * Math.cos(coneHalf) ** 2;
const lobeDir = [LOBE_AT / lobeDist, LOBE_SPREAD / lobeDist];
// Leaves sit on the diagonals so the stem can leave through the bottom gap.
const LEAVES = [1, 3, 5, 7].map((k) => [Math.cos((k * Math.PI) / 4), Math.sin((k * Math.PI) / 4)]);

// The stem is an arc hanging from the centre and bending gently to the left.
const STEM_R = 1.0;
const STEM_PIVOT = [CENTRE[0] - STEM_R, CENTRE[1]];
const STEM_END = 0.5; // radians of arc, ends near y ≈ 0.88

function inLeaf(t, s) {
  const as = Math.abs(s);
  if (Math.hypot(t - LOBE_AT, as - LOBE_SPREAD) <= LOBE_R) return true;
  const along = t * lobeDir[0] + as * lobeDir[1];
  const across = Math.abs(as * lobeDir[0] - t * lobeDir[1]);
  return along > 0 && along <= coneReach && across <= along * Math.tan(coneHalf);
}

// Returns the colour of the mark at (x, y) in mark units, or null. `minW` is
// how wide one output pixel is in mark units: thin features are widened to it
// so the stem and leaf gaps survive at favicon sizes.
function mark(x, y, minW) {
  const dx = x - CENTRE[0],
    dy = y - CENTRE[1];
  // A gap between leaves of at least ~1px keeps four separate leaves legible.
  const gap = Math.max(0.018, minW * 0.9);
  for (const [c, sn] of LEAVES) {
    const t = dx * c + dy * sn,
      s = -dx * sn + dy * c;
    // Shift each leaf outward by half the gap rather than eroding it, so
    // small renders keep their full leaf area.
    if (inLeaf(t - gap, s)) return s < 0 ? DEEP : GREEN;
  }
  const w = Math.max(0.05, minW * 1.3) / 2;
  // Leaves are pushed apart, so a small hub closes the hole where they meet.
  if (Math.hypot(dx, dy) <= gap * 1.4) return DEEP;
  const px = x - STEM_PIVOT[0],
    py = y - STEM_PIVOT[1];
  const ang = Math.atan2(py, px);
  if (ang >= 0 && ang <= STEM_END && Math.abs(Math.hypot(px, py) - STEM_R) <= w) return DEEP;
  const ex = STEM_PIVOT[0] + STEM_R * Math.cos(STEM_END),
    ey = STEM_PIVOT[1] + STEM_R * Math.sin(STEM_END);
  if (Math.hypot(x - ex, y - ey) <= w) return DEEP; // rounded tip
  return null;
}

function inRoundRect(x, y, w, h, r) {
  const qx = Math.max(Math.abs(x - w / 2) - (w / 2 - r), 0);
  const qy = Math.max(Math.abs(y - h / 2) - (h / 2 - r), 0);
  return qx * qx + qy * qy <= r * r;
}

// Renders one image. `markPx` is the mark box's side in pixels; the box is
// centred in the image. With `tile`, a dark rounded backdrop fills the image.
function render({ width, height, markPx, tile }) {
  const rgba = Buffer.alloc(width * height * 4);
  const ox = (width - markPx) / 2,
    oy = (height - markPx) / 2;
  const radius = Math.min(width, height) * 0.225;
  const minW = 1 / markPx;
  for (let py = 0; py < height; py++) {
    for (let px = 0; px < width; px++) {
      let r = 0,
        g = 0,
        b = 0,
        a = 0;
      for (let sy = 0; sy < SAMPLES; sy++) {
        for (let sx = 0; sx < SAMPLES; sx++) {
          const x = px + (sx + 0.5) / SAMPLES,
            y = py + (sy + 0.5) / SAMPLES;
          let col = mark((x - ox) / markPx, (y - oy) / markPx, minW);
          if (!col && tile && inRoundRect(x, y, width, height, radius)) col = TILE;
          if (col) {
            r += col[0];
            g += col[1];
            b += col[2];
            a++;
          }
        }
      }
      const i = (py * width + px) * 4;
      // Sums are premultiplied; divide by hit count to get straight alpha.
      if (a) rgba.set([r / a, g / a, b / a].map(Math.round), i);
      rgba[i + 3] = Math.round((a * 255) / (SAMPLES * SAMPLES));
    }
  }
  return encodePng(width, height, rgba);
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const out = Buffer.alloc(body.length + 8);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), body.length + 4);
  return out;
}

function encodePng(width, height, rgba) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8); // 8-bit RGBA, no interlace
  const stride = width * 4;
  const raw = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; y++) rgba.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// ICO directory pointing at embedded PNG images (valid since Windows Vista
// and accepted by every current browser).
function encodeIco(images) {
  const head = Buffer.alloc(6 + images.length * 16);
  head.writeUInt16LE(1, 2);
  head.writeUInt16LE(images.length, 4);
  let offset = head.length;
  images.forEach(({ size, png }, i) => {
    const e = 6 + i * 16;
    head[e] = size % 256; // 0 means 256
    head[e + 1] = size % 256;
    head.writeUInt16LE(1, e + 4); // colour planes
    head.writeUInt16LE(32, e + 6); // bits per pixel
    head.writeUInt32LE(png.length, e + 8);
    head.writeUInt32LE(offset, e + 12);
    offset += png.length;
  });
  return Buffer.concat([head, ...images.map((im) => im.png)]);
}

// App icons: mark on the dark tile. Bare marks (favicon, tray) fill more of
// the canvas because there is no tile to frame them.
const onTile = (size) => render({ width: size, height: size, markPx: size * 0.8, tile: true });
const bare = (size) => render({ width: size, height: size, markPx: size * 1.05, tile: false });

function write(rel, data) {
  const path = rel.startsWith('/') ? rel : join(OUT, rel);
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, data);
  console.log(`${rel} (${data.length} bytes)`);
}

write('32x32.png', onTile(32));
write('128x128.png', onTile(128));
write('128x128@2x.png', onTile(256));
write('icon.png', onTile(512));
write('tray-icon-macos.png', bare(32));
// The web client serves its own copies from its public and assets folders.
const CLIENT = join(OUT, '..', '..', 'client');
write(join(CLIENT, 'public/favicon.ico'), encodeIco([16, 32, 48].map((size) => ({ size, png: bare(size) }))));
write(join(CLIENT, 'assets/icons/icon-192x192.png'), onTile(192));
write(join(CLIENT, 'assets/icons/icon-512x512.png'), onTile(512));
write(join(CLIENT, 'assets/cloverhub.png'), render({ width: 512, height: 128, markPx: 112, tile: true }));
write(join(CLIENT, 'assets/cloverhubicon.png'), onTile(192));
