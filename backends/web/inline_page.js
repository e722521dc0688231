// Writes the page as one file: index.html with its scripts and the single-file game script put
// inside it, and without the manifest (the single file is no installable app: a service worker
// never serves a page opened from disk). The page's own scripts are read beside page.js.
// Usage: node inline_page.js index.html page.js kelvane-single.js OUT.html
'use strict';
const fs = require('fs');
const path = require('path');
const [html, page, game, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node inline_page.js index.html page.js kelvane-single.js OUT.html');
  process.exit(2);
}
// A script's text may not hold "</script" inside an inline <script> element.
function inline(file) {
  const text = fs.readFileSync(file, 'utf8');
  if (/<\/script/i.test(text)) throw new Error(file + ' holds "</script" and cannot be inlined');
  return '<script>\n' + text + '\n</script>';
}
let text = fs.readFileSync(html, 'utf8');
const pageTag = '<script src="page.js"></script>';
const gameTag = '<script src="kelvane.js"></script>';
const manifestTag = /<link rel="manifest"[^>]*>\n?/;
if (!text.includes(pageTag) || !text.includes(gameTag)) throw new Error(html + ' lacks its script tags');
text = text.replace(manifestTag, '');
text = text.replace(/<script src="([a-z_]+\.js)"><\/script>/g, (tag, name) => {
  if (name === 'kelvane.js') return inline(game);
  if (name === 'page.js') return inline(page);
  return inline(path.join(path.dirname(page), name));
});
fs.writeFileSync(out, text);
