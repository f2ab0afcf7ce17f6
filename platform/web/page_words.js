// The page's own text and its menu of languages, in the words the program
// hands over (platform/web/page_words.h). A choice is kept in the browser
// (localStorage) and in the link (?language=), and the page opens again in it.

var LibraryKestavarPageWords = {
  $PageWords: {
    KEY: 'kestavar.',
    stored: function(name) {
      try { return window.localStorage.getItem(PageWords.KEY + name); } catch (e) { return null; }
    },
    keep: function(name, value) {
      try {
        if (value) window.localStorage.setItem(PageWords.KEY + name, value);
        else window.localStorage.removeItem(PageWords.KEY + name);
      } catch (e) {}
    },
    // Opens the page again with ?name=value (or without it), the rest of the
    // link kept, and `state` (a query: the window as it is now) over it.
    reopen: function(name, value, state) {
      var url = new URL(window.location.href);
      if (state) new URLSearchParams(state).forEach(function(v, k) { url.searchParams.set(k, v); });
      if (value) url.searchParams.set(name, value);
      else url.searchParams.delete(name);
      window.location.assign(url.toString());
    },
  },

  kestavar_page_choice__deps: ['$PageWords'],
  kestavar_page_choice: function(name, out, size) {
    name = UTF8ToString(name);
    var value = null;
    try {
      // Given twice, the link chooses nothing, as the command line does: the
      // choice kept in the browser stands.
      var given = new URLSearchParams(window.location.search).getAll(name);
      value = given.length === 1 ? given[0] : null;
    } catch (e) {}
    if (value === null || value === '') value = PageWords.stored(name);
    if (!value || lengthBytesUTF8(value) >= size) return 0;
    stringToUTF8(value, out, size);
    return 1;
  },

  kestavar_page_language: function(tag, rtl) {
    var root = document.documentElement;
    root.lang = UTF8ToString(tag);
    root.dir = rtl ? 'rtl' : 'ltr';
  },

  kestavar_page_text: function(id, text, asLabel) {
    var el = document.getElementById(UTF8ToString(id));
    if (!el) return;
    text = UTF8ToString(text);
    if (asLabel) el.setAttribute('aria-label', text);
    else el.textContent = text;
  },

  kestavar_page_data: function(id, name, text) {
    var el = document.getElementById(UTF8ToString(id));
    if (el) el.dataset[UTF8ToString(name)] = UTF8ToString(text);
  },

  kestavar_language_item: function(id, tag, name, rtl) {
    var menu = document.getElementById(UTF8ToString(id));
    if (!menu) return;
    var option = document.createElement('option');
    option.value = UTF8ToString(tag);
    option.textContent = UTF8ToString(name);
    // Each language's name is read in its own language and direction.
    if (option.value) option.lang = option.value;
    option.dir = rtl ? 'rtl' : 'ltr';
    menu.appendChild(option);
  },

  // A language chosen in the window's own menu: the page goes the way of a
  // choice in its menu of languages, so its words, lang and dir follow and a
  // reload keeps it; `state` is the window's link as it is now.
  kestavar_page_language_chosen__deps: ['$PageWords'],
  kestavar_page_language_chosen: function(tag, state) {
    tag = UTF8ToString(tag);
    PageWords.keep('language', tag);
    PageWords.reopen('language', tag, UTF8ToString(state));
  },

  kestavar_language_menu__deps: ['$PageWords', '$Page', '$Share'],
  kestavar_language_menu: function(id, label, chosen) {
    var menu = document.getElementById(UTF8ToString(id));
    if (!menu) return;
    menu.setAttribute('aria-label', UTF8ToString(label));
    menu.title = UTF8ToString(label);
    menu.value = UTF8ToString(chosen);
    menu.addEventListener('change', function() {
      PageWords.keep('language', menu.value);
      // The window goes with the choice, as a choice in its own menu keeps it.
      PageWords.reopen('language', menu.value, Share.query);
    });
    // Shown once the first frame is: laying out a menu of languages in 31
    // scripts loads the fonts of each, some 15 ms at the machine's speed, which
    // the first frame need not wait for.
    Page.whenShown(function() { menu.hidden = false; });
  },
};

mergeInto(LibraryManager.library, LibraryKestavarPageWords);
