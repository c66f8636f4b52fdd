// The page's half of varngl's browser back end (platform/web): what the
// C++ side asks of the page through page_calls.cpp, and what the page tells
// it. Emscripten puts this before its own code in varngl.js, so FS, HEAPU8
// and the rest are at hand once the program runs.
//
// - The page's key, mouse, focus and visibility events wait in `events`
//   until PeekMessageA takes them (page_events.cpp turns them into messages).
// - MessageBoxA is a modal <dialog>; the program waits for its answer.
// - SwapBuffers waits for the next animation frame: one frame per frame the
//   display shows, and none while the page is hidden.
// - The fullscreen display mode is the page's fullscreen, asked while the
//   user's key press or click still counts as a gesture, with Escape kept for
//   the program (keyboard lock) where the browser offers it.
// - The pictures in Data/ are fetched before the program starts and put in
//   its file system, where its own reader finds them.
var Module = typeof Module != 'undefined' ? Module : {};
Module.varngl = (function () {
  'use strict';
  var screenArea = document.getElementById('screen');
  var windowArea = document.getElementById('window');
  var caption = document.getElementById('caption');
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var box = document.getElementById('box');

  // Numbers shared with page_events.cpp.
  var Kind = {keyDown: 1, keyUp: 2, buttonDown: 3, buttonUp: 4, mouseMove: 5, focus: 6, blur: 7, hidden: 8,
              shown: 9};

  var events = [];
  var wake = null;  // ends the program's wait for an event or a frame
  var boxOpen = false;
  var ended = false;
  var shownWindow = {width: 640, height: 480, fullscreen: false};

  function post(kind, numbers, code) {
    events.push({kind: kind, numbers: numbers || [], code: code || ''});
    if (wake) wake();
  }

  // KeyboardEvent.code to the key's USB HID usage, which is also SDL's
  // scancode: the one key table (platform/window/keyboard.cpp) maps it.
  var usages = {Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
                BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53,
                Comma: 54, Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70, ScrollLock: 71, Pause: 72,
                Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77, PageDown: 78, ArrowRight: 79,
                ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85,
                NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88, Numpad0: 98, NumpadDecimal: 99,
                IntlBackslash: 100, ContextMenu: 101, ControlLeft: 224, ShiftLeft: 225, AltLeft: 226,
                MetaLeft: 227, ControlRight: 228, ShiftRight: 229, AltRight: 230, MetaRight: 231};
  for (var i = 0; i < 26; ++i) usages['Key' + String.fromCharCode(65 + i)] = 4 + i;
  for (var d = 1; d <= 9; ++d) {
    usages['Digit' + d] = 29 + d;
    usages['Numpad' + d] = 88 + d;
  }
  usages.Digit0 = 39;
  for (var f = 1; f <= 12; ++f) usages['F' + f] = 57 + f;

  // The browser keeps these: reload, its own fullscreen, its tools, and
  // whatever is pressed with Ctrl or the Meta key.
  function browserKeeps(e) {
    return e.ctrlKey || e.metaKey || e.code === 'F5' || e.code === 'F11' || e.code === 'F12';
  }

  function onKey(e) {
    if (boxOpen || ended) return;  // a box has the keyboard, as on Windows
    var usage = usages[e.code];
    if (usage === undefined) return;
    if (!browserKeeps(e)) e.preventDefault();  // no scrolling, no help page, no leaving fullscreen
    var numbers = [usage, e.repeat ? 1 : 0, e.getModifierState('NumLock') ? 1 : 0, e.altKey ? 1 : 0,
                   e.ctrlKey ? 1 : 0, e.shiftKey ? 1 : 0];
    post(e.type === 'keydown' ? Kind.keyDown : Kind.keyUp, numbers, e.code);
  }
  window.addEventListener('keydown', onKey, true);
  window.addEventListener('keyup', onKey, true);

  // The mouse in the canvas's own pixels, however it is scaled.
  function canvasPoint(e) {
    var r = canvas.getBoundingClientRect();
    var x = r.width > 0 ? Math.floor((e.clientX - r.left) * canvas.width / r.width) : 0;
    var y = r.height > 0 ? Math.floor((e.clientY - r.top) * canvas.height / r.height) : 0;
    return [x, y];
  }
  function onButton(e) {
    if (boxOpen || ended) return;
    if (e.type === 'mousedown') {
      if (e.target !== canvas) return;
      e.preventDefault();
    }
    var p = canvasPoint(e);
    post(e.type === 'mousedown' ? Kind.buttonDown : Kind.buttonUp, [e.button, p[0], p[1], e.buttons]);
  }
  canvas.addEventListener('mousedown', onButton);
  window.addEventListener('mouseup', onButton);
  canvas.addEventListener('mousemove', function (e) {
    if (boxOpen || ended) return;
    var p = canvasPoint(e);
    post(Kind.mouseMove, [p[0], p[1], e.buttons]);
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('focus', function () { post(Kind.focus); });
  window.addEventListener('blur', function () { post(Kind.blur); });
  document.addEventListener('visibilitychange', function () {
    post(document.visibilityState === 'hidden' ? Kind.hidden : Kind.shown);
  });

  // ---------------------------------------------------------------- layout
  // A fullscreen window fills the screen with the canvas scaled up, its
  // aspect kept; a window with a caption shows it above the canvas.
  function layout() {
    var full = shownWindow.fullscreen && document.fullscreenElement === screenArea;
    screenArea.classList.toggle('fullscreen', full);
    if (full) {
      var scale = Math.min(screenArea.clientWidth / canvas.width, screenArea.clientHeight / canvas.height);
      canvas.style.width = Math.floor(canvas.width * scale) + 'px';
      canvas.style.height = Math.floor(canvas.height * scale) + 'px';
    } else {
      canvas.style.width = canvas.width + 'px';
      canvas.style.height = canvas.height + 'px';
    }
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  function latin1(pointer) {
    var text = '';
    for (var at = pointer; HEAPU8[at] !== 0; ++at) text += String.fromCharCode(HEAPU8[at]);
    return text;
  }

  // ---------------------------------------------------------------- the message box
  function showBox(title, text, icon, buttons) {
    return new Promise(function (resolve) {
      box.querySelector('.box-caption').textContent = title;
      box.querySelector('.box-text').textContent = text;
      box.querySelector('.box-icon').className = 'box-icon ' + icon;
      var row = box.querySelector('.box-buttons');
      row.textContent = '';
      var first = null;
      var escape = null;
      function answer(id) {
        box.removeEventListener('keydown', onBoxKey, true);
        box.removeEventListener('cancel', onCancel);
        box.close();
        boxOpen = false;
        resolve(id);
      }
      buttons.forEach(function (b) {
        var button = document.createElement('button');
        button.textContent = b.label;
        button.dataset.answer = b.id;
        button.addEventListener('click', function () { answer(b.id); });
        row.appendChild(button);
        if (b.returnKey) first = b;
        if (b.escapeKey) escape = b;
      });
      function onBoxKey(e) {
        if (e.key === 'Enter' && first) {
          e.preventDefault();
          answer(first.id);
        } else if (e.key === 'Escape') {
          e.preventDefault();
          if (escape) answer(escape.id);
        }
      }
      function onCancel(e) { e.preventDefault(); }
      box.addEventListener('keydown', onBoxKey, true);
      box.addEventListener('cancel', onCancel);
      boxOpen = true;
      box.showModal();
      var focus = first ? row.children[buttons.indexOf(first)] : row.firstChild;
      if (focus) focus.focus();
    });
  }

  // ---------------------------------------------------------------- fullscreen
  function enterFullscreen() {
    if (document.fullscreenElement === screenArea) return Promise.resolve(true);
    if (!screenArea.requestFullscreen) return Promise.resolve(false);
    return screenArea.requestFullscreen({navigationUI: 'hide'}).then(function () {
      // Escape is the program's: without the lock the browser takes it to
      // leave fullscreen, and the program never hears it.
      var lock = navigator.keyboard && navigator.keyboard.lock ? navigator.keyboard.lock(['Escape']) : null;
      return lock ? lock.then(function () { return true; }, function () { return true; }) : true;
    }, function () { return false; });
  }
  function leaveFullscreen() {
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    if (!document.fullscreenElement) return Promise.resolve();
    return document.exitFullscreen().then(function () {}, function () {});
  }

  // ---------------------------------------------------------------- pictures
  // Fetched before the program starts; one that is not there is simply not in Data/.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var names = (document.body.dataset.pictures || '').split(' ').filter(Boolean);
    FS.mkdir('/Data');
    addRunDependency('pictures');
    Promise.all(names.map(function (name) {
      return fetch('Data/' + name).then(function (r) {
        return r.ok ? r.arrayBuffer() : null;
      }).then(function (bytes) {
        if (bytes) FS.writeFile('/Data/' + name, new Uint8Array(bytes));
      }, function () {});
    })).then(function () { removeRunDependency('pictures'); });
  });
  Module.canvas = canvas;
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.error(text); };
  Module.onAbort = function (what) { end('has stopped with an error: ' + what); };
  status.textContent = 'Loading\u2026';

  function end(how) {
    ended = true;
    windowArea.hidden = true;
    leaveFullscreen();
    status.textContent = 'varngl ' + how + '.';
    status.hidden = false;
    document.title = 'varngl (ended)';
  }

  return {
    // The next event as [kind, numbers...] with its code, or null.
    takeEvent: function () { return events.shift() || null; },
    // Resolves with the next event, or with the next frame while the page shows.
    eventOrFrame: function () {
      if (events.length > 0) return Promise.resolve();
      return new Promise(function (resolve) {
        var frame = 0;
        wake = function () {
          wake = null;
          cancelAnimationFrame(frame);
          resolve();
        };
        frame = requestAnimationFrame(function () { if (wake) wake(); });
      });
    },
    nextFrame: function () {
      return new Promise(function (resolve) { requestAnimationFrame(function () { resolve(); }); });
    },
    showWindow: function (titlePointer, width, height, hasCaption, fullscreen) {
      status.hidden = true;
      canvas.width = width;
      canvas.height = height;
      shownWindow = {width: width, height: height, fullscreen: fullscreen};
      caption.hidden = !hasCaption;
      windowArea.hidden = false;
      this.setTitle(titlePointer);
      layout();
      canvas.focus();
    },
    hideWindow: function () { windowArea.hidden = true; },
    setTitle: function (pointer) {
      var text = latin1(pointer);
      caption.querySelector('span').textContent = text;
      document.title = text;
    },
    showCursor: function (visible) { canvas.style.cursor = visible ? '' : 'none'; },
    showBox: function (titlePointer, textPointer, icon, buttonsPointer, count) {
      var buttons = [];
      for (var k = 0; k < count; ++k) {
        var at = (buttonsPointer >> 2) + 4 * k;  // id, label, Return, Escape
        buttons.push({id: HEAP32[at], label: latin1(HEAP32[at + 1]), returnKey: HEAP32[at + 2] !== 0,
                      escapeKey: HEAP32[at + 3] !== 0});
      }
      var icons = ['information', 'warning', 'error', 'question'];
      return showBox(latin1(titlePointer), latin1(textPointer), icons[icon] || 'information', buttons);
    },
    enterFullscreen: enterFullscreen,
    leaveFullscreen: leaveFullscreen,
    hasFocus: function () { return document.hasFocus(); },
    ended: function (exitStatus) { end('has ended (exit status ' + exitStatus + ')'); },
  };
})();
