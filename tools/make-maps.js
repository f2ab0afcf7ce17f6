'use strict';
// Draws the two political world maps from Natural Earth country outlines (world-atlas):
// equirectangular, 180 W at the left edge, 90 N at the top, one and six pixels per degree.
// Every pixel is decided by exact geometry, never blended, so each map keeps a handful of colours.

const fs = require('fs');
const path = require('path');
const topojson = require('topojson-client');
const picture = require('./picture.js');

const SEA = [226, 220, 246];        // pale lavender
const INK = [38, 36, 92];           // tick marks and degree numbers
const GRID = [132, 124, 188];       // graticule lines on the large map
const HALO = [255, 255, 255];       // keeps the degree numbers readable over any country
// Country colours: light and clear, none close to the sea, every one far from the ink.
const PALETTE = [
    [250, 216, 96],   // yellow
    [152, 208, 116],  // green
    [242, 156, 112],  // orange
    [236, 164, 204],  // pink
    [206, 184, 140],  // tan
    [128, 204, 196],  // teal
    [196, 222, 120],  // lime, only if the first six do not suffice
];

function countColours(img) {
    const colours = new Set();
    for (let i = 0; i < img.data.length; i += 4) colours.add(img.data.readUInt32BE(i));
    return colours.size;
}

function loadCountries() {
    const topology = require('world-atlas/countries-50m.json');
    const geometries = topology.objects.countries.geometries;
    const features = geometries.map((g) => topojson.feature(topology, g));
    const neighbours = topojson.neighbors(geometries);
    return { features, neighbours };
}

// DSatur colouring: always colour next the country whose neighbours already use the most colours,
// and give it the least used colour among those its neighbours leave free.
function colourCountries(neighbours, maxColours) {
    const n = neighbours.length;
    const colour = new Array(n).fill(-1);
    const used = new Array(maxColours).fill(0);
    for (let step = 0; step < n; step++) {
        let pick = -1, pickSat = -1, pickDeg = -1;
        for (let i = 0; i < n; i++) {
            if (colour[i] >= 0) continue;
            const sat = new Set(neighbours[i].map((j) => colour[j]).filter((c) => c >= 0)).size;
            const deg = neighbours[i].length;
            if (sat > pickSat || (sat === pickSat && deg > pickDeg)) {
                pick = i;
                pickSat = sat;
                pickDeg = deg;
            }
        }
        const taken = new Set(neighbours[pick].map((j) => colour[j]));
        let best = -1;
        for (let c = 0; c < maxColours; c++) {
            if (taken.has(c)) continue;
            if (best < 0 || used[c] < used[best]) best = c;
        }
        if (best < 0) throw new Error('not enough colours for the map');
        colour[pick] = best;
        used[best]++;
    }
    return colour;
}

// The outlines are drawn for a globe: a ring may step across the 180th meridian (eastern Russia,
// Fiji) or run right round a pole (Antarctica). Make its longitudes continuous, and close a ring
// that goes round a pole along that pole, so that it bounds the right area on the flat map; the
// caller draws each ring once more shifted by a full turn either way.
function unwrapRing(ring) {
    const out = [[ring[0][0], ring[0][1]]];
    let offset = 0;
    for (let k = 1; k < ring.length; k++) {
        const step = ring[k][0] - ring[k - 1][0];
        if (step > 180) offset -= 360;
        else if (step < -180) offset += 360;
        out.push([ring[k][0] + offset, ring[k][1]]);
    }
    if (offset !== 0) {
        const meanLat = ring.reduce((s, p) => s + p[1], 0) / ring.length;
        const pole = meanLat < 0 ? -90 : 90;
        const last = out[out.length - 1];
        out.push([last[0], pole], [out[0][0], pole], [out[0][0], out[0][1]]);
    }
    return out;
}

// Fills every pixel whose centre lies inside the polygon (even-odd rule) with the country's number.
function rasterise(features, scale) {
    const width = 360 * scale, height = 180 * scale;
    const ids = new Int16Array(width * height).fill(-1);
    features.forEach((feature, id) => {
        const g = feature.geometry;
        if (!g) return;
        const polygons = g.type === 'Polygon' ? [g.coordinates] : g.coordinates;
        for (const rings of polygons) {
            const edges = [];
            for (const ring of rings.map(unwrapRing)) {
                for (const shift of [-360, 0, 360]) {
                    for (let k = 0; k + 1 < ring.length; k++) {
                        const [x0, y0] = [(ring[k][0] + shift + 180) * scale, (90 - ring[k][1]) * scale];
                        const [x1, y1] = [(ring[k + 1][0] + shift + 180) * scale, (90 - ring[k + 1][1]) * scale];
                        if (y0 !== y1) edges.push([x0, y0, x1, y1]);
                    }
                }
            }
            let top = Infinity, bottom = -Infinity;
            for (const e of edges) {
                top = Math.min(top, e[1], e[3]);
                bottom = Math.max(bottom, e[1], e[3]);
            }
            const yFirst = Math.max(0, Math.ceil(top - 0.5));
            const yLast = Math.min(height - 1, Math.floor(bottom - 0.5));
            for (let y = yFirst; y <= yLast; y++) {
                const cy = y + 0.5;
                const xs = [];
                for (const [x0, y0, x1, y1] of edges) {
                    if ((y0 <= cy && cy < y1) || (y1 <= cy && cy < y0)) {
                        xs.push(x0 + ((cy - y0) * (x1 - x0)) / (y1 - y0));
                    }
                }
                xs.sort((a, b) => a - b);
                for (let k = 0; k + 1 < xs.length; k += 2) {
                    const xa = Math.max(0, Math.ceil(xs[k] - 0.5));
                    const xb = Math.min(width - 1, Math.floor(xs[k + 1] - 0.5));
                    for (let x = xa; x <= xb; x++) ids[y * width + x] = id;
                }
            }
        }
    });
    return ids;
}

// One small-map pixel stands for a 6 x 6 block of the large map: land when at least half the block
// is land, and then the country that holds most of the block's land.
function shrink(ids, factor) {
    const W = 360 * factor, w = 360, h = 180;
    const out = new Int16Array(w * h);
    for (let y = 0; y < h; y++) {
        for (let x = 0; x < w; x++) {
            const counts = new Map();
            let land = 0;
            for (let dy = 0; dy < factor; dy++) {
                for (let dx = 0; dx < factor; dx++) {
                    const id = ids[(y * factor + dy) * W + x * factor + dx];
                    if (id < 0) continue;
                    land++;
                    counts.set(id, (counts.get(id) || 0) + 1);
                }
            }
            let best = -1, bestCount = 0;
            for (const [id, c] of counts) {
                if (c > bestCount || (c === bestCount && id < best)) {
                    best = id;
                    bestCount = c;
                }
            }
            out[y * w + x] = 2 * land >= factor * factor ? best : -1;
        }
    }
    return out;
}

function paint(ids, width, height, colourOf) {
    const img = picture.create(width, height);
    for (let i = 0; i < width * height; i++) {
        const c = ids[i] < 0 ? SEA : PALETTE[colourOf[ids[i]]];
        img.data.set([c[0], c[1], c[2], 255], i * 4);
    }
    return img;
}

function put(img, x, y, c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    img.data.set([c[0], c[1], c[2], 255], (y * img.width + x) * 4);
}

function fillRect(img, x, y, w, h, c) {
    for (let j = y; j < y + h; j++) for (let i = x; i < x + w; i++) put(img, i, j, c);
}

// Ticks every 30 degrees, drawn inward from all four edges, starting at the pixel that begins the
// degree line (column 30k, row 30k at one pixel per degree).
function drawTicks(img, scale, length, thickness) {
    for (let lon = 30; lon < 360; lon += 30) {
        const x = lon * scale;
        fillRect(img, x, 0, thickness, length, INK);
        fillRect(img, x, img.height - length, thickness, length, INK);
    }
    for (let lat = 30; lat < 180; lat += 30) {
        const y = lat * scale;
        fillRect(img, 0, y, length, thickness, INK);
        fillRect(img, img.width - length, y, length, thickness, INK);
    }
}

// A 5 x 7 pixel font for the degree numbers: digits, the degree sign and the four compass letters.
const GLYPHS = {
    '0': ['01110', '10001', '10011', '10101', '11001', '10001', '01110'],
    '1': ['00100', '01100', '00100', '00100', '00100', '00100', '01110'],
    '2': ['01110', '10001', '00001', '00010', '00100', '01000', '11111'],
    '3': ['11110', '00001', '00001', '01110', '00001', '00001', '11110'],
    '4': ['00010', '00110', '01010', '10010', '11111', '00010', '00010'],
    '5': ['11111', '10000', '11110', '00001', '00001', '10001', '01110'],
    '6': ['00110', '01000', '10000', '11110', '10001', '10001', '01110'],
    '7': ['11111', '00001', '00010', '00100', '01000', '01000', '01000'],
    '8': ['01110', '10001', '10001', '01110', '10001', '10001', '01110'],
    '9': ['01110', '10001', '10001', '01111', '00001', '00010', '01100'],
    '°': ['010', '101', '010', '000', '000', '000', '000'],
    N: ['10001', '11001', '10101', '10011', '10001', '10001', '10001'],
    S: ['01111', '10000', '10000', '01110', '00001', '00001', '11110'],
    E: ['11111', '10000', '10000', '11110', '10000', '10000', '11111'],
    W: ['10001', '10001', '10001', '10101', '10101', '10101', '01010'],
};

function textWidth(text, px) {
    let w = 0;
    for (const ch of text) w += (GLYPHS[ch][0].length + 1) * px;
    return w - px;
}

// Degree numbers in ink on a one-pixel white halo, top-left corner at (x, y).
function drawText(img, text, x, y, px) {
    const w = textWidth(text, px), h = 7 * px;
    fillRect(img, x - px, y - px, w + 2 * px, h + 2 * px, HALO);
    let cx = x;
    for (const ch of text) {
        const rows = GLYPHS[ch];
        rows.forEach((row, j) => {
            for (let i = 0; i < row.length; i++) {
                if (row[i] === '1') fillRect(img, cx + i * px, y + j * px, px, px, INK);
            }
        });
        cx += (rows[0].length + 1) * px;
    }
}

function lonLabel(lon) {
    if (lon === 0 || lon === 180 || lon === -180) return `${Math.abs(lon)}°`;
    return `${Math.abs(lon)}°${lon < 0 ? 'W' : 'E'}`;
}

function latLabel(lat) {
    return lat === 0 ? '0°' : `${Math.abs(lat)}°${lat < 0 ? 'S' : 'N'}`;
}

// Graticule every 30 degrees; at every crossing the parallel is named just above its line and the
// meridian just right of its line, so the magnifier always has a number in view.
function drawGraticule(img, scale) {
    for (let lon = 30; lon < 360; lon += 30) fillRect(img, lon * scale, 0, 1, img.height, GRID);
    for (let lat = 30; lat < 180; lat += 30) fillRect(img, 0, lat * scale, img.width, 1, GRID);
    const px = 1;
    for (let lon = 0; lon < 360; lon += 30) {
        for (let lat = 30; lat < 180; lat += 30) {
            const x = lon * scale, y = lat * scale;
            drawText(img, latLabel(90 - lat), x + 6, y - 7 * px - 4, px);
            drawText(img, lonLabel(lon - 180), x + 6, y + 5, px);
        }
    }
}

function main() {
    const outDir = process.argv[2] || path.join(__dirname, '..', 'assets');
    const { features, neighbours } = loadCountries();
    let colourOf = null;
    for (let k = 6; k <= PALETTE.length && !colourOf; k++) {
        try {
            colourOf = colourCountries(neighbours, k);
        } catch (e) {
            colourOf = null;
        }
    }
    if (!colourOf) throw new Error('map colouring failed');

    const large = rasterise(features, 6);
    const small = shrink(large, 6);

    const smallImg = paint(small, 360, 180, colourOf);
    drawTicks(smallImg, 1, 4, 1);
    const largeImg = paint(large, 2160, 1080, colourOf);
    drawGraticule(largeImg, 6);
    drawTicks(largeImg, 6, 14, 2);

    for (const [name, img] of [['world_small', smallImg], ['world_large', largeImg]]) {
        const n = countColours(img);
        if (n > 64) throw new Error(`${name} has ${n} colours`);
        fs.writeFileSync(path.join(outDir, `${name}.png`), picture.encode(img));
        console.log(`${name}.png ${img.width}x${img.height}, ${n} colours`);
    }
}

main();
