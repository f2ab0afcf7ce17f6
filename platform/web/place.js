// The window's size and place on the page, worked out from the page's room
// alone. index.html runs it (inlined at build time) right after the canvas,
// before the page's first paint, and the program's page (library.js, where
// kestavar.js brings it) runs it on every fit: the canvas stands where it will
// stay from the first frame the browser paints, and nothing on the page moves
// when the program starts.
//
// Where the window fits, it keeps the size it has always had: whole screen
// pixels per window pixel, the device pixel ratio rounded, so every pixel of
// the window is a sharp square of screen pixels. Where it does not (a phone, a
// tablet held upright), and in full screen, it takes exactly the size that
// fits, proportions kept, resampled smoothly: no row or column of the window
// is dropped or doubled. The canvas holds screen pixels; its size and place in
// CSS pixels are whole numbers that are whole screen pixels too (the browser
// would resample it again otherwise), so at ratios like 1.5 it may keep a
// screen pixel or two to spare at its right and bottom edges.
//
// `width` x `height`: the window's pixels; `ratio`: screen pixels per CSS
// pixel; `roomWidth` x `roomHeight`: the CSS pixels the page has for it.
// Gives the canvas's place and size in CSS pixels (left, top, width, height),
// its pixels (across, down), screen pixels per window pixel (scaleX, scaleY)
// and where the window's own pixels lie in CSS pixels (box).
function kestavarPlace(width, height, ratio, roomWidth, roomHeight, full) {
  var step = 1;
  while (step < 8 && Math.abs(step * ratio - Math.round(step * ratio)) > 1e-6) ++step;
  var zoom = Math.max(1, Math.round(ratio));
  var cssWidth = Math.ceil(width * zoom / ratio / step) * step;
  var cssHeight = Math.ceil(height * zoom / ratio / step) * step;
  var across = Math.round(cssWidth * ratio), down = Math.round(cssHeight * ratio);
  var scaleX = zoom, scaleY = zoom;
  if (full || cssWidth > roomWidth || cssHeight > roomHeight) {
    // The largest size that fits, in whole steps of CSS pixels.
    var css = Math.min(roomWidth / width, roomHeight / height);
    cssWidth = Math.max(step, Math.floor(width * css / step + 1e-9) * step);
    cssHeight = Math.max(step, Math.floor(height * css / step + 1e-9) * step);
    across = Math.round(cssWidth * ratio);
    down = Math.round(cssHeight * ratio);
    scaleX = across / width;
    scaleY = down / height;
  }
  var left = Math.max(0, Math.floor((roomWidth - cssWidth) / 2 / step) * step);
  var top = Math.max(0, Math.floor((roomHeight - cssHeight) / 2 / step) * step);
  return {
    left: left, top: top, width: cssWidth, height: cssHeight, across: across, down: down,
    scaleX: scaleX, scaleY: scaleY,
    box: { left: left, top: top, width: width * scaleX / ratio, height: height * scaleY / ratio },
  };
}
