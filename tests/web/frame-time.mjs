// The page's frame times in headless chromium (software WebGL): the built-in player plays level 1
// for SECONDS and the page's own figures are read once a second (frames shown and game frames run
// per second, and the time spent in each shown frame's game and drawing calls; the browser's
// rasterising in its GPU process is not in that time, only in the frames per second).
//
//   node tests/web/frame-time.mjs PAGE_DIR [WIDTH HEIGHT SCALE [SECONDS]]    (default 360 640 2 10)

import { findChromium, launchBrowser, servePage } from './browser.mjs';

const [pageDir, width = 360, height = 640, scale = 2, seconds = 10] = process.argv.slice(2);
const server = await servePage(pageDir);
const browser = await launchBrowser(findChromium());
const page = await browser.newPage({ viewport: { width: Number(width), height: Number(height) },
                                     deviceScaleFactor: Number(scale), isMobile: true, hasTouch: true });
await page.goto(server.origin + '?autoplay=1&seed=1');
await page.waitForFunction(() => window.spellrail.frames, null, { timeout: 60000 });
const samples = [];
for (let i = 0; i < Number(seconds); ++i) {
  await page.waitForTimeout(1000);
  samples.push(await page.evaluate(() => window.spellrail.frames));
}
const mean = (key) => samples.reduce((sum, s) => sum + s[key], 0) / samples.length;
const worst = Math.max(...samples.map((s) => s.worstMs));
console.log(`${width} x ${height} CSS px at scale ${scale}: ${mean('perSecond').toFixed(1)} frames shown and ` +
            `${mean('gamePerSecond').toFixed(1)} game frames per second; ${mean('meanMs').toFixed(2)} ms of game and ` +
            `drawing calls per frame shown (worst ${worst.toFixed(1)} ms)`);
await browser.close();
server.close();
