// The race chart in the page: the game hands over the SVG of each match that ends (a replay's
// too); a "Chart" button then shows it over the picture, with a close button and a download.
'use strict';
window.KelvaneChart = (() => {
  let svg = '';
  let button = null;
  let overlay = null;
  function close() {
    if (overlay) overlay.hidden = true;
  }
  function show() {
    if (!svg) return;
    if (!overlay) {
      overlay = document.createElement('div');
      overlay.id = 'chart-overlay';
      overlay.style.cssText = 'position:fixed;inset:0;z-index:10;background:rgba(0,0,0,0.8);' +
        'display:flex;flex-direction:column;align-items:center;overflow:auto;padding:8px';
      const bar = document.createElement('div');
      bar.style.cssText = 'display:flex;gap:8px;margin-bottom:6px';
      const download = document.createElement('a');
      download.id = 'chart-download';
      download.textContent = 'Download chart (SVG)';
      download.download = 'race-chart.svg';
      download.style.cssText = 'color:#fc6';
      const shut = document.createElement('button');
      shut.id = 'chart-close';
      shut.type = 'button';
      shut.textContent = 'Close';
      shut.addEventListener('click', close);
      bar.append(download, shut);
      const picture = document.createElement('div');
      picture.id = 'chart-svg';
      picture.style.cssText = 'background:#fff;max-width:100%';
      overlay.append(bar, picture);
      document.body.append(overlay);
      document.addEventListener('keydown', (e) => {
        if (e.key === 'Escape' && overlay && !overlay.hidden) close();
      });
    }
    overlay.querySelector('#chart-svg').innerHTML = svg;
    const link = overlay.querySelector('#chart-download');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
    overlay.hidden = false;
  }
  function ready(text) {
    svg = text;
    if (!button) {
      button = document.createElement('button');
      button.id = 'chart-button';
      button.type = 'button';
      button.textContent = 'Chart';
      button.title = 'The race chart of the match that ended';
      button.addEventListener('click', show);
      (document.querySelector('header') || document.body).append(button);
    }
  }
  return {ready, show, close, svg: () => svg};
})();
