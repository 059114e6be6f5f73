// Measures the page of `seikkailu html` in headless Chromium against bare
// pages that hold the same texts without a script:
//
//   place change: a click on a choice until the new place is laid out, the
//                 page's own script against a bare page of one static
//                 section per place, all shown, its choices `#N` anchor
//                 links that scroll to their place
//   first paint:  the page's first paint against that of a bare page of
//                 place 1 alone, and beside it against the bare page of
//                 all places, which has as many texts to read as the page;
//                 and the bare page of place 1 with the page's Twine data
//                 after it, hidden as on the page, against the bare page
//                 alone: what the bytes that every page must carry cost
//
// The story is the largest the program holds: 500 places with five choices
// each, every text 60 characters and no two alike, no notices. The pages
// are measured in turns so that a busy machine slows each alike; each
// figure is the median of the runs, each ratio the median of the ratios of
// each turn.
//
//   node bench/page_bench.mjs path/to/seikkailu [TURNS]
//
// Needs puppeteer-core (npm ci --prefix tests/browser) and Chromium
// (CHROMIUM, else /usr/bin/chromium).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [binary, turnsArg] = process.argv.slice(2);
if (!binary) {
  console.error('usage: node bench/page_bench.mjs path/to/seikkailu [TURNS]');
  process.exit(2);
}
const turns = Number(turnsArg || 15);
const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'tests', 'browser', 'package.json'));
const puppeteer = require('puppeteer-core');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const Places = 500, Choices = 5, TextWidth = 60, NameWidth = 20;
const Words = ['Luola ', 'on ', 'pimeä ', 'ja ', 'kylmä, ', 'ovi ', 'narisee. '];

// A text of exactly width characters that begins with its own label.
function text(label, width, seed) {
  let out = label + ' ';
  for (let i = seed; out.length < width; i++) out += Words[i % Words.length];
  return out.slice(0, width).replace(/ $/, '.');  // a text does not end in a blank
}
const nameOf = (p) => `Paikka ${p}`.padEnd(NameWidth, '.');
const targetOf = (p, c) => ((p * 7 + c) % Places) + 1;
const story = [];
for (let p = 1; p <= Places; p++) {
  const choices = [];
  for (let c = 1; c <= Choices; c++) choices.push({ text: text(`Valinta ${p}.${c}`, TextWidth, p + c), to: targetOf(p, c) });
  story.push({ name: nameOf(p), description: text(`Kuvaus ${p}`, TextWidth, p), choices });
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'seikkailu-page-bench-'));
const cp437 = { 'ä': '\x84', 'ö': '\x94' };
const storyLines = [];
for (const place of story) {
  storyLines.push(place.name, place.description, ` ${place.choices.length} `);
  for (const choice of place.choices) storyLines.push(choice.text, nameOf(choice.to), '');
}
const storyPath = path.join(scratch, 'story.ini');
fs.writeFileSync(storyPath, Buffer.from(storyLines.map((l) => l.replace(/[äö]/g, (c) => cp437[c]) + '\r\n').join(''), 'latin1'));
const realPath = path.join(scratch, 'page.html');
fs.writeFileSync(realPath, execFileSync(binary, ['html', storyPath], { maxBuffer: 1 << 28 }));

const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;');
function barePage(places) {
  const sections = places.map((place, i) =>
    `<section id="${i + 1}"><h1>-- ${escape(place.name)} ${'-'.repeat(75 - place.name.length)}</h1>` +
    `<p>${escape(place.description)}</p><ol>` +
    place.choices.map((c, k) => `<li><a href="#${c.to}"> ${k + 1}) ${escape(c.text)}</a></li>`).join('') +
    `</ol></section>\n`).join('');
  return '<!DOCTYPE html>\n<html lang="fi"><head><meta charset="utf-8"><title>Seikkailu</title>' +
         `</head><body><main>\n${sections}</main></body></html>\n`;
}
const barePath = path.join(scratch, 'bare.html');
fs.writeFileSync(barePath, barePage(story));
const bareOnePath = path.join(scratch, 'bare-one.html');
fs.writeFileSync(bareOnePath, barePage(story.slice(0, 1)));
const realPage = fs.readFileSync(realPath, 'utf8');
const twineData = realPage.slice(realPage.indexOf('<tw-storydata'),
                                 realPage.indexOf('</tw-storydata>') + '</tw-storydata>\n'.length);
const bareDataPath = path.join(scratch, 'bare-one-data.html');
fs.writeFileSync(bareDataPath, barePage(story.slice(0, 1)).replace('</main>', '</main>' + twineData));
const url = (p) => pathToFileURL(p).href;
const pageBytes = fs.statSync(realPath).size, bareBytes = fs.statSync(barePath).size;

const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, args, userDataDir: path.join(scratch, 'chromium'),
});

// Milliseconds per place change over `changes` of them in a tab at place
// 1: a click on choice (k mod 5) + 1, then a layout forced so that the new
// place stands as it would be drawn. Timed as one batch, as the clock of a
// page is coarse.
async function placeChanges(page, selector, changes) {
  return page.evaluate((selector, changes) => {
    const start = performance.now();
    for (let k = 0; k < changes; k++) {
      const links = document.querySelectorAll(selector);
      links[k % links.length].click();
      document.body.getBoundingClientRect();
      void document.querySelector('#place h1, section:target h1').offsetHeight;
    }
    return (performance.now() - start) / changes;
  }, selector, changes);
}

async function firstPaint(target) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(target, { waitUntil: 'load' });
  // The entry comes once the frame is shown; its paintTime is when the
  // page had it painted, free of the wait for the screen.
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  const paint = await page.evaluate(() => {
    const entry = performance.getEntriesByName('first-contentful-paint')[0];
    return entry.paintTime ?? entry.startTime;
  });
  await page.close();
  return paint;
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[s.length >> 1]; };
const real = await browser.newPage();
await real.goto(url(realPath) + '#1', { waitUntil: 'load' });
const bare = await browser.newPage();
await bare.goto(url(barePath) + '#1', { waitUntil: 'load' });
const change = { real: [], bare: [], ratio: [] };
const paint = { real: [], bare: [], ratio: [], all: [], allRatio: [], data: [], dataRatio: [] };
const ChangesPerTurn = 200;
for (let turn = 0; turn < turns; turn++) {
  const r = await placeChanges(real, '#place button.choice', ChangesPerTurn);
  const b = await placeChanges(bare, 'section:target a', ChangesPerTurn);
  change.real.push(r); change.bare.push(b); change.ratio.push(r / b);
  const pr = await firstPaint(url(realPath));
  const pb = await firstPaint(url(bareOnePath));
  paint.real.push(pr); paint.bare.push(pb); paint.ratio.push(pr / pb);
  const pa = await firstPaint(url(barePath));
  paint.all.push(pa); paint.allRatio.push(pr / pa);
  const pd = await firstPaint(url(bareDataPath));
  paint.data.push(pd); paint.dataRatio.push(pd / pb);
}
await browser.close();
fs.rmSync(scratch, { recursive: true, force: true });

const ms = (x) => x.toFixed(3);
console.log(`maximal story (${Places} places, ${Choices} choices, ${TextWidth}-character texts), ${turns} turns; ` +
            `the page ${Math.round(pageBytes / 1000)} kB, the bare page ${Math.round(bareBytes / 1000)} kB`);
console.log(`place change: page ${ms(median(change.real))} ms, bare page ${ms(median(change.bare))} ms: ` +
            `${median(change.ratio).toFixed(2)}x (aim 2x)`);
console.log(`first paint:  page ${ms(median(paint.real))} ms, bare one-place page ${ms(median(paint.bare))} ms: ` +
            `${median(paint.ratio).toFixed(2)}x (aim 1.2x)`);
console.log(`              bare page of all places ${ms(median(paint.all))} ms: ${median(paint.allRatio).toFixed(2)}x`);
console.log(`              bare one-place page with the page's Twine data (${Math.round(twineData.length / 1000)} kB), ` +
            `hidden: ${ms(median(paint.data))} ms: ${median(paint.dataRatio).toFixed(2)}x the bare one-place page`);
