// The browser build on a phone: Debian's chromium, headless, with a phone's viewport (360 x 640 CSS
// pixels at a device scale of 2) and a touch screen, loads the page from a loopback server. A
// person's finger taps Play (found by its colour on the picture) and the level starts, then drags on
// the left hand's side, steering the beam by the picture, until an enemy dies; the built-in
// player (the page's autoplay option, fingers through the game's touch input) then kills an enemy
// and wins the first level, its signals matching the native program's for the same seed; the page
// is hidden, as a phone's home button does, so the game pauses and saves; once the save is in
// IndexedDB the page is reloaded and must start at the next level. The lobby and the fight are
// photographed and must not be blank. A desktop browser's mouse click starts a level too; a wrong
// address option and a browser without WebGL 2 are told so.
//
//   node tests/web/phone-test.mjs PAGE_DIR [NATIVE_SPELLRAIL] [SCREENSHOT_DIR]
//
// PAGE_DIR is scripts/web's build/web; NATIVE_SPELLRAIL (build/release/app/spellrail) gives the
// native signal log to compare; SCREENSHOT_DIR receives lobby.png and fight.png. CHROMIUM names the
// browser, else chromium on PATH. Exit code 0 when every check passes, 2 when it cannot run.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { findChromium, launchBrowser, servePage } from './browser.mjs';

const [pageDir, nativeGame, screenshotDir] = process.argv.slice(2);
if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.error(`phone-test: no page at '${pageDir}' (build it with scripts/web build)`);
  process.exit(2);
}
const SEED = 1;
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// The page's console, split into the game's signal lines and the rest.
function watch(page) {
  const log = { signals: [], errors: [] };
  page.on('console', (m) => {
    if (m.text().startsWith('signal ')) log.signals.push(m.text());
    else if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push(e.message));
  return log;
}

async function waitForSignal(page, log, line, timeout) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (log.signals.includes(line)) return true;
    const state = await page.evaluate(() => window.spellrail.state);
    if (state === 'failed') return false;
    await page.waitForTimeout(100);
  }
  return false;
}

// What a person sees, decoded by the browser: the share of the picture's most common colour and
// its number of distinct colours (in steps of 16); where the Play button's green is, where the
// brown enemy stands, and where the left hand's beam ends (device pixels).
async function looks(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
    const counts = new Map();
    const centre = (test) => {
      let x = 0, y = 0, n = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (!test(data[i], data[i + 1], data[i + 2])) continue;
        x += (i / 4) % width;
        y += Math.floor(i / 4 / width);
        n++;
      }
      return n > 300 ? { x: x / n, y: y / n } : null;
    };
    let tip = null;
    for (let i = 0; i < data.length; i += 4) {
      const key = ((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      // The left hand's water beam: its topmost pixel is where it hits.
      if (!tip && data[i] < 110 && data[i + 1] > 140 && data[i + 1] < 200 && data[i + 2] > 235)
        tip = { x: (i / 4) % width, y: Math.floor(i / 4 / width) };
    }
    const most = Math.max(...counts.values());
    return { width, height, colours: counts.size, mostShare: most / (width * height), tip,
             play: centre((r, g, b) => r < 80 && g > 180 && b < 110),
             brownEnemy: centre((r, g, b) => r > 55 && r < 140 && g > 30 && g < 80 && b < 60 && r > 1.35 * g) };
  }, png.toString('base64'));
}

async function photograph(page, name) {
  const png = await page.screenshot();
  if (screenshotDir) fs.writeFileSync(path.join(screenshotDir, name + '.png'), png);
  const look = await looks(page, png);
  check(look.width === 720 && look.height === 1280 && look.colours >= 20 && look.mostShare < 0.8,
        `${name}: a ${look.width} x ${look.height} picture of ${look.colours} colours, not blank`);
  return look;
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y]) => ({ x, y, id: 1 })) });
}

// Hides the page as a phone's home button does. Headless pages are never hidden by the browser, so
// the document's visibility is switched and its event sent, which is what the browser would do.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

function nativeSignals() {
  if (!nativeGame || !fs.existsSync(nativeGame)) return null;
  const dataDir = fs.mkdtempSync('/tmp/spellrail-phone-test-');
  try {
    const out = execFileSync(nativeGame, ['--headless', '--autoplay', '--levels', '1', '--seed', String(SEED),
                                          '--log-signals', '--data-dir', dataDir], { encoding: 'utf8' });
    return out.split('\n').filter((l) => l.startsWith('signal '));
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

const executablePath = findChromium();
if (!executablePath) {
  console.error('phone-test: no chromium on PATH (scripts/setup installs it) and CHROMIUM is not set');
  process.exit(2);
}
if (screenshotDir) fs.mkdirSync(screenshotDir, { recursive: true });
const server = await servePage(pageDir);
const origin = server.origin;
const browser = await launchBrowser(executablePath);
try {
  // A phone with an empty IndexedDB: a new player.
  const phone = (deviceScaleFactor = 2) => browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor,
                                                                isMobile: true, hasTouch: true });
  let context = await phone();

  // A person taps Play and fights.
  let page = await context.newPage();
  let log = watch(page);
  await page.goto(origin + '?log-signals=1');
  check(await waitForSignal(page, log, 'signal LevelGenerationStarted L1-1', 60000), 'the page starts level 1 in the lobby');
  await page.waitForTimeout(1000);
  const lobby = await photograph(page, 'lobby');
  check(lobby.play !== null, 'the lobby shows the Play button');
  const cdp = await context.newCDPSession(page);
  const play = lobby.play ? [lobby.play.x / 2, lobby.play.y / 2] : [180, 500];
  await touch(cdp, 'touchStart', [play]);
  await touch(cdp, 'touchEnd', []);
  check(await waitForSignal(page, log, 'signal LevelStarted', 10000), 'a tap on Play starts the level');
  const sound = await page.evaluate(() => Object.values(window.Module.spellrailAudio || {}).map((a) => a.context.state));
  check(sound.length === 1 && sound[0] === 'running', `after the tap the sound plays (Web Audio: ${sound})`);
  // At the first stop the finger goes down on the left side and steers the beam onto the brown
  // enemy by what the picture shows, as a person's eyes would, until it dies.
  await page.waitForTimeout(3000);
  const finger = [90, 450];
  await touch(cdp, 'touchStart', [finger]);
  let died = false;
  let fight = false;
  // At least a hundred looks and a minute of the clock: on a fast machine looks are quick and a
  // count alone runs out before the beam has had the time to kill; on a slow one each look is slow.
  const seen = { looks: 0, tip: 0, enemy: 0, last: null };
  const start = Date.now();
  const steeringTime = () => Date.now() - start;
  while (!died && (seen.looks < 100 || steeringTime() < 60000) && steeringTime() < 240000) {
    const view = await looks(page, await page.screenshot());
    seen.looks++;
    if (view.tip) seen.tip++;
    if (view.brownEnemy) seen.enemy++;
    seen.last = { tip: view.tip, enemy: view.brownEnemy, finger: [...finger] };
    // The picture of the fight: the beam on the enemy.
    if (!fight && view.tip && view.brownEnemy && Math.hypot(view.tip.x - view.brownEnemy.x, view.tip.y - view.brownEnemy.y) < 60) {
      await photograph(page, 'fight');
      fight = true;
    }
    if (view.tip && view.brownEnemy) {
      finger[0] += (view.brownEnemy.x - view.tip.x) * 0.08;
      finger[1] += (view.brownEnemy.y - 30 - view.tip.y) * 0.08;
      finger[0] = Math.min(175, Math.max(5, finger[0]));
      finger[1] = Math.min(630, Math.max(10, finger[1]));
    }
    await touch(cdp, 'touchMove', [finger]);
    await page.waitForTimeout(150);
    died = log.signals.includes('signal EnemyDied ');
  }
  if (!fight) await photograph(page, 'fight');
  await touch(cdp, 'touchEnd', []);
  const steering = `${seen.looks} looks in ${(steeringTime() / 1000).toFixed(1)} s, the beam's tip seen in ` +
                   `${seen.tip}, the brown enemy in ${seen.enemy}`;
  check(died, `the person's finger, dragged on the left side, kills an enemy (${steering})`);
  if (!died) console.log(`  last look: ${JSON.stringify(seen.last)}`);
  check(log.errors.length === 0, `the person's game logs no errors${log.errors.length ? ': ' + log.errors[0] : ''}`);
  await page.close();

  // The built-in player wins level 1 as natively, then the page is hidden, saves, and is reloaded.
  // Its fingers land at screen pixels, so its phone has the native headless screen of 1080 x 1920
  // (360 x 640 at a scale of 3) for the signals to be comparable.
  context = await phone(3);
  page = await context.newPage();
  log = watch(page);
  await page.goto(origin + `?autoplay=1&seed=${SEED}&log-signals=1`);
  check(await waitForSignal(page, log, 'signal EnemyDied ', 60000), 'the built-in player, by touch, kills an enemy');
  check(await waitForSignal(page, log, 'signal LevelComplete', 120000), 'the built-in player wins level 1');
  check(await waitForSignal(page, log, 'signal LevelGenerationStarted L1-2', 30000), 'then the lobby of level 2 is built');
  const native = nativeSignals();
  if (native) {
    // The same signals in the same order with the same payloads; points of drawn runes may part in
    // the third decimal (the rune tracer's sin and cos come from musl in the browser, glibc natively).
    const browserSignals = log.signals.slice(0, native.length);
    const numbers = (line) => line.split(/[ ,]/).map(Number);
    const close = (a, b) => {
      const x = numbers(a), y = numbers(b);
      return x.length === y.length && x.every((v, i) => (Number.isNaN(v) ? a.split(/[ ,]/)[i] === b.split(/[ ,]/)[i] : Math.abs(v - y[i]) <= 0.01));
    };
    const differing = native.filter((line, i) => line !== browserSignals[i]);
    const at = native.findIndex((line, i) => line !== browserSignals[i] && !close(line, browserSignals[i] || ''));
    check(browserSignals.length === native.length && at < 0,
          `level 1's ${native.length} signals are those of the native program for seed 1 ` +
          `(${native.length - differing.length} identical, ${differing.length} rune points within 0.01)`);
    if (at >= 0) console.log(`  first difference at line ${at + 1}: native '${native[at]}', browser '${browserSignals[at]}'`);
  } else {
    console.log('skip the native comparison: no native spellrail given');
  }
  const frames = await page.evaluate(() => window.spellrail.frames);
  console.log(`  frames: ${frames.perSecond.toFixed(1)} shown and ${frames.gamePerSecond.toFixed(1)} run per second, ` +
              `${frames.meanMs.toFixed(2)} ms of work per frame shown (worst ${frames.worstMs.toFixed(1)} ms)`);
  const written = await page.evaluate(() => window.spellrail.files.written);
  await setHidden(page, true);
  await page.waitForFunction((before) => window.spellrail.files.written > before && !window.spellrail.files.writing,
                             written, { timeout: 10000 }).catch(() => {});
  const files = await page.evaluate(() => window.spellrail.files);
  check(files.written > written && files.error === null, 'hidden, the game pauses and its save reaches IndexedDB');
  check(log.errors.length === 0, `the built-in player's game logs no errors${log.errors.length ? ': ' + log.errors[0] : ''}`);
  await page.close();

  page = await context.newPage();
  log = watch(page);
  await page.goto(origin + '?log-signals=1');
  check(await waitForSignal(page, log, 'signal LevelGenerationStarted L1-2', 60000), 'reloaded, the page starts at level 2: the progress was kept');
  await page.close();

  // A desktop browser's mouse is a finger too.
  const desktop = await browser.newContext({ viewport: { width: 540, height: 960 } });
  page = await desktop.newPage();
  log = watch(page);
  await page.goto(origin + '?log-signals=1');
  check(await waitForSignal(page, log, 'signal LevelGenerationStarted L1-1', 60000), 'a desktop browser starts level 1');
  await page.waitForTimeout(1000);
  const desk = await looks(page, await page.screenshot());
  if (desk.play) await page.mouse.click(desk.play.x, desk.play.y);
  check(await waitForSignal(page, log, 'signal LevelStarted', 10000), 'a mouse click on Play starts the level');

  // A wrong address option is named on the page.
  page = await desktop.newPage();
  await page.goto(origin + '?levels=2&sound=0');
  await page.waitForFunction(() => window.spellrail.state !== 'loading', null, { timeout: 60000 });
  const refusal = await page.locator('#message').textContent();
  check(refusal.includes("no option 'sound'"), `a wrong address option is named: "${refusal}"`);

  // A browser without WebGL 2 gets a message instead of a game.
  page = await desktop.newPage();
  await page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  });
  await page.goto(origin);
  const shown = await page.locator('#message').textContent();
  check((await page.evaluate(() => window.spellrail.state)) === 'failed' && shown.includes('needs WebGL 2'),
        `without WebGL 2 the page says so: "${shown}"`);
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.error(`phone-test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('phone-test: all checks passed');
