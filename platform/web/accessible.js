// The page's elements for screen readers and the keyboard. Over each control
// of the program's Tab order lies an element at the control's place (a slider
// for the scroll bar, an element named for the picture that the keyboard
// points at), with the program's words; the pointer passes through them to the
// canvas. Their keys go to the program as its own keys. The browser moves the
// keyboard focus among them (Tab never stays inside the page), and the page
// hands each move to the program as the keys that put its focus there: Escape
// (back to the first control), then Tab as often as the element's place in
// the order. Announcements go to the polite status region when the program
// says them (it waits itself for a run of changes to pause).

var LibraryKestavarAccessible = {
  $Access__deps: ['$Page'],
  $Access: {
    elements: [],     // by place in the Tab order
    // The window's menu while it is open: a role=menu element per open level
    // and one per item, by the program's node ids; the element that had the
    // browser's focus before, which has it again once the menu closes.
    menus: [],
    menuItems: [],
    menuById: {},
    menuNext: null,
    menuReturn: null,
    box: null,        // lies over the canvas, in window pixels as per cent of the window

    // A key for the program by the page's name for it, pressed and let go.
    send: function(name) {
      var key = Page.code.key[name];
      if (!key) return;
      Page.post('keydown', { buttons: Page.held, key: key });
      Page.post('keyup', { buttons: Page.held, key: key });
    },

    // The program's focus follows the page's to element `order`.
    focusTo: function(order) {
      Access.send('Escape');
      for (var i = 0; i < order; ++i) Access.send('Tab');
    },

    onKey: function(e) {
      if (e.key === 'Tab' || e.altKey || e.ctrlKey || e.metaKey) return;
      if (e.key === 'Escape' && e.currentTarget !== Access.elements[0]) {
        // Back to the first control: the browser's focus goes there, and the
        // program's follows it.
        e.preventDefault();
        if (e.type === 'keydown' && Access.elements[0]) Access.elements[0].focus();
        return;
      }
      var key = Page.code.key[e.key];
      if (key) {
        e.preventDefault();
        Page.post(e.type, { buttons: Page.held, shift: Page.shift(e), key: key });
      } else {
        Page.typed(e);
      }
    },
    onFocusIn: function(e) {
      // Back from the menu, the program's focus is where it was.
      if (Access.restoring) return;
      var order = Access.elements.indexOf(e.currentTarget);
      if (order >= 0) Access.focusTo(order);
    },
    onFocusOut: function(e) {
      // Leaving the page's controls (not for another of them, nor the
      // canvas, which stands for the whole window) leaves the program's
      // focus on its first control, where it starts, with no mark.
      var next = e.relatedTarget;
      if (next && (Access.elements.indexOf(next) >= 0 || next === Page.canvas ||
                   Access.menus.indexOf(next) >= 0 || Access.menuItems.indexOf(next) >= 0)) return;
      Page.post('focusout', { buttons: Page.held });
    },

    onMenuFocusOut: function(e) {
      if (Access.rebuilding || !e.currentTarget.isConnected) return;
      Access.onFocusOut(e);
    },

    element: function(order, kind) {
      var el = Access.elements[order];
      if (el) return el;
      if (!Access.box) Access.box = document.getElementById('kestavar-controls');
      if (!Access.box) {
        Access.box = document.createElement('div');
        Access.box.id = 'kestavar-controls';
        document.body.appendChild(Access.box);
      }
      el = document.createElement('div');
      el.tabIndex = 0;
      var help = document.getElementById('kestavar-keys') ? ' kestavar-keys' : '';
      if (kind === 1) {
        el.setAttribute('role', 'slider');
        el.setAttribute('aria-orientation', 'horizontal');
        if (help) el.setAttribute('aria-describedby', help.trim());
      } else {
        // The keys go to the program, not to a screen reader's reading of the page.
        el.setAttribute('role', 'application');
        var words = document.createElement('span');
        words.id = 'kestavar-words-' + order;
        words.className = 'kestavar-unseen';
        Access.box.appendChild(words);
        el.setAttribute('aria-describedby', words.id + help);
        el.words = words;
      }
      el.addEventListener('keydown', Access.onKey);
      el.addEventListener('keyup', Access.onKey);
      el.addEventListener('focusin', Access.onFocusIn);
      el.addEventListener('focusout', Access.onFocusOut);
      // Shift+F10 and the Menu key open the window's own menu, not the browser's.
      el.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      // In the Tab order's place: before the next element, else before the help text.
      var before = null;
      for (var i = order + 1; i < Access.elements.length && !before; ++i) before = Access.elements[i] || null;
      if (!before) before = document.getElementById('kestavar-keys');
      Access.box.insertBefore(el, before && before.parentNode === Access.box ? before : null);
      Access.elements[order] = el;
      return el;
    },

    // The box of controls lies exactly over the window's pixels on the canvas.
    align: function() {
      if (!Access.box || !Page.box) return;
      var c = Page.box, b = Access.box.style;
      b.left = c.left + 'px';
      b.top = c.top + 'px';
      b.width = c.width + 'px';
      b.height = c.height + 'px';
      // Shrunk below a screen pixel to the window pixel, the map's dotted
      // focus mark fades into its neighbours: the page then draws the map
      // element's focus outline as it draws the slider's.
      Access.box.classList.toggle('kestavar-shrunk', Page.scaleX < 1 || Page.scaleY < 1);
    },

    // Every key on the menu is the program's (Escape closes a level there,
    // letters jump); Tab stays in the menu, as in a desktop's.
    onMenuKey: function(e) {
      // Once, from the element that has the focus, not again from its menu.
      e.stopPropagation();
      if (e.altKey || e.ctrlKey || e.metaKey) return;
      if (e.key === 'Tab') {
        e.preventDefault();
        return;
      }
      var key = Page.code.key[e.key];
      if (key) {
        e.preventDefault();
        Page.post(e.type, { buttons: Page.held, shift: Page.shift(e), key: key });
      } else {
        Page.typed(e);
      }
    },

    // The menu's elements made afresh from the nodes the program listed
    // (menuNext): each level a role=menu element over its box, each item one
    // of role menuitem, menuitemcheckbox or menuitemradio over its row.
    showMenu: function() {
      var nodes = Access.menuNext || [];
      Access.menuNext = null;
      var hadFocus = Access.menus.length > 0;
      // The browser may say the focus left an element as it goes: that is
      // the menu changing, not the keyboard leaving the window.
      Access.rebuilding = true;
      Access.menus.concat(Access.menuItems).forEach(function(el) { el.remove(); });
      Access.rebuilding = false;
      Access.menus = [];
      Access.menuItems = [];
      Access.menuById = {};
      if (!nodes.length) {
        var back = Access.menuReturn;
        Access.menuReturn = null;
        if (hadFocus && back && back.isConnected) {
          Access.restoring = true;
          back.focus({ preventScroll: true });
          Access.restoring = false;
        }
        return;
      }
      if (!hadFocus) Access.menuReturn = document.activeElement;
      if (!Access.box) Access.box = document.getElementById('kestavar-controls');
      var per = function(v, of) { return (100 * v / of) + '%'; };
      var roles = ['menu', 'menuitem', 'menuitemcheckbox', 'menuitemradio'];
      nodes.forEach(function(n) {
        var el = document.createElement('div');
        el.id = 'kestavar-menu-' + n.id;
        el.tabIndex = -1;
        el.setAttribute('role', roles[n.role]);
        el.setAttribute('aria-label', n.name);
        el.style.left = per(n.x, Page.width);
        el.style.top = per(n.y, Page.height);
        el.style.width = per(n.width, Page.width);
        el.style.height = per(n.height, Page.height);
        if (n.role === 2 || n.role === 3) el.setAttribute('aria-checked', n.checked ? 'true' : 'false');
        if (n.popup) {
          el.setAttribute('aria-haspopup', 'menu');
          el.setAttribute('aria-expanded', n.expanded ? 'true' : 'false');
        }
        el.addEventListener('keydown', Access.onMenuKey);
        el.addEventListener('keyup', Access.onMenuKey);
        // The page's focus is on the lit item: leaving it for the rest of the
        // page takes the keyboard from the window, which closes the menu.
        el.addEventListener('focusout', Access.onMenuFocusOut);
        el.addEventListener('contextmenu', function(e) { e.preventDefault(); });
        Access.menuById[n.id] = el;
        // An item goes into its menu; a menu into the box, beside the others,
        // owned by the item that opened it.
        var parent = Access.menuById[n.parent];
        if (n.role === 0) {
          Access.box.appendChild(el);
          Access.menus.push(el);
          if (parent) parent.setAttribute('aria-controls', el.id);
        } else {
          (parent || Access.box).appendChild(el);
          Access.menuItems.push(el);
        }
      });
    },

    say: function(text) {
      var status = document.getElementById('kestavar-status');
      if (!status) {
        status = document.createElement('div');
        status.id = 'kestavar-status';
        status.setAttribute('role', 'status');
        status.className = 'kestavar-unseen';
        document.body.appendChild(status);
      }
      if (status.textContent !== text) status.textContent = text;
    },
  },

  kestavar_describe__deps: ['$Access'],
  kestavar_describe: function(order, kind, x, y, width, height, name, text, min, max, value) {
    var el = Access.element(order, kind);
    var per = function(v, of) { return (100 * v / of) + '%'; };
    el.style.left = per(x, Page.width);
    el.style.top = per(y, Page.height);
    el.style.width = per(width, Page.width);
    el.style.height = per(height, Page.height);
    var label = UTF8ToString(name), words = UTF8ToString(text);
    if (label) el.setAttribute('aria-label', label);
    if (kind === 1) {
      el.setAttribute('aria-valuemin', min);
      el.setAttribute('aria-valuemax', max);
      el.setAttribute('aria-valuenow', value);
      if (words) el.setAttribute('aria-valuetext', words);
    } else if (el.words.textContent !== words) {
      el.words.textContent = words;
    }
    if (!Access.aligned) {
      Access.aligned = true;
      Access.align();
      Page.onFit = Access.align;
      // The canvas stands for the whole window: the keyboard leaving it for
      // the rest of the page (a click on the page's own buttons) is the
      // window losing the keyboard, as leaving the controls' elements is.
      if (Page.canvas) Page.canvas.addEventListener('focusout', Access.onFocusOut);
    }
  },

  // The program lists the open menu's nodes between a begin and an end
  // (role 0 a menu, 1 an item, 2 a check item, 3 a radio item); none: closed.
  kestavar_menu_begin__deps: ['$Access'],
  kestavar_menu_begin: function() {
    Access.menuNext = [];
  },
  kestavar_menu_node__deps: ['$Access'],
  kestavar_menu_node: function(id, parent, role, x, y, width, height, name, checked, popup, expanded) {
    if (!Access.menuNext) Access.menuNext = [];
    Access.menuNext.push({ id: id >>> 0, parent: parent >>> 0, role: role, x: x, y: y, width: width,
                           height: height, name: UTF8ToString(name), checked: !!checked,
                           popup: !!popup, expanded: !!expanded });
  },
  kestavar_menu_end__deps: ['$Access'],
  kestavar_menu_end: function() {
    Access.showMenu();
  },
  // The browser's focus goes to the menu's element `id`, as the program's did.
  kestavar_menu_focus__deps: ['$Access'],
  kestavar_menu_focus: function(id) {
    var el = Access.menuById[id >>> 0];
    if (el) el.focus({ preventScroll: true });
  },

  // Voicing through the browser's own speech (the Web Speech API): each
  // utterance cuts off the one still being said. The Speak button is shown
  // where the browser has speech, and sends the program its key (F8), so
  // that the button, the key and the window's menu are one switch.
  kestavar_speak: function(text, language) {
    if (!window.speechSynthesis) return;
    var utterance = new SpeechSynthesisUtterance(UTF8ToString(text));
    var tag = UTF8ToString(language);
    if (tag) utterance.lang = tag;
    window.speechSynthesis.cancel();
    window.speechSynthesis.speak(utterance);
  },
  kestavar_speak_stop: function() {
    if (window.speechSynthesis) window.speechSynthesis.cancel();
  },
  kestavar_voicing_shown__deps: ['$Access'],
  kestavar_voicing_shown: function(on) {
    var button = document.getElementById('kestavar-speak');
    if (!button) return;
    if (button.hidden && window.speechSynthesis) {
      button.hidden = false;
      button.addEventListener('click', function() { Access.send('F8'); });
    }
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  },

  kestavar_announce__deps: ['$Access'],
  kestavar_announce: function(text) {
    Access.say(UTF8ToString(text));
  },
};

mergeInto(LibraryManager.library, LibraryKestavarAccessible);
