// The page around the game: it checks what the browser must have, loads the files with a progress bar,
// mounts the saves (IndexedDB) and starts the program with the arguments the query asks for:
//   ?autoplay      the bot plays the level (the player taps the consent and the start first)
//   &seed=N        the run's random seed
//   &store=NAME    a store of its own (letters, digits, - and _), kept in IndexedDB like the player's
//   &fresh         that store emptied before the start
//   &frametimes=N  with autoplay: the bot plays from the first frame and N frames of its run are timed
//                  (the console gets "frame times: ..." with their percentiles)
'use strict';
(function () {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const $ = (id) => document.getElementById(id);

  function problem(title, text) {
    $('loading').hidden = true;
    canvas.style.display = 'none';
    $('problem-title').textContent = title;
    $('problem-text').textContent = text;
    $('problem').hidden = false;
    document.title = 'railblade: ' + title;
  }

  // Portrait: the canvas is as tall as the screen, and no wider than a phone's shape allows.
  const kWidestAspect = 3 / 4;
  const kWideScreenAspect = 9 / 16;
  function layout() {
    const w = window.innerWidth;
    const h = window.innerHeight;
    const width = w / h > kWidestAspect ? Math.round(h * kWideScreenAspect) : w;
    canvas.style.width = width + 'px';
    canvas.style.height = h + 'px';
  }
  window.addEventListener('resize', layout);
  layout();

  if (!document.createElement('canvas').getContext('webgl2')) {
    problem('This browser cannot show the game',
            'The game draws with WebGL 2, which this browser does not offer (or has turned off).\n' +
            'Open the page in a current Chrome, Firefox, Edge or Safari, with hardware acceleration on.');
    return;
  }
  if (!self.crossOriginIsolated || typeof SharedArrayBuffer === 'undefined') {
    problem('The page is served without cross-origin isolation',
            'The game runs on several threads, which a browser allows only on a page served with the ' +
            'headers "Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: ' +
            'require-corp".\nServe the page with scripts/serve-web, or add those two headers to your server.');
    return;
  }

  const args = [];
  const storeName = (query.get('store') || 'railblade').replace(/[^A-Za-z0-9_-]/g, '_').slice(0, 64);
  const storeFile = '/save/' + storeName + '.db';
  args.push('--store', storeFile);
  if (query.has('autoplay')) args.push('--autoplay');
  const seed = query.get('seed');
  if (seed !== null && /^[0-9]{1,19}$/.test(seed)) args.push('--seed', seed);
  const frameTimes = query.get('frametimes');
  if (query.has('autoplay') && frameTimes !== null && /^[1-9][0-9]{0,5}$/.test(frameTimes)) {
    args.push('--frame-times', frameTimes);
  }

  // The files, fetched with their progress shown; the program is given them instead of fetching them.
  const files = { wasm: 'railblade.wasm', data: 'railblade.data' };
  const loaded = {};
  const total = {};
  const got = {};
  function showProgress() {
    const all = Object.values(total).reduce((a, b) => a + b, 0);
    const have = Object.values(got).reduce((a, b) => a + b, 0);
    if (all > 0) $('progress').style.width = Math.min(100, (100 * have) / all).toFixed(1) + '%';
    $('status').textContent = 'Loading… ' + (have / 1048576).toFixed(1) + ' MB' +
                              (all > 0 ? ' of ' + (all / 1048576).toFixed(1) + ' MB' : '');
  }
  async function fetchWithProgress(key, url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    // A packed answer's Content-Length counts the packed bytes; the server says what they unpack to.
    total[key] = Number(response.headers.get('X-Unpacked-Length') || response.headers.get('Content-Length')) || 0;
    got[key] = 0;
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got[key] += value.length;
      showProgress();
    }
    const bytes = new Uint8Array(got[key]);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    loaded[key] = bytes.buffer;
  }

  let flushing = false;
  let flushAgain = false;
  function flushStore() {
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    Module.FS.syncfs(false, (err) => {
      flushing = false;
      if (err) console.error('railblade: the saves could not be written to IndexedDB: ' + err);
      if (flushAgain) { flushAgain = false; flushStore(); }
    });
  }

  // Browsers start sound only after a tap: the first one resumes the audio SDL opened.
  function unlockAudio() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach((e) => window.addEventListener(e, unlockAudio));

  const errors = [];
  window.Module = {
    canvas,
    arguments: args,
    noInitialRun: true,
    wasmBinary: null,
    print: (text) => console.log(text),
    printErr: (text) => { console.warn(text); errors.push(text); },
    getPreloadedPackage: (name) => (name.endsWith('railblade.data') ? loaded.data : null),
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdir('/save');
      FS.mount(Module.IDBFS, {}, '/save');
      Module.addRunDependency('saves');
      FS.syncfs(true, (err) => {
        if (err) console.error('railblade: the saves could not be read from IndexedDB: ' + err);
        if (query.has('fresh')) {
          for (const suffix of ['', '-wal', '-shm', '-journal']) {
            try { FS.unlink(storeFile + suffix); } catch (e) { /* absent */ }
          }
        }
        Module.removeRunDependency('saves');
      });
    }],
    onRuntimeInitialized: () => {
      const code = Module.callMain(args);
      if (code) problem('The game could not start', errors.join('\n') || 'exit code ' + code);
    },
    railbladeFlushStore: flushStore,
    railbladeStarted: () => {
      $('loading').hidden = true;
      window.railbladeReady = true;
      canvas.focus();
    },
  };

  Promise.all([fetchWithProgress('wasm', files.wasm), fetchWithProgress('data', files.data)])
    .then(() => {
      Module.wasmBinary = loaded.wasm;
      $('status').textContent = 'Starting…';
      const script = document.createElement('script');
      script.src = 'railblade.js';
      script.onerror = () => problem('The game could not be loaded', 'railblade.js did not load.');
      document.body.appendChild(script);
    })
    .catch((e) => problem('The game could not be loaded', String(e)));
})();
