// The game in headless Chromium, as a player on a phone meets it: the page loads, the consent and the
// start are tapped with touch events, the bot plays level 1 to its end, the saved level survives a reload,
// and the page served without cross-origin isolation says what is missing. Screenshots go to OUT.
//   node browser-test.mjs URL NO_ISOLATION_URL OUT
import { createRequire } from 'module';
import fs from 'fs';
import path from 'path';

const require = createRequire(path.join(process.env.RB_NODE_MODULES, 'x.js'));
const puppeteer = require('puppeteer-core');
const [url, plainUrl, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log('ok     ' + what); } else { failed++; console.log('FAILED ' + what); }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const browser = await puppeteer.launch({
  executablePath: process.env.RB_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--autoplay-policy=user-gesture-required'],
});
const phone = { width: 405, height: 720, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// What the page said: the game's log lines and the browser's own warnings (WebGL errors among them).
function listen(page, lines) {
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
}
const glErrors = (lines) => lines.filter((l) => /WebGL|GL_INVALID|GL ERROR/i.test(l));
const state = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._rb_web_state())));
// Holds the game's loop after the first frame that shows what is asked (1: cut pieces, 2: the level-end
// panel), so that a screenshot shows that frame; release() lets it go on.
const kPieces = 1;
const kEndPanel = 2;
const hold = (page, what) => page.evaluate((w) => Module._rb_web_hold(w), what);
const release = (page) => page.evaluate(() => Module._rb_web_release());
async function held(page, lines, ms) {
  return waitFor(page, lines, async () => (await state(page)).held, ms);
}

// A picture is drawn when it is not one flat colour: many distinct colours across it.
async function shot(page, name) {
  const file = path.join(out, name + '.png');
  await page.screenshot({ path: file });
  // Counted on the screenshot itself (the canvas keeps no picture between frames to read back).
  const data = fs.readFileSync(file).toString('base64');
  const colours = await page.evaluate(async (png) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const probe = document.createElement('canvas');
    probe.width = 64; probe.height = 64;
    const g = probe.getContext('2d');
    g.drawImage(img, 0, 0, 64, 64);
    const d = g.getImageData(0, 0, 64, 64).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    return seen.size;
  }, data);
  return { file, colours };
}

async function waitFor(page, lines, test, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (await test()) return true;
    await sleep(250);
  }
  return false;
}

// The canvas point at fractions (fx, fy) of its size, in page pixels.
async function at(page, fx, fy) {
  const box = await (await page.$('#canvas')).boundingBox();
  return { x: box.x + box.width * fx, y: box.y + box.height * fy };
}
async function tap(page, fx, fy) {
  const p = await at(page, fx, fy);
  await page.touchscreen.tap(p.x, p.y);
}

const figures = {};
try {
  // 1. First load on a fresh store: the menu with the consent dialog.
  const lines = [];
  const page = await browser.newPage();
  await page.setViewport(phone);
  listen(page, lines);
  const started = Date.now();
  await page.goto(url + '?autoplay&seed=7&store=browser-test&fresh', { waitUntil: 'load' });
  const ready = await waitFor(page, lines, () => page.evaluate(() => window.railbladeReady === true), 60000);
  check(ready, 'the page loads and the game starts');
  if (!ready) throw new Error('the game did not start:\n' + lines.join('\n'));
  await waitFor(page, lines, async () => (await state(page)).frames > 30, 20000);
  figures.firstFrameMs = (await state(page)).firstFrameMs;
  figures.thirtiethFrameMs = Date.now() - started;
  await sleep(1000);
  const menu = await shot(page, '1-menu');
  check(menu.colours > 40, 'the menu is drawn (' + menu.colours + ' colours in ' + menu.file + ')');
  const s0 = await state(page);
  check(s0.scene === 'Level1' && s0.level === 0, 'a fresh store starts at level 1 (' + JSON.stringify(s0) + ')');

  // 2. The consent and the start, tapped with the finger; the bot plays from there.
  await tap(page, 0.79, 0.949);
  await sleep(700);
  await tap(page, 0.5, 0.736);
  const botPlays = await waitFor(page, lines, () => lines.some((l) => l.includes('web: the bot plays from here')), 5000);
  check(botPlays, 'two taps reach the game and hand it to the bot');
  await sleep(4000);
  const mid = await shot(page, '2-mid-run');
  check(mid.colours > 40, 'mid-run the level is drawn (' + mid.colours + ' colours)');
  // The frame right after a cut: its pieces are in the scene and drawn.
  await hold(page, kPieces);
  const cutHeld = await held(page, lines, 60000);
  const sCut = await state(page);
  const cut = await shot(page, '3-cut');
  check(cutHeld && sCut.pieces > 0 && cut.colours > 40,
        'the frame after a cut is drawn with its pieces (' + sCut.pieces + ' pieces, ' + cut.colours + ' colours)');
  await release(page);

  // 3. The level's end: the end panel, then the next level (the bot moves on and the store says so).
  await hold(page, kEndPanel);
  const ended = await waitFor(page, lines, () => lines.some((l) => l.includes('ShowAD:ShowWinAndlose')), 120000);
  check(ended, 'the bot plays level 1 to its end');
  const panelHeld = await held(page, lines, 30000);
  const sEnd = await state(page);
  const end = await shot(page, '4-level-end');
  check(panelHeld && sEnd.endPanel && end.colours > 40, 'the level-end panel is drawn (' + end.colours + ' colours)');
  await release(page);
  const next = await waitFor(page, lines, async () => (await state(page)).level >= 1, 60000);
  const s1 = await state(page);
  check(next, 'the store holds the level reached (' + JSON.stringify(s1) + ')');
  check(glErrors(lines).length === 0, 'WebGL reported no error' + glErrors(lines).slice(0, 3).map((l) => '\n    ' + l).join(''));
  figures.memoryBytes = await page.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0) + HEAP8.length);
  figures.wasmHeapBytes = await page.evaluate(() => HEAP8.length);

  // 4. A reload right after: the same store, kept in IndexedDB.
  const savedLevel = s1.level;
  await page.goto(url + '?store=browser-test', { waitUntil: 'load' });
  await waitFor(page, lines, () => page.evaluate(() => window.railbladeReady === true), 60000);
  await waitFor(page, lines, async () => (await state(page)).frames > 30, 20000);
  await sleep(1000);
  await shot(page, '5-after-reload');
  const s2 = await state(page);
  check(s2.level === savedLevel && savedLevel >= 1, 'the reload keeps the saved level (' + JSON.stringify(s2) + ')');

  // 5. Frame time in the level, measured by the page's own clock over 300 frames.
  figures.frameMs = await page.evaluate(() => new Promise((done) => {
    const times = [];
    let last = performance.now();
    function step(now) { times.push(now - last); last = now; if (times.length < 300) requestAnimationFrame(step); else done(times.slice(10).reduce((a, b) => a + b, 0) / (times.length - 10)); }
    requestAnimationFrame(step);
  }));
  await page.close();

  // 6. The page without cross-origin isolation: a clear message, not a blank canvas.
  const plain = await browser.newPage();
  await plain.setViewport(phone);
  await plain.goto(plainUrl, { waitUntil: 'load' });
  await sleep(500);
  await plain.screenshot({ path: path.join(out, '6-no-isolation.png') });
  const text = await plain.evaluate(() => document.getElementById('problem').hidden ? '' : document.body.innerText);
  check(/cross-origin isolation/.test(text) && /Cross-Origin-Embedder-Policy/.test(text),
        'without isolation the page says what is missing');
  await plain.close();
} catch (e) {
  check(false, String(e && e.stack || e));
} finally {
  await browser.close();
}
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log('figures: ' + JSON.stringify(figures));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
