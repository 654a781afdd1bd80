// A folder of the program's site checked in real tools: the Nu Html Checker on every page (no
// error, no warning); in Chromium, through puppeteer-core, axe-core (WCAG 2.1 A and AA) and the
// width of every page at a phone's and a laptop's viewport, every link (a ground's map by its
// form, a round's by its heading), the rows as a phone shows them (no empty band in a row, a team's
// next game on the first screen), and printed pages read by pdftotext (every sheet dated and with
// the page's address, no round split across two sheets), those given with --pdf on one A4 sheet.
// Usage: node site-check.js FOLDER [--address URL] [--pdf PAGE]... [--print PAGE]...
// Prints one line per problem and ends with status 1 when there is any; status 0 and "ok" when
// there is none. Run by the site tests, which build the folder.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const kViewports = [
  { width: 390, height: 844 },
  { width: 1280, height: 800 },
];
const kRules = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

function parseArgs(argv) {
  const args = { folder: path.resolve(argv[0]), address: '', pdf: [], print: [] };
  for (let i = 1; i < argv.length; i += 2) {
    if (argv[i] === '--address') args.address = argv[i + 1];
    else if (argv[i] === '--pdf') args.pdf.push(argv[i + 1]);
    else if (argv[i] === '--print') args.print.push(argv[i + 1]);
    else throw new Error('unknown argument ' + argv[i]);
  }
  return args;
}

// The checker's verdict on every page at once: with --Werror a warning fails as an error does.
function validate(pages, problems) {
  const jar = require('vnu-jar');
  try {
    execFileSync('java', ['-jar', String(jar), '--Werror', '--format', 'text', ...pages], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
  } catch (e) {
    const text = (e.stdout || '').toString() + (e.stderr || '').toString();
    for (const line of text.split('\n'))
      if (line.trim() && !line.startsWith('Document checking completed')) problems.push('vnu: ' + line);
    if (!text.trim()) problems.push('vnu failed: ' + e.message);
  }
}

const kMapSearch = 'https://www.openstreetmap.org/search?query=';

// A ground's map: the search of the very text the link shows, percent-encoded with only the
// unreserved characters left as they are, so that no page or calendar needs to escape it.
function checkMapLink(href, text, page, problems) {
  const query = href.slice(kMapSearch.length);
  let decoded = null;
  try {
    decoded = decodeURIComponent(query);
  } catch (e) {
    decoded = null;
  }
  if (!/^([A-Za-z0-9\-._~]|%[0-9A-F]{2})+$/.test(query) || decoded !== text)
    problems.push(page + ': a map link that is not the search of its ground: ' + href);
}

// A link must lead to a file of the folder: a relative one directly, a subscription (webcal://
// or Google Calendar's cid) through the site's address; a ground's to its map.
function checkLink(href, text, folder, address, page, problems) {
  if (href.startsWith(kMapSearch)) return checkMapLink(href, text, page, problems);
  let target = '';
  if (href.startsWith('file://')) {
    target = decodeURIComponent(new URL(href).pathname);
  } else {
    let url = href;
    const google = 'https://calendar.google.com/calendar/render?cid=';
    if (url.startsWith(google)) url = decodeURIComponent(url.slice(google.length));
    const web = address.replace(/^https?:/, 'webcal:');
    if (!address || !url.startsWith(web)) {
      problems.push(page + ': a link out of the site: ' + href);
      return;
    }
    target = path.join(folder, url.slice(web.length));
  }
  const inside = path.relative(folder, target);
  if (inside.startsWith('..') || !fs.existsSync(target) || !fs.statSync(target).isFile()) {
    problems.push(page + ': a link to no file of the site: ' + href);
    return;
  }
  const hash = href.startsWith('file://') ? new URL(href).hash : '';
  if (hash && !fs.readFileSync(target, 'utf8').includes(' id="' + hash.slice(1) + '"'))
    problems.push(page + ': a link to no place of its page: ' + href);
}

// At a phone's width, the tallest stretch of a table row (or of the next games' list) that holds
// no text: a row's lines follow one another, so anything over a line's spacing is an empty band.
function emptyBands() {
  const found = [];
  for (const box of document.querySelectorAll('tbody tr, section.programma li')) {
    const row = box.getBoundingClientRect();
    if (row.height === 0) continue;
    const spans = [];
    const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (!n.textContent.trim()) continue;
      const range = document.createRange();
      range.selectNodeContents(n);
      for (const r of range.getClientRects()) if (r.height > 0) spans.push([r.top, r.bottom]);
    }
    spans.sort((a, b) => a[0] - b[0]);
    const style = getComputedStyle(box);
    let reached = row.top + parseFloat(style.paddingTop) + parseFloat(style.borderTopWidth);
    let widest = 0;
    for (const [top, bottom] of spans) {
      widest = Math.max(widest, top - reached);
      reached = Math.max(reached, bottom);
    }
    const end = row.bottom - parseFloat(style.paddingBottom) - parseFloat(style.borderBottomWidth);
    widest = Math.max(widest, end - reached);
    if (widest > 8) found.push(Math.round(widest) + ' px in ' + box.textContent.trim().slice(0, 60));
  }
  return found;
}

// Where a team's next game ends, down the page; none when the page shows no next game.
function nextGameBottom() {
  const next = document.querySelector('section.programma li');
  return next ? next.getBoundingClientRect().bottom + scrollY : -1;
}

// The text of each printed sheet of a page.
function sheetsOf(pdf) {
  const info = execFileSync('pdfinfo', [pdf]).toString();
  const count = Number((/^Pages:\s+(\d+)/m.exec(info) || [0, 0])[1]);
  const sheets = [];
  for (let i = 1; i <= count; ++i)
    sheets.push(execFileSync('pdftotext', ['-f', String(i), '-l', String(i), pdf, '-']).toString());
  return sheets;
}

// Every sheet dated and, with the site's address, leading back to the page; of the rounds, each
// sheet after the first begins with a round's heading, so that no round runs across two.
function checkSheets(name, sheets, address, problems) {
  sheets.forEach((text, i) => {
    const flat = text.replace(/\s+/g, '');
    if (!/Pubblicato il \S+ \d\d\/\d\d\/\d{4}/.test(text))
      problems.push(`${name} printed: sheet ${i + 1} has no date`);
    if (address && !flat.includes((address + name).replace(/\s+/g, '')))
      problems.push(`${name} printed: sheet ${i + 1} has not its address`);
    const first = text.split('\n').find((l) => l.trim()) || '';
    if (name === 'giornate.html' && i > 0 && !/^Giornata \d+/.test(first.trim()))
      problems.push(`${name} printed: sheet ${i + 1} begins inside a round: ${first.trim()}`);
  });
}

async function checkPage(browser, folder, name, args, problems) {
  const page = await browser.newPage();
  const file = path.join(folder, name);
  for (const viewport of kViewports) {
    await page.setViewport(viewport);
    await page.goto('file://' + file, { waitUntil: 'load' });
    const sizes = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
    if (sizes[0] > sizes[1])
      problems.push(`${name} at ${viewport.width}x${viewport.height}: ${sizes[0]} px wide`);
    await page.addScriptTag({ path: require.resolve('axe-core') });
    const result = await page.evaluate(
      (rules) => axe.run(document, { runOnly: { type: 'tag', values: rules } }),
      kRules
    );
    for (const v of result.violations)
      problems.push(`${name} at ${viewport.width}px: axe ${v.id}: ${v.nodes[0].html}`);
    if (viewport.width > 400) continue;
    for (const band of await page.evaluate(emptyBands))
      problems.push(`${name} at ${viewport.width}px: an empty band of ${band}`);
    const bottom = await page.evaluate(nextGameBottom);
    if (bottom > viewport.height)
      problems.push(`${name} at ${viewport.width}x${viewport.height}: the next game ends at ${bottom} px`);
  }
  const links = await page.evaluate(() =>
    Array.from(document.links, (a) => [a.getAttribute('href'), a.href, a.textContent])
  );
  for (const [raw, href, text] of links) {
    // A map link is taken as written: the browser's URL parser would tidy it.
    const link = raw.startsWith(kMapSearch) ? raw : href;
    checkLink(link, text, folder, args.address, name, problems);
  }
  const counted = args.pdf.includes(name);
  if (counted || args.print.includes(name)) {
    const pdf = path.join(folder, '..', 'printed.pdf');
    await page.emulateMediaType('print');
    await page.pdf({ path: pdf, format: 'A4' });
    const sheets = sheetsOf(pdf);
    if (counted && sheets.length !== 1)
      problems.push(`${name} printed on A4: ${sheets.length} sheets`);
    checkSheets(name, sheets, args.address, problems);
  }
  await page.close();
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const pages = fs
    .readdirSync(args.folder)
    .filter((n) => n.endsWith('.html'))
    .sort();
  const problems = [];
  validate(
    pages.map((n) => path.join(args.folder, n)),
    problems
  );
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    for (const name of pages) await checkPage(browser, args.folder, name, args, problems);
  } finally {
    await browser.close();
  }
  for (const p of problems) console.log(p);
  if (problems.length > 0) process.exit(1);
  console.log('ok: ' + pages.length + ' pages');
}

main().catch((e) => {
  console.log('failed: ' + (e.stack || e));
  process.exit(1);
});
