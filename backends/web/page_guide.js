// The skipper's guide beside the picture: the game's lines as text in the document (a yacht's
// name above its indented details), and the race's events in a live region, so that a screen
// reader announces each new one. Shown or hidden by its button and F2, and remembered with the
// page's other settings; while it is hidden the game works none of it out. The game's backend
// (web_backend.cpp) calls `KelvaneGuide.update`; page.js lends it the settings and its
// controls through `attach`.
'use strict';

const KelvaneGuide = (() => {
  const $ = (id) => document.getElementById(id);
  const eventsKept = 8;
  const eventPrefix = 'Event: ';
  let page = null;
  let shown = true;
  let eventCount = 0;  // events announced so far
  let lines = [];
  // The facts are written into the document at most twice a second: each write lays the page
  // out and paints it again, which costs a racing tab more than the game itself. The events are
  // announced as they come.
  const factsEveryMs = 500;
  let factsShownAt = -Infinity;
  let factsTimer = null;

  function element(tag, text, className) {
    const el = document.createElement(tag);
    el.textContent = text;
    if (className) el.className = className;
    return el;
  }

  // The facts, without the events (those are in the live region below them). Only the lines
  // that changed are written again: most of them change little from one pass to the next.
  function showLines() {
    const facts = lines.filter((line) => !line.startsWith(eventPrefix));
    const box = $('guide-text');
    const made = facts.map((line, i) => {
      if (line.startsWith(' ')) return ['p', line.trim(), 'guide-detail'];
      const heads = i + 1 < facts.length && facts[i + 1].startsWith(' ');
      return heads ? ['h3', line, 'guide-yacht'] : ['p', line, 'guide-race'];
    });
    const old = box.children;
    const same = old.length === made.length &&
                 made.every(([tag, , className], i) =>
                   old[i].localName === tag && old[i].className === className);
    if (!same) {
      box.replaceChildren(...made.map(([tag, text, className]) => element(tag, text, className)));
      return;
    }
    made.forEach(([, text], i) => {
      if (old[i].textContent !== text) old[i].textContent = text;
    });
  }

  function showLinesSoon() {
    if (factsTimer !== null) return;
    const wait = Math.max(0, factsShownAt + factsEveryMs - performance.now());
    factsTimer = setTimeout(() => {
      factsTimer = null;
      factsShownAt = performance.now();
      showLines();
    }, wait);
  }

  // The newest of `events` that have not been announced yet, by the count of all so far.
  function announce(events, count) {
    const fresh = Math.max(0, Math.min(count - eventCount, events.length));
    eventCount = Math.max(eventCount, count);
    if (fresh === 0) return;
    const log = $('guide-events');
    for (const event of events.slice(events.length - fresh)) log.appendChild(element('p', event));
    while (log.childElementCount > eventsKept) log.firstElementChild.remove();
  }

  function showState() {
    $('guide').hidden = !shown;
    $('guide-button').setAttribute('aria-pressed', shown ? 'true' : 'false');
    $('guide-label').textContent = shown ? 'Guide: on' : 'Guide: off';
  }

  function set(on) {
    shown = on;
    showState();
    if (page) {
      page.remember('guide', shown);
      page.pushControl(shown ? 'guide 1' : 'guide 0');
      page.relayout();
    }
  }

  return {
    // page: {settings, remember(name, value), pushControl(name), relayout()}.
    attach: (lent) => {
      page = lent;
      shown = typeof page.settings.guide === 'boolean' ? page.settings.guide : true;
      showState();
      page.pushControl(shown ? 'guide 1' : 'guide 0');
      $('guide-button').addEventListener('click', (e) => {
        e.currentTarget.blur();
        set(!shown);
      });
    },
    toggle: () => set(!shown),
    // Another game begins (a replay, or a new game after one): its backend is told whether the
    // guide shows, and its events are counted afresh.
    begun: () => {
      eventCount = 0;
      lines = [];
      $('guide-events').replaceChildren();
      if (page) page.pushControl(shown ? 'guide 1' : 'guide 0');
    },
    shown: () => shown,
    // The guide's lines and its latest events, each a line of `linesText` and `eventsText`, and
    // the count of every event so far.
    update: (linesText, eventsText, count) => {
      lines = linesText.split('\n');
      showLinesSoon();
      announce(eventsText === '' ? [] : eventsText.split('\n'), count);
    },
    text: () => lines.filter((line) => !line.startsWith(eventPrefix)).join('\n'),
    events: () => [...$('guide-events').children].map((p) => p.textContent),
  };
})();
