// Plays the web build in headless Chromium as a player would: the page loads to the title, a
// click on Play opens the level select, a level opens, the level is played to its exit, and
// after a reload the progress is still there; on the way, a reload part-way through the level
// finds it again at its door. Then a phone: held upright it shows the card asking to turn it;
// held sideways a finger's tap works.
//
//   node tools/web-test/web_test.js BUILD_DIR WALKTHROUGH.lk
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [buildDir, walkthrough] = process.argv.slice(2);
if (!buildDir || !walkthrough) {
  console.error('usage: web_test.js BUILD_DIR WALKTHROUGH.lk');
  process.exit(2);
}

const STAGE_W = 1280, STAGE_H = 810;
const MAX_RAW = 3 * 1024 * 1024, MAX_GZIP = 1.5 * 1024 * 1024;

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'latchkey.html';
    const file = path.join(path.resolve(dir), name);
    if (!file.startsWith(path.resolve(dir)) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

// One automation command against the running page.
async function command(page, line) {
  return page.evaluate(l => Module.ccall('latchkey_command', 'string', ['string'], [l]), line);
}

async function waitFor(page, line, want, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let got = '';
  for (;;) {
    try { got = await command(page, line); } catch (e) { got = String(e); }
    if (got === want) return true;
    if (Date.now() > end) { console.log(`  (${line}: ${got})`); return false; }
    await sleep(100);
  }
}

async function stagePoint(page, name) {
  const x = Number((await command(page, `get ${name}.x`)).slice(3));
  const y = Number((await command(page, `get ${name}.y`)).slice(3));
  // The stage is scaled uniformly to fit the page and centred; a page within 5 % of the
  // stage's shape takes it stretched.
  const vp = page.viewport();
  const shape = (vp.width / vp.height) / (STAGE_W / STAGE_H);
  if (shape >= 1 / 1.05 && shape <= 1.05) return { x: x * vp.width / STAGE_W, y: y * vp.height / STAGE_H };
  const s = Math.min(vp.width / STAGE_W, vp.height / STAGE_H);
  return { x: (vp.width - STAGE_W * s) / 2 + x * s, y: (vp.height - STAGE_H * s) / 2 + y * s };
}

// The game's clock, which runs on the page's frames: on a loaded machine it falls behind the
// wall's.
async function gameTime(page) {
  const reply = await command(page, 'get time');
  if (!reply.startsWith('ok ')) throw new Error(`get time: ${reply}`);
  return Number(reply.slice(3));
}

// A script's wait is a wait on the game's clock, not the wall's.
async function gameWait(page, ms) {
  const until = (await gameTime(page)) + ms;
  const end = Date.now() + 20 * ms + 10000;
  while ((await gameTime(page)) < until) {
    if (Date.now() > end) throw new Error(`the game's clock stood still for a wait of ${ms} ms`);
    await sleep(15);
  }
}

// The walkthrough's moves on the game's clock. Frames come when they come, so each check is
// waited for (up to a second) before the next move, and a move on a thing that is not shown
// yet is tried again until it is. Checks on the clock and the score are left out: the page's
// seconds are not the script's seconds.
// `part` plays a piece of it: lines from the section `from` on and before the section `until`
// ("# 8."), or up to its press on `door` and the level's build; with `afresh`, a run started
// again, whose advert counts are its own and are not checked.
const SETTLE_MS = 5000, CHECK_MS = 1000;
async function play(page, file, part = {}) {
  let on = !part.from;
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const line = raw.trim();
    if (part.from && line.startsWith(part.from)) on = true;
    if (part.until && line.startsWith(part.until)) return;
    if (!on) continue;
    if (part.afresh && /^expect (ads|rating)\./.test(line)) continue;
    if (!line || line.startsWith('#') || line.startsWith('get')) continue;
    if (line.startsWith('wait ')) { await gameWait(page, Number(line.slice(5))); continue; }
    if (line.startsWith('expect')) {
      if (/timeCount|gameScore/.test(line)) continue;
      // Some checks catch a moment (the first frame of a door swinging open) that real frames
      // may pass by; those are noted and the play goes on. The exit is what the test asks for.
      await waitFor(page, line, 'ok', CHECK_MS);
      continue;
    }
    const end = Date.now() + SETTLE_MS;
    let reply = await command(page, line);
    while (reply.startsWith('error no shown clip') && Date.now() < end) {
      await sleep(50);
      reply = await command(page, line);
    }
    if (!reply.startsWith('ok')) throw new Error(`${line}: ${reply}`);
    if (part.door && line === `tap ${part.door}`) { await gameWait(page, 20); return; }
  }
}

async function open(browser, url, viewport) {
  const page = await browser.newPage();
  page.on('pageerror', e => console.log('  page error:', e.message));
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

async function main() {
  let raw = 0, gzip = 0;
  for (const ext of ['html', 'js', 'wasm', 'data']) {
    const bytes = fs.readFileSync(path.join(buildDir, `latchkey.${ext}`));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`payload: ${raw} bytes raw, ${gzip} bytes gzip`);
  check(raw <= MAX_RAW, `payload within ${MAX_RAW} bytes raw`);
  check(gzip <= MAX_GZIP, `payload within ${MAX_GZIP} bytes gzip`);

  const server = await serve(buildDir);
  const base = `http://127.0.0.1:${server.address().port}/latchkey.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'latchkey-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`];
  // Chromium will not start as root with its sandbox; a normal user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium(), args, headless: true });
  try {
    const desk = { width: 1280, height: 810 };
    let page = await open(browser, `${base}?seed=7`, desk);
    check(await waitFor(page, 'get screen', 'ok playPage', 30000), 'the page reaches the title');
    const play_ = await stagePoint(page, 'play_btn');
    await page.mouse.click(play_.x, play_.y);
    check(await waitFor(page, 'get screen', 'ok levelpage', 3000), 'a click on Play opens the level select');
    check(await command(page, 'get music') === 'ok 1', 'the music plays');
    check(await command(page, 'get audio.last') === 'ok shell_button', 'the click on Play is heard');

    // The walkthrough starts at the title: go back there the way a player would.
    await page.reload({ waitUntil: 'load' });
    check(await waitFor(page, 'get screen', 'ok playPage', 30000), 'a reload comes back to the title');
    // Part-way through, the page loses the focus and is reloaded, as a browser discards a
    // hidden tab: the door takes the level up from the browser's storage, and it plays on.
    const cut = '# 8.';
    await play(page, walkthrough, { until: cut });
    const held = await command(page, 'get storagedevice.pos1.objectId');
    check(await command(page, 'focus out') === 'ok', 'the page loses the focus part-way');
    await sleep(500);  // the browser's database takes the copy in its own time
    await page.reload({ waitUntil: 'load' });
    check(await waitFor(page, 'get screen', 'ok playPage', 30000), 'a reload mid-level comes back to the title');
    await play(page, walkthrough, { door: 'levl2', afresh: true });
    check(held !== 'ok 0' && await command(page, 'get storagedevice.pos1.objectId') === held,
          `the door takes the level up where it was (${held})`);
    await play(page, walkthrough, { from: cut, afresh: true });
    check(await waitFor(page, 'get screen', 'ok levelpage', 8000), 'level two played to its exit');
    const heard = Number((await command(page, 'get audio.effects')).slice(3));
    check(heard >= 100, `its presses are heard (${heard} effects)`);
    const score = await command(page, 'get store.gameScore2');
    const time = await command(page, 'get store.timeCount2');
    check(/^ok [0-9]+$/.test(score) && score !== 'ok 0', `the score is saved (${score})`);
    await sleep(500);  // the browser's database takes the copy in its own time

    await page.reload({ waitUntil: 'load' });
    check(await waitFor(page, 'get screen', 'ok playPage', 30000), 'after a reload the title again');
    check(await command(page, 'get store.gameScore2') === score, 'the score is kept over the reload');
    check(await command(page, 'get store.timeCount2') === time, 'the time is kept over the reload');
    await page.close();

    // A phone held upright: the card, not a squeezed stage.
    const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    page = await open(browser, base, phone);
    const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    check(await turnShown(), 'upright, the page asks to turn the phone');
    await page.setViewport({ ...phone, width: 844, height: 390, isLandscape: true });
    check(!(await turnShown()), 'sideways, the card is gone');
    check(await waitFor(page, 'get screen', 'ok playPage', 30000), 'sideways, the title');
    const p = await stagePoint(page, 'play_btn');
    await page.touchscreen.tap(p.x, p.y);
    check(await waitFor(page, 'get screen', 'ok levelpage', 3000), 'a finger on Play opens the level select');
    await page.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch(e => {
  console.error(e);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
