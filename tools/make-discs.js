'use strict';
// Draws the Moon's near side twice: the bright disc (full Moon, radius 70, filling its square) and
// the dark disc (the same Moon in earthshine, radius 68). Orthographic view with north up and
// east to the right, maria at their approximate selenographic places, soft irregular shores from
// seeded noise, and bright ray systems. Same output on every run: no randomness, only hashes.

const fs = require('fs');
const path = require('path');
const png = require('./png.js');

const SIZE = 140;
const CENTRE = 70;
const RAD = Math.PI / 180;

// Maria as clusters of round patches: [latitude, longitude, angular radius, albedo], degrees.
const MARIA = [
    // Oceanus Procellarum, a wide irregular sheet along the western side
    [18, -57, 13, 0.62], [32, -52, 10, 0.62], [42, -60, 8, 0.63], [5, -52, 10, 0.62],
    [-3, -42, 8, 0.62], [10, -42, 9, 0.62], [25, -42, 7, 0.62], [-10, -45, 6, 0.64],
    // Mare Imbrium and its bays
    [33, -16, 16, 0.60], [38, -28, 8, 0.61], [26, -10, 8, 0.60], [45, -22, 5, 0.62],
    [11, -8, 3.5, 0.62], [27, 0, 3, 0.63], [7.5, -31, 6, 0.63],
    // Mare Frigoris, a long narrow strip in the north
    [57, -35, 4.5, 0.68], [57, -22, 5, 0.67], [56, -8, 5, 0.67], [56, 6, 5, 0.67],
    [55, 20, 4.5, 0.68], [54, 33, 4, 0.69],
    // the dark eastern maria
    [28, 17.5, 10, 0.56], [38, 29, 4, 0.62],
    [8.5, 31, 10, 0.53], [2, 23, 6, 0.54], [15, 40, 5, 0.55], [-3, 38, 5, 0.56],
    [13.3, 3.6, 4, 0.6], [2, 1, 3, 0.63],
    [17, 59, 8, 0.53],
    [-7.8, 51, 9, 0.58], [-1, 48, 6, 0.58], [-14, 53, 5, 0.6],
    [-15.2, 35.5, 5, 0.6],
    // southern maria
    [-21.3, -16.6, 10, 0.62], [-10, -23, 5, 0.62], [-24.4, -38.6, 6, 0.59],
    [-12, -5, 3, 0.66],
    // limb maria
    [13, 86, 4, 0.6], [-1, 87, 5, 0.6], [-46, 91, 6, 0.66],
];

// Ray craters: [latitude, longitude, bright spot radius, number of rays, longest ray, seed], degrees.
const RAY_CRATERS = [
    [-43.3, -11.2, 1.6, 14, 55, 1], // Tycho
    [9.6, -20.1, 1.7, 11, 24, 2],   // Copernicus
    [8.1, -38, 1.0, 8, 14, 3],      // Kepler
    [23.7, -47.4, 1.2, 6, 10, 4],   // Aristarchus
];

function hash(...ints) {
    let h = 2166136261;
    for (const v of ints) {
        h ^= v & 0xffffffff;
        h = Math.imul(h, 16777619);
        h ^= h >>> 13;
        h = Math.imul(h, 0x5bd1e995);
        h ^= h >>> 15;
    }
    return (h >>> 0) / 4294967296;
}

function smooth(t) {
    return t * t * (3 - 2 * t);
}

function valueNoise(x, y, z, seed) {
    const xi = Math.floor(x), yi = Math.floor(y), zi = Math.floor(z);
    const fx = smooth(x - xi), fy = smooth(y - yi), fz = smooth(z - zi);
    let sum = 0;
    for (let c = 0; c < 8; c++) {
        const dx = c & 1, dy = (c >> 1) & 1, dz = (c >> 2) & 1;
        const w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy) * (dz ? fz : 1 - fz);
        sum += w * hash(xi + dx, yi + dy, zi + dz, seed);
    }
    return sum * 2 - 1;
}

function fbm(p, freq, seed, octaves = 4) {
    let sum = 0, amp = 0.5, f = freq;
    for (let o = 0; o < octaves; o++) {
        sum += amp * valueNoise(p[0] * f, p[1] * f, p[2] * f, seed + o);
        amp *= 0.5;
        f *= 2.03;
    }
    return sum;
}

function unit(latDeg, lonDeg) {
    const lat = latDeg * RAD, lon = lonDeg * RAD;
    return [Math.cos(lat) * Math.sin(lon), Math.sin(lat), Math.cos(lat) * Math.cos(lon)];
}

const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const angle = (a, b) => Math.acos(Math.max(-1, Math.min(1, dot(a, b))));

function smoothstep(e0, e1, x) {
    const t = Math.max(0, Math.min(1, (x - e0) / (e1 - e0)));
    return smooth(t);
}

const maria = MARIA.map(([lat, lon, r, albedo]) => ({ c: unit(lat, lon), r: r * RAD, albedo }));

const rayCraters = RAY_CRATERS.map(([lat, lon, spot, count, longest, seed]) => {
    const c = unit(lat, lon);
    // A tangent frame at the crater, to measure each point's bearing from it.
    const north = [0, 1, 0];
    let e = [north[1] * c[2] - north[2] * c[1], north[2] * c[0] - north[0] * c[2], north[0] * c[1] - north[1] * c[0]];
    const en = Math.hypot(...e);
    e = e.map((v) => v / en);
    const n = [c[1] * e[2] - c[2] * e[1], c[2] * e[0] - c[0] * e[2], c[0] * e[1] - c[1] * e[0]];
    const rays = [];
    for (let i = 0; i < count; i++) {
        rays.push({
            bearing: ((i + 0.6 * (hash(seed, i, 1) - 0.5)) / count) * 2 * Math.PI,
            length: longest * RAD * (0.45 + 0.55 * hash(seed, i, 2)),
            width: (0.9 + 0.8 * hash(seed, i, 3)) * RAD,
        });
    }
    return { c, e, n, spot: spot * RAD, rays };
});

// Albedo of the surface point p (a unit vector, x east, y north, z towards the Earth), about 0.5..1.
function albedo(p) {
    let a = 0.9 + 0.05 * fbm(p, 6, 11) + 0.03 * fbm(p, 25, 17, 2);
    // Maria: the patches add up as a smooth field, so neighbouring patches merge into one sea;
    // noise on the field makes the shores wander.
    let field = 0, toneSum = 0;
    for (const m of maria) {
        const q = angle(p, m.c) / m.r;
        if (q > 3) continue;
        const w = Math.exp(-Math.LN2 * q * q * q * q);
        field += w;
        toneSum += w * m.albedo;
    }
    const mare = smoothstep(0.4, 0.6, field + 0.35 * fbm(p, 5, 29) + 0.08 * fbm(p, 18, 31, 2));
    const mareTone = (field > 0 ? toneSum / field : 1) + 0.06 * fbm(p, 9, 41);
    a = a * (1 - mare) + mareTone * mare;
    // Ray systems: narrow bright streaks fading with distance, and a bright spot at each crater.
    for (const k of rayCraters) {
        const d = angle(p, k.c);
        if (d < k.spot * 1.8) a += 0.3 * smoothstep(k.spot * 1.8, k.spot * 0.6, d);
        const v = [p[0] - k.c[0], p[1] - k.c[1], p[2] - k.c[2]];
        const bearing = Math.atan2(dot(v, k.e), dot(v, k.n));
        for (const r of k.rays) {
            if (d < k.spot || d > r.length) continue;
            let db = bearing - r.bearing;
            db = Math.atan2(Math.sin(db), Math.cos(db));
            const across = Math.abs(db) * Math.sin(d);
            const streak = Math.exp(-((across / (r.width * (0.6 + 1.2 * d / r.length))) ** 2));
            const along = smoothstep(k.spot, 3 * k.spot, d) * (1 - d / r.length);
            a += 0.15 * streak * along * (0.6 + 0.4 * fbm(p, 30, 53, 2));
        }
    }
    return Math.min(1.02, a);
}

// Renders a disc of the given radius about the square's centre, 4 x 4 samples per pixel.
function render(radius, tone) {
    const img = png.create(SIZE, SIZE);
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
                    const z = Math.sqrt(1 - rr);
                    const limb = 0.86 + 0.14 * Math.sqrt(z);
                    sum += tone(albedo([u, v, z]) * limb);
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

function main() {
    const outDir = process.argv[2] || path.join(__dirname, '..', 'assets');
    const bright = render(70, (a) => 255 * a);
    checkFacts('bright_disc', bright, 71, 0);
    const dark = render(68, (a) => 60 * a - 6);
    checkFacts('dark_disc', dark, 70, 20);
    fs.writeFileSync(path.join(outDir, 'bright_disc.png'), png.encode(bright));
    fs.writeFileSync(path.join(outDir, 'dark_disc.png'), png.encode(dark));
    console.log('bright_disc.png, dark_disc.png 140x140');
}

main();
