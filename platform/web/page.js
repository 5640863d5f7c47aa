// The page's side of the game (linked before the program as its pre-js): the save folder kept in
// IndexedDB, the page's events (hidden, closed, turned, the first touch), the device's motion and
// the canvas's pixel ratio. The program reaches it as Module.gorrak (WebPage.cpp).
Module.gorrak = (function () {
  'use strict';
  var SAVES = '/saves', DB_NAME = 'gorrak', STORE = 'files';
  var GRAVITY = 9.80665;                  // m/s^2 in one g
  var page = typeof window !== 'undefined';
  var g = { motion: null, budget: 1280 * 720, flushes: 0, firstFrameAt: 0 };

  // Saves ------------------------------------------------------------------------------------
  // The folder lives in the page's memory file system. At start every file of it comes back
  // from IndexedDB before the program runs; after each store commit (and when the page hides or
  // closes) the files that changed go to IndexedDB in one transaction, issued at once, so a tab
  // closed right after a commit keeps it. IndexedDB runs read-write transactions on one store
  // one at a time, in the order they were made, so flushes never overtake each other.
  var db = null, unavailable = '', failure = '', known = {}, inFlight = 0;

  function reasonOf(error) {
    var name = error && error.name;
    if (name === 'QuotaExceededError') return "the browser's storage for this page is full";
    if (name === 'SecurityError' || name === 'InvalidStateError')
      return 'the browser does not let this page keep data (a private window?)';
    if (name === 'UnknownError') return "the browser's storage failed";
    return "the browser's storage is not available" + (error && error.message ? ' (' + error.message + ')' : '');
  }

  function mkdirs(path) {
    var parts = path.split('/'), at = '';
    for (var i = 1; i < parts.length - 1; i++) {
      at += '/' + parts[i];
      try { FS.mkdir(at); } catch (e) { /* there already */ }
    }
  }

  function filesUnder(dir, prefix, out) {
    var names;
    try { names = FS.readdir(dir); } catch (e) { return out; }
    names.forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name, rel = prefix + name, st = FS.stat(path);
      if (FS.isDir(st.mode)) filesUnder(path, rel + '/', out);
      else if (FS.isFile(st.mode)) out.push({ path: path, rel: rel, mode: st.mode });
    });
    return out;
  }

  function same(a, b) {
    if (!a || a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  function flush() {
    if (!db) return;
    var now = {}, puts = [], dels = [];
    filesUnder(SAVES, '', []).forEach(function (f) {
      var bytes = FS.readFile(f.path);
      now[f.rel] = true;
      if (!same(known[f.rel], bytes)) puts.push({ rel: f.rel, bytes: bytes, mode: f.mode });
    });
    Object.keys(known).forEach(function (rel) { if (!now[rel]) dels.push(rel); });
    if (!puts.length && !dels.length) return;
    var tx;
    try { tx = db.transaction(STORE, 'readwrite'); } catch (e) { failure = reasonOf(e); return; }
    var store = tx.objectStore(STORE);
    puts.forEach(function (p) { store.put({ data: p.bytes, mode: p.mode }, p.rel); });
    dels.forEach(function (rel) { store.delete(rel); });
    inFlight++;
    var ended = false;
    tx.oncomplete = function () {
      ended = true; inFlight--; g.flushes++;
      puts.forEach(function (p) { known[p.rel] = p.bytes; });
      dels.forEach(function (rel) { delete known[rel]; });
    };
    tx.onabort = function () {
      if (ended) return;
      ended = true; inFlight--;
      failure = reasonOf(tx.error);
      console.error('gorrak: saving to IndexedDB failed: ' + (tx.error ? tx.error.name + ' ' + tx.error.message : 'aborted'));
    };
    if (tx.commit) tx.commit();  // no need to wait for this task to end
  }

  function loadSaves(done) {
    var tx = db.transaction(STORE, 'readonly'), store = tx.objectStore(STORE);
    var keys = store.getAllKeys(), values = store.getAll();
    tx.oncomplete = function () {
      keys.result.forEach(function (rel, i) {
        var v = values.result[i];
        if (!v || !(v.data instanceof Uint8Array) || typeof rel !== 'string' || rel.indexOf('..') >= 0) return;
        mkdirs(SAVES + '/' + rel);
        FS.writeFile(SAVES + '/' + rel, v.data);
        known[rel] = v.data;
      });
      done();
    };
    tx.onabort = function () { unavailable = reasonOf(tx.error); done(); };
  }

  function openSaves(done) {
    if (typeof indexedDB === 'undefined') { unavailable = 'this browser keeps no data for pages'; return done(); }
    var req;
    try { req = indexedDB.open(DB_NAME, 1); } catch (e) { unavailable = reasonOf(e); return done(); }
    req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
    req.onerror = function () { unavailable = reasonOf(req.error); done(); };
    req.onblocked = function () { unavailable = 'the game is open in another tab'; done(); };
    req.onsuccess = function () {
      db = req.result;
      db.onversionchange = function () { db.close(); db = null; unavailable = 'the game was opened in another tab'; };
      loadSaves(done);
    };
    // Ask the browser to keep the save when it clears storage; a refusal only means it may.
    if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        console.log('gorrak: lasting storage ' + (granted ? 'granted' : 'not granted; the browser may clear the save when short of space'));
      }, function () {});
    }
  }

  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    try { FS.mkdir(SAVES); } catch (e) { /* there already */ }
    addRunDependency('gorrak-saves');
    openSaves(function () {
      if (unavailable) console.error('gorrak: ' + unavailable);
      removeRunDependency('gorrak-saves');
    });
  });

  g.saves = {
    unavailable: function () { return unavailable; },
    flush: flush,
    takeFailure: function () { var f = failure; failure = ''; return f; },
    inFlight: function () { return inFlight; },
  };

  // The page's events ------------------------------------------------------------------------
  function tellHidden(hidden) {
    if (Module._gorrak_page_hidden && typeof runtimeInitialized !== 'undefined' && runtimeInitialized)
      Module._gorrak_page_hidden(hidden ? 1 : 0);
  }

  var portrait = false;
  function onTurn() {
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    var now = coarse && window.innerHeight > window.innerWidth;
    var turn = document.getElementById('turn');
    if (turn) turn.style.display = now ? 'flex' : 'none';
    if (now === portrait) return;
    portrait = now;
    if (!document.hidden) tellHidden(now);
  }

  var firstTouchDone = false;
  function onFirstTouch(e) {
    if (firstTouchDone) return;
    firstTouchDone = true;
    // Web audio starts suspended until the page is touched.
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    // iOS asks before it gives the page the device's motion.
    if (typeof DeviceMotionEvent !== 'undefined' && DeviceMotionEvent.requestPermission) {
      DeviceMotionEvent.requestPermission().then(function (state) {
        console.log('gorrak: device motion ' + state);
      }, function () {});
    }
    // A phone plays fullscreen and in landscape where the browser lets a page ask.
    if (e.pointerType === 'touch' || e.type === 'touchend') {
      var root = document.documentElement;
      if (root.requestFullscreen && !document.fullscreenElement) {
        root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        }).catch(function () { /* not allowed here: play as the page is */ });
      }
    }
  }

  if (page) {
    document.addEventListener('visibilitychange', function () {
      tellHidden(document.hidden || portrait);
      if (document.hidden) flush();
    });
    window.addEventListener('pagehide', function () { tellHidden(true); flush(); });
    window.addEventListener('devicemotion', function (e) {
      var a = e.accelerationIncludingGravity;
      if (!a || a.x === null) return;
      // The reaction to gravity in m/s^2, as SDL's sensors report it; the game wants g.
      g.motion = { x: -a.x / GRAVITY, y: -a.y / GRAVITY, z: -a.z / GRAVITY };
    });
    window.addEventListener('touchend', onFirstTouch, true);
    window.addEventListener('pointerup', onFirstTouch, true);
    window.addEventListener('resize', onTurn);
    window.addEventListener('orientationchange', onTurn);
    window.addEventListener('load', onTurn);
    // No long-press menu, no pinch or double-tap zoom, no scrolling of the page.
    window.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    ['gesturestart', 'gesturechange', 'dblclick'].forEach(function (t) {
      document.addEventListener(t, function (e) { e.preventDefault(); }, { passive: false });
    });
    document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  }

  // The canvas's pixels ------------------------------------------------------------------------
  // devicePixelRatio, lowered so that the canvas never has more pixels than the budget: a phone
  // at ratio 3 draws what a 1280 x 720 window draws, not nine times a CSS pixel's worth.
  g.pixelRatio = function () {
    var dpr = (page && window.devicePixelRatio) || 1;
    if (!page) return dpr;
    var css = Math.max(1, window.innerWidth * window.innerHeight);
    return Math.max(0.25, Math.min(dpr, Math.sqrt(g.budget / css)));
  };
  g.setPixelBudget = function (pixels) { g.budget = Math.max(1, pixels); };

  g.fatal = function (message) {
    if (Module.showFatal) Module.showFatal(message);
    else console.error('gorrak: ' + message);
  };
  g.firstFrame = function () {
    if (g.firstFrameAt) return;
    g.firstFrameAt = performance.now();
    console.log('gorrak: first frame at ' + Math.round(g.firstFrameAt) + ' ms');
    if (Module.onFirstFrame) Module.onFirstFrame();
  };
  return g;
})();
