// The page's side of the program: the canvas, the input it forwards, the
// waits that hand control back to the browser, the clock and the language.
// Everything the page adds to window is under window.kestavar (read by the
// tests; with ?timing in the address, the timing script's marks too).
//
// The numbers the page speaks to the program in (an event's fields, its
// type, the modifier keys, the keys the program takes) are the program's:
// it tells them to the page as it opens (kestavar_page_code), and the page
// uses them by name.

var LibraryKestavarPage = {
  $Page__deps: ['$Asyncify'],
  // When the WebAssembly is compiled and instantiated, before the program's
  // own start: one of the timing script's marks.
  // And when main() is entered.
  $Page__postset: 'addOnInit(function() { Page.instantiatedMs = performance.now(); });' +
                  'addOnPreMain(function() { Page.mainMs = performance.now(); });',
  $Page: {
    instantiatedMs: -1,
    mainMs: -1,
    languageMs: 0,      // spent in the browser's language data (prepareLanguage)
    canvas: null,       // on the page: screen pixels
    context: null,
    frameCanvas: null,  // off the page: one pixel to the window pixel
    frameContext: null,
    direct: false,      // the page's canvas is the frame (one screen pixel to the window pixel)
    scaleX: 1,          // screen pixels per window pixel, across and down
    scaleY: 1,
    ratio: 0,           // the device pixel ratio the page was last fitted at
    box: null,          // the window's pixels on the page, in CSS pixels
    onFit: null,        // told when the window has a new size or place
    width: 0,
    height: 0,
    icon: [0, 0, 0],
    queue: [],
    waiter: null,
    waking: false,
    held: 0,          // mouse buttons pressed on the canvas and not yet let go (MouseEvent.buttons)
    presents: 0,
    // Work for the page that can wait until the first frame is on the screen
    // (whenShown); null once it has run.
    afterFirstFrame: [],
    // The program's numbers, by the page's names (kestavar_page_code).
    code: { field: {}, event: {}, modifier: {}, key: {}, wheel: {} },
    // Read by the tests.
    status: {
      idle: function() { return Page.presents > 0 && Page.waiter !== null && Page.queue.length === 0; },
      // The window's pixels on the page: their place and size in CSS pixels,
      // and screen pixels per window pixel across and down.
      box: function() {
        var b = Page.box || { left: 0, top: 0, width: 0, height: 0 };
        return { left: b.left, top: b.top, width: b.width, height: b.height, scaleX: Page.scaleX, scaleY: Page.scaleY };
      },
    },
    // With ?timing: the timing script's marks, in window.kestavar too.
    timing: null,
    busySince: -1,

    param: function(name) {
      try {
        return new URLSearchParams(window.location.search).get(name);
      } catch (e) {
        return null;
      }
    },

    // The page's language: ?lang=ru-RU, else the browser's own.
    language: function() {
      if (Page.languageTag) return Page.languageTag;
      var candidates = [Page.param('lang')].concat(navigator.languages || [], [navigator.language, 'en-US']);
      for (var i = 0; i < candidates.length; ++i) {
        if (!candidates[i]) continue;
        try {
          var tag = Intl.getCanonicalLocales(candidates[i])[0];
          if (tag) return (Page.languageTag = tag);
        } catch (e) {
          // not a language tag: try the next
        }
      }
      return (Page.languageTag = 'en-US');
    },

    // Month names (the month alone: the standalone, nominative form,
    // "январь") and the decimal separator in the page's language. The strip
    // is the Gregorian year, so its months are the Gregorian calendar's,
    // asked for by name: a language's own calendar (Persian for fa-IR, or
    // one a tag names, as he-IL-u-ca-hebrew does) would otherwise name other
    // months, which start and end at other days.
    // Languages whose month names are the program's own English ones and
    // whose decimal separator is a point, as the browser's language data has
    // them (tests/web/language_data_test.mjs checks each against Intl): they
    // need no Intl call, the first of which loads that data on the page's
    // thread before the first frame (tens of milliseconds on a slow processor).
    ENGLISH_WITH_POINT: ['en', 'en-US', 'en-GB', 'en-AU', 'en-CA', 'en-IE', 'en-IN', 'en-NZ'],

    prepareLanguage: function() {
      if (Page.monthNames) return;
      var began = performance.now();
      Page.monthNames = [];
      Page.separator = '.';
      if (Page.ENGLISH_WITH_POINT.indexOf(Page.language()) >= 0) return;
      try {
        var months = new Intl.DateTimeFormat(Page.language(),
                                             { calendar: 'gregory', month: 'long', timeZone: 'UTC' });
        for (var m = 0; m < 12; ++m) Page.monthNames.push(months.format(new Date(Date.UTC(2001, m, 15))));
        var parts = new Intl.NumberFormat(Page.language()).formatToParts(1.5);
        for (var i = 0; i < parts.length; ++i)
          if (parts[i].type === 'decimal') Page.separator = parts[i].value;
      } catch (e) {
        // an engine without Intl: the program's own English names and "."
      }
      Page.languageMs = performance.now() - began;
      if (Page.timing) Page.timing.languageMs = Page.languageMs;
    },

    began: function() {
      if (Page.timing && Page.busySince < 0) Page.busySince = performance.now();
    },
    paused: function() {
      if (Page.busySince >= 0) Page.timing.busyMs += performance.now() - Page.busySince;
      Page.busySince = -1;
    },
    suspend: function(start) {
      Page.paused();
      return Asyncify.handleSleep(function(wakeUp) {
        start(function() {
          Page.began();
          wakeUp();
        });
      });
    },

    // Queues one event (its fields by name, the ones left out 0) and, when
    // the program waits for input, wakes it once the browser's event handler
    // has queued everything it has to say.
    post: function(type, fields) {
      fields.type = Page.code.event[type];
      fields.time = performance.now();
      Page.queue.push(fields);
      if (Page.waiter && !Page.waking) {
        Page.waking = true;
        queueMicrotask(function() {
          Page.waking = false;
          if (Page.waiter) Page.waiter();
        });
      }
    },

    // Canvas pixels of a pointer event; outside the canvas when the pointer is.
    // Zoomed by two fingers, through the view shown (touch_view.js).
    at: function(e) {
      var r = Page.canvas.getBoundingClientRect();
      if (!(r.width > 0 && r.height > 0)) return [0, 0];
      var p = View.toWindow((e.clientX - r.left) * Page.canvas.width / r.width,
                            (e.clientY - r.top) * Page.canvas.height / r.height);
      var x = Math.floor(p[0]), y = Math.floor(p[1]);
      var limit = 1 << 24;
      return [Math.max(-limit, Math.min(limit, x)), Math.max(-limit, Math.min(limit, y))];
    },
    shift: function(e) {
      var m = Page.code.modifier;
      return (e.shiftKey ? m.shift : 0) | (e.ctrlKey ? m.ctrl : 0) | (e.altKey ? m.alt : 0);
    },
    // The left, right and middle buttons (MouseEvent.buttons' bits).
    buttonsOf: function(e) {
      return (e.buttons | 0) & 7;
    },
    // Reports the buttons let go (and, while one is held, the ones added).
    follow: function(e, now, p, allowPress) {
      var released = Page.held & ~now;
      var pressed = allowPress ? now & ~Page.held : 0;
      for (var bit = 1; bit <= 4; bit <<= 1) {
        if (released & bit) Page.post('up', { x: p[0], y: p[1], buttons: bit, shift: Page.shift(e) });
        if (pressed & bit) Page.post('down', { x: p[0], y: p[1], buttons: bit, shift: Page.shift(e) });
      }
      Page.held = (Page.held & ~released) | pressed;
    },

    // Fingers go by way of the pinch and pan (touch_view.js), which may take them.
    onPointerDown: function(e) {
      if (View.takes(e) || !e.isPrimary) return;
      e.preventDefault();
      Page.canvas.focus({ preventScroll: true });
      try {
        Page.canvas.setPointerCapture(e.pointerId);
      } catch (err) {
        // the pointer is already gone
      }
      var p = Page.at(e);
      // A finger or a pen has no hover: it arrives where it touches.
      if (e.pointerType !== 'mouse') Page.post('move', { x: p[0], y: p[1], buttons: Page.held, shift: Page.shift(e) });
      Page.follow(e, Page.buttonsOf(e), p, true);
    },
    onPointerMove: function(e) {
      if (View.takes(e) || !e.isPrimary) return;
      var p = Page.at(e);
      Page.post('move', { x: p[0], y: p[1], buttons: Page.held, shift: Page.shift(e) });
      if (Page.held) Page.follow(e, Page.buttonsOf(e), p, true);
    },
    onPointerUp: function(e) {
      if (View.takes(e) || !e.isPrimary || !Page.held) return;
      Page.follow(e, Page.buttonsOf(e), Page.at(e), false);
    },
    onPointerCancel: function(e) {
      if (View.takes(e) || !e.isPrimary || !Page.held) return;
      Page.follow(e, 0, Page.at(e), false);
    },
    // The wheel's movement down the page, in pixels; the program adds it up
    // into notches. A line-scrolling wheel's line is a third of a notch, a
    // page-scrolling wheel's page a notch.
    onWheel: function(e) {
      e.preventDefault();
      var notch = Page.code.wheel.notch;
      var pixels = e.deltaY * (e.deltaMode === 1 ? notch / 3 : e.deltaMode === 2 ? notch : 1);
      if (!isFinite(pixels) || pixels === 0) return;
      var p = Page.at(e);
      Page.post('wheel', { x: p[0], y: p[1], buttons: Page.held, shift: Page.shift(e), wheel: pixels });
    },
    onKey: function(e) {
      // Tab is the browser's: it moves the focus among the page's elements
      // (accessible.js), so the keyboard can always leave the page.
      if (e.key === 'Tab') return;
      var key = Page.code.key[e.key];
      if (!key) {
        Page.typed(e);
        return;
      }
      e.preventDefault();
      Page.post(e.type, { buttons: Page.held, shift: Page.shift(e), key: key });
    },
    // A key that types a character (a menu's first letters) sends the
    // character too; the browser keeps whatever else it does with it.
    typed: function(e) {
      if (e.type !== 'keydown' || e.ctrlKey || e.altKey || e.metaKey) return;
      var c = e.key.codePointAt(0);
      if (c === undefined || String.fromCodePoint(c) !== e.key || c < 0x20) return;
      Page.post('text', { text: c });
    },

    // The window's size on the screen and its place (place.js, which
    // index.html ran before the program started, for the same room).
    fit: function() {
      if (!Page.canvas) return;
      var ratio = window.devicePixelRatio || 1;
      if (ratio !== Page.ratio && window.matchMedia) {
        // A new ratio (the window moved to another screen) fits again.
        Page.ratio = ratio;
        var query = window.matchMedia('(resolution: ' + ratio + 'dppx)');
        if (query.addEventListener) query.addEventListener('change', Page.fit, { once: true });
      }
      var full = Page.fullScreen();
      var placed = full ? kestavarPlace(Page.width, Page.height, ratio, window.innerWidth, window.innerHeight, true)
                        : kestavarPlace(Page.width, Page.height, ratio, document.documentElement.clientWidth,
                                        document.documentElement.clientHeight, false);
      var across = placed.across, down = placed.down, scaleX = placed.scaleX, scaleY = placed.scaleY;
      var style = Page.canvas.style;
      style.left = placed.left + 'px';
      style.top = placed.top + 'px';
      style.width = placed.width + 'px';
      style.height = placed.height + 'px';
      // Where the window's own pixels lie, in CSS pixels (read by the page's
      // overlay and the tests).
      Page.box = placed.box;
      if (Page.onFit) Page.onFit();

      var whole = scaleX === scaleY && scaleX === Math.round(scaleX);
      var direct = scaleX === 1 && scaleY === 1 && across === Page.width && down === Page.height;
      if (across === Page.canvas.width && down === Page.canvas.height && direct === Page.direct &&
          scaleX === Page.scaleX && scaleY === Page.scaleY)
        return;
      // The frame so far moves to the new canvas (before the first frame there is none).
      var shown = Page.presents > 0;
      if (Page.direct && shown) Page.frameContext.drawImage(Page.canvas, 0, 0);
      if (Page.canvas.width !== across) Page.canvas.width = across;
      if (Page.canvas.height !== down) Page.canvas.height = down;
      Page.context = Page.canvas.getContext('2d', { alpha: false });
      // Whole-number scales copy each pixel as a block; others blend.
      Page.context.imageSmoothingEnabled = !whole;
      if (!whole) Page.context.imageSmoothingQuality = 'high';
      Page.direct = direct;
      Page.scaleX = scaleX;
      Page.scaleY = scaleY;
      View.fitted();
      if (!direct) {
        // Screen pixels to spare at the right and bottom take the page's colour.
        Page.context.fillStyle = getComputedStyle(document.body).backgroundColor || '#d8d8d8';
        Page.context.fillRect(0, 0, across, down);
      }
      if (shown) Page.show(0, 0, Page.width, Page.height);
    },

    // Puts the window's pixels in (x, y, width, height) of the frame on the
    // page's canvas. At a fractional scale each screen pixel blends several
    // window pixels: the whole frame is drawn again, clipped to the screen
    // pixels that those window pixels reach (a margin wide enough for the
    // resampling filter), so the part redrawn meets the rest without a seam.
    show: function(x, y, width, height) {
      if (View.zoomed()) {
        View.draw();
        return;
      }
      var sx = Page.scaleX, sy = Page.scaleY, context = Page.context;
      if (context.imageSmoothingEnabled === false) {
        context.drawImage(Page.frameCanvas, x, y, width, height, x * sx, y * sy, width * sx, height * sy);
        return;
      }
      var mx = Math.ceil(3 * Math.max(1, sx)) + 3, my = Math.ceil(3 * Math.max(1, sy)) + 3;
      var left = Math.max(0, Math.floor(x * sx) - mx), top = Math.max(0, Math.floor(y * sy) - my);
      var right = Math.min(Page.canvas.width, Math.ceil((x + width) * sx) + mx);
      var bottom = Math.min(Page.canvas.height, Math.ceil((y + height) * sy) + my);
      if (right <= left || bottom <= top) return;
      context.save();
      context.beginPath();
      context.rect(left, top, right - left, bottom - top);
      context.clip();
      context.drawImage(Page.frameCanvas, 0, 0, Page.width, Page.height, 0, 0,
                        Page.width * sx, Page.height * sy);
      context.restore();
    },

    // Full screen: the page's window, its overlay and the button (main) take
    // the whole screen, black around the window. F11 and the button go in and
    // out; the browser's own Escape leaves too.
    stage: function() {
      return Page.canvas.closest('main') || document.body;
    },
    toggleFullScreen: function() {
      var request;
      if (Page.fullScreen()) request = document.exitFullscreen();
      else if (document.fullscreenEnabled) request = Page.stage().requestFullscreen({ navigationUI: 'hide' });
      if (request && request.catch) request.catch(function() {}); // refused: the page stays as it is
    },
    onFullScreenKey: function(e) {
      if (e.key !== 'F11' || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey) return;
      e.preventDefault();
      if (e.type === 'keydown' && !e.repeat) Page.toggleFullScreen();
    },
    onFullScreenChange: function() {
      var button = document.getElementById('kestavar-full');
      if (button) button.setAttribute('aria-pressed', Page.fullScreen() ? 'true' : 'false');
      Page.fit();
    },

    // Whether the page's window is in the browser's full screen.
    fullScreen: function() {
      var stage = document.fullscreenElement || document.webkitFullscreenElement || null;
      return stage !== null && stage.contains(Page.canvas);
    },

    // Runs `work` once the program's first frame is on the screen: page
    // elements that are laid out then do not delay that frame.
    whenShown: function(work) {
      if (Page.afterFirstFrame) Page.afterFirstFrame.push(work);
      else work();
    },

    // The frame as the program drew it, one canvas pixel to the window pixel.
    frame: function() {
      return Page.direct ? Page.canvas : Page.frameCanvas;
    },

    setIcon: function() {
      var pixels = Page.icon[0], width = Page.icon[1], height = Page.icon[2];
      if (!pixels || width <= 0 || height <= 0) return;
      var canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      var context = canvas.getContext('2d');
      var image = context.createImageData(width, height);
      var bytes = image.data;
      for (var i = 0; i < width * height; ++i) {
        var argb = HEAPU32[(pixels >> 2) + i];
        bytes[4 * i] = (argb >>> 16) & 255;
        bytes[4 * i + 1] = (argb >>> 8) & 255;
        bytes[4 * i + 2] = argb & 255;
        bytes[4 * i + 3] = argb >>> 24;
      }
      context.putImageData(image, 0, 0);
      var link = document.querySelector('link[rel="icon"]') || document.createElement('link');
      link.rel = 'icon';
      link.type = 'image/png';
      link.href = canvas.toDataURL('image/png');
      if (!link.parentNode) document.head.appendChild(link);
    },
  },

  kestavar_page_code__deps: ['$Page'],
  kestavar_page_code: function(group, name, value) {
    Page.code[UTF8ToString(group)][UTF8ToString(name)] = value;
  },

  kestavar_open__deps: ['$Page', '$View'],
  kestavar_open: function(width, height, caption, icon, iconWidth, iconHeight) {
    window.kestavar = Page.status;
    if (Page.param('timing') !== null) {
      // The timing script's marks (bench/web_timing.mjs), since navigation.
      Page.timing = Page.status;
      Page.timing.instantiatedMs = Page.instantiatedMs; // compiled and instantiated
      Page.timing.mainMs = Page.mainMs;        // main() entered
      Page.timing.startMs = performance.now(); // the program started: its window built and opened
      Page.timing.loadedMs = -1;               // its Load done, the first frame to be composed
      Page.timing.languageMs = Page.languageMs; // of which in the browser's language data
      Page.timing.firstFrameMs = -1;           // the last put on the canvas before the first frame shown
      Page.timing.firstPaintMs = -1;           // the browser's next frame after it
      Page.timing.busyMs = 0;                  // time the program has run, waits left out
    }
    var canvas = document.getElementById('kestavar');
    if (!canvas) {
      canvas = document.createElement('canvas');
      canvas.id = 'kestavar';
      document.body.appendChild(canvas);
    }
    Page.canvas = canvas;
    Page.width = width;
    Page.height = height;
    canvas.tabIndex = 0;
    // The frame at one canvas pixel to the window pixel; the page's canvas
    // shows it as it is, or zoomed when the screen has more pixels.
    Page.frameCanvas = document.createElement('canvas');
    Page.frameCanvas.width = width;
    Page.frameCanvas.height = height;
    Page.frameContext = Page.frameCanvas.getContext('2d', { alpha: false });
    Page.status.frame = Page.frame;
    var title = UTF8ToString(caption);
    if (title) document.title = title;
    Page.icon = [icon, iconWidth, iconHeight]; // the program keeps the pixels

    canvas.addEventListener('pointerdown', Page.onPointerDown);
    // Moves and releases anywhere on the page: a press keeps the pointer
    // (pointer capture), and a panel that holds the capture sees where it goes.
    window.addEventListener('pointermove', Page.onPointerMove);
    window.addEventListener('pointerup', Page.onPointerUp);
    window.addEventListener('pointercancel', Page.onPointerCancel);
    canvas.addEventListener('wheel', Page.onWheel, { passive: false });
    canvas.addEventListener('keydown', Page.onKey);
    canvas.addEventListener('keyup', Page.onKey);
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // A new size of the page (turning the device, a scroll bar that comes or
    // goes) or of the full screen fits the window again.
    window.addEventListener('resize', Page.fit);
    if (window.ResizeObserver) new ResizeObserver(function() { Page.fit(); }).observe(document.documentElement);
    document.addEventListener('fullscreenchange', Page.onFullScreenChange);
    window.addEventListener('keydown', Page.onFullScreenKey, true);
    window.addEventListener('keyup', Page.onFullScreenKey, true);
    var button = document.getElementById('kestavar-full');
    if (button && document.fullscreenEnabled) {
      button.hidden = false;
      button.addEventListener('click', Page.toggleFullScreen);
    }
    Page.fit();
    View.start();
    canvas.focus({ preventScroll: true });
    Page.began();
  },

  // The window's Load is done and its first frame is composed next.
  kestavar_loaded__deps: ['$Page'],
  kestavar_loaded: function() {
    if (Page.timing && Page.timing.loadedMs < 0) Page.timing.loadedMs = performance.now();
  },

  kestavar_present__deps: ['$Page'],
  kestavar_present: function(rgba, x, y, width, height) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    var image = new ImageData(bytes, width, height);
    if (Page.direct) {
      Page.context.putImageData(image, x, y);
    } else {
      Page.frameContext.putImageData(image, x, y);
      Page.show(x, y, width, height);
    }
    // The window may go to the canvas in parts (a panel refreshed while it
    // loads, then the whole): the browser shows the first frame after the last.
    if (Page.timing && Page.timing.firstPaintMs < 0) Page.timing.firstFrameMs = performance.now();
    if (Page.presents++ === 0) {
      // Once the first frame is on the screen, the favicon is encoded and
      // what waited for it runs.
      requestAnimationFrame(function() {
        if (Page.timing) Page.timing.firstPaintMs = performance.now();
        setTimeout(function() {
          Page.setIcon();
          var waiting = Page.afterFirstFrame;
          Page.afterFirstFrame = null;
          for (var i = 0; i < waiting.length; ++i) waiting[i]();
        }, 0);
      });
    }
  },

  // Writes waiting events into `out`, a record of the program's fields each.
  kestavar_take_events__deps: ['$Page'],
  kestavar_take_events: function(out, capacity) {
    var fields = Page.code.field, size = Object.keys(fields).length;
    var count = Math.min(capacity, Page.queue.length);
    for (var i = 0; i < count; ++i) {
      var e = Page.queue[i], record = (out >> 3) + i * size;
      for (var name in fields) HEAPF64[record + fields[name]] = e[name] || 0;
    }
    Page.queue.splice(0, count);
    return count;
  },

  kestavar_toggle_full_screen__deps: ['$Page'],
  kestavar_toggle_full_screen: function() {
    Page.toggleFullScreen();
  },
  kestavar_full_screen__deps: ['$Page'],
  kestavar_full_screen: function() {
    return Page.fullScreen() ? 1 : 0;
  },

  kestavar_buttons_held__deps: ['$Page'],
  kestavar_buttons_held: function() {
    return Page.held;
  },

  kestavar_now_ms: function() {
    return performance.now();
  },

  kestavar_wait_input__deps: ['$Page'],
  kestavar_wait_input: function(timeout) {
    return Page.suspend(function(resume) {
      var timer = 0;
      var done = function() {
        if (timer) clearTimeout(timer);
        Page.waiter = null;
        resume();
      };
      if (Page.queue.length) {
        resume();
        return;
      }
      Page.waiter = done;
      if (timeout >= 0) timer = setTimeout(done, timeout);
    });
  },

  kestavar_yield__deps: ['$Page'],
  kestavar_yield: function() {
    return Page.suspend(function(resume) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function() { resume(); };
      channel.port2.postMessage(0);
    });
  },

  kestavar_wait_frame__deps: ['$Page'],
  kestavar_wait_frame: function() {
    return Page.suspend(function(resume) {
      var resumed = false;
      var once = function() {
        if (resumed) return;
        resumed = true;
        resume();
      };
      // After the frame is drawn; a hidden page draws none, so a timer stands in.
      requestAnimationFrame(function() { setTimeout(once, 0); });
      setTimeout(once, 100);
    });
  },

  kestavar_month__deps: ['$Page'],
  kestavar_month: function() {
    var fixed = Page.param('month');
    if (fixed !== null && /^\s*\d{1,2}\s*$/.test(fixed)) {
      var m = parseInt(fixed, 10);
      if (m >= 1 && m <= 12) return m;
    }
    // The Gregorian month of the local date, whatever the page's language.
    return new Date().getMonth() + 1;
  },

  kestavar_month_name__deps: ['$Page'],
  kestavar_month_name: function(month, out, size) {
    Page.prepareLanguage();
    stringToUTF8(Page.monthNames[month - 1] || '', out, size);
  },

  kestavar_decimal_separator__deps: ['$Page'],
  kestavar_decimal_separator: function(out, size) {
    Page.prepareLanguage();
    stringToUTF8(Page.separator, out, size);
  },
};

mergeInto(LibraryManager.library, LibraryKestavarPage);
