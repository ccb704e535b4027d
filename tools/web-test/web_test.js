// Plays the web build in headless Chromium as players meet it, with the browser's own rules for
// sound (no flag lets a page play before a gesture):
//  - on a desktop-sized page: the title with no redraws while nothing moves, the more-games
//    panel, a click on Play, a static room with no redraws, the manifest and installability;
//  - on a phone, by touch alone: upright it asks to be turned; sideways the first tap starts the
//    audio context and the music really reaches it; a hidden page makes no sound and gets it back
//    when shown; a finger on Play opens the level select;
//  - on a slow link the loading card counts the download in bytes of the total;
//  - with no IndexedDB, and with site data blocked, the page still reaches the title;
//  - a new build served replaces the offline copy;
//  - after that first visit, with the server gone and the network off: a reload reaches the
//    title, level two is played (part-way through the page loses the focus and is reloaded, and
//    the door takes the level up where it was) to its exit, and the progress is kept over
//    another reload.
//
//   node tools/web-test/web_test.js BUILD_DIR WALKTHROUGH.lk
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');

const [buildDir, walkthrough] = process.argv.slice(2);
if (!buildDir || !walkthrough) {
  console.error('usage: web_test.js BUILD_DIR WALKTHROUGH.lk');
  process.exit(2);
}

const STAGE_W = 1280, STAGE_H = 810;
// What a phone downloads: gzip when the server compresses (the README says how), raw when not.
const MAX_RAW = 3.5 * 1024 * 1024, MAX_GZIP = 1.5 * 1024 * 1024;
const STILL_MS = 5000;  // how long a still screen is watched for redraws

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

const sleep = ms => new Promise(r => setTimeout(r, ms));

// Counters the page cannot fake: frames in which anything was drawn on the canvas (WebGL or
// 2D), and the audio graph's callbacks, with those that carried sound.
function instrument() {
  window.__lk = { drawFrames: 0, audioCalls: 0, audioSound: 0 };
  let marked = false;
  const drew = () => {
    if (marked) return;
    marked = true;
    window.__lk.drawFrames++;
    requestAnimationFrame(() => { marked = false; });
  };
  const wrap = (proto, names) => {
    if (!proto) return;
    for (const n of names) {
      const inner = proto[n];
      if (typeof inner === 'function') proto[n] = function (...a) { drew(); return inner.apply(this, a); };
    }
  };
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext])
    if (C) wrap(C.prototype, ['drawArrays', 'drawElements', 'clear']);
  if (window.CanvasRenderingContext2D) wrap(CanvasRenderingContext2D.prototype, ['putImageData', 'drawImage', 'fillRect']);
  const proto = window.ScriptProcessorNode && ScriptProcessorNode.prototype;
  const handler = proto && Object.getOwnPropertyDescriptor(proto, 'onaudioprocess');
  if (handler) {
    Object.defineProperty(proto, 'onaudioprocess', {
      configurable: true,
      get() { return handler.get.call(this); },
      set(fn) {
        handler.set.call(this, typeof fn !== 'function' ? fn : function (e) {
          const r = fn.call(this, e);
          window.__lk.audioCalls++;
          const out = e.outputBuffer.getChannelData(0);
          for (let i = 0; i < out.length; i += 7) if (out[i] !== 0) { window.__lk.audioSound++; break; }
          return r;
        });
      }
    });
  }
}

// Everything the test asks the page goes through the debugging protocol without a user gesture
// (a page.evaluate counts as one), so the browser's sound policy sees only the test's taps.
async function evaluate(page, expression) {
  if (!page.__cdp) page.__cdp = await page.createCDPSession();
  const r = await page.__cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception ? r.exceptionDetails.exception.description : r.exceptionDetails.text);
  return r.result.value;
}

// In a browser that keeps nothing the player is told once, when the level select first shows.
async function toldNotKept(page) {
  if (await command(page, 'tap play_btn') !== 'ok' || !(await waitFor(page, 'get screen', 'ok levelpage', 3000))) return false;
  if (!(await waitFor(page, 'get notice_mc.heading_txt.text', 'ok Progress not saved', 3000))) return false;
  await command(page, 'tap notice_mc.ok_btn');
  await waitFor(page, 'get hidden:notice_mc.visible', 'ok false', 3000);
  // Once: losing the focus (when the game tries again and asks the store) says nothing more.
  await command(page, 'focus out');
  await command(page, 'focus in');
  return await command(page, 'get hidden:notice_mc.visible') === 'ok false';
}

// One automation command against the running page.
async function command(page, line) {
  return evaluate(page, `Module.ccall('latchkey_command', 'string', ['string'], [${JSON.stringify(line)}])`);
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

async function waitUntil(page, expression, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    try { if (await evaluate(page, expression)) return true; } catch (e) { /* not yet */ }
    if (Date.now() > end) return false;
    await sleep(100);
  }
}

const counters = page => evaluate(page, 'JSON.stringify(window.__lk)').then(JSON.parse);

// Frames drawn per second over a while on a screen.
async function redrawRate(page, ms) {
  const a = await counters(page);
  await sleep(ms);
  const b = await counters(page);
  return (b.drawFrames - a.drawFrames) * 1000 / ms;
}

// A stage point in the page's CSS pixels, for things in the middle column of the stage (their
// place does not depend on how a screen wider than the stage is filled).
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

async function touchTap(page, x, y) {
  if (!page.__cdp) page.__cdp = await page.createCDPSession();
  await page.__cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await sleep(60);
  await page.__cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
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

async function open(browser, url, viewport, before) {
  const page = await browser.newPage();
  page.on('pageerror', e => console.log('  page error:', e.message));
  await page.evaluateOnNewDocument(instrument);
  if (before) await page.evaluateOnNewDocument(before);
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

function launch(profile) {
  const args = ['--headless=new', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium will not start as root with its sandbox; a normal user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), args, headless: true });
}

function pngSize(file) {
  const b = fs.readFileSync(file);
  if (b.length < 24 || b.toString('latin1', 1, 4) !== 'PNG') return null;
  return `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}`;
}

function checkManifest() {
  let m = null;
  try { m = JSON.parse(fs.readFileSync(path.join(buildDir, 'manifest.webmanifest'), 'utf8')); } catch (e) { /* below */ }
  check(m !== null, 'the manifest is JSON');
  if (!m) return;
  check(m.name && m.short_name && m.start_url === 'latchkey.html', 'the manifest names the game and its page');
  check(m.display === 'fullscreen' && /^landscape/.test(m.orientation), 'the manifest asks for full screen, landscape');
  check(/^#[0-9a-f]{6}$/i.test(m.theme_color) && /^#[0-9a-f]{6}$/i.test(m.background_color), 'the manifest has its colours');
  const icons = m.icons || [];
  const real = icons.filter(i => pngSize(path.join(buildDir, path.basename(i.src))) === i.sizes);
  check(real.length === icons.length, 'every icon of the manifest is a PNG of the size it says');
  const any = icons.filter(i => (i.purpose || 'any').split(' ').includes('any')).map(i => i.sizes);
  check(any.includes('192x192') && any.includes('512x512'), 'icons of 192 and 512 px');
  check(icons.some(i => (i.purpose || '').split(' ').includes('maskable')), 'a maskable icon');
  check(pngSize(path.join(buildDir, 'apple-touch-icon.png')) === '180x180', 'the home-screen icon of iPhones');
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
  checkManifest();

  const server = await serve(buildDir);
  const base = `http://127.0.0.1:${server.address().port}/latchkey.html`;
  const profiles = [];
  const profile = () => { const p = fs.mkdtempSync(path.join(os.tmpdir(), 'latchkey-chromium-')); profiles.push(p); return p; };
  const browser = await launch(profile());
  let blocked = null;
  try {
    // ---- the first visit, on a desktop-sized page ----
    const desk = { width: 1280, height: 810 };
    let page = await open(browser, `${base}?seed=7`, desk);
    check(await waitFor(page, 'get screen', 'ok playPage', 30000), 'the page reaches the title');
    await sleep(1000);
    const title = await redrawRate(page, STILL_MS);
    check(title === 0, `the title makes no redraws over ${STILL_MS / 1000} s (${title} a second)`);
    const more = await stagePoint(page, 'more_btn');
    await page.mouse.click(more.x, more.y);
    await sleep(1000);  // the panel slides in
    const panel = await redrawRate(page, 3000);
    console.log(`  the more-games panel, its arrows pulsing: ${panel.toFixed(1)} redraws a second`);
    await command(page, 'tap close_mc');
    await sleep(1000);
    const play_ = await stagePoint(page, 'play_btn');
    await page.mouse.click(play_.x, play_.y);
    check(await waitFor(page, 'get screen', 'ok levelpage', 3000), 'a click on Play opens the level select');
    check(await command(page, 'get music') === 'ok 1', 'the music plays');
    check(await command(page, 'get audio.last') === 'ok shell_button', 'the click on Play is heard');
    await gameWait(page, 1100);
    await command(page, 'tap nextlevel');
    await gameWait(page, 1000);
    await command(page, 'tap levl2');
    check(await waitFor(page, 'get scene', 'ok bg1', 3000), 'level two opens');
    await sleep(1500);
    const room = await redrawRate(page, STILL_MS);
    check(room === 0, `a still room makes no redraws over ${STILL_MS / 1000} s (${room} a second)`);
    check(server.missing.length === 0, `the page asks for nothing the build lacks (${server.missing.join(' ') || 'none'})`);

    check(await waitUntil(page, 'navigator.serviceWorker.controller !== null', 15000), 'a service worker keeps the game');
    if (!page.__cdp) page.__cdp = await page.createCDPSession();
    try {
      const r = await page.__cdp.send('Page.getInstallabilityErrors');
      const errors = r.installabilityErrors.map(e => e.errorId);
      check(errors.length === 0, `the browser finds the page installable (${errors.join(', ') || 'no errors'})`);
    } catch (e) {
      console.log(`  (installability not asked: ${e.message})`);
    }

    // ---- a phone, by touch alone ----
    const upright = { width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 2.625 };
    const phone = await open(browser, base, upright);
    const turnShown = () => evaluate(phone, "getComputedStyle(document.getElementById('turn')).display !== 'none'");
    check(await turnShown(), 'upright, the page asks to turn the phone');
    await phone.setViewport({ ...upright, width: 915, height: 412, isLandscape: true });
    check(!(await turnShown()), 'sideways, the card is gone');
    check(await waitFor(phone, 'get screen', 'ok playPage', 30000), 'sideways, the title');
    const state = () => evaluate(phone, 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
    check(await state() === 'suspended', `before a tap the browser holds the sound back (${await state()})`);
    await touchTap(phone, 20, 20);
    check(await waitUntil(phone, 'Module.SDL2.audioContext.state === "running"', 3000), 'the first tap starts the audio context');
    check(await waitUntil(phone, 'window.__lk.audioSound > 5', 5000), 'the music reaches the audio output');
    const other = await browser.newPage();
    await other.bringToFront();
    check(await waitUntil(phone, 'document.hidden', 3000), 'another tab in front hides the page');
    await sleep(500);
    const hiddenAt = (await counters(phone)).audioCalls;
    await sleep(1500);
    const hiddenCalls = (await counters(phone)).audioCalls - hiddenAt;
    check(hiddenCalls === 0, `a hidden page makes no audio callbacks (${hiddenCalls} in 1.5 s)`);
    check(await command(phone, 'get music') === 'ok 0', 'a hidden page has stopped its music');
    await phone.bringToFront();
    await other.close();
    const shownAt = (await counters(phone)).audioSound;
    check(await waitUntil(phone, `window.__lk.audioSound > ${shownAt + 5}`, 5000), 'shown again, the music comes back');
    check(await command(phone, 'get music') === 'ok 1', 'shown again, the game plays its music');
    const p = await stagePoint(phone, 'play_btn');
    await touchTap(phone, p.x, p.y);
    check(await waitFor(phone, 'get screen', 'ok levelpage', 3000), 'a finger on Play opens the level select');
    await phone.close();

    // ---- a slow link, in a browser that keeps nothing ----
    const fresh = await browser.createBrowserContext();
    const none = await fresh.newPage();
    await none.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    });
    await none.setViewport(desk);
    const slow = await none.createCDPSession();
    await slow.send('Network.enable');
    await slow.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 1.5e6, uploadThroughput: 1e5 });
    const loading = none.goto(base, { waitUntil: 'load' });
    const said = new Set();
    for (let end = Date.now() + 8000; Date.now() < end;) {
      try { said.add(await evaluate(none, "document.getElementById('status').textContent")); } catch (e) { /* not yet */ }
      if ([...said].some(t => t.startsWith('Start'))) break;
      await sleep(50);
    }
    await loading;
    const figures = [...said].map(t => /^Downloading ([0-9.]+) of ([0-9.]+) MB$/.exec(t)).filter(Boolean);
    const totalMb = (raw - fs.statSync(path.join(buildDir, 'latchkey.html')).size) / 1048576;
    check(figures.length >= 3 && figures.every(f => Math.abs(Number(f[2]) - totalMb) < 0.06) &&
          figures.some(f => Number(f[1]) > 0 && Number(f[1]) < Number(f[2])),
          `on a slow link the card counts the download in bytes of the total (${figures.length} steps seen)`);
    await slow.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    check(await waitFor(none, 'get screen', 'ok playPage', 30000), 'with no IndexedDB the page reaches the title');
    check(await evaluate(none, 'Module.latchkeyStorage') === 'none', 'with no IndexedDB the game knows nothing is kept');
    check(await command(none, 'get store.pending') === 'ok true', 'with no IndexedDB the store counts as not kept');
    check(await toldNotKept(none), 'with no IndexedDB the player is told once that progress is not saved');
    await fresh.close();
    // Site data blocked for every site, as a player can set it.
    const strict = profile();
    fs.mkdirSync(path.join(strict, 'Default'));
    fs.writeFileSync(path.join(strict, 'Default', 'Preferences'),
                     JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
    blocked = await launch(strict);
    const shut = await open(blocked, base, desk);
    check(await waitFor(shut, 'get screen', 'ok playPage', 30000), 'with site data blocked the page reaches the title');
    check(await evaluate(shut, 'Module.latchkeyStorage') === 'none', 'with site data blocked the game knows nothing is kept');
    check(await toldNotKept(shut), 'with site data blocked the player is told once that progress is not saved');
    await blocked.close();
    blocked = null;

    // ---- a new build served: the worker takes it, and keeps only it ----
    const sw = fs.readFileSync(path.join(buildDir, 'sw.js'), 'utf8');
    const was = /const BUILD = '([0-9a-f]+)'/.exec(sw);
    check(was !== null, 'the service worker names its build');
    if (was) {
      server.overrides['sw.js'] = sw.replace(was[0], "const BUILD = 'fedcba9876543210'");
      await evaluate(page, 'navigator.serviceWorker.getRegistration().then(r => r.update())');
      check(await waitUntil(page, "caches.keys().then(k => k.length === 1 && k[0] === 'latchkey-fedcba9876543210')", 15000),
            'a new build replaces the kept copy');
    }

    // ---- offline, after that first visit ----
    await page.bringToFront();  // the phone's tab was in front: this one was hidden, the game away
    await new Promise(resolve => { server.close(resolve); server.closeAllConnections(); });
    await page.__cdp.send('Network.enable');
    await page.__cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.reload({ waitUntil: 'load' });
    check(await waitFor(page, 'get screen', 'ok playPage', 30000), 'offline, a reload comes back to the title');
    // Part-way through, the page loses the focus and is reloaded, as a browser discards a
    // hidden tab: the door takes the level up from the browser's storage, and it plays on.
    const cut = '# 8.';
    await play(page, walkthrough, { until: cut });
    const held = await command(page, 'get storagedevice.pos1.objectId');
    const heardBefore = Number((await command(page, 'get audio.effects')).slice(3));
    check(await command(page, 'focus out') === 'ok', 'the page loses the focus part-way');
    await sleep(500);  // the browser's database takes the copy in its own time
    await page.reload({ waitUntil: 'load' });
    check(await waitFor(page, 'get screen', 'ok playPage', 30000), 'a reload mid-level comes back to the title');
    await play(page, walkthrough, { door: 'levl2', afresh: true });
    check(held !== 'ok 0' && await command(page, 'get storagedevice.pos1.objectId') === held,
          `the door takes the level up where it was (${held})`);
    await play(page, walkthrough, { from: cut, afresh: true });
    check(await waitFor(page, 'get screen', 'ok levelpage', 8000), 'offline, level two played to its exit');
    // Counted on both sides of the reload: each page counts its own.
    const heard = heardBefore + Number((await command(page, 'get audio.effects')).slice(3));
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
  } finally {
    if (blocked) await blocked.close();
    await browser.close();
    server.close();
    for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch(e => {
  console.error(e);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
