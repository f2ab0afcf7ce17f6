'use strict';
// Rasterises the vector drawings in assets/src with rsvg-convert at their exact sizes, then makes
// each ground what the program expects: opaque pictures lose their alpha, transparent grounds become
// strictly on or off (0 or 255) with the off pixels black, and only the window icons keep soft
// edges. Also writes the desktop icons and the Windows icon file.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const picture = require('./picture.js');

const ROOT = path.join(__dirname, '..');
const SRC = path.join(ROOT, 'assets', 'src');

// name, width, height, ground: 'opaque' | 'binary' (alpha 0 or 255) | 'soft' (icons), source drawing
const DRAWINGS = [
    ['polar_bear', 103, 103, 'binary', 'polar_bear'],
    ['children', 71, 60, 'opaque', 'children'],
    ['camel', 42, 60, 'opaque', 'camel'],
    ['giraffe', 45, 60, 'opaque', 'giraffe'],
    ['kangaroo', 60, 60, 'opaque', 'kangaroo'],
    ['lighthouse', 61, 60, 'opaque', 'lighthouse'],
    ['penguin', 105, 124, 'binary', 'penguin'],
    ['arrow_up', 74, 67, 'binary', 'arrow_up'],
    ['arrow_down', 74, 67, 'binary', 'arrow_down'],
    ['icon_large', 103, 100, 'soft', 'icon'],
    ['icon_small', 32, 32, 'soft', 'icon_small'],
];

// Square sizes for the desktop's icon theme; the smallest use the bolder small drawing.
const DESKTOP_SIZES = [16, 24, 32, 48, 64, 128, 256];

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'kestavar-drawings-'));

function rasterise(source, width, height, keepAspect) {
    const out = path.join(tmp, `${source}-${width}x${height}.png`);
    const args = ['-w', String(width), '-h', String(height)];
    if (keepAspect) args.push('-a');
    execFileSync('rsvg-convert', [...args, '-o', out, path.join(SRC, `${source}.svg`)]);
    const img = picture.decode(fs.readFileSync(out));
    if (!keepAspect && (img.width !== width || img.height !== height)) {
        throw new Error(`${source}: rsvg-convert gave ${img.width}x${img.height}, wanted ${width}x${height}`);
    }
    return img;
}

function finishGround(img, ground) {
    const d = img.data;
    for (let i = 0; i < d.length; i += 4) {
        if (ground === 'opaque') {
            // Composite any stray soft edge onto white, then drop the alpha.
            const a = d[i + 3] / 255;
            for (let c = 0; c < 3; c++) d[i + c] = Math.round(d[i + c] * a + 255 * (1 - a));
            d[i + 3] = 255;
        } else if (ground === 'binary') {
            if (d[i + 3] >= 128) {
                d[i + 3] = 255;
                // Opaque pixels are never pure black, so a reader that keys on black instead of
                // reading the alpha still sees the same shape.
                if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0) d.set([1, 1, 1], i);
            } else {
                d.set([0, 0, 0, 0], i);
            }
        } else if (d[i + 3] === 0) {
            d.set([0, 0, 0, 0], i);
        }
    }
    return img;
}

function padToSquare(img, size) {
    const out = picture.create(size, size, [0, 0, 0, 0]);
    const ox = Math.floor((size - img.width) / 2), oy = Math.floor((size - img.height) / 2);
    for (let y = 0; y < img.height; y++) {
        for (let x = 0; x < img.width; x++) {
            const s = (y * img.width + x) * 4;
            out.data.set(img.data.subarray(s, s + 4), ((y + oy) * size + x + ox) * 4);
        }
    }
    return out;
}

// An .ico file whose entries are PNG files, as Windows has read them since Vista.
function writeIco(file, images) {
    const header = Buffer.alloc(6 + 16 * images.length);
    header.writeUInt16LE(0, 0);
    header.writeUInt16LE(1, 2);
    header.writeUInt16LE(images.length, 4);
    let offset = header.length;
    const bodies = images.map((img, k) => {
        const body = picture.encode(img, { rgba: true });
        const e = 6 + 16 * k;
        header[e] = img.width >= 256 ? 0 : img.width;
        header[e + 1] = img.height >= 256 ? 0 : img.height;
        header[e + 2] = 0;
        header[e + 3] = 0;
        header.writeUInt16LE(1, e + 4);
        header.writeUInt16LE(32, e + 6);
        header.writeUInt32LE(body.length, e + 8);
        header.writeUInt32LE(offset, e + 12);
        offset += body.length;
        return body;
    });
    fs.writeFileSync(file, Buffer.concat([header, ...bodies]));
}

function main() {
    const outDir = process.argv[2] || path.join(ROOT, 'assets');
    const desktopDir = process.argv[3] || path.join(ROOT, 'assets', 'desktop');
    const made = {};
    for (const [name, w, h, ground, source] of DRAWINGS) {
        const img = finishGround(rasterise(source, w, h, false), ground);
        made[name] = img;
        fs.writeFileSync(path.join(outDir, `${name}.png`), picture.encode(img));
        console.log(`${name}.png ${w}x${h} ${ground}`);
    }
    for (const size of DESKTOP_SIZES) {
        const source = size <= 32 ? 'icon_small' : 'icon';
        const img = padToSquare(finishGround(rasterise(source, size, size, true), 'soft'), size);
        const dir = path.join(desktopDir, 'hicolor', `${size}x${size}`, 'apps');
        fs.mkdirSync(dir, { recursive: true });
        fs.writeFileSync(path.join(dir, 'kestavar.png'), picture.encode(img, { rgba: true }));
    }
    const scalable = path.join(desktopDir, 'hicolor', 'scalable', 'apps');
    fs.mkdirSync(scalable, { recursive: true });
    fs.copyFileSync(path.join(SRC, 'icon.svg'), path.join(scalable, 'kestavar.svg'));
    writeIco(path.join(desktopDir, 'kestavar.ico'), [made.icon_large, made.icon_small]);
    console.log(`desktop icons ${DESKTOP_SIZES.join(', ')} and kestavar.ico`);
    fs.rmSync(tmp, { recursive: true, force: true });
}

main();
