// Writes the page as one file: index.html with page.js and the single-file game script put
// inside it. Usage: node inline_page.js index.html page.js kelvane-single.js OUT.html
'use strict';
const fs = require('fs');
const [html, page, game, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node inline_page.js index.html page.js kelvane-single.js OUT.html');
  process.exit(2);
}
// A script's text may not hold "</script" inside an inline <script> element.
function inline(path) {
  const text = fs.readFileSync(path, 'utf8');
  if (/<\/script/i.test(text)) throw new Error(path + ' holds "</script" and cannot be inlined');
  return '<script>\n' + text + '\n</script>';
}
let text = fs.readFileSync(html, 'utf8');
const pageTag = '<script src="page.js"></script>';
const gameTag = '<script src="kelvane.js"></script>';
if (!text.includes(pageTag) || !text.includes(gameTag)) throw new Error(html + ' lacks its script tags');
text = text.replace(pageTag, () => inline(page)).replace(gameTag, () => inline(game));
// The page's other scripts, beside page.js.
text = text.replace(/<script src="(page_[a-z_]+\.js)"><\/script>/g,
                    (tag, name) => inline(require('path').join(require('path').dirname(page), name)));
fs.writeFileSync(out, text);
