// Writes the page as one file: index.html with page.js, the other scripts and style sheets it
// names (taken from beside index.html) and the single-file game script put inside it, and
// without the manifest (the single file is no installable app: a service worker never serves
// a page opened from disk).
// Usage: node inline_page.js index.html page.js kelvane-single.js OUT.html
'use strict';
const fs = require('fs');
const path = require('path');
const [html, page, game, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node inline_page.js index.html page.js kelvane-single.js OUT.html');
  process.exit(2);
}
// A script's text may not hold "</script" inside an inline <script> element, nor a style
// sheet's "</style".
function inline(file, tag) {
  const text = fs.readFileSync(file, 'utf8');
  if (new RegExp('</' + tag, 'i').test(text)) {
    throw new Error(file + ' holds "</' + tag + '" and cannot be inlined');
  }
  return '<' + tag + '>\n' + text + '\n</' + tag + '>';
}
const beside = (name) => path.join(path.dirname(html), name);
let text = fs.readFileSync(html, 'utf8');
if (!text.includes('<script src="page.js"></script>') ||
    !text.includes('<script src="kelvane.js"></script>')) {
  throw new Error(html + ' lacks its script tags');
}
text = text.replace(/<link rel="manifest"[^>]*>\n?/, '');
// One pass over index.html alone, so that nothing inlined is looked at again.
const local =
    /<script src="([\w.-]+\.js)"><\/script>|<link rel="stylesheet" href="([\w.-]+\.css)">/g;
text = text.replace(local, (tag, script, sheet) => {
  if (sheet) return inline(beside(sheet), 'style');
  if (script === 'page.js') return inline(page, 'script');
  if (script === 'kelvane.js') return inline(game, 'script');
  return inline(beside(script), 'script');
});
fs.writeFileSync(out, text);
