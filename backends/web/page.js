// The page around the game: the canvas, keys, sound, full screen, on-screen keys, key maps, the
// page's own controls (pause, the pace, fast forward, help, sound, full screen, the guide: keys
// and buttons, never the game's keys), the settings it remembers and the read-only status object `window.kelvane`. The game's backend (web_backend.cpp) calls the
// functions of `KelvanePage`; everything here is the page's own and never draws into the game's
// screen.
'use strict';

const KelvanePage = (() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const screenBox = $('screen-box');
  const context2d = canvas.getContext('2d', {alpha: false});

  const state = {
    screen: 'title',
    playMode: -1,
    raceClock: null,
    waiting: false,
    ended: false,
    firstFrameMs: null,
    tones: 0,
    problems: [],
    paused: false,
    fastForward: false,
    help: false,
    speed: 1,
    keysWaiting: 0,
  };
  const wayNames = ['one player', 'watch', 'two players'];

  // --- Settings kept in the browser: a storage that is full or refused leaves the defaults ---
  const settingsKey = 'kelvane.settings';
  const settings = (() => {
    try {
      const kept = JSON.parse(window.localStorage.getItem(settingsKey));
      return kept && typeof kept === 'object' ? kept : {};
    } catch (error) {
      return {};
    }
  })();
  function remember(name, value) {
    settings[name] = value;
    try {
      window.localStorage.setItem(settingsKey, JSON.stringify(settings));
    } catch (error) {
      // Not kept (private mode, full, refused): the setting holds for this visit.
    }
  }

  // --- Time: the game's clock stands still while the tab is hidden ---
  const startMs = performance.now();
  let hiddenTotal = 0;
  let hiddenSince = document.hidden ? startMs : null;
  function gameMs() {
    const now = performance.now();
    return now - startMs - hiddenTotal - (hiddenSince !== null ? now - hiddenSince : 0);
  }

  // --- Waits: resolved by a timeout, a key, or the tab being shown again ---
  let wake = null;
  const channel = new MessageChannel();
  let channelResolve = null;
  channel.port1.onmessage = () => {
    const r = channelResolve;
    channelResolve = null;
    if (r) r();
  };
  function wakeUp() {
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }
  function wait(ms) {
    return new Promise((resolve) => {
      let timer = null;
      let done = false;
      const finish = () => {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        wake = null;
        resolve();
      };
      wake = finish;
      if (document.hidden) return;  // until the tab is shown again
      if (ms <= 0) {
        channelResolve = finish;
        channel.port2.postMessage(0);
      } else {
        timer = setTimeout(finish, ms);
      }
    });
  }

  // --- Sound: square waves at their start times, once the browser allows sound ---
  // A running audio context costs CPU even when silent, so it is suspended when no tone has
  // been due for a while and resumed for the next one (its clock stands still meanwhile, so
  // tones keep their spacing).
  let audio = null;
  let master = null;
  let muted = settings.muted === true;
  let allowed = false;  // the browser has let the context run once
  let idleTimer = null;
  let busyUntil = 0;  // the context's time when the last tone ends
  const volume = 0.12;
  const idleSeconds = 2;
  function unlockAudio() {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    if (!audio) {
      audio = new AudioContextClass();
      master = audio.createGain();
      master.gain.value = muted ? 0 : volume;
      master.connect(audio.destination);
      audio.onstatechange = () => {
        if (audio.state === 'running' && !allowed) {
          allowed = true;
          idleLater();
        }
        showSoundState();
      };
    }
    if (audio.state === 'suspended' && !document.hidden && !allowed) audio.resume().catch(() => {});
  }
  function idleLater() {
    if (idleTimer !== null) clearTimeout(idleTimer);
    const wait = Math.max(0, busyUntil - audio.currentTime) + idleSeconds;
    idleTimer = setTimeout(() => {
      idleTimer = null;
      if (audio.currentTime >= busyUntil && audio.state === 'running') audio.suspend();
    }, wait * 1000);
  }
  function soundOn() {
    return allowed && !muted;
  }
  function showSoundState() {
    // The hint keeps its room once sound is allowed: the first tap that allows it must not move
    // the keys from under the finger before its click lands.
    $('sound-hint').style.visibility = allowed ? 'hidden' : 'visible';
    $('mute-label').textContent = muted ? 'Sound: off' : 'Sound: on';
    $('mute').setAttribute('aria-pressed', muted ? 'true' : 'false');
  }
  const playing = new Set();  // tones handed over and not yet over
  function tone(delay, duration, frequency) {
    if (!allowed || muted || document.hidden) return;
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const at = audio.currentTime + Math.max(0, delay);
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    oscillator.connect(master);
    oscillator.start(at);
    oscillator.stop(at + duration);
    playing.add(oscillator);
    oscillator.onended = () => playing.delete(oscillator);
    busyUntil = Math.max(busyUntil, at + duration);
    state.tones++;
    idleLater();
  }
  // The pace changed: the game hands the tones over again.
  function cutTones() {
    for (const oscillator of playing) oscillator.stop();
    playing.clear();
    if (audio) busyUntil = audio.currentTime;
  }
  function resumeSound() {
    if (audio && allowed && !state.paused && !state.help && !document.hidden &&
        audio.currentTime < busyUntil) {
      audio.resume().catch(() => {});
    }
  }

  // --- Keys: the game's key-downs, and the on-screen keys, go into one queue ---
  const keyQueue = [];
  let namedKeys = new Set(['Enter', 'Escape', 'Backspace']);
  function pushKey(ctrl, alt, key) {
    keyQueue.push((ctrl ? '1' : '0') + (alt ? '1' : '0') + ' ' + key);
    wakeUp();
  }
  function gameTakes(e) {
    if (e.key.length === 1) {
      const code = e.key.charCodeAt(0);
      if (code < 32 || code > 126) return false;
      if (e.ctrlKey && !e.altKey) return /^[a-zA-Z]$/.test(e.key);
      return true;
    }
    return namedKeys.has(e.key);
  }
  // The page's controls go to the game's backend in the same queue, as "!" and a name.
  function pushControl(name) {
    keyQueue.push('!' + name);
    wakeUp();
  }
  let fastHeld = false;
  function holdFastForward(held) {
    if (held === fastHeld) return;
    fastHeld = held;
    pushControl(held ? 'fast 1' : 'fast 0');
  }
  // The page's own keys, as the window's: what each does, once a press.
  const pageKeys = {
    F1: () => pushControl('help'),
    F2: () => KelvaneGuide.toggle(),
    F7: () => pushControl('slower'),
    F8: () => pushControl('faster'),
    F9: () => pushControl('pause'),
    Pause: () => pushControl('pause'),
    F10: () => holdFastForward(true),
    F11: () => toggleFullScreen(),
    F12: () => toggleMute(),
  };
  window.addEventListener('keydown', (e) => {
    unlockAudio();
    if (e.metaKey || e.isComposing) return;
    const pageKey = e.key === 'Enter' && e.altKey ? pageKeys.F11 : pageKeys[e.key];
    if (pageKey) {
      e.preventDefault();
      if (!e.repeat && !state.ended) pageKey();
      return;
    }
    if (state.ended || !gameTakes(e)) return;
    e.preventDefault();
    // A key held down since the race (N steers boat 2) never answers the race-again question,
    // nor is it kept over and over while the game is paused.
    if (e.repeat && (state.screen === 'race again question' || state.paused || state.help)) return;
    pushKey(e.ctrlKey, e.altKey, e.key);
  });
  window.addEventListener('keyup', (e) => {
    if (e.key === 'F10') holdFastForward(false);
  });
  // The key-up of a held F10 goes elsewhere.
  window.addEventListener('blur', () => holdFastForward(false));
  window.addEventListener('pointerdown', unlockAudio);

  // --- The canvas: the largest 4:3 box that fits (the room for it is page_layout.js's) ---
  function fit() {
    let width;
    let height;
    if (document.fullscreenElement === screenBox) {
      width = window.innerWidth;
      height = window.innerHeight - ($('fs-note').offsetHeight || 0);
    } else {
      ({width, height} = KelvaneLayout.room());
    }
    width = Math.max(160, Math.min(width, height * 4 / 3));
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(width * 3 / 4) + 'px';
    sizeCanvas(Math.floor(width), Math.floor(width * 3 / 4));
    if (state.help) placeHelp();
  }

  // --- The help over the picture, dimmed: its lines come from the game ---
  function placeHelp() {
    const help = $('help');
    const w = canvas.offsetWidth;
    const h = canvas.offsetHeight;
    help.style.left = canvas.offsetLeft + 'px';
    help.style.top = canvas.offsetTop + 'px';
    help.style.width = w + 'px';
    help.style.height = h + 'px';
    const lines = $('help-text').textContent.split('\n');
    const longest = Math.max(...lines.map((l) => l.length));
    const size = Math.min(h / (lines.length + 1) / 1.2, w / (longest + 2) / 0.6);
    $('help-text').style.fontSize = Math.max(6, Math.floor(size * 10) / 10) + 'px';
  }
  $('help').addEventListener('click', () => pushControl('help'));

  // What the game's backend says is on: paused, fast forward, the help (its text, or none), the
  // chosen pace (kept for the next visit when the player chose it).
  function controls(paused, fast, helpText, speed, keep) {
    state.paused = paused;
    state.fastForward = fast;
    state.speed = speed;
    $('pace-label').textContent = Math.round(speed * 100) / 100 + 'x';
    if (keep && settings.speed !== speed) remember('speed', speed);
    showKeysWaiting();
    state.help = helpText !== '';
    $('pause').setAttribute('aria-pressed', paused ? 'true' : 'false');
    $('pause-label').textContent = paused ? 'Go on' : 'Pause';
    $('fast').setAttribute('aria-pressed', fast ? 'true' : 'false');
    $('help-button').setAttribute('aria-pressed', state.help ? 'true' : 'false');
    $('help').hidden = !state.help;
    if (state.help) {
      $('help-text').textContent = helpText;
      placeHelp();
    }
    if (paused || state.help) {
      if (audio && audio.state === 'running') audio.suspend();
    } else {
      resumeSound();
    }
  }
  window.addEventListener('resize', fit);
  // Keys typed while the game is paused wait for it to go on.
  function showKeysWaiting() {
    const n = state.keysWaiting;
    $('keys-waiting').hidden = n === 0 || !(state.paused || state.help);
    $('keys-waiting').textContent = 'paused, ' + n + (n === 1 ? ' key' : ' keys') + ' waiting';
  }

  // --- The picture: the game draws it at the size shown, in device pixels, and hands over only
  // the rows that changed, so the browser neither scales it again nor redraws it while it
  // stands. The rows are kept in one picture of the canvas's size and put at the next animation
  // frame, all at once: however often the game draws, the browser makes at most one frame of
  // it a frame ---
  let picture = null;  // ImageData: the canvas's pixels as the game last handed them over
  let bands = [];  // [first row, row after] of it not yet on the canvas, apart and in order
  let frameAsked = false;
  function sizeCanvas(cssWidth, cssHeight) {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(cssWidth * ratio));
    const h = Math.max(1, Math.round(cssHeight * ratio));
    if (canvas.width === w && canvas.height === h) return;
    canvas.width = w;  // which clears it: the game draws it all again at once
    canvas.height = h;
    picture = null;  // and rows handed over for the old size are not put
    wakeUp();
  }
  function putRows(pixels, width, height, y, rows) {
    if (!picture || picture.width !== width || picture.height !== height) {
      picture = new ImageData(width, height);  // the game hands over all of it after a resize
      bands = [];
    }
    picture.data.set(pixels, y * width * 4);
    bands = mergedBands(bands, y, y + rows);
    if (!frameAsked) requestAnimationFrame(putBands);
    frameAsked = true;
  }
  // `bands` with rows from .. to - 1 added: the bands they meet or touch become one.
  function mergedBands(bands, from, to) {
    const out = [];
    for (const [a, b] of bands) {
      if (b < from || a > to) {
        out.push([a, b]);
      } else {
        from = Math.min(from, a);
        to = Math.max(to, b);
      }
    }
    out.push([from, to]);
    return out.sort((x, y) => x[0] - y[0]);
  }
  function putBands() {
    frameAsked = false;
    if (picture) {
      for (const [from, to] of bands) {
        context2d.putImageData(picture, 0, 0, 0, from, picture.width, to - from);
      }
      if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
    }
    bands = [];
  }

  // --- Hidden tab: time, waits and sound stop; all go on when it is shown again ---
  document.addEventListener('visibilitychange', () => {
    const now = performance.now();
    if (document.hidden) {
      if (hiddenSince === null) hiddenSince = now;
      if (audio && audio.state === 'running') audio.suspend();
    } else {
      if (hiddenSince !== null) hiddenTotal += now - hiddenSince;
      hiddenSince = null;
      resumeSound();
      wakeUp();
    }
  });

  // --- Full screen, with Escape held for the game where the browser allows it ---
  async function toggleFullScreen() {
    if (document.fullscreenElement) {
      await document.exitFullscreen();
      return;
    }
    try {
      await screenBox.requestFullscreen({navigationUI: 'hide'});
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock(['Escape']);
    } catch (error) {
      // Full screen refused (an iframe without permission): the page stays as it is.
    }
  }
  $('fullscreen').addEventListener('click', (e) => {
    e.currentTarget.blur();
    unlockAudio();
    toggleFullScreen();
  });
  document.addEventListener('fullscreenchange', () => {
    const full = document.fullscreenElement === screenBox;
    $('fs-note').hidden = !full;
    if (!full && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    fit();
  });

  function toggleMute() {
    muted = !muted;
    remember('muted', muted);
    unlockAudio();
    if (master) master.gain.value = muted ? 0 : volume;
    showSoundState();
  }
  $('mute').addEventListener('click', (e) => {
    e.currentTarget.blur();
    toggleMute();
  });
  for (const [id, name] of [['pause', 'pause'], ['help-button', 'help'], ['slower', 'slower'],
                            ['faster', 'faster']]) {
    $(id).addEventListener('click', (e) => {
      e.currentTarget.blur();
      unlockAudio();
      pushControl(name);
    });
  }
  // Fast forward while the button is held down.
  const fastButton = $('fast');
  fastButton.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    unlockAudio();
    fastButton.setPointerCapture(e.pointerId);
    holdFastForward(true);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    fastButton.addEventListener(type, () => holdFastForward(false));
  }
  fastButton.addEventListener('contextmenu', (e) => e.preventDefault());

  // --- Embedded in another page: a click gives the game the keys ---
  const embedded = window.self !== window.top;
  function showFocusHint() {
    $('focus-hint').hidden = !(embedded && !document.hasFocus());
  }
  window.addEventListener('focus', showFocusHint);
  window.addEventListener('blur', showFocusHint);
  canvas.addEventListener('pointerdown', () => {
    window.focus();
    showFocusHint();
  });

  // --- Key maps and on-screen keys, from the game's own tables ---
  let tables = null;
  const touchCapable = navigator.maxTouchPoints > 0 || 'ontouchstart' in window ||
                       (window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  $('touch').hidden = typeof settings.touch === 'boolean' ? !settings.touch : !touchCapable;
  $('touch-toggle').addEventListener('click', (e) => {
    e.currentTarget.blur();
    $('touch').hidden = !$('touch').hidden;
    remember('touch', !$('touch').hidden);
    fit();
  });

  function keyName(key) {
    return (tables && tables.names[key]) || key;
  }
  function element(tag, text, className) {
    const el = document.createElement(tag);
    if (text !== undefined) el.textContent = text;
    if (className) el.className = className;
    return el;
  }
  function table(caption, headings, rows) {
    const t = element('table');
    t.appendChild(element('caption', caption));
    const head = element('tr');
    for (const h of headings) head.appendChild(element('th', h));
    t.appendChild(head);
    for (const row of rows) {
      const tr = element('tr');
      for (const cell of row) tr.appendChild(element('td', cell));
      t.appendChild(tr);
    }
    return t;
  }
  function buildLegend() {
    const legend = $('legend');
    legend.replaceChildren();
    const both = (a, b) => (a === b ? keyName(a) : keyName(a) + ' ' + keyName(b));
    legend.appendChild(table('Keys in a race', ['Does', 'One player', 'Boat 1', 'Boat 2'],
        tables.commands.map((c) => [c.meaning, both(c.solo, c.soloAlt), both(c.left, c.leftAlt),
                                    both(c.right, c.rightAlt)])));
    const note = element('p', 'Boat 1 and Boat 2: two players at one keyboard.', 'legend-note');
    legend.appendChild(note);
    legend.appendChild(table('Any time in a race', ['Does', 'Key'],
        tables.special.map((s) => [s.meaning, s.key])));
  }

  // An on-screen key: {label, caption, title, ctrl, key} of KelvaneLayout.arrange.
  function touchKey(k) {
    const b = element('button', k.label, 'touch-key');
    if (k.caption) b.appendChild(element('small', k.caption));
    if (k.label.length > 1) b.classList.add('touch-long');
    b.type = 'button';
    b.tabIndex = -1;
    b.title = k.title;
    b.dataset.key = k.ctrl ? 'Ctrl+' + k.key.toUpperCase() : k.key;
    b.addEventListener('click', (e) => {
      e.preventDefault();
      unlockAudio();
      pushKey(k.ctrl, false, k.key);
    });
    return b;
  }
  function buildTouch() {
    const touch = $('touch');
    touch.replaceChildren();
    if (!tables) return;
    const arranged = KelvaneLayout.arrange(tables, state.playMode, keyName);
    for (const name of ['answers', 'left', 'right']) {
      const group = arranged[name];
      if (!group) continue;
      const box = element('div', undefined, 'touch-group touch-' + name);
      box.dataset.cols = group.cols;
      if (group.label) box.appendChild(element('span', group.label, 'touch-heading'));
      const keys = element('div', undefined, 'touch-keys');
      for (const k of group.keys) keys.appendChild(touchKey(k));
      box.appendChild(keys);
      touch.appendChild(box);
    }
    fit();
  }

  // --- The status object, read-only, for tests and hints ---
  // The latest keys the game took into its key buffer, as it holds them ("\r" for Enter), and
  // how many it took in all.
  const keysTaken = [];
  let keysTakenCount = 0;
  const status = {};
  const getters = {
    screen: () => state.screen,
    playMode: () => state.playMode,
    wayOfPlay: () => (state.playMode >= 0 ? wayNames[state.playMode] : null),
    raceClock: () => state.raceClock,
    soundOn: () => soundOn(),
    muted: () => muted,
    paused: () => state.paused,
    helpShown: () => state.help,
    helpText: () => (state.help ? $('help-text').textContent : null),
    fastForward: () => state.fastForward,
    speed: () => state.speed,
    keysWaiting: () => state.keysWaiting,
    waiting: () => state.waiting,
    ended: () => state.ended,
    hidden: () => document.hidden,
    gameTime: () => gameMs() / 1000,
    firstFrameMs: () => state.firstFrameMs,
    tones: () => state.tones,
    problems: () => state.problems.slice(),
    guideShown: () => KelvaneGuide.shown(),
    guideText: () => KelvaneGuide.text(),
    guideEvents: () => KelvaneGuide.events(),
    keysTaken: () => keysTaken.slice(),
    keysTakenCount: () => keysTakenCount,
  };
  for (const [name, get] of Object.entries(getters)) {
    Object.defineProperty(status, name, {get, enumerable: true});
  }
  Object.defineProperty(window, 'kelvane', {value: Object.freeze(status), writable: false});

  showSoundState();
  showFocusHint();
  KelvaneGuide.attach({settings, remember, pushControl, relayout: fit});
  fit();

  return {
    now: () => gameMs() / 1000,
    secondsOfDay: () => {
      const d = new Date();
      return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds();
    },
    takeKey: () => (keyQueue.length > 0 ? keyQueue.shift() : null),
    keyTaken: (key) => {
      keysTaken.push(key);
      keysTakenCount++;
      if (keysTaken.length > 32) keysTaken.shift();
    },
    wait,
    canvasSize: () => canvas.width * 65536 + canvas.height,
    putRows,
    tone,
    cutTones,
    controls,
    keysWaiting: (n) => {
      state.keysWaiting = n;
      showKeysWaiting();
    },
    keptSpeed: () => (typeof settings.speed === 'number' ? settings.speed : 0),
    // Every change of screen or question, and every race pass with its race clock.
    shown: (screen, playMode, raceClock) => {
      const modeChanged = playMode !== state.playMode;
      state.screen = screen;
      state.playMode = playMode;
      if (screen === 'race') state.raceClock = raceClock;
      if (modeChanged) buildTouch();
    },
    waiting: (waiting) => {
      state.waiting = waiting;
    },
    tables: (json) => {
      tables = JSON.parse(json);
      namedKeys = new Set(tables.namedKeys);
      buildLegend();
      buildTouch();
    },
    addressParams: () => {
      const lines = [];
      // Encoded again, so that a line end or a zero byte of a value reaches the game's checks.
      for (const [name, value] of new URLSearchParams(window.location.search)) {
        lines.push(encodeURIComponent(name) + '=' + encodeURIComponent(value));
      }
      return lines.join('\n');
    },
    problem: (line) => {
      state.problems.push(line);
      $('problems').appendChild(element('p', line, 'problem'));
      fit();
    },
    // Another game begins in the page (a replay, or a new game after one).
    begun: () => {
      state.ended = false;
      state.raceClock = null;
      KelvaneGuide.begun();
      $('end-note').hidden = true;
    },
    // One of the page's controls, from a button of another part of the page.
    control: pushControl,
    ended: (code, message) => {
      state.ended = true;
      $('end-note').textContent = message;
      $('end-note').hidden = false;
    },
  };
})();
