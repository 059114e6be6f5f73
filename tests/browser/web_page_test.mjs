// Plays pages written by `seikkailu html` in headless Chromium.
//
//   node web_page_test.mjs SEIKKAILU_BINARY ARTIFACT_DIR
//
// Exits 77 (skipped) when no Chromium is found (CHROMIUM, else chromium,
// chromium-browser or google-chrome on PATH) or puppeteer-core is not
// installed (npm ci in this folder). Screenshots go to ARTIFACT_DIR.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { storyFile } from './story_file.mjs';

const SkipStatus = 77;
const [binary, artifactDir] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const sourceDir = path.resolve(here, '..', '..');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

const chromium = findChromium();
if (!chromium) {
  console.log('skipped: no Chromium on PATH (apt-get install chromium)');
  process.exit(SkipStatus);
}
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  console.log(`skipped: puppeteer-core missing (npm ci --prefix ${here})`);
  process.exit(SkipStatus);
}

const { test, before, after } = await import('node:test');
const assert = (await import('node:assert/strict')).default;

// ---- Pages ---------------------------------------------------------------

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'seikkailu-browser-'));
fs.mkdirSync(artifactDir, { recursive: true });

// Writes the page of a story file (bytes, or a path) and gives its file: URL.
function pageOf(name, story) {
  let storyPath = story;
  if (typeof story !== 'string') {
    storyPath = path.join(scratch, `${name}.ini`);
    fs.writeFileSync(storyPath, story);
  }
  const htmlPath = path.join(scratch, `${name}.html`);
  fs.writeFileSync(htmlPath, execFileSync(binary, ['html', storyPath]));
  return pathToFileURL(htmlPath).href;
}

const exampleUrl = pageOf('example', path.join(sourceDir, 'examples', 'story.ini'));

// ---- Screens as the terminal player draws them -----------------------------

// The page's own prompts: there Esc starts again, and a phone has neither
// Esc nor digit keys.
const GoOn = 'Klikkaa tai paina jotain nappia...';
const Ending = 'LOPPU. Klikkaa tai paina jotain nappia, niin alotetaan alusta.';

function placeScreen(name, description, choices) {
  const shown = name.slice(0, 74);
  const rows = [`-- ${shown} ${'-'.repeat(75 - shown.length)}`, '', description, ''];
  if (choices.length > 0) {
    choices.forEach((text, i) => rows.push(` ${i + 1}) ${text}`));
    rows.push('');
    const keys = choices.length === 1 ? '1' : `1-${choices.length}`;
    rows.push(`Mitäs tehdään? Klikkaa valintaa tai paina ${keys} (Esc alottaa alusta).`);
  } else {
    rows.push(Ending);
  }
  return rows;
}

// The prompt row gives way to the lines and the go-on line.
function waitScreen(place, line) {
  return [...place.slice(0, -1), line, '', GoOn];
}

const Example = {
  yard: placeScreen('Mökin piha', 'Seisot mökin pihalla. Järvi kimmeltää ja metsästä kuuluu risahdus.',
                    ['Mene saunaan', 'Kävele rantaan', 'Lähde metsään']),
  shore: placeScreen('Ranta', 'Veneen pohjalla on märkä ja vanha kartta. Jossain kaukana on saari.',
                     ['Ota kartta ja souda', 'Palaa pihalle']),
  forest: placeScreen('Metsä', 'Puiden välissä häämöttää karhun pesä. Joku murisee.', ['Juokse takaisin']),
  island: placeScreen('Saari', 'Pieni saari, jonka keskellä on aarrearkku. Seikkailu päättyy tähän.', []),
};

// ---- The browser ----------------------------------------------------------

let browser;
before(async () => {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'seikkailu-chromium-')),
    args,
  });
});
after(async () => {
  await browser?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// A fresh tab on url that records what the page does besides drawing.
async function open(url, viewport = { width: 1024, height: 768 }) {
  const page = await browser.newPage();
  const seen = { requests: [], consoleErrors: [], pageErrors: [], dialogs: [] };
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') seen.consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => seen.pageErrors.push(String(error)));
  page.on('dialog', async (dialog) => {
    seen.dialogs.push(dialog.message());
    await dialog.dismiss();
  });
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  return { page, seen };
}

// The screen as rows: the heading, each paragraph and each choice a row, one
// blank row after each block.
function rows(page) {
  return page.evaluate(() => {
    const out = [];
    document.querySelectorAll('#place > *, #prompt > *').forEach((block, i) => {
      if (i > 0) out.push('');
      if (block.tagName === 'OL') for (const item of block.children) out.push(item.textContent);
      else out.push(block.textContent);
    });
    return out;
  });
}

const hash = (page) => page.evaluate(() => location.hash);

async function expectScreen(page, expected, address) {
  assert.deepEqual(await rows(page), expected);
  if (address !== undefined) assert.equal(await hash(page), address);
}

// Waits until the heading is the one of expected (after Back and Forward).
async function waitForHeading(page, expected) {
  await page.waitForFunction((h) => document.querySelector('h1')?.textContent === h, {}, expected[0]);
}

// ---- Tests ----------------------------------------------------------------

test('the example story played to its ending by keys', async () => {
  const { page, seen } = await open(exampleUrl);
  await expectScreen(page, Example.yard, '#1');
  for (const key of ['5', '4', '0', 'x', 'Enter']) await page.keyboard.press(key);  // do nothing
  await expectScreen(page, Example.yard, '#1');

  await page.keyboard.press('2');
  await expectScreen(page, waitScreen(Example.yard, 'Laituri narisee jalkojen alla.'), '#1');
  await page.keyboard.press('x');
  await expectScreen(page, Example.shore, '#3');
  await page.keyboard.press('1');
  await expectScreen(page, waitScreen(Example.shore, 'Soudat kohti saarta.'), '#3');
  await page.keyboard.press('Space');
  await expectScreen(page, Example.island, '#5');
  await page.keyboard.press('Enter');
  await expectScreen(page, Example.yard, '#1');

  await page.keyboard.press('3');
  await page.keyboard.press('Enter');
  await expectScreen(page, Example.forest, '#4');
  await page.keyboard.press('Escape');  // Esc starts again from place 1
  await expectScreen(page, Example.yard, '#1');
  assert.deepEqual(seen.pageErrors, []);
  await page.close();
});

test('the example story played to its ending by clicks and Tab', async () => {
  const { page, seen } = await open(exampleUrl);
  await page.click('::-p-text(Kävele rantaan)');
  await expectScreen(page, waitScreen(Example.yard, 'Laituri narisee jalkojen alla.'), '#1');
  await page.click('button.choice');  // any click goes on, a choice too
  await expectScreen(page, Example.shore, '#3');
  await page.click('::-p-text(Ota kartta ja souda)');
  await page.mouse.click(500, 700);   // empty space below the screen
  await expectScreen(page, Example.island, '#5');
  await page.click('::-p-text(LOPPU.)');
  await expectScreen(page, Example.yard, '#1');

  // The choices are buttons in the tab order; Enter takes the focused one.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), ' 2) Kävele rantaan');
  await page.keyboard.press('Enter');
  await expectScreen(page, waitScreen(Example.yard, 'Laituri narisee jalkojen alla.'), '#1');
  assert.deepEqual(seen.pageErrors, []);
  await page.close();
});

test('an unknown target shows its message, then the same place again', async () => {
  const url = pageOf('unknown', storyFile([
    ['Halli', 'Kaksi ovea.', [['Vasen', 'Kellari', 'Ovi narahtaa.'], ['Oikea', 'Halli ', '']]],
  ]));
  const { page } = await open(url);
  const hall = placeScreen('Halli', 'Kaksi ovea.', ['Vasen', 'Oikea']);
  // Space goes on from the notice; its release must not also press the
  // button that the message brings.
  await page.keyboard.press('1');
  await expectScreen(page, waitScreen(hall, 'Ovi narahtaa.'));
  await page.keyboard.press('Space');
  await expectScreen(page, waitScreen(hall, "No voi Saasta. Tota mestaa ei oo: 'Kellari'"), '#1');
  await page.keyboard.press('Space');
  await expectScreen(page, hall, '#1');
  await page.keyboard.press('2');  // a trailing blank makes another name
  await expectScreen(page, waitScreen(hall, "No voi Saasta. Tota mestaa ei oo: 'Halli '"));
  await page.mouse.click(10, 700);
  await expectScreen(page, hall, '#1');
  await page.close();
});

test('#N starts at place N; an address that is no place starts at place 1', async () => {
  const { page } = await open(exampleUrl + '#4');
  await expectScreen(page, Example.forest, '#4');
  for (const address of ['#0', '#501', '#abc', '#4x', '']) {
    await page.goto(exampleUrl + address);
    await page.reload();
    await expectScreen(page, Example.yard, '#1');
  }
  // An unused slot is an empty ending.
  await page.goto(exampleUrl + '#500');
  await page.reload();
  await expectScreen(page, placeScreen('', '', []), '#500');
  await page.close();
});

test('Back and Forward step through the places shown', async () => {
  const { page } = await open(exampleUrl);
  await page.keyboard.press('2');
  await page.keyboard.press('x');
  await page.keyboard.press('1');
  await page.keyboard.press('x');
  await expectScreen(page, Example.island, '#5');
  await page.goBack();
  await waitForHeading(page, Example.shore);
  await expectScreen(page, Example.shore, '#3');
  assert.equal(await page.title(), 'Ranta');  // the history lists the places by name
  await page.goBack();
  await waitForHeading(page, Example.yard);
  await expectScreen(page, Example.yard, '#1');
  await page.goForward();
  await waitForHeading(page, Example.shore);
  await expectScreen(page, Example.shore, '#3');
  await page.close();
});

test('hostile texts show literally and run nothing', async () => {
  // Code page 437 bytes: 01 07 1b 7f are control bytes, e2 80 a8 is U+2028
  // in UTF-8, 0a a line feed inside a line.
  const name = `</title></script><script>window.pwned=1</script>&amp; "quoted" 'single' \\ ${'N'.repeat(60)}`;
  const description = `<img src=x onerror="window.pwned=2">&amp;&lt;<!-- ]]> \xe2\x80\xa8|\x01\x07\x1b\x7f|\x0aend ${'W'.repeat(300)}`;
  const choiceText = '<a href="javascript:window.pwned=3">klik</a> ${alert(1)}';
  const notice = '</script><script>alert(4)</script>';
  const unknown = '<svg onload=window.pwned=5>';
  const url = pageOf('hostile', storyFile([
    [name, description, [[choiceText, '<b>2</b>', notice], ['x', unknown, '']]],
    ['<b>2</b>', '\\u003c/script>', []],
  ]));
  const glyphs = { '\xe2': 'Γ', '\x80': 'Ç', '\xa8': '¿', '\x01': '☺', '\x07': '•', '\x1b': '←', '\x7f': '⌂', '\x0a': '◙' };
  const shownDescription = description.replace(/[\x00-\x1f\x7f-\xff]/g, (c) => glyphs[c]);
  const first = placeScreen(name, shownDescription, [choiceText, 'x']);

  const { page, seen } = await open(url, { width: 360, height: 740, isMobile: true, hasTouch: true });
  await expectScreen(page, first, '#1');
  assert.equal(await page.title(), name);
  await page.keyboard.press('1');
  await expectScreen(page, waitScreen(first, notice));
  await page.keyboard.press('x');
  await expectScreen(page, placeScreen('<b>2</b>', '\\u003c/script>', []), '#2');
  await page.keyboard.press('x');
  await page.keyboard.press('2');
  await expectScreen(page, waitScreen(first, `No voi Saasta. Tota mestaa ei oo: '${unknown}'`));
  await page.tap('button.go-on');
  await expectScreen(page, first, '#1');

  const markup = await page.evaluate(() => ({
    pwned: typeof window.pwned,
    elements: document.querySelectorAll('img, svg, a, b, iframe, object').length,
    scripts: document.scripts.length,
    overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
  }));
  assert.deepEqual(markup, { pwned: 'undefined', elements: 0, scripts: 2, overflow: 0 });
  await page.screenshot({ path: path.join(artifactDir, 'web-page-hostile-phone.png'), fullPage: true });
  assert.deepEqual(seen.dialogs, []);
  assert.deepEqual(seen.consoleErrors, []);
  assert.deepEqual(seen.pageErrors, []);
  await page.close();
});

test('the page makes no request but for itself', async () => {
  const { page, seen } = await open(exampleUrl);
  // What counts: every request the tab makes (documents, scripts, styles,
  // fonts, images, the favicon); only the page's own file: URL may appear.
  await page.keyboard.press('2');
  await page.keyboard.press('x');
  assert.deepEqual(seen.requests, [exampleUrl]);
  assert.deepEqual(await page.evaluate(() => performance.getEntriesByType('resource').length), 0);
  assert.deepEqual(seen.consoleErrors, []);
  await page.close();
});

test('screenshots at phone and desktop width, no sideways scrolling on a phone', async () => {
  const sizes = {
    phone: { width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    desktop: { width: 900, height: 300 },
  };
  for (const [name, viewport] of Object.entries(sizes)) {
    const { page } = await open(exampleUrl, viewport);
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    const layout = await page.evaluate(() => ({
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      // The text column against the width of 80 and 81 characters.
      columns: (() => {
        const main = document.querySelector('main');
        const probe = document.createElement('span');
        main.appendChild(probe);
        const widthOf = (n) => { probe.textContent = 'x'.repeat(n); return probe.getBoundingClientRect().width; };
        const style = getComputedStyle(main);
        const inner = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        const result = [inner >= widthOf(80) - 0.5, inner < widthOf(81)];
        probe.remove();
        return result;
      })(),
      background: getComputedStyle(document.body).backgroundColor,
      color: getComputedStyle(document.body).color,
    }));
    assert.equal(layout.overflow, 0, name);
    if (name === 'desktop') assert.deepEqual(layout.columns, [true, true], 'an 80-column text');
    // Light grey on black where the reader's system prefers dark.
    assert.equal(layout.background, 'rgb(0, 0, 0)');
    assert.equal(layout.color, 'rgb(170, 170, 170)');
    await page.screenshot({ path: path.join(artifactDir, `web-page-${name}.png`) });
    await page.close();
  }
});

// ---- Accessibility ----------------------------------------------------------

const axeSource = (() => {
  try {
    return fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
  } catch {
    return null;
  }
})();

// A place, a notice, an unknown target and an ending.
const fourScreensUrl = pageOf('four-screens', storyFile([
  ['Piha', 'Seisot pihalla.', [['Mene saunaan', 'Sauna', 'L\x94ylyt odottaa.'], ['Mene kellariin', 'Kellari', ''],
                               ['Lopeta', 'Loppu', '']]],
  ['Sauna', 'Kuuma.', [['Takaisin', 'Piha', '']]],
  ['Loppu', 'Se oli siin\x84.', []],
]));

async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
    });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

test('axe-core finds no violation on the four screens, phone and desktop, light and dark', async (t) => {
  if (!axeSource) {
    t.skip(`axe-core missing (npm ci --prefix ${here})`);
    return;
  }
  const sizes = { phone: { width: 360, height: 640, isMobile: true, hasTouch: true }, desktop: { width: 1024, height: 768 } };
  for (const [size, viewport] of Object.entries(sizes)) {
    for (const scheme of ['light', 'dark']) {
      const page = await browser.newPage();
      // axe is injected by the test; the page's own policy stays as it is.
      await page.setBypassCSP(true);
      await page.setViewport(viewport);
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await page.goto(fourScreensUrl, { waitUntil: 'load' });
      const screens = {
        'first place': async () => {},
        notice: async () => page.keyboard.press('1'),
        'unknown target': async () => { await page.keyboard.press('x'); await page.keyboard.press('x'); await page.keyboard.press('2'); },
        ending: async () => { await page.keyboard.press('x'); await page.keyboard.press('3'); },
      };
      for (const [screen, reach] of Object.entries(screens)) {
        await reach();
        assert.deepEqual(await axeViolations(page), [], `${screen}, ${size}, ${scheme}`);
      }
      await page.close();
    }
  }
});

test('lang fi; each new place puts the focus on its heading; choices are buttons Tab reaches, with a visible focus',
     async () => {
  const { page, seen } = await open(fourScreensUrl);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'fi');
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return { tag: e.tagName, text: e.textContent, outline: getComputedStyle(e).outlineStyle,
             width: getComputedStyle(e).outlineWidth };
  });
  assert.deepEqual((await focused()).tag, 'H1');
  assert.match((await focused()).text, /^-- Piha /);
  for (const text of [' 1) Mene saunaan', ' 2) Mene kellariin', ' 3) Lopeta']) {
    await page.keyboard.press('Tab');
    const now = await focused();
    assert.deepEqual([now.tag, now.text, now.outline, now.width], ['BUTTON', text, 'solid', '3px']);
  }
  // Enter on the focused choice takes it; the new place's heading gets the focus.
  await page.keyboard.press('Enter');
  await waitForHeading(page, placeScreen('Loppu', '', []));
  assert.match((await focused()).text, /^-- Loppu /);
  // A digit still takes a choice, and the focus goes to the next heading.
  await page.keyboard.press('x');
  await page.keyboard.press('1');
  await page.keyboard.press('x');
  assert.match((await focused()).text, /^-- Sauna /);
  assert.deepEqual(seen.pageErrors, []);
  await page.close();
});

test('a new place after a wait takes choices again, and its heading comes into view where the reader scrolled',
     async () => {
  const { page, seen } = await open(fourScreensUrl, { width: 360, height: 120, isMobile: true, hasTouch: true });
  const state = () => page.evaluate(() => ({
    disabled: document.querySelectorAll('[aria-disabled]').length,
    heading: document.activeElement.textContent,
    top: Math.round(document.activeElement.getBoundingClientRect().top),
    scrollY: window.scrollY,
  }));
  await page.keyboard.press('1');  // the notice holds the choices
  assert.equal((await state()).disabled, 3);
  await page.keyboard.press('x');
  let now = await state();
  assert.equal(now.disabled, 0);
  assert.match(now.heading, /^-- Sauna /);
  assert.equal(now.scrollY, 0);
  // Scrolled to the bottom, Enter on the last choice shows place 1 with its
  // heading at the top of the view.
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  await page.waitForFunction(() => window.scrollY > 0);
  await page.keyboard.press('1');
  await waitForHeading(page, placeScreen('Piha', '', []));
  now = await state();
  assert.match(now.heading, /^-- Piha /);
  assert.ok(now.top >= 0 && now.top < 120, `heading at ${now.top}`);
  assert.deepEqual(seen.pageErrors, []);
  await page.close();
});

test('nothing moves where reduced motion is asked for', async () => {
  const page = await browser.newPage();
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.goto(fourScreensUrl, { waitUntil: 'load' });
  await page.keyboard.press('1');
  await page.keyboard.press('x');
  const motion = await page.evaluate(() => ({
    animations: document.getAnimations().length,
    scroll: getComputedStyle(document.documentElement).scrollBehavior,
    transitions: [...document.querySelectorAll('*')].filter((e) => getComputedStyle(e).transitionDuration !== '0s').length,
  }));
  assert.deepEqual(motion, { animations: 0, scroll: 'auto', transitions: 0 });
  await page.close();
});

test("place 1's screen written with the page is the one the script draws, before and after the story is read",
     async () => {
  const long = 'Pitk\x84 nimi '.repeat(9);
  const stories = {
    example: exampleUrl,
    hostile: pageOf('first-hostile', storyFile([
      [long + '<b>&amp;"\'', 'Kuvaus <i>&</i> "lainaus" \x01\x7f\xff ', [['Yksi <&>', long, ''], [' ', 'x', 'Huomio']]],
      ['x', '', []],
    ])),
    oneChoice: pageOf('first-one', storyFile([['A', '', [['', 'A', '']]]])),
    unnamed: pageOf('first-unnamed', storyFile([['', 'Ei nime\x84', [['Eteenp\x84in', 'B', '']]], ['B', '', []]])),
  };
  for (const [name, url] of Object.entries(stories)) {
    const { page, seen } = await open(url);
    const screen = () => page.evaluate(() => ({
      html: document.getElementById('place').innerHTML + document.getElementById('prompt').innerHTML,
      title: document.title,
      focus: document.activeElement.tagName,
    }));
    const written = await screen();
    assert.equal(written.focus, 'H1', name);
    // Esc on place 1 draws it again from the story's data.
    await page.keyboard.press('Escape');
    assert.deepEqual(await screen(), written, name);
    assert.equal(await hash(page), '#1', name);
    assert.deepEqual(seen.pageErrors, [], name);
    await page.close();
  }
  // Addressed to another place, the page shows that place and no trace of place 1.
  const { page } = await open(exampleUrl + '#3');
  await expectScreen(page, Example.shore, '#3');
  assert.equal(await page.evaluate(() => document.querySelectorAll('#place h1').length), 1);
  await page.close();
});
