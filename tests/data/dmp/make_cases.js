// Writes cases.json: inputs and the outputs of the npm package diff-match-patch 1.0.5 for them.
// Run from a folder where that package is installed: node make_cases.js > cases.json
'use strict';
const DiffMatchPatch = require('diff-match-patch');

let seed = 20240607;
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}
function pick(list) { return list[Math.floor(random() * list.length)]; }

const head = '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd">\n' +
  '<html><head><meta name="qrichtext" content="1" /><style type="text/css">\np, li { white-space: pre-wrap; }\n' +
  '</style></head><body style=" font-family:\'Sans Serif\'; font-size:9pt; font-weight:400; font-style:normal;">\n';
const para = (text) => '<p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; ' +
  '-qt-block-indent:0; text-indent:0px;">' + text + '</p>';
const html = (paras) => head + paras.map(para).join('\n') + '</body></html>';

const words = ['idea', 'map', 'school', 'pupil', 'teacher', 'river', 'mountain', 'the', 'a', 'and', 'of',
  'summary', 'chapter', 'notes', 'plant', 'water', 'energy', 'light', 'question', 'answer'];
function sentence(n) {
  const w = [];
  for (let i = 0; i < n; i++) w.push(pick(words));
  const s = w.join(' ');
  return s.charAt(0).toUpperCase() + s.slice(1) + '.';
}
function lines(n) {
  const out = [];
  for (let i = 0; i < n; i++) out.push(sentence(4 + Math.floor(random() * 12)));
  return out;
}
function editLines(list) {
  const out = list.slice();
  for (let k = 0; k < 6; k++) {
    const i = Math.floor(random() * out.length);
    const r = random();
    if (r < 0.3) out.splice(i, 1);
    else if (r < 0.6) out.splice(i, 0, sentence(6));
    else out[i] = out[i].replace(/ (\w+) /, ' ' + pick(words) + ' ');
  }
  return out;
}

const pairs = [];
function add(group, name, a, b) { pairs.push({group, name, a, b}); }

// Empty texts and trivial changes.
add('empty', 'both empty', '', '');
add('empty', 'from empty', '', 'Hello world');
add('empty', 'to empty', 'Hello world', '');
add('empty', 'same text', 'unchanged', 'unchanged');
add('plain', 'one word', 'The cat sat on the mat.', 'The dog sat on the mat.');
add('plain', 'insert word', 'The cat sat on the mat.', 'The fat cat sat on the mat.');
add('plain', 'overlap', 'abcxxx', 'xxxdef');
add('plain', 'reverse overlap', 'xxxabc', 'defxxx');
add('plain', 'repeated context', 'abcabcabcabcabcabcabcabcabcabcabc', 'abcabcabcabcabcXabcabcabcabcabcabc');
add('plain', 'many small edits', 'The quick brown fox jumps over the lazy dog.', 'That quick brown fox jumped over a lazy dog!');
add('plain', 'semantic word boundary', 'The cat came.', 'The cat came. The cat came.');
add('plain', 'blank lines', 'one\n\ntwo\n\nthree', 'one\n\ntwo and a half\n\nthree\n\nfour');
add('plain', 'windows line ends', 'alpha\r\nbeta\r\ngamma\r\n', 'alpha\r\nBETA\r\ngamma\r\ndelta\r\n');

// Signs the patch text format must escape or keep.
add('signs', 'percent', '100% sure', '50% sure, 50%20 unsure %25');
add('signs', 'plus', 'a+b=c', 'a + b = c++');
add('signs', 'uri marks', "x;/?:@&=+$,#-_.!~*'()y", "x;/?:@&=+$,#-_.!~*'()y plus [brackets] {braces} \\ ^ | ` < > \" ");
add('signs', 'spaces and tabs', 'a b', 'a\tb  c\u00a0d');
add('signs', 'control characters', 'line\u0001one', 'line\u0002one\u0000\u007f');

// Non-ASCII text.
add('unicode', 'german', 'Grüße aus Köln', 'Schöne Grüße aus Düsseldorf');
add('unicode', 'greek and cyrillic', 'Καλημέρα κόσμε', 'Καλησπέρα κόσμε, привет мир');
add('unicode', 'cjk', '日本語のテキスト', '日本語の長いテキストです');
add('unicode', 'arabic', 'مرحبا بالعالم', 'مرحبا يا عالم');
add('unicode', 'emoji added whole', 'Well done', 'Well done \ud83d\udc4d\ud83c\udf89');
add('unicode', 'emoji kept', 'I \u2764\ufe0f maps \ud83d\uddfa\ufe0f', 'We \u2764\ufe0f maps \ud83d\uddfa\ufe0f a lot');
// These split a surrogate pair in the reference, which then cannot write its patch text.
add('surrogates', 'emoji replaced', 'smile \ud83d\ude00 now', 'smile \ud83d\ude01 now');
add('surrogates', 'emoji to emoji', '\ud83d\ude00', '\ud83d\ude03');
add('surrogates', 'plane change', 'x\ud83d\ude00y', 'x\ud83c\udf89y');
add('surrogates', 'many emoji', '\ud83d\ude00\ud83d\ude01\ud83d\ude02\ud83d\ude03', '\ud83d\ude00\ud83d\ude04\ud83d\ude02\ud83d\ude05\ud83d\ude06');

// HTML fragments as the text editors write them.
add('html', 'bold word', html(['Hello world']), html(['Hello <span style=" font-weight:600;">world</span>']));
add('html', 'new paragraph', html(['First line']), html(['First line', 'Second line']));
add('html', 'empty document to text', html(['<br />']), html(['Notes for the lesson']));
add('html', 'entity and umlaut', html(['Fish &amp; chips']), html(['Fish &amp; chips für Jürgen &lt;3']));
add('html', 'link', html(['See the site']), html(['See <a href="http://example.com/a%20b?x=1&amp;y=2"><span style=" text-decoration: underline; color:#0000ff;">the site</span></a>']));
add('html', 'delete paragraph', html(['One', 'Two', 'Three']), html(['One', 'Three']));
{
  const base = [];
  for (let i = 0; i < 60; i++) base.push(sentence(8));
  const changed = editLines(base);
  add('html', 'long document', html(base), html(changed));
}

// Long multi-line texts (line mode first).
for (let n of [30, 200, 400]) {
  const a = lines(n);
  add('long', n + ' lines', a.join('\n'), editLines(a).join('\n'));
}
{
  const a = lines(150);
  const b = a.slice(75).concat(a.slice(0, 75));
  add('long', 'halves swapped', a.join('\n'), b.join('\n'));
}
{
  const a = lines(120).join(' ');
  add('long', 'one long line', a, a.replace(/water/g, 'ice').replace(/light/, 'darkness'));
}

// With a time-out the diff may take a shortcut through a long common middle part; an hour never runs
// out on these inputs, so the results still do not depend on the machine.
for (const p of pairs.filter((p) => p.group == 'html' || p.name == 'halves swapped' || p.name == 'one long line'))
  pairs.push(Object.assign({}, p, {name: p.name + ' (with time-out)', timeout: 3600}));

const dmp = new DiffMatchPatch();
const cases = [];
for (const p of pairs) {
  p.timeout = p.timeout || 0;
  dmp.Diff_Timeout = p.timeout;
  const patches = dmp.patch_make(p.a, p.b);
  let patch = null;
  try {
    patch = dmp.patch_toText(patches);
  } catch (e) {
    patch = null; // the reference cannot write this patch (split surrogate pair)
  }
  cases.push(Object.assign({}, p, {patch}));
}

// Fuzzy application: a patch of (a, b) applied to a changed a.
const applies = [];
dmp.Diff_Timeout = 0;
function addApply(name, a, b, target) {
  const patches = dmp.patch_make(a, b);
  const r = dmp.patch_apply(patches, target);
  applies.push({name, patch: dmp.patch_toText(patches), target, text: r[0], results: r[1]});
}
const story = lines(40).join('\n');
addApply('exact', 'The quick brown fox jumps over the lazy dog.', 'That quick brown fox jumped over a lazy dog.',
         'The quick brown fox jumps over the lazy dog.');
addApply('shifted', 'The quick brown fox jumps over the lazy dog.', 'That quick brown fox jumped over a lazy dog.',
         'Some words in front. The quick brown fox jumps over the lazy dog.');
addApply('partly changed', 'The quick brown fox jumps over the lazy dog.', 'That quick brown fox jumped over a lazy dog.',
         'The quick red rabbit jumps over the tired tiger.');
addApply('nothing alike', 'The quick brown fox jumps over the lazy dog.', 'That quick brown fox jumped over a lazy dog.',
         'I am the very model of a modern major general.');
addApply('big delete fuzzy', 'x1234567890123456789012345678901234567890123456789012345678901234567890y', 'xabcy',
         'x12345678901234567890---------------++++++++++---------------12345678901234567890y');
addApply('big delete too different', 'x1234567890123456789012345678901234567890123456789012345678901234567890y', 'xabcy',
         'x12345678901234567890---------------++++++++++---------------12345678901234567890y'.replace(/-/g, 'z'));
addApply('long text edited elsewhere', story, story.replace(/water/g, 'ice'),
         story.replace(/energy/g, 'power').replace(/^.*\n/, ''));
addApply('html edited elsewhere', html(['One', 'Two', 'Three']), html(['One', 'Two and more', 'Three']),
         html(['One!', 'Two', 'Three', 'Four']));
addApply('empty target', 'abc', 'abxc', '');

// The diff on its own (character mode) and after each clean-up, as [operation, text] pairs with
// -1 delete, 1 insert, 0 equal.
const diffs = [];
function addDiff(a, b) {
  const raw = dmp.diff_main(a, b, false);
  const semantic = raw.map((d) => [d[0], d[1]]);
  dmp.diff_cleanupSemantic(semantic);
  const efficient = raw.map((d) => [d[0], d[1]]);
  dmp.diff_cleanupEfficiency(efficient);
  const plain = (list) => list.map((d) => [d[0], d[1]]);
  diffs.push({a, b, diff: plain(raw), semantic: plain(semantic), efficiency: plain(efficient)});
}
addDiff('The quick brown fox jumps over the lazy dog.', 'That quick brown fox jumped over a lazy dog.');
addDiff('mouse', 'sofas');
addDiff('abcxxx', 'xxxdef');
addDiff('The cat came.', 'The cat came. The cat came.');
addDiff('ab12cd34ef', 'xy12zw34uv');
addDiff('Hello\nworld\n\nAgain', 'Hello\nthere world\n\nand again');
addDiff('<p>one</p><p>two</p>', '<p>one</p><p>too</p><p>three</p>');
addDiff('', 'abc');
for (let i = 0; i < 10; i++) {
  const a = sentence(10);
  addDiff(a, a.replace(/ (\w+) (\w+)/, ' $2 ' + pick(words) + ' $1'));
}

// Fuzzy matching.
const matches = [];
function addMatch(text, pattern, loc) { matches.push({text, pattern, loc, found: dmp.match_main(text, pattern, loc)}); }
addMatch('abcdefghijk', 'fgh', 5);
addMatch('abcdefghijk', 'efxhi', 0);
addMatch('abcdefghijk', 'bxy', 1);
addMatch('123456789xx0', '3456789x0', 2);
addMatch('abcdexyzabcde', 'abccde', 3);
addMatch('abcdexyzabcde', 'abccde', 5);
addMatch('I am the very model of a modern major general.', ' that berry ', 5);
addMatch('abcdefghijklmnopqrstuvwxyz', 'abcdefg', 24);
addMatch('', 'abc', 3);
addMatch('abc', '', 2);
addMatch(story, 'water and the light', 500);
addMatch(story, 'qwertyuiop', 50);

process.stdout.write('{"cases": [\n' + cases.map((c) => JSON.stringify(c)).join(',\n') +
                     '\n],\n"applies": [\n' + applies.map((c) => JSON.stringify(c)).join(',\n') +
                     '\n],\n"diffs": [\n' + diffs.map((c) => JSON.stringify(c)).join(',\n') +
                     '\n],\n"matches": [\n' + matches.map((c) => JSON.stringify(c)).join(',\n') + '\n]}\n');
