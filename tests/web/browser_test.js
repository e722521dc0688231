// The game's page in Debian's chromium, driven by playwright-core: start-up questions, the
// canvas against the headless screenshots, a watch race and its pace, a one-player race by
// keys and by touch, answers in the address, an iframe, a hidden tab, the page's own controls
// (pause, help, fast forward, the pace; keys typed while paused) and the settings it keeps, the skipper's guide against the native
// guide's text, the layout at phone, tablet and desktop sizes with touch, games kept and shared
// (a saved replay that the native build replays, an opened replay and a link replaying as
// headless does, bad recordings and links refused), the page offline after one visit and as an
// app, and the figures of load time and CPU. Usage:
//   node browser_test.js --url http://127.0.0.1:PORT/ --native build/kelvane --out DIR [--dir build-web]
//   node browser_test.js --url file:///.../kelvane.html --native build/kelvane --out DIR
// --dir names the served folder, for the test that stops a server of its own; --only NAME,...
// runs only those tests. Needs NODE_PATH to hold playwright-core. Exits 1 on the first failed
// check.
'use strict';
const {chromium, errors: playwrightErrors} = require('playwright-core');
const {execFileSync, spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const replays = require('./replays_test.js');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['url', 'native', 'out']) {
  if (!args[need]) {
    console.error('usage: node browser_test.js --url URL --native KELVANE --out DIR');
    process.exit(2);
  }
}
const base = args.url;
const kind = base.startsWith('file:') ? 'single file' : 'served';
fs.mkdirSync(args.out, {recursive: true});
const figures = {};

function check(ok, what) {
  if (!ok) throw new Error('FAILED: ' + what);
  console.log('  ok: ' + what);
}
function withQuery(query) {
  const u = new URL(base);
  u.search = query;
  return u.toString();
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(what, fn, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error('FAILED: timed out waiting for ' + what);
    await sleep(50);
  }
}
const status = (frame) => frame.evaluate(() => ({...window.kelvane}));

// The headless game's screenshot after the same answers, as base64 PNG.
function headlessScreenshot(extraArgs, typed) {
  const file = path.join(args.out, 'headless-' + Math.random().toString(36).slice(2) + '.png');
  execFileSync(args.native, ['--headless', ...extraArgs, '--type', typed, '--screenshot', file]);
  const data = fs.readFileSync(file).toString('base64');
  fs.unlinkSync(file);
  return data;
}

// The 640x200 picture as the canvas shows it: the canvas holds the picture scaled to the size
// shown, in device pixels, so each picture pixel is read from the middle of the area it covers
// (there it keeps its own colour wherever it is shown at least twice as large each way: the
// pages that compare pixels are shown at two device pixels a CSS pixel).
const readPicture = `(x0, y0, w, h) => {
  const canvas = document.getElementById('screen');
  const all = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const out = new Uint8ClampedArray(w * h * 4);
  for (let y = 0; y < h; y++) {
    const sy = Math.floor((2 * (y0 + y) + 1) * canvas.height / 400);
    for (let x = 0; x < w; x++) {
      const sx = Math.floor((2 * (x0 + x) + 1) * canvas.width / 1280);
      for (let k = 0; k < 4; k++) out[(y * w + x) * 4 + k] = all[(sy * canvas.width + sx) * 4 + k];
    }
  }
  return out;
}`;

// Pixels of the canvas that differ from the PNG (the text cursor blinks, so this is tried
// until they agree or the time is up); the smallest count seen.
async function canvasDiffers(frame, pngBase64, timeoutMs) {
  return frame.evaluate(async ({png, timeoutMs, readPicture}) => {
    const picture = (0, eval)(readPicture);
    const blob = await (await fetch('data:image/png;base64,' + png)).blob();
    const bitmap = await createImageBitmap(blob);
    const off = new OffscreenCanvas(bitmap.width, bitmap.height);
    const octx = off.getContext('2d');
    octx.drawImage(bitmap, 0, 0);
    const want = octx.getImageData(0, 0, 640, 200).data;
    let best = Infinity;
    const end = performance.now() + timeoutMs;
    do {
      const got = picture(0, 0, 640, 200);
      let differ = 0;
      for (let i = 0; i < got.length; i += 4) {
        if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) differ++;
      }
      best = Math.min(best, differ);
      if (best === 0) break;
      await new Promise((r) => setTimeout(r, 40));
    } while (performance.now() < end);
    return best;
  }, {png: pngBase64, timeoutMs, readPicture});
}

// When the title is drawn: the page's time since navigation (ms) at the first animation frame
// whose canvas is not all black, or null when none comes within 10 s. The test looks at every
// frame itself (from the start of the page's script, so the page keeps its own canvas context);
// the page does no such work for a player.
async function titleDrawnMs(page) {
  const drawn = await page.waitForFunction(() => {
    const canvas = document.getElementById('screen');
    if (!window.kelvane || !canvas) return null;
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] !== 0 || d[i + 1] !== 0 || d[i + 2] !== 0) return performance.now();
    }
    return null;
  }, null, {polling: 'raf', timeout: 10000}).catch((e) => {
    if (e instanceof playwrightErrors.TimeoutError) return null;
    throw e;
  });
  return drawn ? drawn.jsonValue() : null;
}

// White pixels of boat 1's stern view on the race screen (mast, boom, hull and any sails).
async function sternViewPixels(frame) {
  return frame.evaluate((readPicture) => {
    const d = (0, eval)(readPicture)(520, 44, 100, 34);
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 128) n++;
    return n;
  }, readPicture);
}

// The animation frames in which the page put rows on the canvas over `passes` race passes, and
// the most tasks that put rows in any one of them. The test counts the frames itself; the page
// does no such work for a player.
async function framesWithPuts(page, passes) {
  return page.evaluate(async (passes) => {
    let frame = 0;
    let counting = true;
    const tick = () => {
      frame++;
      if (counting) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    const tasks = new Map();  // frame: the tasks that put in it
    let task = null;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...a) {
      if (task === null) {
        task = {};
        setTimeout(() => { task = null; }, 0);
        tasks.set(frame, (tasks.get(frame) || 0) + 1);
      }
      return put.apply(this, a);
    };
    const from = window.kelvane.raceClock;
    while (window.kelvane.raceClock < from + passes) await new Promise((r) => setTimeout(r, 20));
    CanvasRenderingContext2D.prototype.putImageData = put;
    counting = false;
    return {passes: window.kelvane.raceClock - from, frames: tasks.size,
            perFrame: Math.max(0, ...tasks.values())};
  }, passes);
}

// CPU ticks of the browser and all its child processes (the browser is this process's child).
function browserTicks(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + entry + '/stat', 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      children.set(Number(entry), {ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12])});
    } catch (e) {
      // the process ended meanwhile
    }
  }
  // The browser's processes: every descendant of this test's own process, which is left out.
  let total = 0;
  const todo = [];
  for (const [child, info] of children) if (info.ppid === rootPid) todo.push(child);
  while (todo.length > 0) {
    const pid = todo.pop();
    const p = children.get(pid);
    if (p) total += p.ticks;
    for (const [child, info] of children) if (info.ppid === pid) todo.push(child);
  }
  return total;
}
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;
async function cpuPercent(rootPid, seconds) {
  const t0 = browserTicks(rootPid);
  const s0 = Date.now();
  await sleep(seconds * 1000);
  const used = (browserTicks(rootPid) - t0) / ticksPerSecond;
  return (100 * used) / ((Date.now() - s0) / 1000);
}

// A hidden tab: headless chromium keeps every page visible, so the page is told it is hidden
// the way the browser tells it (document.hidden and a visibilitychange event).
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (hidden ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function startUpQuestions(browser) {
  console.log('start-up questions (' + kind + ')');
  const page = await browser.newPage({viewport: {width: 1400, height: 900}, deviceScaleFactor: 2});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const navigated = Date.now();
  await page.goto(base, {waitUntil: 'commit'});
  figures.titleMs = await titleDrawnMs(page);
  await until('the seed question', async () => (await status(page)).waiting, 10000);
  const s = await status(page);
  figures.titleAfterNavigationMs = Date.now() - navigated;
  check(figures.titleMs !== null && figures.titleMs < 3000,
        figures.titleMs === null ? 'title drawn within 10 s of navigation'
                                 : 'title drawn ' + Math.round(figures.titleMs) + ' ms after navigation');
  check(s.soundOn === false && await page.isVisible('#sound-hint'), 'sound hint shown until a key');
  check(await page.evaluate(() => {
    const before = window.kelvane;
    try { window.kelvane.raceClock = 99; } catch (e) { /* frozen */ }
    try { window.kelvane = {}; } catch (e) { /* read-only */ }
    return window.kelvane === before && window.kelvane.raceClock === null;
  }), 'window.kelvane is read-only');
  check((await canvasDiffers(page, headlessScreenshot([], ''), 2000)) === 0,
        'seed question: canvas equals the headless screenshot');
  await page.keyboard.type('Y5');
  await page.keyboard.press('Enter');
  // Keys typed before a question is asked are thrown away, as a player's would be: answer the
  // instructions question once it shows (after the course map).
  await until('the instructions question',
              async () => (await status(page)).screen === 'instructions question', 30000);
  await page.keyboard.type('N');
  check((await canvasDiffers(page, headlessScreenshot([], 'Y5{Enter}N'), 30000)) === 0,
        'options screen after Y 5 Enter N: canvas equals the headless screenshot');
  await sleep(2000);
  figures.cpuWaiting = await cpuPercent(process.pid, 8);
  check(await status(page).then((x) => x.soundOn), 'sound on after the first key');
  check((await status(page)).tones > 0, 'the game\'s tones played as square waves (' + (await status(page)).tones + ')');
  await page.click('#mute');
  check(!(await status(page)).soundOn && (await page.textContent('#mute')).includes('off'), 'mute button turns the sound off');
  await page.click('#mute');
  check((await status(page)).soundOn, 'and on again');
  await page.click('#fullscreen');
  const full = await until('full screen', () => page.evaluate(() => document.fullscreenElement !== null &&
      !document.getElementById('fs-note').hidden), 3000).catch(() => false);
  if (full) {
    const box = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      return {w: c.width, h: c.height, sw: window.innerWidth, sh: window.innerHeight,
              note: document.getElementById('fs-note').textContent};
    });
    check(Math.abs(box.w / box.h - 4 / 3) < 0.01 && (box.w >= box.sw - 1 || box.h >= box.sh - 40),
          `full screen: the canvas fills ${Math.round(box.w)}x${Math.round(box.h)} of ${box.sw}x${box.sh} at 4:3`);
    check(box.note.includes('Hold Escape'), 'full screen says how to leave: ' + box.note);
    await page.evaluate(() => document.exitFullscreen());
  } else {
    console.log('  (this browser refused full screen here; not checked)');
  }
  check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.join('; ') : ''));
  await page.close();
}

async function watchRaceFromLink(browser) {
  console.log('watch race from a link (' + kind + ')');
  const page = await browser.newPage({viewport: {width: 1400, height: 900}});
  await page.goto(withQuery('?seed=5&mode=2&length=0&difficulty=0&instructions=no'));
  const first = await until('the race clock', async () => {
    const s = await status(page);
    if (s.waiting && s.raceClock === null) throw new Error('FAILED: a question was asked');
    return s.raceClock !== null ? s : null;
  }, 40000);
  check(true, 'options skipped by the answers in the address; race clock at ' + first.raceClock);
  if (first.screen === 'title') {
    console.log('  (this build of the game does not tell the page its screens: status shows the title)');
  } else {
    check(first.screen === 'race' && first.wayOfPlay === 'watch',
          'status: ' + first.screen + ', way of play ' + first.wayOfPlay);
  }
  // The pace: 20 passes of a watch race, 0.2 s each.
  const c0 = (await until('a new pass', async () => {
    const s = await status(page);
    return s.raceClock > first.raceClock ? s : null;
  }, 5000));
  const t0 = c0.gameTime;
  const counted = framesWithPuts(page, 20);
  const c1 = await until('20 passes', async () => {
    const s = await status(page);
    return s.raceClock >= c0.raceClock + 20 ? s : null;
  }, 20000);
  figures.twentyPassesSeconds = (c1.gameTime - t0) * 20 / (c1.raceClock - c0.raceClock);
  check(Math.abs(figures.twentyPassesSeconds - 4.0) / 4.0 < 0.05,
        '20 passes take ' + figures.twentyPassesSeconds.toFixed(3) + ' s (4.0 s wanted, within 5%)');
  // What the game draws between two waits is one present, put at one animation frame: a pass
  // once cost the browser two or three frames, each of them the same fixed cost.
  const puts = await counted;
  check(puts.frames <= 1.5 * puts.passes && puts.perFrame <= 1,
        `${puts.frames} frames with puts over ${puts.passes} race passes (at most 1.5 a pass), ` +
        `${puts.perFrame} task(s) putting in one frame at most`);
  figures.cpuRacing = await cpuPercent(process.pid, 8);
  await setHidden(page, true);
  const hiddenAt = await status(page);
  await sleep(1500);
  const stillHidden = await status(page);
  check(stillHidden.raceClock === hiddenAt.raceClock && stillHidden.gameTime - hiddenAt.gameTime < 0.05,
        'hidden tab: race clock stays at ' + hiddenAt.raceClock);
  await setHidden(page, false);
  await sleep(1000);
  const shown = await status(page);
  check(shown.raceClock > hiddenAt.raceClock && shown.raceClock <= hiddenAt.raceClock + 7,
        'shown again: the race goes on from there (' + shown.raceClock + ')');
  await page.close();
}

// A value refused, or one holding a zero byte (which once dropped it and every answer after
// it), is named on the page; the answers around it still count.
async function badAddressValue(browser, query, named) {
  console.log('a bad value in the address: ' + query + ' (' + kind + ')');
  const page = await browser.newPage({deviceScaleFactor: 2});
  await page.goto(withQuery(query));
  await until('the problem line', () => page.isVisible('.problem'), 5000);
  const line = await page.textContent('.problem');
  check(named.every((part) => line.includes(part)), 'the page says: ' + line);
  await until('a question', async () => (await status(page)).waiting, 30000);
  check((await canvasDiffers(page, headlessScreenshot(['--seed', '5', '--no-instructions'], ''), 3000)) === 0,
        'the way-of-play question is asked: canvas equals the headless screenshot');
  await page.close();
}

async function onePlayerSails(browser, touch) {
  const how = touch ? 'touch' : 'keys';
  console.log('one-player race, sails up by ' + how + ' (' + kind + ')');
  const context = await browser.newContext(touch ? {hasTouch: true, isMobile: true, viewport: {width: 900, height: 1000}}
                                                 : {viewport: {width: 1600, height: 900}});
  const page = await context.newPage();
  await page.goto(withQuery('?seed=5&mode=1&length=0&difficulty=0&instructions=no'));
  const start = await until('the race clock', async () => {
    const s = await status(page);
    return s.raceClock !== null ? s : null;
  }, 40000);
  const passes = async (n) => {
    const from = (await status(page)).raceClock;
    await until(n + ' passes', async () => (await status(page)).raceClock >= from + n, 10000);
  };
  await passes(1);
  const before = await sternViewPixels(page);
  if (touch) {
    check(await page.isVisible('#touch'), 'on-screen keys shown on a touch screen');
    for (const k of ['Y', 'N', '.', '-', 'Enter', 'Backspace', 'Escape', 'Ctrl+D', 'M', 'J', '<', '>', 'H']) {
      check(await page.locator(`#touch button[data-key="${k}"]`).count() >= 1, 'on-screen key ' + k);
    }
    await page.locator('#touch button[data-key="M"]').first().tap();
    await passes(2);
    await page.locator('#touch button[data-key="J"]').first().tap();
  } else {
    await page.keyboard.press('M');
    await passes(2);
    await page.keyboard.press('J');
  }
  await passes(3);
  const after = await sternViewPixels(page);
  check(after >= before + 8, 'sails up after M and J by ' + how + ' (stern view ' + before + ' -> ' + after + ' pixels)');
  check(start.raceClock !== null, 'race started at ' + start.raceClock);
  if (!touch) {
    await page.screenshot({path: path.join(args.out, 'race-page-' + (kind === 'served' ? 'served' : 'file') + '.png')});
  }
  await context.close();
}

// Race passes begun in `ms` of real time.
async function passesIn(page, ms) {
  const from = (await status(page)).raceClock;
  await sleep(ms);
  return (await status(page)).raceClock - from;
}

// F9 and F1 hold the race, F10 held hurries it; none of them is a game key.
async function pageControls(browser) {
  console.log('pause, help and fast forward (' + kind + ')');
  const page = await browser.newPage({viewport: {width: 1400, height: 900}});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(withQuery('?seed=5&mode=1&length=0&difficulty=0&instructions=no'));
  await until('the race clock', async () => (await status(page)).raceClock !== null, 40000);
  // Held: the race clock stays where it stood (a pass begun as the key went may still show).
  const held = async (what) => {
    await sleep(300);
    const a = await status(page);
    await sleep(1200);
    const b = await status(page);
    check(b.raceClock === a.raceClock, what + ': race clock stays at ' + a.raceClock);
    return a.raceClock;
  };
  const goesOn = async (what, from) => {
    await until(what, async () => (await status(page)).raceClock > from, 3000);
    check(true, what + ': the race goes on from ' + from);
  };
  await page.keyboard.press('F9');
  check((await status(page)).paused && (await page.getAttribute('#pause', 'aria-pressed')) === 'true',
        'F9 pauses (the button shows it)');
  const pausedAt = await held('paused');
  await page.keyboard.press('F9');
  await goesOn('F9 again', pausedAt);

  await page.keyboard.press('F1');
  await until('the help', () => page.isVisible('#help'), 2000);
  const help = (await status(page)).helpText;
  check(help.startsWith('KEYS - ONE PLAYER') && help.includes('F10 held'),
        'F1 shows the keys of one player: ' + help.split('\n')[0]);
  const box = await page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const h = document.getElementById('help').getBoundingClientRect();
    const t = document.getElementById('help-text').getBoundingClientRect();
    return {c, h, t};
  });
  check(Math.abs(box.h.width - box.c.width) < 2 && Math.abs(box.h.top - box.c.top) < 2 &&
        box.t.width <= box.h.width + 1 && box.t.height <= box.h.height + 1,
        'the help lies over the picture and fits in it');
  const helpAt = await held('help shown');
  await page.keyboard.press('F1');
  await until('the help to go', async () => !(await page.isVisible('#help')), 2000);
  await goesOn('F1 again hides the help', helpAt);

  const normal = await passesIn(page, 2000);
  await page.keyboard.down('F10');
  await sleep(200);
  const fast = await passesIn(page, 2000);
  await page.keyboard.up('F10');
  check(fast >= 2.5 * normal, 'F10 held: ' + fast + ' passes in 2 s, against ' + normal + ' without');
  check(!(await status(page)).fastForward, 'F10 let go: the pace as before');
  // The button held down does the same.
  await page.hover('#fast');
  await page.mouse.down();
  await sleep(200);
  const byButton = await passesIn(page, 1000);
  await page.mouse.up();
  check(byButton >= 1.25 * normal, 'fast forward button held: ' + byButton + ' passes in 1 s');
  check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.join('; ') : ''));
  await page.close();
}

// Keys typed while paused wait, and the page says how many; the game takes them when it goes
// on. F7 and F8 (and the buttons) step the pace, which a reload keeps; F10 hurries it further.
async function pausedKeysAndPace(browser) {
  console.log('keys typed while paused, the pace (' + kind + ')');
  const context = await browser.newContext({viewport: {width: 1400, height: 900}});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(withQuery('?seed=5&mode=1&length=0&difficulty=0&instructions=no'));
  await until('the race clock', async () => (await status(page)).raceClock !== null, 40000);
  await page.keyboard.press('F9');
  const taken = (await status(page)).keysTakenCount;
  await page.keyboard.type('T12');  // sail keys with no sail up: the yacht stays where it is
  await until('three keys waiting', async () => (await status(page)).keysWaiting === 3, 2000);
  const note = await page.textContent('#keys-waiting');
  check(note === 'paused, 3 keys waiting' && (await page.isVisible('#keys-waiting')),
        'paused: "' + note + '", none taken yet');
  check((await status(page)).keysTakenCount === taken, 'the game took none while paused');
  await page.keyboard.press('F9');
  await until('the kept keys taken', async () => (await status(page)).keysTakenCount === taken + 3, 3000);
  const s = await status(page);
  check(s.keysTaken.slice(-3).join('') === 'T12' && s.keysWaiting === 0 &&
        !(await page.isVisible('#keys-waiting')), 'gone on: the game took T 1 2 in order');

  const normal = await passesIn(page, 2000);
  await page.keyboard.press('F7');
  await page.keyboard.press('F7');
  await until('half the pace', async () => (await status(page)).speed === 0.5, 2000);
  check((await page.textContent('#pace-label')) === '0.5x', 'F7 twice: the pace 0.5x');
  const slow = await passesIn(page, 2000);
  check(slow <= 0.75 * normal, 'at half the pace ' + slow + ' passes in 2 s, against ' + normal);
  await page.keyboard.down('F10');
  await sleep(200);
  const fast = await passesIn(page, 2000);
  await page.keyboard.up('F10');
  check(fast >= 1.25 * normal, 'F10 held on top: ' + fast + ' passes in 2 s');
  for (let i = 0; i < 3; i++) await page.click('#faster');
  await until('one and a half', async () => (await status(page)).speed === 1.5, 2000);
  check(true, 'the Faster button three times: 0.75, 1 and 1.5');
  await page.reload();
  await until('the race clock again', async () => (await status(page)).raceClock !== null, 40000);
  check((await status(page)).speed === 1.5 && (await page.textContent('#pace-label')) === '1.5x',
        'the pace kept over a reload');
  check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.join('; ') : ''));
  await context.close();
}

// Mute is kept over a reload; a storage that refuses leaves the defaults without a word.
async function keptSettings(browser) {
  console.log('settings kept (' + kind + ')');
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(base);
  await until('the seed question', async () => (await status(page)).waiting, 10000);
  check(!(await status(page)).muted, 'sound on at first');
  await page.keyboard.press('F12');
  check((await status(page)).muted, 'F12 mutes');
  await page.reload();
  await until('the seed question', async () => (await status(page)).waiting, 10000);
  check((await status(page)).muted && (await page.textContent('#mute')).includes('off'),
        'muted after a reload');
  await page.click('#mute');
  await page.reload();
  await until('the seed question', async () => (await status(page)).waiting, 10000);
  check(!(await status(page)).muted, 'unmuted by the button, and so after a reload');
  await context.close();

  const refused = await browser.newContext();
  await refused.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {get: () => { throw new DOMException('refused', 'SecurityError'); }});
  });
  const page2 = await refused.newPage();
  const errors = [];
  page2.on('pageerror', (e) => errors.push(e.message));
  await page2.goto(base);
  await until('the seed question', async () => (await status(page2)).waiting, 10000);
  await page2.click('#mute');
  check((await status(page2)).muted && errors.length === 0 && !(await page2.isVisible('.problem')),
        'storage refused: the page plays with its defaults, mute works, nothing said' +
        (errors.length ? ': ' + errors.join('; ') : ''));
  await refused.close();
}

// The guide of a watch race from a link, after the pass given, against the native build's guide
// after as many passes; its events in a live region; F2 hides it (and the game stops working it
// out) and shows it again, and a reload keeps it hidden.
async function guideInThePage(browser) {
  const pass = 50;  // LIBERTY has rounded Buoy 1 and AUSTRALIA II not yet
  console.log('the guide of a watch race from a link, after pass ' + pass + ' (' + kind + ')');
  const answers = ['--seed', '5', '--mode', '2', '--length', '0', '--difficulty', '0', '--no-instructions'];
  // --max-passes N stops the game as its clock turns to N, before the yachts sail that pass:
  // the guide's text after pass N is that of a game stopped at N + 1, with the clock of N.
  const nativeGuide = (maxPasses) => {
    const dump = path.join(args.out, 'guide-' + maxPasses + '.txt');
    const run = spawnSync(args.native, ['--headless', ...answers, '--max-passes', String(maxPasses), '--guide-dump', dump]);
    check(run.status === 3, 'the native guide at --max-passes ' + maxPasses + ' (exit status ' + run.status + ')');
    return fs.readFileSync(dump, 'utf8').trimEnd().split('\n');
  };
  const clockLine = nativeGuide(pass)[0].split(';')[0];
  const native = nativeGuide(pass + 1);
  // Each yacht's header with its next mark and its marks rounded, in the guide's order.
  const marksOf = (lines) => lines.filter((l) => /\(boat \d|^ {2}(Next|Marks)\b/.test(l)).join('\n');
  const nativeEvents = native.filter((l) => l.startsWith('Event: ')).map((l) => l.slice(7));

  const context = await browser.newContext({viewport: {width: 1400, height: 900}});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(withQuery('?seed=5&mode=2&length=0&difficulty=0&instructions=no'));
  // Every text the game hands the guide, as it comes (the document shows the latest of them
  // at most twice a second).
  await page.evaluate(() => {
    window.guideSeen = [];
    const update = KelvaneGuide.update;
    KelvaneGuide.update = (...args) => {
      update(...args);
      window.guideSeen.push(window.kelvane.guideText);
    };
  });
  check(await page.isVisible('#guide') && (await status(page)).guideShown &&
        (await page.getAttribute('#guide-button', 'aria-pressed')) === 'true', 'the guide is shown at first');
  check((await page.getAttribute('#guide-events', 'aria-live')) === 'polite', 'its events are a polite live region');
  await until('the race clock', async () => (await status(page)).raceClock !== null, 40000);
  await page.keyboard.down('F10');
  const seen = await until(clockLine + ' in the guide', () => page.evaluate((clock) =>
    window.guideSeen.find((text) => text.startsWith(clock + ';')), clockLine), 30000);
  await page.keyboard.up('F10');
  const got = marksOf(seen.split('\n'));
  check(got === marksOf(native) && got.includes('Next: Buoy 2') && got.includes('Next: Buoy 1'),
        'at ' + clockLine + ' the guide names each yacht\'s next mark as the native guide does:\n    ' +
        got.replace(/\n/g, '\n    '));
  // The rest of the guide's facts too: headings, the wind off the bow, the tensions, the heel.
  const facts = (lines) => lines.slice(1).filter((l) => !l.startsWith('Event: ')).join('\n');
  check(facts(seen.split('\n')) === facts(native), 'and the rest of its facts as the native guide\'s');
  const rounding = nativeEvents.find((e) => e.includes('has rounded'));
  const events = await until('the rounding announced', async () => {
    const e = (await status(page)).guideEvents;
    return e.includes(rounding) ? e : null;
  }, 5000);
  check(await page.$eval('#guide-events', (log, r) => log.lastElementChild !== null &&
        [...log.children].some((p) => p.textContent === r), rounding),
        'the live region announces "' + rounding + '" (events: ' + events.join('; ') + ')');

  await page.keyboard.press('F2');
  check(!(await page.isVisible('#guide')) && !(await status(page)).guideShown &&
        (await page.getAttribute('#guide-button', 'aria-pressed')) === 'false', 'F2 hides the guide');
  await sleep(300);
  const hiddenText = (await status(page)).guideText;
  const hiddenClock = (await status(page)).raceClock;
  await until('passes with the guide hidden', async () => (await status(page)).raceClock >= hiddenClock + 4, 5000);
  check((await status(page)).guideText === hiddenText, 'hidden, the guide\'s text stands still');
  await page.click('#guide-button');
  await until('the guide to come up to date', async () => (await status(page)).guideText !== hiddenText, 3000);
  check(await page.isVisible('#guide'), 'the button shows it again, up to date');
  await page.keyboard.press('F2');
  await page.reload();
  await until('the page', () => page.evaluate(() => window.kelvane !== undefined), 10000);
  check(!(await page.isVisible('#guide')) && !(await status(page)).guideShown, 'hidden after a reload');
  check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.join('; ') : ''));
  await context.close();
}

// The game's key text for an on-screen key's data-key.
const keyTexts = {Enter: '\r', Escape: '\x1b', Backspace: '\b', 'Ctrl+D': '\x04'};
const gameKeyText = (key) => keyTexts[key] || key;
// Playwright's name of the same key on the keyboard.
const keyboardKey = (key) => (key === 'Ctrl+D' ? 'Control+d' : key);

// Phones and tablets held either way, and a touch screen on a desk: nothing wider than the
// screen, the console's digits readable, the keys at the thumbs sideways and below the picture
// upright, and every on-screen key reaching the game as the same key on the keyboard does.
async function screenSizes(browser) {
  console.log('phone, tablet and desktop sizes with touch (' + kind + ')');
  // The digits' height in picture rows, from the headless race screen: the lit rows of boat
  // 1's speed (text row 11, columns 64 to 68).
  const shot = path.join(args.out, 'headless-race.png');
  spawnSync(args.native, ['--headless', '--seed', '5', '--mode', '1', '--length', '0', '--difficulty', '0',
                          '--no-instructions', '--max-passes', '2', '--screenshot', shot]);
  const race = fs.readFileSync(shot).toString('base64');
  const scratch = await browser.newPage();
  const digitRows = await scratch.evaluate(async (png) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
    const off = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = off.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const d = ctx.getImageData(504, 80, 40, 8).data;
    const lit = [];
    for (let y = 0; y < 8; y++) {
      for (let x = 0; x < 40; x++) if (d[(y * 40 + x) * 4] > 128) { lit.push(y); break; }
    }
    return lit.length ? lit[lit.length - 1] - lit[0] + 1 : 0;
  }, race);
  await scratch.close();
  check(digitRows >= 5 && digitRows <= 8, 'the console\'s digits are ' + digitRows + ' picture rows high');
  for (const [width, height, mobile] of [[844, 390, true], [390, 844, true], [768, 1024, true], [1280, 1024, false]]) {
    const size = width + 'x' + height;
    const context = await browser.newContext({viewport: {width, height}, hasTouch: true, isMobile: mobile});
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(withQuery('?seed=5&mode=1&length=0&difficulty=0&instructions=no'));
    const start = await until('the race clock', async () => (await status(page)).raceClock, 40000);
    await until('two passes', async () => (await status(page)).raceClock >= start + 2, 10000);
    const box = await page.evaluate(() => {
      const rect = (el) => el.getBoundingClientRect().toJSON();
      const keys = (sel) => [...document.querySelectorAll(sel)].map(rect);
      return {scrollWidth: document.documentElement.scrollWidth, innerWidth: window.innerWidth,
              innerHeight: window.innerHeight, canvas: rect(document.getElementById('screen')),
              rudder: keys('#touch .touch-left .touch-key'), sails: keys('#touch .touch-right .touch-key'),
              all: keys('#touch .touch-key')};
    });
    check(box.scrollWidth <= box.innerWidth, size + ': nothing wider than the screen (' + box.scrollWidth + ' <= ' + box.innerWidth + ')');
    const digits = box.canvas.height / 200 * digitRows;
    check(digits >= 10, size + ': the picture ' + Math.round(box.canvas.width) + 'x' + Math.round(box.canvas.height) +
          ', the console\'s digits ' + digits.toFixed(1) + ' CSS pixels high');
    check(box.all.length >= 26 && box.all.every((k) => k.left >= 0 && k.right <= box.innerWidth && k.width >= 34),
          size + ': ' + box.all.length + ' on-screen keys, each at least 34 pixels wide, within the screen');
    if (width > height && height < 560) {
      check(Math.abs(box.canvas.height - box.innerHeight) <= 1 && box.canvas.top >= -1,
            size + ': sideways, the picture takes the whole height');
      check(box.rudder.every((k) => k.right <= box.canvas.left) && box.sails.every((k) => k.left >= box.canvas.right) &&
            box.rudder.every((k) => k.bottom > box.innerHeight / 2),
            size + ': the rudder keys low at the left thumb, the sail keys at the right');
    } else {
      check(box.all.every((k) => k.top >= box.canvas.bottom) &&
            Math.max(...box.rudder.map((k) => k.right)) < Math.min(...box.sails.map((k) => k.left)),
            size + ': the keys below the picture, the rudder left of the sails');
    }
    await page.screenshot({path: path.join(args.out, 'page-' + size + '-' + (kind === 'served' ? 'served' : 'file') + '.png')});
    // Each key tapped, then the same key typed: the game takes the same text for both. Ctrl+D
    // last, as it turns the race into a watch race and the keys with it.
    const dataKeys = await page.$$eval('#touch .touch-key', (keys) => keys.map((k) => k.dataset.key));
    const order = [...dataKeys.filter((k) => k !== 'Ctrl+D'), 'Ctrl+D'];
    const taken = async () => (await status(page)).keysTakenCount;
    const takenSince = async (before) => {
      const s = await status(page);
      return s.keysTakenCount > before ? s.keysTaken[s.keysTaken.length - 1] : null;
    };
    const nextTaken = async (before, what) => until(what + ' taken by the game', () => takenSince(before), 3000);
    const wrong = [];
    const tappedAgain = [];
    for (const key of order) {
      let before = await taken();
      const button = page.locator(`#touch .touch-key[data-key="${key.replace(/["\\]/g, '\\$&')}"]`).first();
      await button.tap();
      // A tap that fell between two layouts of a busy page (the guide's text grows and shrinks
      // below the keys) is given once more; a key that never reaches the game fails.
      if (await until('tapped ' + key, () => takenSince(before), 3000).catch(() => null) === null) {
        tappedAgain.push(key);
        await button.tap();
      }
      const tapped = await nextTaken(before, 'tapped ' + key);
      before = await taken();
      await page.keyboard.press(keyboardKey(key));
      const typed = await nextTaken(before, 'typed ' + key);
      if (tapped !== gameKeyText(key) || typed !== tapped) wrong.push(key + ': ' + JSON.stringify([tapped, typed]));
    }
    check(wrong.length === 0, size + ': each of the ' + order.length + ' keys tapped reaches the game as the keyboard\'s' +
          (tappedAgain.length ? ' (tapped a second time: ' + tappedAgain.join(' ') + ')' : '') + (wrong.length ? ': ' + wrong.join(', ') : ''));
    check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.join('; ') : ''));
    await context.close();
  }
}

async function embedded(browser) {
  console.log('inside an iframe (' + kind + ')');
  // The frame shows the picture about 620 CSS pixels wide: three device pixels a CSS pixel.
  const page = await browser.newPage({viewport: {width: 1200, height: 900}, deviceScaleFactor: 3});
  const host = path.resolve(args.out, 'host.html');
  fs.writeFileSync(host, '<!doctype html><title>host</title><link rel="icon" href="data:,"><h1>A game site</h1>' +
                   '<iframe id="game" src="' + base + '" width="1100" height="700"></iframe>');
  if (kind === 'served') {
    await page.setContent(fs.readFileSync(host, 'utf8'));
  } else {
    await page.goto('file://' + host);
  }
  const frame = await until('the frame', async () => {
    const f = page.frames().find((x) => x !== page.mainFrame());
    if (!f) return null;
    try {
      return (await f.evaluate(() => window.kelvane && window.kelvane.waiting)) ? f : null;
    } catch (e) {
      return null;
    }
  }, 15000);
  check(await frame.isVisible('#focus-hint'), 'the page asks for a click to give it the keys');
  await frame.click('#screen');
  await until('the hint to go', async () => !(await frame.isVisible('#focus-hint')), 3000);
  check(true, 'hint gone after the click');
  await page.keyboard.type('Y');
  check((await canvasDiffers(frame, headlessScreenshot([], 'Y'), 5000)) === 0,
        'Y typed into the frame: canvas equals the headless screenshot of the seed input');
  await page.close();
}

(async () => {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--force-color-profile=srgb',
           '--autoplay-policy=user-gesture-required'],
  });
  let failed = null;
  const only = args.only ? new Set(args.only.split(',')) : null;
  const tests = [
    ['start-up', () => startUpQuestions(browser)],
    ['watch', () => watchRaceFromLink(browser)],
    ['bad-address', () => badAddressValue(browser, '?seed=5&instructions=no&mode=7', ['mode=7', '1..3'])],
    ['bad-address', () => badAddressValue(browser, '?mode=2%00&seed=5&instructions=no', ['mode=2\\x00'])],
    ['sails', () => onePlayerSails(browser, false)],
    ['sails', () => onePlayerSails(browser, true)],
    ['controls', () => pageControls(browser)],
    ['paused-keys', () => pausedKeysAndPace(browser)],
    ['settings', () => keptSettings(browser)],
    ['guide', () => guideInThePage(browser)],
    ['sizes', () => screenSizes(browser)],
    ['embedded', () => embedded(browser)],
    ...replays.tests(browser, {args, kind, base, withQuery, check, until, sleep, status, canvasDiffers}),
  ];
  try {
    for (const [name, run] of tests) {
      if (!only || only.has(name)) await run();
    }
    // The same browser showing a blank page, for the CPU figures above.
    if (!only) {
      const blank = await browser.newPage();
      await blank.goto('about:blank');
      await sleep(3000);
      figures.cpuBlank = await cpuPercent(process.pid, 8);
      await blank.close();
    }
  } catch (e) {
    failed = e;
  }
  await browser.close();
  const f = (x) => (x === undefined || x === null ? 'n/a' : x.toFixed(2));
  console.log(`figures (${kind}): title drawn ${f(figures.titleMs)} ms after navigation; ` +
              `CPU blank page ${f(figures.cpuBlank)}%, waiting ${f(figures.cpuWaiting)}%, racing ${f(figures.cpuRacing)}% ` +
              `of a core; 20 passes ${f(figures.twentyPassesSeconds)} s of game time`);
  fs.writeFileSync(path.join(args.out, 'figures-' + (kind === 'served' ? 'served' : 'file') + '.json'), JSON.stringify(figures, null, 1));
  if (failed) {
    console.error(failed.message);
    process.exit(1);
  }
  console.log('browser test passed (' + kind + ')');
})();
