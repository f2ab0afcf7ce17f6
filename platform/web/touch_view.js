// Two fingers on the window where the page has shrunk it (a phone held
// upright, a tablet): a pinch zooms into the window and two fingers moving
// together pan it, all inside the canvas, which keeps its place and size on
// the page, so the page itself never zooms or scrolls. A double tap while
// zoomed, or the Fit button, shows the whole window again. One finger is the
// mouse, as before; a finger's press waits a moment (DEFER_MS, or until it
// moves or lifts) so that two fingers put down together make a pinch and no
// press. Zoomed to a whole number of screen pixels per window pixel, each
// window pixel is a sharp block of its own colour; otherwise the view is
// resampled smoothly, as the fitted window is.
//
// Also here: on a device with touch and no mouse (and, as far as the page can
// tell, no keyboard), the keys' help folds behind a small Keys button, and
// unfolds for good once a key is pressed.

var LibraryKestavarView = {
  $View__deps: ['$Page'],
  $View: {
    // The view: screen pixels per window pixel across and down (the fitted
    // window's Page.scaleX, Page.scaleY, or more), and the window pixel at
    // the canvas's top-left corner.
    sx: 0,
    sy: 0,
    x: 0,
    y: 0,
    MAX_CSS_PER_PIXEL: 3,  // zoomed in no further than 3 CSS pixels per window pixel
    DEFER_MS: 120,         // a finger's press waits this long for a second finger
    SLOP_CSS: 10,          // or until it has moved this far
    DOUBLE_TAP_MS: 350,
    DOUBLE_TAP_CSS: 30,
    fingers: {},           // pointer id -> its last place in canvas pixels
    pending: null,         // the first finger's pointerdown, until it is a press
    pendingTimer: 0,
    pinch: null,           // the two fingers' ids and where the pinch started
    spent: {},             // fingers of a finished pinch, ignored until they lift
    lastTap: null,         // when and where (client pixels) the last tap lifted
    replaying: false,

    // Only where the window is resampled: where it is shown one screen pixel
    // to the pixel there is nothing to zoom into.
    enabled: function() {
      return Page.canvas !== null && !Page.direct;
    },
    zoomed: function() {
      return View.sx > Page.scaleX * 1.0001 || View.sy > Page.scaleY * 1.0001;
    },
    // The fit changed (turning the device, full screen): the whole window again.
    fitted: function() {
      View.sx = Page.scaleX;
      View.sy = Page.scaleY;
      View.x = 0;
      View.y = 0;
      View.showButton();
    },
    // Canvas pixels of the window pixel position (x, y), fractional.
    toWindow: function(cx, cy) {
      if (!View.sx) return [cx / Page.scaleX, cy / Page.scaleY];
      return [View.x + cx / View.sx, View.y + cy / View.sy];
    },
    canvasPoint: function(e) {
      var r = Page.canvas.getBoundingClientRect();
      if (!(r.width > 0 && r.height > 0)) return [0, 0];
      return [(e.clientX - r.left) * Page.canvas.width / r.width, (e.clientY - r.top) * Page.canvas.height / r.height];
    },
    cssPerCanvasPixel: function() {
      var r = Page.canvas.getBoundingClientRect();
      return r.width > 0 ? r.width / Page.canvas.width : 1;
    },
    maxScale: function() {
      return Math.max(Page.scaleX, View.MAX_CSS_PER_PIXEL / View.cssPerCanvasPixel());
    },

    // Sets the view to `scale` times the fitted size (both axes alike), with
    // window point (wx, wy) at canvas point (cx, cy), kept inside the window.
    place: function(scale, wx, wy, cx, cy) {
      var zoom = Math.max(1, Math.min(View.maxScale() / Page.scaleX, scale));
      if (zoom < 1.0001) {
        View.fitted();
      } else {
        View.sx = Page.scaleX * zoom;
        View.sy = Page.scaleY * zoom;
        View.x = wx - cx / View.sx;
        View.y = wy - cy / View.sy;
      }
      View.keepInside();
      View.draw();
      View.showButton();
    },
    keepInside: function() {
      var spanX = Page.canvas.width / View.sx, spanY = Page.canvas.height / View.sy;
      View.x = Math.max(0, Math.min(Page.width - spanX, View.x));
      View.y = Math.max(0, Math.min(Page.height - spanY, View.y));
    },
    // At the end of a pinch: a scale within a tenth of a whole number of
    // screen pixels per window pixel becomes that whole number, at a whole
    // window pixel, so that every pixel is a sharp block of its own.
    snap: function() {
      if (!View.zoomed()) return;
      var whole = Math.round(View.sx);
      if (whole < 1 || Math.abs(View.sx - whole) > 0.1 * whole || whole < Page.scaleX || whole < Page.scaleY ||
          whole > View.maxScale() + 1e-9)
        return;
      var middle = View.toWindow(Page.canvas.width / 2, Page.canvas.height / 2);
      View.sx = View.sy = whole;
      View.x = Math.round(middle[0] - Page.canvas.width / 2 / whole);
      View.y = Math.round(middle[1] - Page.canvas.height / 2 / whole);
      View.keepInside();
      View.x = Math.floor(View.x);
      View.y = Math.floor(View.y);
      View.draw();
    },
    whole: function() {
      return View.sx === View.sy && View.sx === Math.round(View.sx) && View.x === Math.round(View.x) &&
             View.y === Math.round(View.y);
    },

    // The view on the canvas, all of it (a phone's canvas is small).
    draw: function() {
      if (Page.presents === 0 || !Page.context) return;
      var context = Page.context, smooth = !View.whole();
      if (!View.zoomed()) {
        context.imageSmoothingEnabled = !(Page.scaleX === Page.scaleY && Page.scaleX === Math.round(Page.scaleX));
        if (context.imageSmoothingEnabled) context.imageSmoothingQuality = 'high';
        context.drawImage(Page.frameCanvas, 0, 0, Page.width, Page.height, 0, 0,
                          Page.width * Page.scaleX, Page.height * Page.scaleY);
        return;
      }
      context.imageSmoothingEnabled = smooth;
      if (smooth) context.imageSmoothingQuality = 'high';
      var w = Page.canvas.width, h = Page.canvas.height;
      context.drawImage(Page.frameCanvas, View.x, View.y, w / View.sx, h / View.sy, 0, 0, w, h);
    },
    fit: function() {
      View.fitted();
      View.draw();
    },
    showButton: function() {
      var button = document.getElementById('kestavar-fit');
      if (button) button.hidden = !View.zoomed();
    },

    // The pointer's events, before the page's own handlers: true when the
    // event is the gesture's and the page must not see it.
    takes: function(e) {
      if (View.replaying || e.pointerType !== 'touch' || !View.enabled()) return false;
      var id = e.pointerId, type = e.type;
      if (type === 'pointerdown') return View.down(e);
      if (!(id in View.fingers)) return false;
      View.fingers[id] = View.canvasPoint(e);
      if (type === 'pointermove') return View.moved(e);
      delete View.fingers[id];
      return View.lifted(e);
    },
    down: function(e) {
      var id = e.pointerId;
      View.fingers[id] = View.canvasPoint(e);
      e.preventDefault();
      if (e.isPrimary && !Page.held && !View.pinch) {
        var now = performance.now(), last = View.lastTap;
        View.pending = e;
        View.pending.doubleTap = View.zoomed() && last !== null && now - last.time < View.DOUBLE_TAP_MS &&
                                 Math.hypot(e.clientX - last.x, e.clientY - last.y) < View.DOUBLE_TAP_CSS;
        View.pendingTimer = setTimeout(View.press, View.DEFER_MS);
        Page.canvas.focus({ preventScroll: true });
        return true;
      }
      if (!e.isPrimary && View.pending && !View.pinch) {
        // Two fingers: a pinch, and the first finger presses nothing.
        clearTimeout(View.pendingTimer);
        var first = View.pending.pointerId;
        View.pending = null;
        View.lastTap = null;
        View.startPinch(first, id);
        return true;
      }
      // A second finger while the first presses, or a third: ignored.
      if (!e.isPrimary) View.spent[id] = true;
      return !e.isPrimary;
    },
    moved: function(e) {
      var id = e.pointerId;
      if (View.pinch && (id === View.pinch.a || id === View.pinch.b)) {
        View.followPinch();
        return true;
      }
      if (View.spent[id]) return true;
      if (View.pending && id === View.pending.pointerId) {
        var start = View.pending;
        if (Math.hypot(e.clientX - start.clientX, e.clientY - start.clientY) < View.SLOP_CSS) return true;
        View.press();
      }
      return false;
    },
    lifted: function(e) {
      var id = e.pointerId;
      if (View.pinch && (id === View.pinch.a || id === View.pinch.b)) {
        // One finger up ends the pinch; the other presses nothing until it lifts.
        var other = id === View.pinch.a ? View.pinch.b : View.pinch.a;
        View.pinch = null;
        if (other in View.fingers) View.spent[other] = true;
        View.snap();
        return true;
      }
      if (View.spent[id]) {
        delete View.spent[id];
        return true;
      }
      if (View.pending && id === View.pending.pointerId) {
        if (e.type === 'pointercancel') {
          // The browser took the finger before it pressed anything: nothing to undo.
          clearTimeout(View.pendingTimer);
          View.pending = null;
          return true;
        }
        if (View.pending.doubleTap) {
          clearTimeout(View.pendingTimer);
          View.pending = null;
          View.lastTap = null;
          View.fit();
          return true;
        }
        View.press();
      }
      if (e.isPrimary && e.type === 'pointerup')
        View.lastTap = { time: performance.now(), x: e.clientX, y: e.clientY };
      return false;
    },
    // The waiting finger's press goes to the page as it came.
    press: function() {
      clearTimeout(View.pendingTimer);
      var e = View.pending;
      View.pending = null;
      if (!e) return;
      View.replaying = true;
      try {
        Page.onPointerDown(e);
      } finally {
        View.replaying = false;
      }
    },
    startPinch: function(a, b) {
      var p = View.fingers[a], q = View.fingers[b];
      var middle = [(p[0] + q[0]) / 2, (p[1] + q[1]) / 2];
      View.pinch = { a: a, b: b, distance: Math.max(1, Math.hypot(p[0] - q[0], p[1] - q[1])),
                     zoom: View.sx / Page.scaleX, at: View.toWindow(middle[0], middle[1]) };
    },
    // The window point that lay under the fingers' middle stays under it, at
    // the zoom their distance asks for: a pinch and a pan at once.
    followPinch: function() {
      var pinch = View.pinch, p = View.fingers[pinch.a], q = View.fingers[pinch.b];
      var distance = Math.max(1, Math.hypot(p[0] - q[0], p[1] - q[1]));
      View.place(pinch.zoom * distance / pinch.distance, pinch.at[0], pinch.at[1], (p[0] + q[0]) / 2, (p[1] + q[1]) / 2);
    },

    // For the tests: the view as zoom and window pixel at the top-left corner.
    state: function() {
      return { zoom: View.sx / Page.scaleX, scaleX: View.sx, scaleY: View.sy, x: View.x, y: View.y,
               whole: View.zoomed() && View.whole(), maxZoom: View.maxScale() / Page.scaleX };
    },

    // Touch and no mouse (no input that can hover: index.html's style), the
    // keys' help folds behind its button, which unfolds it and folds it again.
    foldKeys: function() {
      var help = document.getElementById('kestavar-keys'), button = document.getElementById('kestavar-keys-button');
      if (!help || !button) return;
      button.addEventListener('click', function() {
        var open = button.getAttribute('aria-expanded') !== 'true';
        button.setAttribute('aria-expanded', open ? 'true' : 'false');
        help.classList.toggle('kestavar-open', open);
      });
      // A key pressed: there is a keyboard after all, and its help shows.
      window.addEventListener('keydown', function unfold() {
        document.documentElement.classList.add('kestavar-keyboard');
        window.removeEventListener('keydown', unfold, true);
      }, true);
    },

    start: function() {
      var button = document.getElementById('kestavar-fit');
      if (button) button.addEventListener('click', View.fit);
      // The elements for the keyboard and screen readers lie over the whole
      // window's controls: the focus going to one of them shows the whole
      // window again, so that each lies over what it stands for.
      var controls = document.getElementById('kestavar-controls');
      if (controls) controls.addEventListener('focusin', function(e) {
        if (e.target.tagName !== 'BUTTON' && View.zoomed()) View.fit();
      });
      View.foldKeys();
      Page.status.view = View.state;
    },
  },
};

mergeInto(LibraryManager.library, LibraryKestavarView);
