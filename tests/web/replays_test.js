// Games kept and shared in the page (browser_test.js runs these): a saved replay that the native
// build replays and records again to the same file and the same trace, an opened replay (file
// chooser) and a shared link replaying to the same screen as headless with the replay's keys
// and buttons, recordings and links that cannot be replayed refused with one message, and,
// served, the page as an installable app that plays offline after one visit.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

module.exports.tests = (browser, h) => {
  const {args, kind, withQuery, check, until, sleep, status, canvasDiffers} = h;
  const out = (name) => path.join(args.out, name);
  const replayStatus = (page) => page.evaluate(() => ({...window.kelvaneReplays}));
  const version = execFileSync(args.native, ['--version']).toString().trim().split(' ')[1];

  // The headless replay of a recording: its screenshot (base64 PNG), trace and recording again.
  function nativeReplay(keysFile, name) {
    const png = out(name + '.png');
    execFileSync(args.native, ['--headless', '--replay', keysFile, '--screenshot', png,
                               '--trace', out(name + '.jsonl'), '--record', out(name + '.again.keys')]);
    return {
      png: fs.readFileSync(png).toString('base64'),
      trace: fs.readFileSync(out(name + '.jsonl'), 'utf8'),
      again: fs.readFileSync(out(name + '.again.keys'), 'utf8'),
    };
  }
  // Runs a replay on to its end: faster and faster through the course map, and the end shown.
  async function toTheEnd(page, timeoutMs) {
    for (let i = 0; i < 5; i++) await page.keyboard.press('+');
    await until('the replay to end', async () => (await replayStatus(page)).replayEnded, timeoutMs);
  }
  // A file given to the page's chooser, or dropped on it.
  async function openFile(page, name, buffer, dropped) {
    if (!dropped) {
      await page.setInputFiles('#replay-file', {name, mimeType: 'text/plain', buffer});
      return;
    }
    await page.evaluate(({name, bytes}) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], name, {type: 'text/plain'}));
      window.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    }, {name, bytes: [...buffer]});
  }
  const newPage = async (options) => {
    // Two device pixels a CSS pixel, so that the canvas shows each picture pixel at least twice
    // as large each way and its colour can be read back exactly.
    const context = await browser.newContext({acceptDownloads: true, viewport: {width: 1400, height: 900},
                                              deviceScaleFactor: 2, ...options});
    await context.addInitScript(() => {
      window.KELVANE_KEEP_TRACE = true;
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.errors = errors;
    return page;
  };
  const closePage = (page) => page.context().close();

  let saved = null;  // the saved replay's file, for the tests after the first

  // A watch race saved in mid race: the native build replays it to the page's trace and
  // records it again to the same bytes.
  async function savedReplay() {
    console.log('a saved replay, replayed by the native build (' + kind + ')');
    const page = await newPage();
    await page.goto(withQuery('?seed=5&mode=2&length=0&difficulty=0&instructions=no'));
    const first = await until('the race clock', async () => {
      const s = await status(page);
      return s.raceClock !== null ? s.raceClock : null;
    }, 40000);
    await until('25 passes', async () => (await status(page)).raceClock >= first + 25, 20000);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-replay')]);
    saved = out('saved-' + (kind === 'served' ? 'served' : 'file') + '.keys');
    await download.saveAs(saved);
    const text = fs.readFileSync(saved, 'utf8');
    const r = await replayStatus(page);
    check(download.suggestedFilename().endsWith('.keys') && text === r.lastSaved,
          'Save replay downloads ' + download.suggestedFilename() + ' (' + text.length + ' bytes)');
    check(text.startsWith('{version ' + version + '}\n{clock ') && /\n(\{pass -?\d+\}|\{poll -?\d+ \d+\})?\{end saved 0 \d+\}\n$/.test(text),
          'it names the version and ends as a game saved in mid game: ' + text.trim().split('\n').slice(-1)[0]);
    const native = nativeReplay(saved, 'saved-native');
    check(native.again === text, 'kelvane --replay saved.keys --record again.keys: again.keys equals saved.keys');
    check(r.traceAtSave.length > 0 && native.trace === r.traceAtSave,
          'and its trace equals the page\'s trace of the game up to the save (' +
          r.traceAtSave.split('\n').length + ' lines)');
    check(page.errors.length === 0, 'no page errors' + (page.errors.length ? ': ' + page.errors.join('; ') : ''));
    await closePage(page);
  }

  // The saved file opened in a page in mid game: it replays with the window's replay keys and
  // ends on the screen the headless replay ends on.
  async function openedReplay() {
    console.log('an opened replay, with its keys and buttons (' + kind + ')');
    const page = await newPage();
    await page.goto(withQuery(''));
    await until('the seed question', async () => (await status(page)).waiting, 10000);
    await openFile(page, 'saved.keys', fs.readFileSync(saved), false);
    await until('the replay', async () => (await replayStatus(page)).replaying, 5000);
    check(await page.isVisible('#replay-bar'), 'the replay bar shows');
    await page.keyboard.press('+');
    await page.keyboard.press('+');
    check((await replayStatus(page)).replaySpeed === 4, '+ twice: four times as fast');
    await page.click('#replay-slower');
    check((await replayStatus(page)).replaySpeed === 2, 'the Slower button: twice as fast');
    await until('the race', async () => (await status(page)).raceClock !== null, 30000);
    await page.keyboard.press(' ');
    await sleep(300);
    const pausedAt = (await status(page)).raceClock;
    await sleep(1000);
    check((await replayStatus(page)).replayPaused && (await status(page)).raceClock === pausedAt,
          'Space pauses the replay at race clock ' + pausedAt);
    await page.keyboard.press('ArrowRight');
    await until('one pass on', async () => (await status(page)).raceClock === pausedAt + 1, 3000);
    await sleep(600);
    check((await status(page)).raceClock === pausedAt + 1 && (await replayStatus(page)).replayPaused,
          'Right steps one race pass and pauses again');
    await page.click('#replay-step');
    await until('another pass on', async () => (await status(page)).raceClock === pausedAt + 2, 3000);
    check(true, 'the Step button steps too');
    await page.click('#replay-pause');
    await toTheEnd(page, 30000);
    const native = nativeReplay(saved, 'opened-native');
    check((await canvasDiffers(page, native.png, 3000)) === 0,
          'the replay ends on the screen of the headless replay');
    check((await replayStatus(page)).trace === native.trace, 'with the trace of the headless replay');
    await page.keyboard.press('F9');
    await until('the pause', async () => (await status(page)).paused, 2000);
    await page.keyboard.press('x');
    await until('a new game', async () => !(await replayStatus(page)).replaying &&
                (await status(page)).waiting, 10000);
    check(!(await page.isVisible('#replay-bar')), 'any key after its end: a new game, the bar gone');
    check(!(await status(page)).paused && (await page.textContent('#pause')).startsWith('Pause'),
          'and the pause of the replay is not carried over');
    check(page.errors.length === 0, 'no page errors' + (page.errors.length ? ': ' + page.errors.join('; ') : ''));
    await closePage(page);
  }

  // Copy link: the whole recording in the fragment; the link replays the game as headless.
  // A two-player match lost by running off the course, replayed in the page: at its end the
  // Chart button shows the race chart, whose table has the rows of the native chart's.
  async function chartOfAReplay() {
    console.log('the race chart of a replayed match (' + kind + ')');
    const keys = out('run-off.keys');
    execFileSync(args.native, ['--headless', '--seed', '5', '--mode', '3', '--length', '0',
                               '--difficulty', '9', '--no-instructions', '--type',
                               '{pass -14}A{pass -13}D', '--record', keys]);
    execFileSync(args.native, ['--headless', '--replay', keys, '--chart', out('run-off.pdf')]);
    execFileSync('pdftotext', ['-layout', out('run-off.pdf'), out('run-off.txt')]);
    const squeezed = (line) => line.replace(/ +/g, ' ').trim();
    const native = fs.readFileSync(out('run-off.txt'), 'utf8').split('\n').map(squeezed);

    const page = await newPage();
    await page.goto(withQuery(''));
    await until('the seed question', async () => (await status(page)).waiting, 10000);
    await openFile(page, 'run-off.keys', fs.readFileSync(keys), false);
    await until('the replay', async () => (await replayStatus(page)).replaying, 5000);
    await toTheEnd(page, 60000);
    await until('the Chart button', () => page.isVisible('#chart-button'), 10000);
    // The guide follows a replay too, a game after the first of the page.
    const events = (await status(page)).guideEvents;
    check(events.includes('AUSTRALIA II ran off the course: LIBERTY wins the match on protest'),
          'the guide followed the replay to its end: ' + JSON.stringify(events.slice(-2)));
    await page.click('#chart-button');
    check(await page.isVisible('#chart-svg svg'), 'the Chart button shows the chart over the picture');
    await page.screenshot({path: out('chart-page-' + kind + '.png')});
    // The table: from its heading "Point" on, a row per baseline.
    const rows = await page.evaluate(() => {
      const texts = [...document.querySelectorAll('#chart-svg svg text')];
      const at = texts.findIndex((t) => t.textContent === 'Point');
      const rows = [];
      let y = null;
      for (const t of texts.slice(at < 0 ? texts.length : at)) {
        if (t.getAttribute('y') !== y) rows.push([]);
        y = t.getAttribute('y');
        rows[rows.length - 1].push(t.textContent);
      }
      return rows.map((r) => r.join(' '));
    });
    check(rows.length === 8, 'the table has its heading, the start, five marks and the finish: ' +
          rows.length + ' rows');
    const missing = rows.map(squeezed).filter((row) => !native.includes(row));
    check(missing.length === 0, 'every row is a row of the native chart' +
          (missing.length ? ': not ' + JSON.stringify(missing) : ''));
    check(page.errors.length === 0, 'no page errors');
    await closePage(page);
  }

  async function sharedLink() {
    console.log('a game shared by a link (' + kind + ')');
    const page = await newPage();
    if (kind === 'served') await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.goto(withQuery('?seed=7&mode=1&length=0&difficulty=0&instructions=no'));
    const first = await until('the race clock', async () => {
      const s = await status(page);
      return s.raceClock !== null ? s.raceClock : null;
    }, 40000);
    await page.keyboard.press('M');
    await until('a pass', async () => (await status(page)).raceClock >= first + 2, 5000);
    await page.keyboard.press('J');
    await until('passes', async () => (await status(page)).raceClock >= first + 8, 5000);
    await page.click('#copy-link');
    const link = await until('the link', async () => (await replayStatus(page)).lastLink, 5000);
    const fragment = new URL(link).hash;
    check(fragment.startsWith('#replay=') && link.length <= 16384,
          'Copy link: ' + link.length + ' characters of address');
    if ((await replayStatus(page)).message.includes('is copied')) {
      if (kind === 'served') {
        check((await page.evaluate(() => navigator.clipboard.readText())) === link, 'the link is on the clipboard');
      } else {
        check(true, 'the link is on the clipboard');
      }
    } else {
      check(await page.isVisible('#link-text') && (await page.inputValue('#link-text')) === link,
            'without a clipboard, the link is shown to be copied by hand');
    }
    const recording = zlib.inflateRawSync(Buffer.from(fragment.slice('#replay='.length), 'base64url')).toString();
    check(recording.startsWith('{version ' + version + '}') && /\{end saved 0 \d+\}\n$/.test(recording),
          'the fragment holds the whole recording with its version');
    const keys = out('link-' + (kind === 'served' ? 'served' : 'file') + '.keys');
    fs.writeFileSync(keys, recording);
    await closePage(page);

    const opened = await newPage();
    await opened.goto(link);
    await until('the replay', async () => (await replayStatus(opened)).replaying, 10000);
    await toTheEnd(opened, 40000);
    const native = nativeReplay(keys, 'link-native');
    check((await canvasDiffers(opened, native.png, 3000)) === 0, 'the link replays to the screen of the headless replay');
    check(native.again === recording, 'which records again to the link\'s recording');
    check(opened.errors.length === 0, 'no page errors' + (opened.errors.length ? ': ' + opened.errors.join('; ') : ''));
    await closePage(opened);
  }

  // Recordings that cannot be replayed: one message each, and the game under way goes on.
  const badRecordings = [
    {name: 'wrong form', file: 'bad.keys', text: '{version ' + version + '}\n{clock 08:00:00}\ny1{Entr}\n{end saved 0 1}\n',
     says: ['"bad.keys"', 'line 3, column 3', 'unknown key name']},
    {name: 'binary', file: 'picture.png', bytes: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0]),
     says: ['"picture.png"', 'binary', 'byte 0x89 at line 1, column 1']},
    {name: 'cut', file: 'cut.keys', text: '{version ' + version + '}\n{clock 08:00:00}\nN\n',
     says: ['"cut.keys"', 'cut short']},
    {name: 'too big', file: 'big.keys', bytes: Buffer.alloc(3 * 1024 * 1024, 'N'), says: ['"big.keys"', 'too big']},
    {name: 'empty', file: 'empty.keys', text: '', says: ['"empty.keys"', 'empty'], dropped: true},
  ];
  async function badRecording() {
    console.log('recordings refused (' + kind + ')');
    const page = await newPage();
    await page.goto(withQuery(''));
    await until('the seed question', async () => (await status(page)).waiting, 10000);
    for (const bad of badRecordings) {
      await openFile(page, bad.file, bad.bytes || Buffer.from(bad.text), bad.dropped);
      const said = await until('the message', async () => {
        const m = (await replayStatus(page)).message;
        return m && m.includes(bad.file) ? m : null;
      }, 5000);
      check(bad.says.every((part) => said.includes(part)) && await page.isVisible('#replay-note'),
            bad.name + (bad.dropped ? ' (dropped)' : '') + ': ' + said);
      check(!(await replayStatus(page)).replaying && (await status(page)).screen === 'seed question',
            'the game under way goes on');
    }
    await page.keyboard.press('Y');
    await until('the seed input', async () => (await status(page)).screen === 'seed input', 3000);
    check(true, 'and takes its keys');
    check(page.errors.length === 0, 'no page errors' + (page.errors.length ? ': ' + page.errors.join('; ') : ''));
    await closePage(page);
  }

  // Links that cannot be replayed: the banner of a bad answer in the address, and a new game.
  const pack = (text) => zlib.deflateRawSync(Buffer.from(text)).toString('base64url');
  const good = fs.existsSync(path.join(__dirname, '../recordings/watch.keys'))
    ? fs.readFileSync(path.join(__dirname, '../recordings/watch.keys'), 'utf8') : '';
  const badLinks = [
    {name: 'truncated', fragment: 'replay=' + pack(good).slice(0, 40), says: 'cut short or damaged'},
    {name: 'not base64', fragment: 'replay=abc$%25def', says: 'not base64url'},
    {name: 'over the cap', fragment: 'replay=' + pack('N'.repeat(3 * 1024 * 1024)), says: 'more than 2 MB'},
    {name: 'wrong form', fragment: 'replay=' + pack('{clock 08:00:00}\n{poll 3 1}a\n{end saved 0 1}\n'),
     says: 'line 2, column 1'},
  ];
  async function badLink() {
    for (const bad of badLinks) {
      console.log('a damaged link: ' + bad.name + ' (' + kind + ')');
      const page = await newPage();
      const u = new URL(withQuery(''));
      u.hash = bad.fragment;
      await page.goto(u.toString());
      await until('the banner', () => page.isVisible('.problem'), 10000);
      const line = await page.textContent('.problem');
      check(line.includes(bad.says) && line.includes('A new game is played instead'), 'the page says: ' + line);
      await until('the seed question', async () => (await status(page)).screen === 'seed question', 10000);
      check(!(await replayStatus(page)).replaying, 'and a new game begins');
      check(page.errors.length === 0, 'no page errors' + (page.errors.length ? ': ' + page.errors.join('; ') : ''));
      await closePage(page);
    }
    // A game too long for a link says so and offers Save replay.
    const page = await newPage();
    await page.goto(withQuery(''));
    await until('the seed question', async () => (await status(page)).waiting, 10000);
    const noise = [...Array(40000)].map(() => String.fromCharCode(97 + Math.floor(Math.random() * 26))).join('');
    await page.evaluate((text) => KelvaneReplays.recordingTaken('link', text), noise);
    const said = await until('the message', async () => (await replayStatus(page)).message, 5000);
    check(said.includes('too long for a link') &&
          (await page.locator('#replay-note button', {hasText: 'Save replay'}).count()) === 1,
          'a game too long for a link: ' + said);
    await closePage(page);
  }

  // A recording of another version says so before it plays, and plays when the player wants.
  async function otherVersion() {
    console.log('a link from another version (' + kind + ')');
    const recording = fs.readFileSync(saved, 'utf8').replace(/^\{version [^}]*\}/, '{version 0.0.1}');
    const page = await newPage();
    const u = new URL(withQuery(''));
    u.hash = 'replay=' + pack(recording);
    await page.goto(u.toString());
    const said = await until('the question', async () => (await replayStatus(page)).message, 10000);
    check(said.includes('recorded by version 0.0.1') && said.includes('this is version ' + version),
          'before it plays: ' + said);
    await sleep(500);
    check(!(await replayStatus(page)).replaying && (await status(page)).screen === 'title', 'nothing plays meanwhile');
    await page.click('#replay-note button:has-text("Play it")');
    await until('the replay', async () => (await replayStatus(page)).replaying, 5000);
    check(true, '"Play it" plays it');
    await closePage(page);
  }

  // Served: the manifest and its icons, and the page offline after one visit with the server
  // stopped; a new build served is taken on the next load.
  async function offline() {
    if (kind !== 'served' || !args.dir) return;
    console.log('installable, and offline after one visit (served)');
    const dir = fs.mkdtempSync(out('offline-'));
    for (const f of fs.readdirSync(args.dir)) fs.copyFileSync(path.join(args.dir, f), path.join(dir, f));
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                   '.json': 'application/manifest+json', '.png': 'image/png'};
    const sockets = new Set();
    const server = http.createServer((req, res) => {
      let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\//, '') || 'index.html';
      const file = path.join(dir, path.basename(name));
      if (!fs.existsSync(file)) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
      res.end(fs.readFileSync(file));
    });
    server.on('connection', (s) => {
      sockets.add(s);
      s.on('close', () => sockets.delete(s));
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    const port = server.address().port;
    const stop = () => new Promise((r) => {
      server.close(r);
      for (const s of sockets) s.destroy();
    });
    const url = 'http://127.0.0.1:' + port + '/';
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    await until('the seed question', async () => (await status(page)).waiting, 10000);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const m = await (await fetch(link.href)).json();
      const sizes = [];
      for (const icon of m.icons) {
        const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
        sizes.push(icon.sizes + '=' + bitmap.width + 'x' + bitmap.height);
      }
      return {name: m.name, display: m.display, background: m.background_color, theme: m.theme_color, sizes};
    });
    check(manifest.name === 'Kelvane' && manifest.display === 'standalone' && manifest.background && manifest.theme &&
          manifest.sizes.join() === '192x192=192x192,512x512=512x512',
          'the manifest: ' + JSON.stringify(manifest));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until('the service worker to hold the page', () => page.evaluate(() => navigator.serviceWorker.controller !== null), 10000);
    check(true, 'the service worker keeps the build');
    await stop();
    const again = await context.newPage();
    const errors = [];
    again.on('pageerror', (e) => errors.push(e.message));
    await again.goto(url + '?seed=5&mode=2&length=0&difficulty=0&instructions=no');
    await until('the race, offline', async () => (await status(again)).raceClock !== null, 40000);
    check(errors.length === 0, 'the server stopped: the page loads and plays a race from what was kept');
    // A new build, served again on the same port: taken on the next load, not in mid game.
    fs.writeFileSync(path.join(dir, 'index.html'),
                     fs.readFileSync(path.join(dir, 'index.html'), 'utf8').replace('<title>Kelvane</title>', '<title>Kelvane, new build</title>'));
    await new Promise((r) => server.listen(port, '127.0.0.1', r));
    await sleep(1500);
    check((await again.title()) === 'Kelvane' && (await status(again)).raceClock !== null, 'a game under way keeps its build');
    await again.reload();
    await until('the new build', async () => (await again.title()) === 'Kelvane, new build', 10000);
    check(true, 'the next load takes the new build');
    await stop();
    await context.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }

  return [
    ['saved-replay', savedReplay],
    ['opened-replay', async () => {
      if (!saved) await savedReplay();
      await openedReplay();
    }],
    ['shared-link', sharedLink],
    ['bad-recording', badRecording],
    ['bad-link', badLink],
    ['other-version', async () => {
      if (!saved) await savedReplay();
      await otherVersion();
    }],
    ['offline', offline],
    ['chart', chartOfAReplay],
  ];
};
