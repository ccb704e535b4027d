// Times the web build's start in headless Chromium on a phone-sized page with the processor
// slowed down (as a phone is, next to this machine): from navigation to the title, and the
// page's marks on the way (runtime ready, game started, first frame drawn). A measurement,
// not a test: it prints figures and checks nothing.
//
//   node tools/web-test/start_time.js BUILD_DIR [CPU_SLOWDOWN=4] [RUNS=3]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');

const [buildDir, slowdown = '4', runs = '3'] = process.argv.slice(2);
if (!buildDir) {
  console.error('usage: start_time.js BUILD_DIR [CPU_SLOWDOWN] [RUNS]');
  process.exit(2);
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

async function main() {
  const server = await serve(buildDir);
  const url = `http://127.0.0.1:${server.address().port}/latchkey.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'latchkey-start-'));
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--no-first-run', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true });
  try {
    for (let run = 1; run <= Number(runs); run++) {
      const page = await browser.newPage();
      await page.setViewport({ width: 915, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: 2.625 });
      await page.evaluateOnNewDocument(() => {
        for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
          if (!C) continue;
          for (const m of ['drawArrays', 'drawElements']) {
            const inner = C.prototype[m];
            C.prototype[m] = function (...a) {
              if (!performance.getEntriesByName('first-draw').length) performance.mark('first-draw');
              return inner.apply(this, a);
            };
          }
        }
      });
      const cdp = await page.createCDPSession();
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(slowdown) });
      const t0 = Date.now();
      await page.goto(url, { waitUntil: 'load' });
      let title = NaN;
      for (const end = Date.now() + 60000; Date.now() < end;) {
        const r = await cdp.send('Runtime.evaluate', { returnByValue: true, expression:
          "(function(){try{return Module.ccall('latchkey_command','string',['string'],['get screen'])}catch(e){return ''}})()" });
        if (r.result.value === 'ok playPage') { title = Date.now() - t0; break; }
        await sleep(20);
      }
      const marks = (await cdp.send('Runtime.evaluate', { returnByValue: true, expression:
        "JSON.stringify(Object.fromEntries(performance.getEntriesByType('mark').map(m => [m.name, Math.round(m.startTime)])))" })).result.value;
      console.log(`run ${run}: title after ${title} ms at ${slowdown}x; marks (ms) ${marks}`);
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch(e => { console.error(e); process.exit(1); });
