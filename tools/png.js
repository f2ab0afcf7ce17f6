'use strict';
// A small PNG reader and writer, enough for our own pictures and for what rsvg-convert writes.
// Images are {width, height, data: Uint8Array RGBA}.

const zlib = require('zlib');

const CRC_TABLE = (() => {
    const t = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        t[n] = c >>> 0;
    }
    return t;
})();

function crc32(buf) {
    let c = 0xffffffff;
    for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'ascii');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
}

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Filters every row with the filter whose output has the smallest sum of magnitudes.
function filterRows(raw, height, stride, bpp) {
    const out = Buffer.alloc(height * (stride + 1));
    const cand = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const row = raw.subarray(y * stride, (y + 1) * stride);
        const prev = y > 0 ? raw.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        let best = -1, bestCost = Infinity, bestRow = null;
        for (let f = 0; f < 5; f++) {
            let cost = 0;
            for (let i = 0; i < stride; i++) {
                const a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
                let v = row[i];
                if (f === 1) v -= a;
                else if (f === 2) v -= b;
                else if (f === 3) v -= (a + b) >> 1;
                else if (f === 4) v -= paeth(a, b, c);
                v &= 0xff;
                cand[i] = v;
                cost += v < 128 ? v : 256 - v;
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = f;
                bestRow = Buffer.from(cand);
            }
        }
        out[y * (stride + 1)] = best;
        bestRow.copy(out, y * (stride + 1) + 1);
    }
    return out;
}

// Writes the smallest lossless form we know: a palette when 256 colours or fewer, else RGB or RGBA.
// options.rgba forces 8-bit RGBA, the form that icon files expect for their PNG entries.
function encode(img, options = {}) {
    const { width, height, data } = img;
    const n = width * height;
    const buf = Buffer.from(data.buffer, data.byteOffset, data.length);
    let opaque = true;
    const colours = new Set();
    for (let i = 0; i < n; i++) {
        if (data[i * 4 + 3] !== 255) opaque = false;
        if (colours.size <= 256) colours.add(buf.readUInt32BE(i * 4));
    }
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(width, 0);
    ihdr.writeUInt32BE(height, 4);
    ihdr[8] = 8;
    ihdr[10] = 0;
    ihdr[11] = 0;
    ihdr[12] = 0;
    const chunks = [];
    let raw, stride, bpp;
    if (colours.size <= 256 && !options.rgba) {
        // Sort the palette so the file does not depend on scan order quirks beyond the pixels themselves.
        const keys = [...colours.keys()].sort((a, b) => a - b);
        const index = new Map(keys.map((k, i) => [k, i]));
        ihdr[9] = 3;
        const plte = Buffer.alloc(keys.length * 3);
        const trns = Buffer.alloc(keys.length);
        keys.forEach((k, i) => {
            plte[i * 3] = (k >>> 24) & 0xff;
            plte[i * 3 + 1] = (k >>> 16) & 0xff;
            plte[i * 3 + 2] = (k >>> 8) & 0xff;
            trns[i] = k & 0xff;
        });
        chunks.push(chunk('PLTE', plte));
        if (!opaque) {
            let last = keys.length;
            while (last > 0 && trns[last - 1] === 255) last--;
            chunks.push(chunk('tRNS', trns.subarray(0, last)));
        }
        stride = width;
        bpp = 1;
        raw = Buffer.alloc(n);
        for (let i = 0; i < n; i++) raw[i] = index.get(buf.readUInt32BE(i * 4));
        return finish(ihdr, chunks, filterRows(raw, height, stride, bpp));
    }
    if (opaque && !options.rgba) {
        ihdr[9] = 2;
        stride = width * 3;
        bpp = 3;
        raw = Buffer.alloc(n * 3);
        for (let i = 0; i < n; i++) buf.copy(raw, i * 3, i * 4, i * 4 + 3);
    } else {
        ihdr[9] = 6;
        stride = width * 4;
        bpp = 4;
        raw = Buffer.from(buf);
    }
    return finish(ihdr, chunks, filterRows(raw, height, stride, bpp));
}

function finish(ihdr, chunks, filtered) {
    const sig = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const idat = zlib.deflateSync(filtered, { level: 9, memLevel: 9 });
    return Buffer.concat([sig, chunk('IHDR', ihdr), ...chunks, chunk('IDAT', idat), chunk('IEND', Buffer.alloc(0))]);
}

// Reads 8-bit non-interlaced PNGs of every colour type (what rsvg-convert and our writer produce).
function decode(file) {
    let pos = 8;
    let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
    let plte = null, trns = null;
    const idat = [];
    while (pos < file.length) {
        const len = file.readUInt32BE(pos);
        const t = file.toString('ascii', pos + 4, pos + 8);
        const body = file.subarray(pos + 8, pos + 8 + len);
        if (t === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            depth = body[8];
            type = body[9];
            interlace = body[12];
        } else if (t === 'PLTE') plte = body;
        else if (t === 'tRNS') trns = body;
        else if (t === 'IDAT') idat.push(body);
        pos += 12 + len;
    }
    if (depth !== 8 || interlace !== 0) throw new Error(`unsupported PNG: depth ${depth}, interlace ${interlace}`);
    const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
    const stride = width * channels;
    const inflated = zlib.inflateSync(Buffer.concat(idat));
    const raw = Buffer.alloc(height * stride);
    for (let y = 0; y < height; y++) {
        const f = inflated[y * (stride + 1)];
        const src = inflated.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? raw[y * stride + i - channels] : 0;
            const b = y > 0 ? raw[(y - 1) * stride + i] : 0;
            const c = i >= channels && y > 0 ? raw[(y - 1) * stride + i - channels] : 0;
            let v = src[i];
            if (f === 1) v += a;
            else if (f === 2) v += b;
            else if (f === 3) v += (a + b) >> 1;
            else if (f === 4) v += paeth(a, b, c);
            raw[y * stride + i] = v & 0xff;
        }
    }
    const data = new Uint8Array(width * height * 4);
    for (let i = 0; i < width * height; i++) {
        const s = raw.subarray(i * channels, (i + 1) * channels);
        let r, g, b, al = 255;
        if (type === 0) r = g = b = s[0];
        else if (type === 4) { r = g = b = s[0]; al = s[1]; }
        else if (type === 2) { [r, g, b] = s; }
        else if (type === 6) { [r, g, b, al] = s; }
        else {
            r = plte[s[0] * 3]; g = plte[s[0] * 3 + 1]; b = plte[s[0] * 3 + 2];
            al = trns && s[0] < trns.length ? trns[s[0]] : 255;
        }
        data.set([r, g, b, al], i * 4);
    }
    return { width, height, data };
}

function create(width, height, rgba = [0, 0, 0, 255]) {
    const data = new Uint8Array(width * height * 4);
    for (let i = 0; i < width * height; i++) data.set(rgba, i * 4);
    return { width, height, data };
}

function countColours(img) {
    const set = new Set();
    const d = img.data;
    for (let i = 0; i < d.length; i += 4) set.add(((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]) * 256 + d[i + 3]);
    return set.size;
}

module.exports = { encode, decode, create, countColours };
