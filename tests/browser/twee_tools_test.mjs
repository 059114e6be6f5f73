// Reads what `seikkailu twee` and `seikkailu html` write with extwee, a Twee
// 3 compiler and decompiler that no one here wrote:
//
//   node twee_tools_test.mjs SEIKKAILU_BINARY
//
// The Twee export of the example story and of a hostile one must parse to
// the story's passages, start, links and notices; `extwee -d` on the page
// must give the same passages. Exits 77 (skipped) without extwee (npm ci in
// this folder).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { storyFile } from './story_file.mjs';

const SkipStatus = 77;
const [binary] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const sourceDir = path.resolve(here, '..', '..');
const extweeCli = path.join(here, 'node_modules', 'extwee', 'src', 'extwee.js');
let extwee;
try {
  extwee = await import('extwee');
} catch {
  console.log(`skipped: extwee missing (npm ci --prefix ${here})`);
  process.exit(SkipStatus);
}
const { test } = await import('node:test');
const assert = (await import('node:assert/strict')).default;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'seikkailu-twee-'));

// Code page 437 to Unicode for the bytes the stories below use.
const cp437 = { '\x84': 'ä', '\x94': 'ö', '\x8e': 'Ä' };
const shown = (text) => text.replace(/[\x80-\xff]/g, (c) => cp437[c]);
// A name as the story holds it: the quotes of the file are not part of it.
const nameOf = (line) => shown(line.replace(/^"(.*)"$/, '$1'));

// The example story's records, read from its file (plain lines, no quoting).
function exampleRecords() {
  const lines = fs.readFileSync(path.join(sourceDir, 'examples', 'story.ini'), 'latin1').split('\r\n');
  const records = [];
  let i = 0;
  while (i < lines.length && lines[i] !== '') {
    const [name, description, count] = [lines[i], lines[i + 1], Number(lines[i + 2])];
    i += 3;
    const choices = [];
    for (let c = 0; c < count; c++, i += 3) choices.push(lines.slice(i, i + 3));
    records.push([name, description, choices]);
  }
  return records;
}

// Twine 2's link rules.
function links(text) {
  return (text.match(/\[\[.*?\]\]/g) || []).map((tag) => {
    let inside = tag.slice(2, -2);
    if (inside.includes('][')) inside = inside.split('][')[0];
    const arrow = inside.split('->');
    if (arrow.length > 1 && arrow.at(-1)) return { text: arrow.slice(0, -1).join('->'), target: arrow.at(-1) };
    const back = inside.split('<-');
    if (back.length > 1 && back[0]) return { text: back.slice(1).join('<-'), target: back[0] };
    const bar = inside.split('|');
    if (bar.length > 1 && bar.at(-1)) return { text: bar.slice(0, -1).join('|'), target: bar.at(-1) };
    return { text: inside, target: inside };
  });
}

// The story as extwee reads it: places with their choices, each through its
// notice passage where it has one.
function storyOf(parsed) {
  const byName = new Map(parsed.passages.map((p) => [p.name, p]));
  const places = parsed.passages.filter((p) => !['StoryTitle', 'StoryData'].includes(p.name) && !p.tags.includes('notice'));
  return places.map((p) => {
    const own = links(p.text);
    const description = p.text.split('\n').filter((line) => !line.startsWith('[[')).join(' ').trim();
    return [p.name, description, own.map((link) => {
      const notice = byName.get(link.target);
      if (notice && notice.tags.includes('notice')) {
        const on = links(notice.text);
        assert.equal(on.length, 1);
        return [link.text, on[0].target, notice.text.split('\n')[0]];
      }
      return [link.text, link.target, ''];
    })];
  });
}

function exportOf(name, records) {
  const file = path.join(scratch, `${name}.ini`);
  fs.writeFileSync(file, storyFile(records));
  let twee;
  try {
    twee = execFileSync(binary, ['twee', '--title', name, file], { stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (failure) {
    twee = failure.stdout;  // warnings give status 1, the export is still written
  }
  const html = execFileSync(binary, ['html', '--title', name, file]);
  return { twee: twee.toString('utf8'), html: html.toString('utf8'), file };
}

const hostile = [
  // A name with a leading blank is quoted in the file, as a save writes it.
  ['" Alku [x] {y} \\z"', "''Lihavaa'' ja $muuttuja ja (if: true)[piilo]", [
    ['menn\x84\x84n -> eteenp\x84in', 'a<-b|c', ''],
    ['toinen|tapa', 'Kolmas <tulos>', 'Ilmoitus [[ ei linkki'],
    ['', 'a<-b|c', ''],
  ]],
  ['a<-b|c', 'Keskell\x84.', [['takaisin', ' Alku [x] {y} \\z', '\x8e\x84nest\x84 kuuluu.']]],
  ['Kolmas <tulos>', '', []],
];

for (const [name, records] of [['example', exampleRecords()], ['hostile', hostile]]) {
  test(`extwee reads the Twee export of the ${name} story as the story`, () => {
    const { twee } = exportOf(name, records);
    const parsed = extwee.parseTwee(twee);
    assert.equal(parsed.name, name);
    assert.equal(parsed.start, nameOf(records[0][0]));
    assert.match(parsed.IFID, /^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$/);
    const expected = records.map(([placeName, description, choices]) => [nameOf(placeName), shown(description),
      choices.map(([text, target, notice]) => [shown(text || target), shown(target), shown(notice)])]);
    assert.deepEqual(storyOf(parsed), expected);
  });

  test(`extwee -d on the page of the ${name} story gives the Twee export's passages`, () => {
    const { twee, html } = exportOf(name, records);
    const pagePath = path.join(scratch, `${name}.html`);
    const outPath = path.join(scratch, `${name}-back.twee`);
    fs.writeFileSync(pagePath, html);
    execFileSync(process.execPath, [extweeCli, '-d', '-i', pagePath, '-o', outPath], { stdio: 'pipe' });
    const fromPage = extwee.parseTwee(fs.readFileSync(outPath, 'utf8'));
    const fromTwee = extwee.parseTwee(twee);
    const passages = (story, trim = false) =>
      story.passages.map((p) => ({ name: trim ? p.name.trim() : p.name, tags: p.tags, text: p.text }));
    // The page's passages exactly, as extwee's HTML reader gives them; then
    // what extwee -d writes, whose own Twee writer drops a name's leading
    // blank (it does not escape it), so names are compared trimmed there.
    assert.deepEqual(passages(extwee.parseTwine2HTML(html)), passages(fromTwee));
    assert.deepEqual(passages(fromPage, true), passages(fromTwee, true));
    assert.equal(fromPage.name, name);
    assert.equal(fromPage.IFID, fromTwee.IFID);
    assert.equal(fromPage.start, fromTwee.start);
  });
}

process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));
