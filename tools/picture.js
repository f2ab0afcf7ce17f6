'use strict';
// Pictures as the generators handle them, {width, height, data: RGBA bytes}, read and written as
// PNG by pngjs.

const { PNG } = require('pngjs');

// A picture of one colour.
function create(width, height, rgba = [0, 0, 0, 255]) {
    const img = new PNG({ width, height });
    for (let i = 0; i < width * height; i++) img.data.set(rgba, i * 4);
    return img;
}

// Any PNG, as 8-bit RGBA.
function decode(file) {
    return PNG.sync.read(file);
}

// RGB when every pixel is opaque, else RGBA; options.rgba forces RGBA, the form that icon files
// expect for their PNG entries.
function encode(img, options = {}) {
    let opaque = true;
    for (let i = 3; i < img.data.length && opaque; i += 4) opaque = img.data[i] === 255;
    const colorType = opaque && !options.rgba ? 2 : 6;
    const { width, height, data } = img; // nothing else read from a file (gamma) is written
    return PNG.sync.write({ width, height, data }, { colorType, deflateLevel: 9 });
}

module.exports = { create, decode, encode };
