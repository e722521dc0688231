// Games to keep and share: "Save replay" downloads the recording of the game so far, "Open
// replay" (a file chooser, or a file dropped on the page) plays a recording with the replay's
// keys and buttons, "Copy link" puts the whole recording into the address's fragment
// (compressed, so no server ever sees it) and such a link replays its game. The recordings
// come from the game's recorder (web_main.cpp) and are checked by the game before they play;
// this file only moves their bytes. Also registers the service worker that keeps the page for
// use offline, where the page has its manifest (not the single file that opens from disk).
'use strict';

const KelvaneReplays = (() => {
  const $ = (id) => document.getElementById(id);
  const linkName = 'replay';
  const mostLinkChars = 16 * 1024;     // an address every browser takes
  const mostBytes = 2 * 1024 * 1024;   // as the game's own check (web_replay.h)

  const state = {
    version: null,
    replaying: false,
    replayPaused: false,
    replaySpeed: 1,
    replayEnded: false,
    lastLink: null,
    lastSaved: null,
    traceAtSave: null,
    message: null,
  };
  let trace = [];
  let opened = null;  // the bytes of the file opened, until the game takes them
  let openedName = '';

  function element(tag, text, attributes) {
    const el = document.createElement(tag);
    if (text !== undefined) el.textContent = text;
    for (const [name, value] of Object.entries(attributes || {})) el.setAttribute(name, value);
    return el;
  }
  function button(id, label, key, title) {
    const b = element('button', undefined, {id, type: 'button', title: title || ''});
    b.appendChild(document.createTextNode(label + (key ? ' ' : '')));
    if (key) b.appendChild(element('kbd', key));
    return b;
  }

  // --- The buttons, in one place of the page's header ---
  const box = $('replays');
  const style = element('style');
  style.textContent =
      '#replays { display: contents; }\n' +
      '#replay-bar { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; margin: 4px 14px; }\n' +
      '#replay-bar[hidden], #replay-note[hidden] { display: none; }\n' +
      '#replay-state { color: #fc6; min-width: 9em; }\n' +
      '#replay-note { margin: 4px 14px; padding: 4px 8px; border-left: 4px solid #6cf; background: #222; }\n' +
      '#replay-note button { margin-left: 8px; }\n' +
      '#link-text { width: 100%; box-sizing: border-box; margin-top: 4px; font: 12px monospace; }\n' +
      'body.dropping #screen-box { outline: 3px dashed #6cf; }\n';
  document.head.appendChild(style);
  const saveButton = button('save-replay', 'Save replay', '', 'Download the recording of the game so far');
  const openButton = button('open-replay', 'Open replay', '', 'Play a recording (or drop one on the page)');
  const linkButton = button('copy-link', 'Copy link', '', 'Copy an address that replays this game');
  const chooser = element('input', undefined, {type: 'file', accept: '.keys,text/plain', id: 'replay-file', hidden: ''});
  if (box) box.append(saveButton, openButton, linkButton, chooser);

  // A note under the header: what went wrong, a question, or the link made.
  const note = element('div', undefined, {id: 'replay-note', hidden: '', role: 'status'});
  // The replay's own buttons, as the window's replay keys.
  const bar = element('div', undefined, {id: 'replay-bar', hidden: ''});
  const stateLabel = element('span', 'Replay', {id: 'replay-state'});
  const replayButtons = [
    ['replay-pause', 'Pause', 'Space', ' '],
    ['replay-step', 'Step', '\u2192', 'ArrowRight'],
    ['replay-slower', 'Slower', '-', '-'],
    ['replay-faster', 'Faster', '+', '+'],
    ['replay-quit', 'Quit', 'Esc', 'Escape'],
  ];
  bar.appendChild(stateLabel);
  for (const [id, label, key, sends] of replayButtons) {
    const b = button(id, label, key);
    b.addEventListener('click', (e) => {
      e.currentTarget.blur();
      KelvanePage.control('replay ' + sends);
    });
    bar.appendChild(b);
  }
  const problems = $('problems');
  if (problems) {
    problems.before(bar);
    problems.before(note);
  }

  function say(text, actions) {
    state.message = text;
    note.replaceChildren(element('span', text));
    for (const [label, act] of actions || []) {
      const b = element('button', label, {type: 'button'});
      b.addEventListener('click', (e) => {
        e.currentTarget.blur();
        act();
      });
      note.appendChild(b);
    }
    note.hidden = false;
    refit();
  }
  function hush() {
    note.hidden = true;
    state.message = null;
    refit();
  }
  // The picture fits what is left of the window below the notes and the replay bar.
  function refit() {
    window.dispatchEvent(new Event('resize'));
  }

  // --- Save replay and Copy link: the game hands over its recording ---
  saveButton.addEventListener('click', (e) => {
    e.currentTarget.blur();
    KelvanePage.control('save');
  });
  linkButton.addEventListener('click', (e) => {
    e.currentTarget.blur();
    KelvanePage.control('link');
  });
  function fileName() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return 'kelvane-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
           two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.keys';
  }
  function download(text) {
    const url = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
    const a = element('a', undefined, {href: url, download: fileName()});
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // base64url of bytes, and back (null when the text is no base64url).
  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  // The bytes inflated, or a reason: cut short, damaged, or more than the cap.
  async function inflate(bytes) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const parts = [];
    let size = 0;
    try {
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        size += value.length;
        if (size > mostBytes) {
          reader.cancel().catch(() => {});
          return {problem: 'it holds more than ' + mostBytes / (1024 * 1024) + ' MB'};
        }
        parts.push(value);
      }
    } catch (error) {
      return {problem: 'it is cut short or damaged'};
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const p of parts) {
      out.set(p, at);
      at += p.length;
    }
    return {bytes: out};
  }

  async function makeLink(text) {
    const packed = toBase64Url(await deflate(new TextEncoder().encode(text)));
    // The recording holds the answers: the link needs no others.
    const url = new URL(window.location.href);
    url.search = '';
    url.hash = linkName + '=' + packed;
    const link = url.toString();
    if (link.length > mostLinkChars) {
      state.lastLink = null;
      say('This game is too long for a link (' + Math.ceil(link.length / 1024) + ' KB of address, ' +
          mostLinkChars / 1024 + ' KB at most). Save it as a file instead.',
          [['Save replay', () => KelvanePage.control('save')]]);
      return;
    }
    state.lastLink = link;
    let copied = false;
    try {
      if (navigator.clipboard && window.isSecureContext) {
        await navigator.clipboard.writeText(link);
        copied = true;
      }
    } catch (error) {
      // The browser keeps the clipboard from the page: the link is shown to be copied by hand.
    }
    say(copied ? 'The link to this game is copied (' + link.length + ' characters).'
               : 'The link to this game (copy it from here):');
    if (!copied) {
      const field = element('input', undefined, {id: 'link-text', readonly: '', value: link});
      note.appendChild(field);
      field.select();
    }
  }

  // --- Open replay: a file chosen or dropped; its bytes go to the game, which checks them ---
  async function open(file) {
    hush();
    if (!file) return;
    if (file.size > mostBytes) {
      refused('"' + file.name + '" is too big for a recording (more than ' +
              mostBytes / (1024 * 1024) + ' MB)', true);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      refused('"' + file.name + '" cannot be read', true);
      return;
    }
    opened = bytes;
    openedName = file.name;
    KelvanePage.control('open');
  }
  function refused(why, whole) {
    const text = whole ? 'Open replay: ' + why + '.'
                       : 'Open replay: "' + openedName + '" cannot be replayed: ' + why + '.';
    say(text);
  }
  openButton.addEventListener('click', (e) => {
    e.currentTarget.blur();
    chooser.value = '';
    chooser.click();
  });
  chooser.addEventListener('change', () => open(chooser.files[0]));
  window.addEventListener('dragover', (e) => {
    if (!e.dataTransfer || ![...e.dataTransfer.types].includes('Files')) return;
    e.preventDefault();
    document.body.classList.add('dropping');
  });
  window.addEventListener('dragleave', (e) => {
    if (e.relatedTarget === null) document.body.classList.remove('dropping');
  });
  window.addEventListener('drop', (e) => {
    document.body.classList.remove('dropping');
    if (!e.dataTransfer || e.dataTransfer.files.length === 0) return;
    e.preventDefault();
    open(e.dataTransfer.files[0]);
  });

  // --- The link in the address, decoded once at load ---
  const linkDecoded = (async () => {
    const hash = window.location.hash.replace(/^#/, '');
    if (!hash.startsWith(linkName + '=')) return null;
    const packed = fromBase64Url(hash.slice(linkName.length + 1));
    if (packed === null) return {problem: 'it is not base64url text'};
    if (packed.length === 0) return {problem: 'it is empty'};
    return inflate(packed);
  })();
  let linked = null;
  function linkProblem(why) {
    KelvanePage.problem('The address holds a link to a replay, but ' + why +
                        '. A new game is played instead.');
  }

  // --- The service worker, where the page is an installable app ---
  if (document.querySelector('link[rel="manifest"]') && 'serviceWorker' in navigator &&
      window.location.protocol !== 'file:') {
    navigator.serviceWorker.register('service_worker.js').catch(() => {
      // No worker (a browser that refuses it): the page plays online only.
    });
  }

  // --- The status object, read-only, for tests ---
  const status = {};
  for (const name of Object.keys(state)) {
    Object.defineProperty(status, name, {get: () => state[name], enumerable: true});
  }
  Object.defineProperty(status, 'trace', {get: () => trace.join(''), enumerable: true});
  Object.defineProperty(window, 'kelvaneReplays', {value: Object.freeze(status), writable: false});

  function showBar() {
    if (bar.hidden === state.replaying) {
      bar.hidden = !state.replaying;
      refit();
    }
    const speed = state.replaySpeed >= 1 ? state.replaySpeed + 'x' : '1/' + Math.round(1 / state.replaySpeed) + 'x';
    stateLabel.textContent = state.replayEnded ? 'Replay ended: any key quits'
                                               : 'Replay' + (state.replayPaused ? ', paused' : '') + ', ' + speed;
    $('replay-pause').firstChild.textContent = state.replayPaused ? 'Go on ' : 'Pause ';
  }

  return {
    // What the game calls (web_backend.cpp, web_main.cpp).
    version: (v) => {
      state.version = v;
    },
    begun: (replay) => {
      state.replaying = replay;
      state.replayEnded = false;
      state.replayPaused = false;
      state.replaySpeed = 1;
      trace = [];
      showBar();
      // A new game is no longer the link's game: a reload plays a new game too.
      if (!replay && window.location.hash.startsWith('#' + linkName + '=')) {
        history.replaceState(null, '', window.location.pathname + window.location.search);
      }
    },
    replayState: (active, paused, speed, ended) => {
      state.replaying = active;
      state.replayPaused = paused;
      state.replaySpeed = speed;
      state.replayEnded = ended;
      showBar();
    },
    recordingTaken: (use, text) => {
      if (use === 'save') {
        state.lastSaved = text;
        state.traceAtSave = trace.join('');
        download(text);
      } else {
        makeLink(text).catch((error) => say('No link could be made: ' + error.message));
      }
    },
    openedSize: () => (opened ? opened.length : -1),
    takeOpened: () => {
      const bytes = opened;
      opened = null;
      return bytes;
    },
    refused: (why) => refused(why, false),
    confirm: (text) => new Promise((resolve) => {
      say(text, [['Play it', () => {
        hush();
        resolve(true);
      }], ['Not now', () => {
        hush();
        resolve(false);
      }]]);
    }),
    linkSize: async () => {
      const decoded = await linkDecoded;
      if (decoded === null) return -1;
      if (decoded.problem) {
        linkProblem(decoded.problem);
        return -1;
      }
      linked = decoded.bytes;
      return linked.length;
    },
    takeLinked: () => {
      const bytes = linked;
      linked = null;
      return bytes;
    },
    linkRefused: (why) => linkProblem(why),
    keepsTrace: () => window.KELVANE_KEEP_TRACE === true,
    trace: (text) => {
      trace.push(text);
    },
  };
})();
