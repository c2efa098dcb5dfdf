// The page's half of bench/web/run: the bot plays level 1 in headless Chromium from a fresh store with
// seed 7 and the page times FRAMES frames of its run (&frametimes, "frame times: ..." in the console).
// Prints one JSON line: the frame times, when the first frame started (ms from the navigation) and the
// memory in use (wasm heap allocated, the wasm memory reserved, the JS heap).
//   node measure.mjs PAGE_URL FRAMES WIDTH HEIGHT
import { createRequire } from 'module';
import path from 'path';

const require = createRequire(path.join(process.env.RB_NODE_MODULES, 'x.js'));
const puppeteer = require('puppeteer-core');
const [url, frames, width, height] = process.argv.slice(2);

const browser = await puppeteer.launch({
  executablePath: process.env.RB_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--enable-precise-memory-info'],
});
const out = {};
try {
  const page = await browser.newPage();
  await page.setViewport({ width: Number(width), height: Number(height), deviceScaleFactor: 1, isMobile: true,
                           hasTouch: true });
  page.on('console', (m) => {
    if (!out.frameTimes && m.text().includes('frame times:')) out.frameTimes = m.text();
  });
  await page.goto(url + `?autoplay&seed=7&store=bench&fresh&frametimes=${frames}`, { waitUntil: 'load' });
  const until = Date.now() + 15 * 60 * 1000;
  while (!out.frameTimes && Date.now() < until) await new Promise((r) => setTimeout(r, 200));
  Object.assign(out, await page.evaluate(() => {
    const s = JSON.parse(UTF8ToString(Module._rb_web_state()));
    return { firstFrameMs: s.firstFrameMs, heapInUse: s.heapInUse, wasmMemory: HEAP8.length,
             jsHeapUsed: performance.memory ? performance.memory.usedJSHeapSize : null };
  }));
} finally {
  await browser.close();
}
console.log(JSON.stringify(out));
