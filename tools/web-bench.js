// The web frame benchmark: the village at the default quality level in Debian's chromium
// (headless, WebGL 2 on SwiftShader), the player walking up the street with the joystick, for
// 10 seconds. Prints the game's frames a second, the time between frames (median and 99th
// percentile), the frames' own work on the page's thread, and the frames delivered to the screen
// (the compositor's swaps, from the browser's trace).
//   node tools/web-bench.js URL [SECONDS]
// Run it under `taskset -c 0,1` for a two-core phone's share of the machine.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { open, sleep, touch, toVillage, STICK } = require('./web-test.js');

const [url, seconds = '10'] = process.argv.slice(2);
if (!url) { console.error('usage: node tools/web-bench.js URL [SECONDS]'); process.exit(2); }

function percentile(sorted, p) { return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))]; }
const ms = v => v.toFixed(1) + ' ms';

(async () => {
  const game = await open(fs.mkdtempSync(path.join(os.tmpdir(), 'gorrak-web-bench-')));
  await toVillage(game, url + (url.includes('?') ? '&' : '?') + 'trace');
  // From the moment the page was asked for (a fresh profile: nothing cached) to the first frame.
  const firstFrame = await game.page.evaluate(() => window.Module.gorrak.firstFrameAt);
  await touch(game, 'touchStart', [{ x: STICK.x, y: STICK.y, id: 1 }]);
  await sleep(50);
  await touch(game, 'touchMove', [{ x: STICK.x, y: STICK.y - 60, id: 1 }]);
  await sleep(500);
  await game.page.tracing.start({ categories: ['disabled-by-default-devtools.timeline.frame'] });
  await game.page.evaluate(() => { window.Module.gorrak.frames = []; window.Module.gorrak.recording = true; });
  await sleep(Number(seconds) * 1000);
  const frames = await game.page.evaluate(() => { window.Module.gorrak.recording = false; return window.Module.gorrak.frames; });
  const trace = JSON.parse(Buffer.from(await game.page.tracing.stop()).toString()).traceEvents;
  await touch(game, 'touchEnd', []);
  const level = await game.page.evaluate(() => window.Module.canvas.width + ' x ' + window.Module.canvas.height);
  await game.browser.close();
  const span = (frames[frames.length - 1].at - frames[0].at) / 1000;
  const gaps = frames.slice(1).map((f, i) => f.at - frames[i].at).sort((a, b) => a - b);
  const work = frames.map(f => f.work).sort((a, b) => a - b);
  const swapEvents = trace.filter(e => e.name === 'Swap');
  // One swap shows up once for each frame source it carries: count the moments.
  const swaps = new Set(swapEvents.filter(e => e.ph === 'b' || e.ph === 'X').map(e => e.ts)).size;
  console.log(`web frame: the first frame ${Math.round(firstFrame)} ms after the page was asked for`);
  console.log(`web frame: village, canvas ${level}, ${span.toFixed(1)} s`);
  console.log(`web frame: ${(frames.length / span).toFixed(1)} game frames a second, ${(frames.filter(f => f.drawn).length / span).toFixed(1)} drawn`);
  console.log(`web frame: between frames median ${ms(percentile(gaps, 0.5))}, 99th percentile ${ms(percentile(gaps, 0.99))}`);
  console.log(`web frame: work on the page's thread median ${ms(percentile(work, 0.5))}, 99th percentile ${ms(percentile(work, 0.99))}`);
  console.log(`web frame: ${(swaps / span).toFixed(1)} frames a second delivered to the screen`);
})().catch(e => { console.error('web bench: ' + e.stack); process.exit(1); });
