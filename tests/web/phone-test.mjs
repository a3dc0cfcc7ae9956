// The browser build on a phone: Debian's chromium, headless, with a phone's viewport (360 x 640 CSS
// pixels at a device scale of 2) and a touch screen, loads the page from a loopback server. A
// person's finger taps Play (found by its colour on the picture) and the level starts; the screen
// dims for the first rune's lesson and the finger draws that rune (the one the content pack's lesson
// teaches) above the hand regions; then it drags on the left hand's side, steering the beam by the
// picture, until an enemy dies; the built-in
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
import { fileURLToPath } from 'node:url';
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

const count = (log, line) => log.signals.filter((s) => s === line).length;

async function waitForSignal(page, log, line, timeout, after = 0) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (log.signals.indexOf(line, after) >= 0) return true;
    const state = await page.evaluate(() => window.spellrail.state);
    if (state === 'failed') return false;
    await page.waitForTimeout(100);
  }
  return false;
}

async function waitForSignalCount(page, log, count, timeout) {
  const end = Date.now() + timeout;
  while (log.signals.length < count && Date.now() < end) await page.waitForTimeout(100);
}

// Waits until the game has run `seconds` of its own time (at most `timeout` ms): on a busy machine it
// runs slower than the clock.
async function waitForGameSeconds(page, seconds, timeout) {
  const time = () => page.evaluate(() => (window.spellrail.frames ? window.spellrail.frames.gameSeconds : 0));
  const until = (await time()) + seconds;
  const end = Date.now() + timeout;
  while (Date.now() < end && (await time()) < until) await page.waitForTimeout(200);
}

// What a person sees, decoded in a page of its own (so the decoding takes no time from the game's
// page): the share of the picture's most common colour and its number of distinct colours (in steps
// of 16); where the Play button's green is, where the brown enemy stands, where the left hand's beam
// ends, and where the white pointer of a rune lesson is (pixels of the picture). A colour counts as
// seen where it covers as much of the picture as 300 pixels of a phone's 720 x 1280.
let eye = null;
async function looks(png) {
  return eye.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
    const enough = Math.max(20, (300 * width * height) / (720 * 1280));
    const counts = new Map();
    const centre = (test, least = enough) => {
      let x = 0, y = 0, n = 0;
      for (let i = 0; i < data.length; i += 4) {
        const px = (i / 4) % width, py = Math.floor(i / 4 / width);
        if (!test(data[i], data[i + 1], data[i + 2], px, py)) continue;
        x += px;
        y += py;
        n++;
      }
      return n > least ? { x: x / n, y: y / n } : null;
    };
    // The middle of a colour's biggest patch: the densest cell of a coarse grid, then the colour's
    // pixels around it, so that a tree trunk of the same brown elsewhere does not pull it away.
    const patch = (test) => {
      const cell = Math.max(4, Math.round(width / 24)), columns = Math.ceil(width / cell);
      const cells = new Map();
      for (let i = 0; i < data.length; i += 4) {
        if (!test(data[i], data[i + 1], data[i + 2])) continue;
        const key = Math.floor(i / 4 / width / cell) * columns + Math.floor(((i / 4) % width) / cell);
        cells.set(key, (cells.get(key) || 0) + 1);
      }
      if (!cells.size) return null;
      const densest = [...cells.entries()].reduce((a, b) => (b[1] > a[1] ? b : a))[0];
      const cx = ((densest % columns) + 0.5) * cell, cy = (Math.floor(densest / columns) + 0.5) * cell;
      return centre((r, g, b, x, y) => Math.hypot(x - cx, y - cy) < 3 * cell && test(r, g, b), enough / 3);
    };
    let tip = null;
    let beam = 0;
    for (let i = 0; i < data.length; i += 4) {
      const key = ((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      // The left hand's water beam: its topmost pixel is where it hits.
      if (data[i] < 110 && data[i + 1] > 140 && data[i + 1] < 200 && data[i + 2] > 235) {
        if (!tip) tip = { x: (i / 4) % width, y: Math.floor(i / 4 / width) };
        beam++;
      }
    }
    const most = Math.max(...counts.values());
    return { width, height, colours: counts.size, mostShare: most / (width * height),
             tip: beam > enough / 10 ? tip : null,
             play: centre((r, g, b) => r < 80 && g > 180 && b < 110),
             // Lit, shaded or paled by a hit's flash.
             brownEnemy: patch((r, g, b) => r > 55 && r < 200 && g > 25 && g < 120 && b < 80 && r > 1.35 * g && r > 1.8 * b),
             pointer: centre((r, g, b) => r > 235 && g > 235 && b > 235) };
  }, png.toString('base64'));
}

async function photograph(page, name) {
  const png = await page.screenshot();
  if (screenshotDir) fs.writeFileSync(path.join(screenshotDir, name + '.png'), png);
  const look = await looks(png);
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

// What a person knows of the game without looking at its code: the first lesson's rune (the shape
// the content pack's first spell tutorial shows) and where runes are drawn (above the hand regions,
// whose top the game screen sets).
function firstLesson() {
  const pack = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'content');
  const screens = JSON.parse(fs.readFileSync(path.join(pack, 'ui', 'screens.json'), 'utf8'));
  let gesture = null;
  let handsTop = 0.5;
  const walk = (node) => {
    for (const c of node.components || []) {
      if (c.type === 'FirstSpellTutorial') gesture = c.gesture;
      if (node.name === 'LeftHandInput' && c.type === 'RectTransform') handsTop = c.anchorMax[1];
    }
    (node.children || []).forEach(walk);
  };
  walk(screens);
  const id = gesture.replace(/^gesture:/, '');
  const rune = JSON.parse(fs.readFileSync(path.join(pack, 'spells', 'runes.json'), 'utf8')).find((r) => r.id === id);
  return { id, stroke: rune.templates[0].flat(), handsTop };
}

// The stroke (y up, any unit) as a finger draws it: `count` points evenly along it, the whole
// `size` CSS pixels across, centred on `centre` (CSS pixels, y down).
function strokeOnScreen(stroke, centre, size, count) {
  const xs = stroke.map((p) => p[0]), ys = stroke.map((p) => p[1]);
  const lo = [Math.min(...xs), Math.min(...ys)], hi = [Math.max(...xs), Math.max(...ys)];
  const scale = size / Math.max(hi[0] - lo[0], hi[1] - lo[1]);
  const mid = [(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2];
  const screen = stroke.map(([x, y]) => [centre[0] + (x - mid[0]) * scale, centre[1] - (y - mid[1]) * scale]);
  const along = [0];
  for (let i = 1; i < screen.length; ++i)
    along.push(along[i - 1] + Math.hypot(screen[i][0] - screen[i - 1][0], screen[i][1] - screen[i - 1][1]));
  const out = [];
  for (let k = 0, j = 0; k < count; ++k) {
    const d = (along[along.length - 1] * k) / (count - 1);
    while (j < screen.length - 2 && along[j + 1] < d) ++j;
    const t = along[j + 1] > along[j] ? Math.min(1, (d - along[j]) / (along[j + 1] - along[j])) : 0;
    out.push([screen[j][0] + (screen[j + 1][0] - screen[j][0]) * t, screen[j][1] + (screen[j + 1][1] - screen[j][1]) * t]);
  }
  return out;
}

// Waits for the lesson (the game dims the screen and a white pointer draws the rune), then draws the
// rune above the hand regions at a person's pace, again after a few seconds if it did not pass, for
// at most 45 s. It says what it saw, so that a failure explains itself.
async function learnFirstRune(page, log, cdp) {
  const lesson = firstLesson();
  const passed = `signal SpellTutorialPassed ${lesson.id}`;
  const end = Date.now() + 45000;
  const started = await waitForSignal(page, log, 'signal SpellTutorialStarted', 15000);
  let looked = 0, pointerSeen = 0, drawings = 0;
  while (started && Date.now() < end && !log.signals.includes(passed)) {
    // A person starts once the pointer shows the rune (or after a few looks without seeing it).
    for (let tries = 0; tries < 8 && Date.now() < end; ++tries) {
      const view = await looks(await page.screenshot({ scale: 'css' }));
      ++looked;
      if (view.pointer) {
        ++pointerSeen;
        break;
      }
      await page.waitForTimeout(200);
    }
    const [width, height] = [360, 640];
    const free = height * (1 - lesson.handsTop);
    const points = strokeOnScreen(lesson.stroke, [width / 2, free * 0.7], free * 0.4, 40);
    await touch(cdp, 'touchStart', [points[0]]);
    for (const p of points.slice(1)) {
      await page.waitForTimeout(40);
      await touch(cdp, 'touchMove', [p]);
    }
    await touch(cdp, 'touchEnd', []);
    ++drawings;
    await waitForSignal(page, log, passed, 5000);
  }
  const ok = log.signals.includes(passed);
  console.log(`  the lesson: ${started ? 'started' : 'never started'}; ${drawings} drawing(s) of '${lesson.id}', ` +
              `the pointer seen in ${pointerSeen} of ${looked} looks; recognised: ` +
              `${log.signals.filter((l) => l.startsWith('signal GestureResult')).join(', ') || 'nothing'}`);
  return ok;
}

// At the first stop the finger goes down on the left side and steers the beam onto the brown enemy
// by what the picture shows, as a person's eyes would, until an enemy dies. The
// pictures come as fast as the browser takes them; each look moves the finger by part of what it
// saw, so a slow picture only slows the steering. A finger whose beam does not show for a while is
// lifted and put down again (the hands may not have been ready). It says what it saw.
async function steerBeamToAKill(page, log, cdp) {
  // The lesson's spell is still on its way: the finger goes down once it has struck, so that only
  // the beam's kills count.
  await waitForGameSeconds(page, 4, 30000);
  const killsBefore = count(log, 'signal EnemyDied ');
  const begin = Date.now();
  const steering = () => Date.now() - begin;
  const home = [90, 450];
  let finger = [...home];
  await touch(cdp, 'touchStart', [finger]);
  let lastBeam = Date.now();
  const seen = { looks: 0, tip: 0, enemy: 0, both: 0, presses: 1, tipAt: null, enemyAt: null };
  let died = false, fight = false;
  let response = 3;  // CSS px the beam's tip moves per CSS px of the finger, first guessed
  let last = null;   // the finger and the tip at the last look that saw both
  // At least a hundred looks and a minute of the clock (looks are quick on a fast machine, slow on a
  // busy one), at most four minutes.
  while (!died && (seen.looks < 100 || steering() < 60000) && steering() < 240000) {
    const view = await looks(await page.screenshot({ scale: 'css' }));
    ++seen.looks;
    if (view.tip) (++seen.tip, (seen.tipAt = view.tip), (lastBeam = Date.now()));
    if (view.brownEnemy) (++seen.enemy, (seen.enemyAt = view.brownEnemy));
    if (view.tip && view.brownEnemy) {
      ++seen.both;
      // The picture of the fight: the beam on the enemy.
      if (!fight && Math.hypot(view.tip.x - view.brownEnemy.x, view.tip.y - view.brownEnemy.y) < 30) {
        await photograph(page, 'fight');
        fight = true;
      }
      // How far the tip moved for the finger's last move: a person learns the beam's response.
      const moved = last ? Math.hypot(finger[0] - last.finger[0], finger[1] - last.finger[1]) : 0;
      if (moved > 4) {
        const r = Math.hypot(view.tip.x - last.tip.x, view.tip.y - last.tip.y) / moved;
        response = Math.min(6, Math.max(1, 0.5 * response + 0.5 * r));
      }
      last = { finger: [...finger], tip: view.tip };
      const step = (error) => Math.max(-40, Math.min(40, (error * 0.5) / response));
      finger[0] = Math.min(175, Math.max(5, finger[0] + step(view.brownEnemy.x - view.tip.x)));
      finger[1] = Math.min(630, Math.max(10, finger[1] + step(view.brownEnemy.y - 8 - view.tip.y)));
    } else {
      last = null;
    }
    if (Date.now() - lastBeam > 4000) {
      await touch(cdp, 'touchEnd', []);
      await page.waitForTimeout(300);
      finger = [...home];
      last = null;
      await touch(cdp, 'touchStart', [finger]);
      ++seen.presses;
      lastBeam = Date.now();
    }
    await touch(cdp, 'touchMove', [finger]);
    await page.waitForTimeout(100);
    died = count(log, 'signal EnemyDied ') > killsBefore;
  }
  if (!fight) await photograph(page, 'fight');
  await touch(cdp, 'touchEnd', []);
  const at = (p) => (p ? `(${p.x.toFixed(0)}, ${p.y.toFixed(0)})` : 'never');
  console.log(`  the fight: ${seen.looks} looks in ${(steering() / 1000).toFixed(1)} s; the beam's tip seen in ` +
              `${seen.tip}, the brown enemy in ${seen.enemy}, both in ${seen.both}; last tip ${at(seen.tipAt)}, ` +
              `enemy ${at(seen.enemyAt)}, finger (${finger.map((v) => v.toFixed(0)).join(', ')}) CSS px; ` +
              `the tip moved ${response.toFixed(2)} px per px of the finger; ${seen.presses} press(es); ${killsBefore} kill(s) before the finger; ` +
              `level ${log.signals.includes('signal LevelFailed') ? 'failed' : 'not failed'}`);
  return died;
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
  eye = await (await browser.newContext()).newPage();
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
  // The screen dims for the first rune's lesson: the person draws the rune, then fights.
  check(await learnFirstRune(page, log, cdp), "the person's finger draws the first lesson's rune and passes it");
  check(await steerBeamToAKill(page, log, cdp), "the person's finger, dragged on the left side, kills an enemy");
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
    // The native run stops a few signals past the next lobby's start; the page goes on, so wait for
    // as many signals as the native run gave before comparing.
    await waitForSignalCount(page, log, native.length, 30000);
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
  const desk = await looks(await page.screenshot());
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
