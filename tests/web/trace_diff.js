// Tells how two traces of one race differ: where the first difference is and whether it lies
// only in the last digits of a number. Usage: node trace_diff.js NATIVE.jsonl WASM.jsonl
// Prints one line; exits 0 when the files are equal byte for byte, 1 otherwise.
'use strict';
const fs = require('fs');
const [a, b] = process.argv.slice(2).map((p) => fs.readFileSync(p, 'utf8'));
if (a === b) {
  console.log('equal');
  process.exit(0);
}
const la = a.split('\n');
const lb = b.split('\n');
let line = 0;
while (line < la.length && line < lb.length && la[line] === lb[line]) line++;
let detail = '';
try {
  const ja = JSON.parse(la[line]);
  const jb = JSON.parse(lb[line]);
  const keys = [...new Set([...Object.keys(ja), ...Object.keys(jb)])];
  const differing = keys.filter((k) => JSON.stringify(ja[k]) !== JSON.stringify(jb[k]));
  const numeric = differing.every((k) => typeof ja[k] === 'number' && typeof jb[k] === 'number');
  if (numeric) {
    const worst = Math.max(...differing.map((k) => Math.abs(ja[k] - jb[k]) / Math.max(Math.abs(ja[k]), Math.abs(jb[k]), 1e-30)));
    detail = `in the last digits of ${differing.join(', ')} (relative ${worst.toExponential(1)})`;
    if (worst > 1e-5) detail = `in the numbers ${differing.join(', ')} (relative ${worst.toExponential(1)})`;
  } else {
    detail = `in ${differing.join(', ')}`;
  }
} catch (e) {
  detail = 'in a line that is not JSON on one side';
}
console.log(`differ from line ${line + 1} of ${la.length - 1}/${lb.length - 1}: ${detail}`);
process.exit(1);
