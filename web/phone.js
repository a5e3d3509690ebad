// The game on a phone's browser: the canvas fitted to the screen, touch as the one pointer, the back
// button as Escape, the page hidden as the app sent to the background, sound after the first
// touch and the phone's keyboard for the text fields. The game reaches this file through
// Module.tpPhone (see src/platform/runtime/WebPhone.cpp); this file reaches the game through the
// tp_phone_* functions the build exports.
(function () {
  'use strict';

  var Module = (window.Module = window.Module || {});
  var phone = (Module.tpPhone = Module.tpPhone || {});

  // What the tests and benchmarks read: the scene shown, the frames drawn, when the first was.
  phone.state = { scene: -1, frames: 0, ticks: 0, firstFrameMs: null, landscape: false, rotated: false, backs: 0 };

  // The game's functions answer only once its run has begun (it says so by asking for the box):
  // before, the build's wrappers exist but the code behind them is not there yet.
  var ready = false;

  function call(name) {
    if (!ready) return false;
    var f = Module['_' + name];
    if (typeof f !== 'function') return false;
    f.apply(null, Array.prototype.slice.call(arguments, 1));
    return true;
  }

  function canvas() {
    return document.getElementById('canvas') || document.querySelector('canvas');
  }

  // ---- the screen -------------------------------------------------------------------------

  var wantLandscape = false;
  var hint = null;

  function coarsePointer() {
    return window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  }

  // The largest box of the game's shape inside the viewport, in whole device pixels so that the
  // backing store maps one to one. A landscape scene on a phone held upright turns the canvas a
  // quarter to the right (the phone turned to the left shows it upright), so it fills the screen
  // instead of a strip across its middle.
  function fit() {
    var c = canvas();
    if (!c) return;
    var vw = window.innerWidth;
    var vh = window.innerHeight;
    var dpr = window.devicePixelRatio || 1;
    var rotate = wantLandscape && vh > vw && coarsePointer();
    var availW = rotate ? vh : vw;
    var availH = rotate ? vw : vh;
    var aspect = wantLandscape ? 16 / 9 : 9 / 16;
    var w = availW;
    var h = w / aspect;
    if (h > availH) {
      h = availH;
      w = h * aspect;
    }
    w = Math.floor(w * dpr) / dpr;
    h = Math.floor(h * dpr) / dpr;
    var s = c.style;
    s.position = 'absolute';
    s.width = w + 'px';
    s.height = h + 'px';
    s.left = (vw - w) / 2 + 'px';
    s.top = (vh - h) / 2 + 'px';
    s.transform = rotate ? 'rotate(90deg)' : '';
    s.transformOrigin = '50% 50%';
    s.touchAction = 'none';
    phone.state.rotated = rotate;
    phone.box = { width: w, height: h, rotate: rotate };
    // The game sizes its window and backing store from the box in device pixels: the canvas's
    // own frame, before the turn.
    call('tp_phone_canvas', Math.round(w * dpr), Math.round(h * dpr));
    showHint(wantLandscape && vh > vw && !rotate);
  }

  // A landscape scene that cannot turn itself (no touch screen, a narrow desktop window) asks
  // for a wider screen with a picture of a phone turning; it takes no touches.
  function showHint(on) {
    if (!on) {
      if (hint) hint.style.display = 'none';
      return;
    }
    if (!hint) {
      hint = document.createElement('div');
      hint.id = 'tp-turn-hint';
      hint.setAttribute('aria-hidden', 'true');
      hint.style.cssText =
        'position:fixed;left:50%;bottom:8%;transform:translateX(-50%);pointer-events:none;opacity:0.85';
      hint.innerHTML =
        '<svg width="96" height="96" viewBox="0 0 96 96"><g fill="none" stroke="#fff" stroke-width="5" ' +
        'stroke-linecap="round" stroke-linejoin="round"><rect x="30" y="14" width="36" height="62" rx="6"/>' +
        '<path d="M14 52a34 34 0 0 0 28 32"/><path d="M36 78l6 6-7 5"/></g></svg>';
      document.body.appendChild(hint);
    }
    hint.style.display = 'block';
  }

  // The game turning its screen (the skate runner) or turning it back.
  phone.orientation = function (landscape) {
    wantLandscape = !!landscape;
    phone.state.landscape = wantLandscape;
    if (wantLandscape && screen.orientation && screen.orientation.lock) {
      // Allowed only full screen or installed; elsewhere the canvas turns instead.
      screen.orientation.lock('landscape').catch(function () {});
    }
    fit();
  };

  // The page, not the game's event layer, answers a change of the viewport: the box is computed
  // here and handed over, and the event goes no further (a turned canvas measures the other way
  // round, and the game's own handler would size the window from that).
  window.addEventListener(
    'resize',
    function (e) {
      e.stopImmediatePropagation();
      fit();
    },
    true,
  );
  window.addEventListener('orientationchange', fit);
  // The game, once its window is made, asks for the box it missed.
  phone.refit = function () {
    ready = true;
    fit();
  };

  // ---- touch: the first finger is the pointer -----------------------------------------------

  var finger = null; // identifier of the finger that is the pointer, while it is down

  // A point of the page to the canvas's own frame, 0..1 from its top-left corner.
  function toCanvas(t) {
    var c = canvas();
    var r = c.getBoundingClientRect();
    var cx = r.left + r.width / 2;
    var cy = r.top + r.height / 2;
    var dx = t.clientX - cx;
    var dy = t.clientY - cy;
    var b = phone.box || { width: r.width, height: r.height, rotate: false };
    var u = b.rotate ? dy : dx;
    var v = b.rotate ? -dx : dy;
    return { x: u / b.width + 0.5, y: v / b.height + 0.5 };
  }

  function firstOf(list) {
    for (var i = 0; i < list.length; i++) if (list[i].identifier === finger) return list[i];
    return null;
  }

  function onTouch(e) {
    // No scrolling, zooming or mouse events made up from the touch: the game is the page.
    if (e.cancelable) e.preventDefault();
    e.stopPropagation();
    var t;
    if (e.type === 'touchstart') {
      if (finger !== null) return; // another finger while one is the pointer: not a pointer
      if (e.target !== canvas()) return;
      t = e.changedTouches[0];
      finger = t.identifier;
      var p = toCanvas(t);
      call('tp_phone_pointer', 0, p.x, p.y);
      return;
    }
    if (finger === null) return;
    t = firstOf(e.changedTouches);
    if (!t) return;
    var q = toCanvas(t);
    if (e.type === 'touchmove') {
      call('tp_phone_pointer', 1, q.x, q.y);
    } else {
      finger = null;
      call('tp_phone_pointer', 2, q.x, q.y);
    }
  }

  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    window.addEventListener(type, onTouch, { capture: true, passive: false });
  });
  // A desktop browser's mouse and keys go to the game its own way; they only wake its loop.
  ['mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup'].forEach(function (type) {
    window.addEventListener(
      type,
      function () {
        call('tp_phone_wake');
      },
      { capture: true, passive: true },
    );
  });

  // ---- sound after the first touch ------------------------------------------------------------

  // Browsers keep every audio context silent until the player touches the page; the game's
  // contexts are found as they are made and woken by the first touch (or key or click).
  var contexts = [];
  var touched = false;
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Base = window[name];
    if (!Base) return;
    var Kept = function (options) {
      var ctx = new Base(options);
      contexts.push(ctx);
      if (touched && ctx.state === 'suspended') ctx.resume();
      return ctx;
    };
    Kept.prototype = Base.prototype;
    window[name] = Kept;
  });
  function wake() {
    touched = true;
    contexts.forEach(function (ctx) {
      if (ctx.state === 'suspended') ctx.resume();
    });
  }
  phone.audioStates = function () {
    return contexts.map(function (c) {
      return c.state;
    });
  };
  ['touchend', 'pointerup', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, wake, true);
  });

  // ---- the back button is Escape ------------------------------------------------------------

  // One history entry of our own over the page's: the back gesture takes it away, and the game
  // hears Escape. Put back unless the game had nothing to go back from (home, nothing open),
  // where the back leaves the game as it would leave any page.
  var guarded = false;
  var backPending = null;

  function guard() {
    if (guarded) return;
    history.pushState({ tpGuard: true }, '');
    guarded = true;
  }

  window.addEventListener('popstate', function () {
    if (!guarded) return;
    guarded = false;
    phone.state.backs++;
    if (!call('tp_phone_back')) {
      guard();
      return;
    }
    // A back the game does not answer (a text field took it to end its editing) keeps the guard.
    clearTimeout(backPending);
    backPending = setTimeout(function () {
      backPending = null;
      guard();
    }, 1000);
  });

  // Called by the game for each Escape it acted on: claimed when something went back.
  phone.backAnswered = function (claimed) {
    if (backPending === null) return; // a keyboard's Escape, not the back button
    clearTimeout(backPending);
    backPending = null;
    if (claimed) guard();
    else history.back();
  };

  // ---- the page hidden is the game sent to the background -------------------------------------

  // The game saves at once (a hidden page may be ended without another word) and, hidden, is
  // not drawn; shown again it counts the time away as a new launch would.
  document.addEventListener('visibilitychange', function () {
    var hidden = document.visibilityState === 'hidden';
    call('tp_phone_hidden', hidden ? 1 : 0);
    // The sound stops with the game: its mixer would otherwise go on filling buffers (on the
    // main thread) for a page nobody sees.
    contexts.forEach(function (ctx) {
      if (hidden && ctx.state === 'running') ctx.suspend();
      else if (!hidden && touched && ctx.state === 'suspended') ctx.resume();
    });
  });
  window.addEventListener('pagehide', function () {
    call('tp_phone_hidden', 1);
  });

  // ---- the phone's keyboard for the text fields -----------------------------------------------

  // The game draws its own text fields; an input off the screen takes the focus while one of
  // them edits, so the phone shows its keyboard, and what is typed there goes to the field.
  var keyboard = null;
  var KEEP = ' '; // one character always there, so a Backspace has something to delete

  function sendKey(name) {
    if (ready && Module.ccall) Module.ccall('tp_phone_key', null, ['string'], [name]);
  }

  function sendText(text) {
    if (ready && text && Module.ccall) Module.ccall('tp_phone_text', null, ['string'], [text]);
  }

  function makeKeyboard() {
    var k = document.createElement('input');
    k.id = 'tp-keyboard';
    k.type = 'text';
    k.setAttribute('autocomplete', 'off');
    k.setAttribute('autocapitalize', 'off');
    k.setAttribute('autocorrect', 'off');
    k.setAttribute('spellcheck', 'false');
    k.setAttribute('aria-hidden', 'true');
    // Off the screen but focusable: not display:none, and large enough text that a phone does
    // not zoom the page to it.
    k.style.cssText = 'position:fixed;left:-1000px;top:0;width:10px;height:10px;opacity:0;font-size:16px';
    k.value = KEEP;
    var keys = { Backspace: 1, Delete: 1, ArrowLeft: 'Left', ArrowRight: 'Right', Home: 1, End: 1, Enter: 'Return', Tab: 1, Escape: 1 };
    k.addEventListener('keydown', function (e) {
      e.stopPropagation();
      var named = keys[e.key];
      if (named) {
        e.preventDefault();
        sendKey(named === 1 ? e.key : named);
      } else if ((e.ctrlKey || e.metaKey) && e.key === 'v') {
        e.preventDefault();
        sendKey('Paste');
      }
    });
    ['keypress', 'keyup'].forEach(function (type) {
      k.addEventListener(type, function (e) {
        e.stopPropagation();
      });
    });
    // Phone keyboards type through input events (their keydowns carry no key).
    k.addEventListener('beforeinput', function (e) {
      e.preventDefault();
      if (e.inputType === 'insertText' || e.inputType === 'insertReplacementText' || e.inputType === 'insertFromPaste')
        sendText(e.data || (e.dataTransfer && e.dataTransfer.getData('text/plain')) || '');
      else if (e.inputType === 'deleteContentBackward') sendKey('Backspace');
      else if (e.inputType === 'deleteContentForward') sendKey('Delete');
      else if (e.inputType === 'insertLineBreak') sendKey('Return');
    });
    // What composes without a cancellable beforeinput (some IMEs) is read back and taken out.
    k.addEventListener('input', function () {
      if (k.value !== KEEP) {
        sendText(k.value.replace(KEEP, ''));
        k.value = KEEP;
      }
    });
    document.body.appendChild(k);
    return k;
  }

  // The game: a text field began (true) or ended (false) its editing.
  phone.keyboard = function (on) {
    if (on) {
      keyboard = keyboard || makeKeyboard();
      keyboard.value = KEEP;
      keyboard.focus({ preventScroll: true });
      keyboard.setSelectionRange(1, 1);
    } else if (keyboard && document.activeElement === keyboard) {
      keyboard.blur();
    }
  };

  // ---- frames -----------------------------------------------------------------------------

  // How long each of the page's animation frames keeps the main thread (the game's frame, its
  // drawing calls and all), the last 600 of them: the benchmarks read it.
  var times = (phone.frameTimes = { ms: new Float64Array(600), drawn: new Uint8Array(600), count: 0 });
  var rAF = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) {
    return rAF(function (t) {
      var begin = performance.now();
      try {
        callback(t);
      } finally {
        times.ms[times.count++ % times.ms.length] = performance.now() - begin;
      }
    });
  };

  phone.frame = function (scene, frames) {
    var s = phone.state;
    if (s.firstFrameMs === null && frames > 0) s.firstFrameMs = performance.now();
    times.drawn[times.count % times.drawn.length] = frames !== s.frames ? 1 : 0;
    s.scene = scene;
    s.frames = frames;
    s.ticks++;
  };

  function start() {
    var style = document.createElement('style');
    style.textContent =
      'html,body{margin:0;height:100%;overflow:hidden;background:#000;touch-action:none;' +
      'overscroll-behavior:none;-webkit-user-select:none;user-select:none;-webkit-tap-highlight-color:transparent}';
    document.head.appendChild(style);
    fit();
    guard();
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
