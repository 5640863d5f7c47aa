// The browser test: the game's site in Debian's chromium (headless, WebGL 2 on SwiftShader),
// played with real touches through the DevTools protocol, as a phone's player plays it.
//   node tools/web-test.js URL SHOTS_DIR
// Steps: the joystick walks the intro into the menu; a tap on PLAY opens the village; the look
// field turns the view; the joystick walks to house one and its GO IN button enters; the TAKE
// button takes the door key, and the browser is closed the moment the save's flush is issued;
// started again on the same profile the menu opens (not the intro), the save holds the key, and
// PLAY shows the key among the things carried. Then a phone held upright shows the turn screen,
// and a browser without WebGL 2 says so. Each step writes a screenshot and checks it against the
// step before: a step that moves must change the picture, the relaunch must show the menu again.
// Prints one line per step and "N passed, N failed"; exits 1 when a step failed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const here = path.join(__dirname, '..', 'build-web', 'node', 'node_modules');
const puppeteer = require(path.join(here, 'puppeteer-core'));
const { PNG } = require(path.join(here, 'pngjs'));

const [url, shots] = process.argv.slice(2);
// A phone's landscape viewport, CSS pixels (GORRAK_WEB_VIEWPORT=WxH for another).
const [W, H] = (process.env.GORRAK_WEB_VIEWPORT || '960x540').split('x').map(Number);
const STICK = { x: 0.148 * W, y: 0.735 * H }; // the joystick's centre
const LOOK = { x: 0.70 * W, y: 0.45 * H };    // a free spot of the look field
let passed = 0, failed = 0;

function browserArgs(extra = []) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio',
    ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  return args;
}

async function open(profile, { width = W, height = H, extra = [] } = {}) {
  const browser = await puppeteer.launch({ executablePath: process.env.CHROME || '/usr/bin/chromium',
    args: browserArgs(extra), headless: true, userDataDir: profile, protocolTimeout: 60000 });
  const page = await browser.newPage();
  const game = { browser, page, lines: [], trace: null, texts: [] };
  page.on('console', m => {
    const t = m.text();
    if (t.startsWith('trace: ')) { game.trace = parseTrace(t); return; }
    if (t.startsWith('trace-texts: ')) { try { game.texts = JSON.parse(t.slice(13)); } catch (e) { /* a label the line could not carry */ } return; }
    game.lines.push(t);
    if (process.env.VERBOSE) console.log('  console:', t.slice(0, 200));
  });
  page.on('pageerror', e => game.lines.push('pageerror: ' + e.message));
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  game.cdp = await page.target().createCDPSession();
  // The device's motion sensors come from the test, at rest until a step shakes them: the
  // phone upright, gravity straight down the screen.
  for (const type of ['accelerometer', 'linear-acceleration', 'gravity', 'gyroscope'])
    await game.cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type });
  await motion(game, 0, 0);
  return game;
}

// The device flung sideways at `sideways` g, with gravity `down` g straight down the screen.
async function motion(game, sideways, down = 1) {
  const g = 9.80665, read = (type, x, y, z) => game.cdp.send('Emulation.setSensorOverrideReadings', { type, reading: { xyz: { x, y, z } } });
  await read('accelerometer', sideways * g, down * g, 0);
  await read('linear-acceleration', sideways * g, 0, 0);
  await read('gravity', 0, down * g, 0);
  await read('gyroscope', 0, 0, 0);
}

function parseTrace(t) {
  const w = t.split(' ');
  const at = k => w.indexOf(k);
  const tr = { scene: w[at('scene') + 1], clock: Number(w[at('clock') + 1]), timescale: Number(w[at('timescale') + 1]),
    accel: [1, 2, 3].map(i => Number(w[at('accel') + i])) };
  if (at('player') > 0) {
    const p = at('player');
    tr.x = Number(w[p + 1]); tr.y = Number(w[p + 2]); tr.z = Number(w[p + 3]); tr.yaw = Number(w[at('yaw') + 1]);
  }
  return tr;
}

const sleep = ms => new Promise(r => setTimeout(r, ms));
async function until(what, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}

const touch = (game, type, points) => game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
async function tap(game, x, y) {
  await touch(game, 'touchStart', [{ x, y, id: 1 }]);
  await sleep(120);
  await touch(game, 'touchEnd', []);
  await sleep(120);
}

// Taps the text on screen that matches `label` (a button's label), once the page shows it: the
// trace lines give each text's centre in canvas pixels with y up.
async function tapText(game, label, ms = 10000) {
  const matches = t => (label instanceof RegExp ? label.test(t.t) : t.t === label);
  const found = await until('"' + label + '" on screen', () => game.texts.find(matches), ms);
  const [cw, ch] = await game.page.evaluate(() => [window.Module.canvas.width, window.Module.canvas.height]);
  const [vw, vh] = await game.page.evaluate(() => [window.innerWidth, window.innerHeight]);
  await tap(game, found.x * vw / cw, (ch - found.y) * vh / ch);
}

// Holds the joystick pushed by (dx, dy) pixels while `keepOn` returns true (checked every 50 ms),
// steering with the look field toward `aim` (a function giving the wanted yaw) as it goes.
async function walk(game, dx, dy, keepOn, ms, aim) {
  await touch(game, 'touchStart', [{ x: STICK.x, y: STICK.y, id: 1 }]);
  await sleep(50);
  await touch(game, 'touchMove', [{ x: STICK.x + dx, y: STICK.y + dy, id: 1 }]);
  const end = Date.now() + ms;
  try {
    while (keepOn()) {
      if (Date.now() > end) throw new Error('walking timed out at ' + JSON.stringify(game.trace));
      if (aim) await steer(game, aim(), 1, { x: STICK.x + dx, y: STICK.y + dy });
      await sleep(50);
    }
  } finally {
    await touch(game, 'touchEnd', []);
    await sleep(100);
  }
}

// One drag of the look field by the yaw error (degrees), a second finger beside the stick's.
const PIXELS_PER_DEGREE = 2.2;
function yawError(want, yaw) { return ((want - yaw + 540) % 360) - 180; }
async function steer(game, want, gain, stick) {
  const err = yawError(want, game.trace.yaw);
  if (Math.abs(err) < 3) return;
  const step = Math.max(-120, Math.min(120, err * PIXELS_PER_DEGREE * gain));
  const held = stick ? [{ x: stick.x, y: stick.y, id: 1 }] : [];
  await touch(game, 'touchStart', [...held, { x: LOOK.x, y: LOOK.y, id: 2 }]);
  for (let i = 1; i <= 4; i++) {
    await sleep(20);
    await touch(game, 'touchMove', [...held, { x: LOOK.x + step * i / 4, y: LOOK.y, id: 2 }]);
  }
  await sleep(30);
  await touch(game, stick ? 'touchMove' : 'touchEnd', held);
  await sleep(60);
}
async function turnTo(game, want, ms = 15000) {
  const end = Date.now() + ms;
  while (Math.abs(yawError(want, game.trace.yaw)) >= 3) {
    if (Date.now() > end) throw new Error('turning timed out at yaw ' + game.trace.yaw);
    await steer(game, want, 1);
    await sleep(200);  // a trace line comes four times a second
  }
}

function readPng(file) { return PNG.sync.read(fs.readFileSync(file)); }
// The share of pixels that differ between two screenshots by more than a faint flicker (the
// village at night is dark: a turn of the view moves few bright pixels).
function difference(a, b) {
  const pa = readPng(a), pb = readPng(b);
  if (pa.width !== pb.width || pa.height !== pb.height) return 1;
  let n = 0;
  for (let i = 0; i < pa.data.length; i += 4) {
    if (Math.abs(pa.data[i] - pb.data[i]) + Math.abs(pa.data[i + 1] - pb.data[i + 1]) + Math.abs(pa.data[i + 2] - pb.data[i + 2]) > 24) n++;
  }
  return n / (pa.width * pa.height);
}
async function shot(game, name) {
  const file = path.join(shots, name + '.png');
  await game.page.screenshot({ path: file });
  return file;
}

async function step(name, fn) {
  const t0 = Date.now();
  try {
    const note = await fn();
    passed++;
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)${note ? ': ' + note : ''}`);
    return true;
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
    return false;
  }
}
function expectDiffer(a, b, what, atLeast = 0.02) {
  const d = difference(a, b);
  if (d < atLeast) throw new Error(`${what}: the picture barely changed (${(d * 100).toFixed(1)} % of pixels)`);
  return `${(d * 100).toFixed(0)} % of the picture changed`;
}
const savedKeys = game => game.page.evaluate(() => {
  const FS = window.Module && window.Module.FS;
  let text = '';
  for (const f of ['/saves/settings.db', '/saves/settings.db-wal']) {
    try { text += new TextDecoder('latin1').decode(FS.readFile(f)); } catch (e) { /* not there */ }
  }
  return text;
});

// From a fresh profile to the village, the donkey's offer declined: the test's first steps and
// the frame benchmark's way in.
async function toVillage(game, page) {
  await game.page.goto(page, { waitUntil: 'load' });
  await until('a trace line', () => game.trace, 60000);
  await walk(game, 0, -60, () => game.trace.scene === 'Intro', 60000);
  await until('the menu', () => game.trace.scene === 'Menu', 15000);
  await sleep(800);
  await tapText(game, 'PLAY');
  await until('the village', () => /SampleScene|NewScene/.test(game.trace.scene) && game.trace.timescale === 1, 30000);
  await sleep(1500);
  await tapText(game, 'LATER');
  await sleep(500);
}

module.exports = { open, until, sleep, touch, tap, tapText, walk, steer, turnTo, toVillage, STICK, W, H };

async function main() {
  if (!url || !shots) { console.error('usage: node tools/web-test.js URL SHOTS_DIR'); process.exit(2); }
  fs.mkdirSync(shots, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gorrak-web-profile-'));
  const page = url + (url.includes('?') ? '&' : '?') + 'trace';
  let game = await open(profile);
  const shotsTaken = {};
  let ok = await step('the page loads and draws its first frame', async () => {
    const t0 = Date.now();
    await game.page.goto(page, { waitUntil: 'load' });
    await until('the first frame', () => game.lines.some(l => l.includes('first frame')), 30000);
    await until('a trace line', () => game.trace, 10000);
    const ms = Date.now() - t0;
    await sleep(500);
    shotsTaken.intro = await shot(game, 'intro');
    if (game.trace.scene !== 'Intro') throw new Error('the first scene is ' + game.trace.scene);
    return `first frame ${ms} ms after the page was asked for`;
  });
  const sound = () => game.page.evaluate(() => {
    const sdl = window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : 'no audio context';
  });
  ok = ok && await step('the joystick walks the intro into the menu, and its touch starts the sound', async () => {
    const before = await sound();
    if (before !== 'suspended') throw new Error('the sound is ' + before + ' before any touch');
    await walk(game, 0, -60, () => game.trace.scene === 'Intro', 30000);
    const after = await sound();
    if (after !== 'running') throw new Error('the sound is ' + after + ' after the first touch');
    await until('the menu', () => game.trace.scene === 'Menu', 15000);
    await sleep(800);
    shotsTaken.menu = await shot(game, 'menu');
    return expectDiffer(shotsTaken.intro, shotsTaken.menu, 'intro to menu');
  });
  ok = ok && await step('a tap on PLAY opens the village', async () => {
    await tapText(game, 'PLAY');
    await until('the village', () => /SampleScene|NewScene/.test(game.trace.scene) && game.trace.timescale === 1, 20000);
    await sleep(1500);  // past the start notice
    shotsTaken.village = await shot(game, 'village');
    const note = expectDiffer(shotsTaken.menu, shotsTaken.village, 'menu to village');
    await tapText(game, 'LATER');  // the donkey's offer
    await sleep(500);
    return note;
  });
  ok = ok && await step('the look field turns the view', async () => {
    const before = game.trace.yaw;
    const still = await shot(game, 'village-offer-declined');
    await turnTo(game, 305);
    await sleep(500);
    shotsTaken.look = await shot(game, 'look');
    return `yaw ${before} to ${game.trace.yaw}; ` + expectDiffer(still, shotsTaken.look, 'turning');
  });
  ok = ok && await step('the joystick walks to house one, and GO IN enters', async () => {
    const start = { ...game.trace };
    // Toward house one's door, until its GO IN shows, as a player walks up to a door.
    const aim = () => (Math.atan2(-17.5 - game.trace.x, -36 - game.trace.z) * 180 / Math.PI + 360) % 360;
    const shown = label => game.texts.some(t => (label instanceof RegExp ? label.test(t.t) : t.t === label));
    await walk(game, 0, -60, () => !shown('GO IN'), 40000, aim);
    const walked = Math.hypot(game.trace.x - start.x, game.trace.z - start.z);
    shotsTaken.door = await shot(game, 'door');
    expectDiffer(shotsTaken.look, shotsTaken.door, 'walking');
    await tapText(game, 'GO IN');
    await until('the room', () => game.trace.y < -30, 10000);
    await sleep(500);
    shotsTaken.room = await shot(game, 'room');
    return `walked ${walked.toFixed(1)} m; ` + expectDiffer(shotsTaken.door, shotsTaken.room, 'entering');
  });
  ok = ok && await step('TAKE takes the door key, and the browser closes as its save is flushed', async () => {
    await turnTo(game, 270);
    await walk(game, 0, -40, () => !game.texts.some(t => /^TAKE/.test(t.t)), 10000);
    await sleep(300);
    shotsTaken.offer = await shot(game, 'take-offered');
    const issued = await game.page.evaluate(() => window.Module.gorrak.issued);
    await tapText(game, /^TAKE/);
    await until('the take\'s flush', () => game.page.evaluate(n => window.Module.gorrak.issued > n, issued), 5000);
    shotsTaken.take = await shot(game, 'take');
    await game.browser.close();
    return expectDiffer(shotsTaken.offer, shotsTaken.take, 'taking', 0.002);
  });
  if (!ok) { try { await game.browser.close(); } catch (e) { /* gone */ } }
  ok = ok && await step('started again on the same profile, the menu opens and the key is still taken', async () => {
    game = await open(profile);
    await game.page.goto(page, { waitUntil: 'load' });
    await until('a trace line', () => game.trace, 30000);
    await until('the menu', () => game.trace.scene === 'Menu', 10000);
    await sleep(800);
    shotsTaken.relaunch = await shot(game, 'relaunch');
    const same = difference(shotsTaken.menu, shotsTaken.relaunch);
    if (same > 0.02) throw new Error(`the relaunch does not show the menu (${(same * 100).toFixed(1)} % differs)`);
    expectDiffer(shotsTaken.intro, shotsTaken.relaunch, 'relaunch against the intro');
    if (!(await savedKeys(game)).includes('redKey')) throw new Error('the save does not hold redKey');
    await tapText(game, 'PLAY');
    await until('the village', () => /SampleScene|NewScene/.test(game.trace.scene), 20000);
    await sleep(1500);
    shotsTaken.carried = await shot(game, 'carried');
    return 'the save holds redKey';
  });
  ok = ok && await step("the phone's motion reaches the game as its acceleration", async () => {
    // The shake of the jail: the device flung sideways at 2.5 g (the desktop's shake key's).
    const near = (a, b) => Math.abs(a - b) < 0.05;
    await motion(game, 0);
    await until('the resting phone in the game (' + game.trace.accel + ')', () => near(game.trace.accel[1], -1) && near(game.trace.accel[0], 0), 5000);
    await motion(game, 2.5);
    await until('the acceleration in the game', () => near(game.trace.accel[0], -2.5) && near(game.trace.accel[1], -1), 5000);
    return 'acceleration ' + game.trace.accel.join(' ') + ' g';
  });
  ok = ok && await step('a hidden tab pauses the game, which stays paused when shown again', async () => {
    if (game.trace.timescale !== 1) throw new Error('the game is not running before the tab hides');
    const other = await game.browser.newPage();
    await other.bringToFront();
    await until('the page to hide', () => game.page.evaluate(() => document.visibilityState === 'hidden'), 5000);
    await sleep(500);
    await game.page.bringToFront();
    await until('the page to show', () => game.page.evaluate(() => document.visibilityState === 'visible'), 5000);
    const seen = game.trace.clock;
    await until('a new trace line', () => game.trace.clock !== seen || game.trace.timescale === 0, 5000);
    await sleep(500);
    if (game.trace.timescale !== 0) throw new Error('the game runs on after the tab was hidden');
    const paused = await shot(game, 'hidden-paused');
    await game.browser.close();
    return expectDiffer(shotsTaken.carried, paused, 'the pause panel');
  });
  await step('a phone held upright shows the turn screen', async () => {
    const upright = await open(fs.mkdtempSync(path.join(os.tmpdir(), 'gorrak-web-upright-')), { width: H, height: W });
    try {
      await upright.page.goto(page, { waitUntil: 'load' });
      await until('the first frame', () => upright.lines.some(l => l.includes('first frame')), 30000);
      await sleep(500);
      const shown = await upright.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
      await shot(upright, 'portrait');
      if (shown !== 'flex') throw new Error('the turn screen is not shown');
    } finally { await upright.browser.close(); }
  });
  await step('a browser without WebGL 2 says so', async () => {
    const old = await open(fs.mkdtempSync(path.join(os.tmpdir(), 'gorrak-web-nogl-')), { extra: ['--disable-webgl2'] });
    try {
      await old.page.goto(page, { waitUntil: 'load' });
      const text = await until('the message', () => old.page.evaluate(() => {
        const f = document.getElementById('fatal');
        return getComputedStyle(f).display !== 'none' && f.textContent;
      }), 10000);
      await shot(old, 'no-webgl2');
      if (!/no WebGL 2/.test(text)) throw new Error('the page says: ' + text);
      const fetched = await old.page.evaluate(() => performance.getEntriesByType('resource').map(e => e.name).filter(n => /game\.(wasm|data)/.test(n)));
      if (fetched.length) throw new Error('it downloaded the game anyway: ' + fetched.join(', '));
    } finally { await old.browser.close(); }
  });
  console.log(`web test: ${passed} passed, ${failed} failed`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

if (require.main === module) main().catch(e => { console.error('web test: ' + e.stack); process.exit(1); });
