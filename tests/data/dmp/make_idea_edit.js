// Writes idea_edit.json: one edit of an idea's text as the program's text document writes the HTML
// before and after it (idea_edit_input.json), with the patch pair that the npm package
// diff-match-patch 1.0.5 makes for it. Checks that both patches apply whole in their direction.
// Run from a folder where that package is installed: node make_idea_edit.js > idea_edit.json
'use strict';
const fs = require('fs');
const path = require('path');
const DiffMatchPatch = require('diff-match-patch');

const input = JSON.parse(fs.readFileSync(path.join(__dirname, 'idea_edit_input.json'), 'utf8'));
const dmp = new DiffMatchPatch();

function patchText(from, to) {
  return dmp.patch_toText(dmp.patch_make(from, to));
}
function applyWhole(text, patch, expected) {
  const [result, applied] = dmp.patch_apply(dmp.patch_fromText(patch), text);
  if (applied.includes(false) || result !== expected)
    throw new Error('patch does not apply whole');
}

const redo = patchText(input.before, input.after);
const undo = patchText(input.after, input.before);
applyWhole(input.before, redo, input.after);
applyWhole(input.after, undo, input.before);
process.stdout.write(JSON.stringify(Object.assign({}, input, {redo, undo}), null, 1) + '\n');
