// The page's layout around the picture: which on-screen keys go where, how big they are, and
// the room left for the picture. A phone held sideways gives the picture the whole height, the
// keys at the thumbs on either side: the rudder under the left thumb and the sails under the
// right (with two players, each player's keys at one side), the answers to the questions above
// the rudder. Otherwise the keys lie below the picture in the same groups, and nothing is wider
// than the screen. page.js builds the keys from `arrange` and sizes the picture from `room`;
// page_layout.css holds the rest.
'use strict';

const KelvaneLayout = (() => {
  const $ = (id) => document.getElementById(id);
  const gap = 4;              // between two keys, as page_layout.css has it
  const groupGap = 12;        // between the groups side by side
  const headingHeight = 18;   // a group's heading above its keys
  const largestKey = 56;      // CSS pixels
  const smallestKey = 34;
  const smallestSide = 120;   // the least room for the keys either side of a sideways picture
  const narrow = 600;         // below this width the picture takes the whole width
  // A few words under each command key, by its command letter (the tensions by their digit).
  const captions = {M: 'main', J: 'jib', S: 'spin', T: 'tighter', L: 'looser', '<': 'left',
                    '>': 'right', H: 'straight'};

  // A phone held sideways: too low for anything above or below the picture.
  function sideways() {
    return window.innerWidth > window.innerHeight && window.innerHeight < 560;
  }

  // The on-screen keys in three groups, each {label, cols, keys: [{label, caption, title, ctrl,
  // key}]}: the answers to the questions and the keys that are no command, and the groups for
  // the left and the right thumb (null when the computer sails both yachts).
  function arrange(tables, playMode, keyName) {
    const command = (c, field) => ({
      label: c[field],
      caption: captions[c.command] || Number(c.command) * 10 + '°',
      title: c.meaning + ' (' + keyName(c[field]) + ')',
      ctrl: false,
      key: c[field],
    });
    const keysOf = (rudder, field) =>
      tables.commands.filter((c) => c.rudder === rudder).map((c) => command(c, field));
    let left = null;
    let right = null;
    if (playMode === 2) {
      left = {label: 'Boat 1', cols: 3, keys: [...keysOf(false, 'left'), ...keysOf(true, 'left')]};
      right = {label: 'Boat 2', cols: 3,
               keys: [...keysOf(false, 'right'), ...keysOf(true, 'right')]};
    } else if (playMode !== 1) {
      left = {label: 'Rudder', cols: 3, keys: keysOf(true, 'solo')};
      right = {label: 'Sails', cols: 5, keys: keysOf(false, 'solo')};
    }
    // The answers, less those that are command keys already.
    const shown = new Set([...(left ? left.keys : []), ...(right ? right.keys : [])]
                              .map((k) => k.key));
    const answers = ['Y', 'N', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '-']
                        .filter((k) => !shown.has(k))
                        .map((k) => ({label: k, title: 'types ' + k, ctrl: false, key: k}));
    answers.push({label: 'Enter', title: 'Enter', ctrl: false, key: 'Enter'},
                 {label: 'Bksp', title: 'Backspace', ctrl: false, key: 'Backspace'},
                 {label: 'Esc', title: 'Escape', ctrl: false, key: 'Escape'},
                 {label: 'Ctrl D', title: 'Ctrl+D: next way of play', ctrl: true, key: 'd'});
    return {answers: {label: null, cols: 9, keys: answers}, left, right};
  }

  // The groups as page.js built them from `arrange`, by name: {element, keys, cols, heading}.
  function groups() {
    const found = {};
    for (const name of ['answers', 'left', 'right']) {
      const element = document.querySelector('#touch .touch-' + name);
      if (element) {
        found[name] = {element, keys: element.querySelectorAll('.touch-key').length,
                       cols: Number(element.dataset.cols) || 3,
                       heading: element.querySelector('.touch-heading') !== null};
      }
    }
    return found;
  }
  function setColumns(group, cols) {
    if (group) group.element.style.setProperty('--cols', cols);
  }

  // Sideways: the picture the whole height, the keys in columns of three either side.
  function sidewaysRoom(touchShown, g) {
    const height = window.innerHeight;
    const width = Math.min(height * 4 / 3,
                           window.innerWidth - (touchShown ? 2 * smallestSide : 0));
    if (touchShown && g.answers) {
      const cols = 3;
      for (const group of Object.values(g)) setColumns(group, cols);
      const side = (window.innerWidth - width) / 2 - 2 * gap;
      const rows = (group) => (group ? Math.ceil(group.keys / cols) : 0);
      const most = Math.max(rows(g.answers) + rows(g.left), rows(g.right), 1);
      const byHeight = (height - 2 * headingHeight - 3 * gap) / most - gap;
      setKeySize(Math.min(side / cols - gap, byHeight));
    }
    return {width, height: width * 3 / 4};
  }

  // Below the picture: the answers in a row over the two thumbs' groups side by side.
  function stackedRoom(touchShown, g) {
    const gameWidth = $('game').clientWidth;
    let keysHigh = 0;
    if (touchShown && g.answers) {
      const sideCols = (g.left ? g.left.cols : 0) + (g.right ? g.right.cols : 0);
      const answerCols =
          Math.min(g.answers.keys, sideCols > 0 ? Math.max(sideCols, 8) : g.answers.cols);
      setColumns(g.left, g.left && g.left.cols);
      setColumns(g.right, g.right && g.right.cols);
      setColumns(g.answers, answerCols);
      const between = g.left && g.right ? groupGap : 0;
      setKeySize(Math.min((gameWidth - between) / Math.max(sideCols, 1) - gap,
                          gameWidth / answerCols - gap));
      keysHigh = $('touch').offsetHeight;
    }
    const top = $('screen-box').getBoundingClientRect().top + window.scrollY;
    let height = window.innerHeight - top - keysHigh - 24;
    // A narrow screen: the picture takes the whole width, and the page scrolls.
    if (gameWidth < narrow) height = Math.max(height, gameWidth * 3 / 4);
    return {width: gameWidth, height};
  }

  function setKeySize(size) {
    const key = Math.floor(Math.max(smallestKey, Math.min(largestKey, size)));
    $('touch').style.setProperty('--key', key + 'px');
    return key;
  }

  // Lays the page out for the window as it is now; returns the room for the picture, {width,
  // height} in CSS pixels (the picture takes the largest 4:3 box in it).
  function room() {
    const side = sideways();
    document.body.classList.toggle('sideways', side);
    const touchShown = !$('touch').hidden;
    const g = groups();
    return side ? sidewaysRoom(touchShown, g) : stackedRoom(touchShown, g);
  }

  return {arrange, room, sideways};
})();
