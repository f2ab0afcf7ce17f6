'use strict';
// Draws the Moon's near side twice from a real albedo map: the bright disc (full Moon, radius 70,
// filling its square) and the dark disc (the same Moon in earthshine, radius 68). Orthographic
// view of the mean near side, north up and east (Mare Crisium) to the right, as a pupil sees it
// in the sky from the northern hemisphere with binoculars.
//
// The map, assets/src/moon_albedo.png, is equirectangular: 512 x 256 grey levels, longitude 0 at
// the centre column and east to the right, latitude 90 N on the top row (see its licence note
// beside it, and tools/fetch-moon-map.sh for how it was made).

const fs = require('fs');
const path = require('path');
const picture = require('./picture.js');

const SIZE = 140;
const CENTRE = 70;

// Grey levels of the map for the darkest maria and for the bright highlands around Tycho: the
// tone curves below stretch this range, so the seas read as grey on white.
const MARE_GREY = 55;
const HIGHLAND_GREY = 122;

function loadMap(file) {
    const img = picture.decode(fs.readFileSync(file));
    const grey = new Float64Array(img.width * img.height);
    for (let i = 0; i < grey.length; i++) grey[i] = img.data[i * 4];
    return { width: img.width, height: img.height, grey };
}

// Bilinear sample of the map at a latitude and longitude in radians; wraps in longitude.
function sample(map, lat, lon) {
    const fx = ((lon / (2 * Math.PI) + 0.5) * map.width - 0.5 + map.width) % map.width;
    const fy = Math.max(0, Math.min(map.height - 1, (0.5 - lat / Math.PI) * map.height - 0.5));
    const x0 = Math.floor(fx), y0 = Math.floor(fy);
    const x1 = (x0 + 1) % map.width, y1 = Math.min(map.height - 1, y0 + 1);
    const tx = fx - x0, ty = fy - y0;
    const at = (x, y) => map.grey[y * map.width + x];
    return (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) + (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
}

// Albedo of the surface seen at (u, v) on the unit disc (u east, v north), about 0 for the
// darkest maria and 1 for bright highland, a little beyond for the ray craters.
function albedo(map, u, v) {
    const z = Math.sqrt(Math.max(0, 1 - u * u - v * v));
    const lat = Math.asin(Math.max(-1, Math.min(1, v)));
    const lon = Math.atan2(u, z);
    return (sample(map, lat, lon) - MARE_GREY) / (HIGHLAND_GREY - MARE_GREY);
}

// Renders a disc of the given radius about the square's centre, 4 x 4 samples per pixel.
function render(map, radius, tone) {
    const img = picture.create(SIZE, SIZE);
    const N = 4;
    for (let y = 0; y < SIZE; y++) {
        for (let x = 0; x < SIZE; x++) {
            let sum = 0;
            for (let j = 0; j < N; j++) {
                for (let i = 0; i < N; i++) {
                    const u = (x + (i + 0.5) / N - CENTRE) / radius;
                    const v = (CENTRE - (y + (j + 0.5) / N)) / radius;
                    const rr = u * u + v * v;
                    if (rr > 1) continue;
                    const limb = 0.9 + 0.1 * Math.sqrt(Math.sqrt(1 - rr));
                    sum += tone(albedo(map, u, v)) * limb;
                }
            }
            const g = Math.max(0, Math.min(255, Math.round(sum / (N * N))));
            img.data.set([g, g, g, 255], (y * SIZE + x) * 4);
        }
    }
    return img;
}

function checkFacts(name, img, outerRadius, maxOutside) {
    for (let y = 0; y < SIZE; y++) {
        for (let x = 0; x < SIZE; x++) {
            const [r, g, b] = img.data.subarray((y * SIZE + x) * 4, (y * SIZE + x) * 4 + 3);
            if (r === 0 && g === 255 && b === 255) throw new Error(`${name}: key colour`);
            if (r === 255 && g === 0 && b === 255) throw new Error(`${name}: key colour`);
            const d = Math.hypot(x + 0.5 - CENTRE, y + 0.5 - CENTRE);
            if (d > outerRadius && Math.max(r, g, b) > maxOutside) throw new Error(`${name}: light outside at ${x},${y}`);
        }
    }
}

const clamp = (lo, hi, a) => Math.max(lo, Math.min(hi, a));

function main() {
    const outDir = process.argv[2] || path.join(__dirname, '..', 'assets');
    const map = loadMap(path.join(__dirname, '..', 'assets', 'src', 'moon_albedo.png'));
    // Full Moon: maria mid grey, highlands near white; the ray craters may saturate a little.
    const bright = render(map, 70, (a) => clamp(110, 252, 140 + 105 * a));
    checkFacts('bright_disc', bright, 71, 0);
    // Earthshine: the same surface, dim.
    const dark = render(map, 68, (a) => clamp(12, 70, 16 + 36 * a));
    checkFacts('dark_disc', dark, 70, 20);
    fs.writeFileSync(path.join(outDir, 'bright_disc.png'), picture.encode(bright));
    fs.writeFileSync(path.join(outDir, 'dark_disc.png'), picture.encode(dark));
    console.log('bright_disc.png, dark_disc.png 140x140');
}

main();
