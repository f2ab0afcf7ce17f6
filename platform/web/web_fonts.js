// The browser draws the text the program's own fonts cannot: a run at a time,
// with the canvas's own fonts and shaper, into a mask of the run's size that
// the program composes like any label's text.

var LibraryKestavarText = {
  $PageText: {
    surface: null,    // a canvas off the page, as big as the largest run so far
    context: null,
    mask: null,       // the coverage of the last run drawn
    known: {},        // code point -> whether some font of the browser draws it
    SAMPLE: 24,       // the size the characters are tried at, in pixels

    font: function(px, bold) {
      return (bold ? 'bold ' : '') + px + 'px sans-serif';
    },

    // A cleared context of at least w x h pixels, set up for white text on the baseline.
    prepare: function(w, h, font, rtl) {
      if (!PageText.surface) PageText.surface = document.createElement('canvas');
      var canvas = PageText.surface;
      if (canvas.width < w || canvas.height < h || !PageText.context) {
        canvas.width = Math.max(canvas.width, w);
        canvas.height = Math.max(canvas.height, h);
        PageText.context = canvas.getContext('2d', { willReadFrequently: true });
      }
      var ctx = PageText.context;
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      ctx.font = font;
      ctx.direction = rtl ? 'rtl' : 'ltr';
      ctx.textAlign = 'left';
      ctx.textBaseline = 'alphabetic';
      ctx.fillStyle = '#fff';
      return ctx;
    },

    // The character drawn alone, as a string of its pixels' coverage.
    picture: function(text) {
      var n = PageText.SAMPLE, w = n * 3, h = n * 2;
      var ctx = PageText.prepare(w, h, PageText.font(n, false), false);
      ctx.fillText(text, n, n * 1.5);
      var data = ctx.getImageData(0, 0, w, h).data;
      var out = [];
      for (var i = 3; i < data.length; i += 4) out.push(data[i]);
      return out.join(',');
    },

    // A browser draws a character no font has as a box (or as nothing): the
    // same picture as that of characters no font can have. A character that
    // draws nothing but is not a space counts as missing, too.
    has: function(cp) {
      var known = PageText.known[cp];
      if (known !== undefined) return known;
      var answer;
      try {
        var text = String.fromCodePoint(cp);
        if (/^[\s\u200b-\u200f\u2060-\u206f\ufeff]$/.test(text)) {
          answer = true;
        } else {
          if (!PageText.boxes) PageText.boxes = [PageText.picture('\u0378'), PageText.picture(String.fromCodePoint(0x10FFFD))];
          var picture = PageText.picture(text);
          var blank = !/[1-9]/.test(picture);
          answer = !blank && PageText.boxes.indexOf(picture) < 0;
        }
      } catch (e) {
        answer = false;
      }
      PageText.known[cp] = answer;
      return answer;
    },
  },

  kestavar_text_has_glyph__deps: ['$PageText'],
  kestavar_text_has_glyph: function(cp) {
    return PageText.has(cp) ? 1 : 0;
  },

  // Draws the UTF-32 run and writes its box: left and top of the mask from
  // the pen on the baseline, its width and height, and the advance in 64ths
  // of a pixel. Returns 0 when there is nothing to draw.
  kestavar_text_draw_run__deps: ['$PageText'],
  kestavar_text_draw_run: function(chars, length, px, bold, rtl, box) {
    var text = '';
    for (var i = 0; i < length; ++i) {
      var cp = HEAPU32[(chars >> 2) + i];
      if (cp <= 0x10FFFF && PageText.has(cp)) text += String.fromCodePoint(cp);
    }
    if (!text || px <= 0) return 0;
    var font = PageText.font(px, bold);
    var ctx = PageText.prepare(1, 1, font, rtl);
    var m = ctx.measureText(text);
    // A pixel to spare on every side: the bounds are rounded, the ink is smoothed.
    var left = Math.max(0, Math.ceil(m.actualBoundingBoxLeft || 0)) + 1;
    var right = Math.max(0, Math.ceil(m.actualBoundingBoxRight || m.width)) + 1;
    var up = Math.max(0, Math.ceil(m.actualBoundingBoxAscent || px)) + 1;
    var down = Math.max(0, Math.ceil(m.actualBoundingBoxDescent || 0)) + 1;
    var w = left + right, h = up + down;
    if (!(w > 0 && h > 0 && w * h <= (1 << 22))) return 0;
    ctx = PageText.prepare(w, h, font, rtl);
    ctx.fillText(text, left, up);
    var data = ctx.getImageData(0, 0, w, h).data;
    var mask = new Uint8Array(w * h);
    for (var p = 0; p < mask.length; ++p) mask[p] = data[p * 4 + 3];
    PageText.mask = mask;
    var at = box >> 2;
    HEAP32[at] = -left;
    HEAP32[at + 1] = -up;
    HEAP32[at + 2] = w;
    HEAP32[at + 3] = h;
    HEAP32[at + 4] = Math.round(m.width * 64);
    return 1;
  },

  kestavar_text_take_coverage__deps: ['$PageText'],
  kestavar_text_take_coverage: function(out, size) {
    if (PageText.mask && PageText.mask.length === size) HEAPU8.set(PageText.mask, out);
    PageText.mask = null;
  },
};

mergeInto(LibraryManager.library, LibraryKestavarText);
