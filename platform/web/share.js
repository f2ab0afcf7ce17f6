// What a teacher hands on from the page: "Copy link" puts a link to the
// window as it is now on the clipboard (the program gives its query as each
// frame is shown), "Save picture" downloads the window's own pixels as a
// PNG named with the phase, and a line under the window says what an
// address asked for that the program could not show.

var LibraryKestavarShare = {
  $Share__deps: ['$Page'],
  $Share: {
    query: '',        // the link's query for the window as it is now
    ready: false,

    // The address of this page with the program's query, and nothing else of
    // the address's own (the page's ?lang= and ?month= stay behind).
    link: function() {
      return location.origin + location.pathname + (Share.query ? '?' + Share.query : '');
    },

    // The window's own pixels, one to each of the canvas's when it shows them
    // so, else the frame the canvas is drawn from.
    pixels: function() {
      return Page.direct ? Page.canvas : Page.frameCanvas;
    },

    // The file's name: the phase, as the slider has it.
    fileName: function() {
      var phase = /(?:^|&)phase=(\d+)/.exec(Share.query);
      return 'kestavar-phase-' + (phase ? phase[1] : '0') + '.png';
    },

    // Says on the button for a moment what it did.
    done: function(button, text) {
      if (!button.dataset.label) button.dataset.label = button.textContent;
      button.textContent = text;
      clearTimeout(button.doneTimer);
      button.doneTimer = setTimeout(function() { button.textContent = button.dataset.label; }, 2000);
    },

    copyLink: function(e) {
      var button = e.currentTarget, link = Share.link();
      function fallback() {
        // Where the clipboard is not the page's to write (an address that is
        // not https), the link is selected in a field for the keys to copy.
        var field = document.createElement('textarea');
        field.value = link;
        field.setAttribute('readonly', '');
        field.className = 'kestavar-unseen';
        document.body.appendChild(field);
        field.select();
        var copied = false;
        try { copied = document.execCommand('copy'); } catch (x) {}
        document.body.removeChild(field);
        Share.done(button, copied ? (button.dataset.done || 'Link copied') : link);
      }
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(link).then(function() { Share.done(button, button.dataset.done || 'Link copied'); }, fallback);
      else
        fallback();
    },

    // The picture is taken once the program has handled what the click
    // brought (the press on the button took the keyboard from the window,
    // which puts away an open menu) and shown the frame after it: in the click
    // itself the canvas still shows the window as it was before.
    savePicture: function() {
      var tries = 0;
      var ready = function() {
        // The program waits for input with nothing left to take: what it
        // drew for the last event is on the canvas.
        if (Page.waiter === null || Page.queue.length) {
          // A program that never gets back to waiting still gives a picture.
          if (++tries < 120) return requestAnimationFrame(function() { setTimeout(ready, 0); });
        }
        Share.takePicture();
      };
      setTimeout(ready, 0);
    },

    takePicture: function() {
      var source = Share.pixels();
      if (!source || !source.toBlob) return;
      var name = Share.fileName();
      source.toBlob(function(blob) {
        if (!blob) return;
        var a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = name;
        document.body.appendChild(a);
        a.click();
        document.body.removeChild(a);
        setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
      }, 'image/png');
    },

    // The buttons beside "Full screen", shown once the program runs.
    show: function() {
      if (Share.ready) return;
      Share.ready = true;
      var copy = document.getElementById('kestavar-copy-link');
      var save = document.getElementById('kestavar-save');
      if (copy) {
        copy.hidden = false;
        copy.addEventListener('click', Share.copyLink);
      }
      if (save) {
        save.hidden = false;
        save.addEventListener('click', Share.savePicture);
      }
    },
  },

  kestavar_page_query__deps: ['$Share'],
  kestavar_page_query: function(out, capacity) {
    var query = location.search.replace(/^\?/, '');
    stringToUTF8(query, out, capacity);
    return lengthBytesUTF8(query);
  },

  kestavar_page_note__deps: ['$Share'],
  kestavar_page_note: function(text) {
    var note = document.getElementById('kestavar-note');
    if (!note) {
      note = document.createElement('p');
      note.id = 'kestavar-note';
      note.setAttribute('role', 'status');
      document.body.appendChild(note);
    }
    note.textContent = UTF8ToString(text);
  },

  kestavar_page_link__deps: ['$Share'],
  kestavar_page_link: function(query) {
    Share.query = UTF8ToString(query);
    Share.show();
  },
};

mergeInto(LibraryManager.library, LibraryKestavarShare);
