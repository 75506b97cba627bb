// The browser build as a phone meets it, served by web/serve.py as `./web.sh serve` serves it:
// the server sends the compressed files with their cache lifetimes; Lighthouse's audit (mobile)
// scores the page at least 0.9 for performance and accessibility and 1 for best practices; the
// page waits for a tap to start; Chromium finds it installable; the phone's tilt turns the bike
// in the Tilt scheme and a missing sensor is told; a new version waits whole beside the old one
// until the player takes it, and the saves stay; and with the network cut the page starts
// again, from the service worker, to the main menu. Keeps Lighthouse's report in
// OUT/lighthouse/. Prints "N passed, N failed" and exits 1 on any failure.
// Usage: node phone_test.mjs SITE_FOLDER OUT_FOLDER
import { spawn } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync,
  writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import puppeteer from 'puppeteer-core';
import { check, finish, openGame, phone, sleep, waitForLine } from './phone_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || '.');
const out = resolve(process.argv[3] || '.');
// What the audit must reach, by category.
const floors = { performance: 0.9, accessibility: 0.9, 'best-practices': 1.0 };
// The machine reaches no network beyond its package mirrors: Chromium must not try.
const chromiumFlags = ['--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run',
  ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];

// ---- The server ----
function startServer(folder) {
  const server = spawn('python3', [join(here, '../../web/serve.py'), folder, '--port', '0',
    '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (text) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(text));
      if (m) resolve({ process: server, base: m[0] });
    });
    server.on('exit', (code) => reject(new Error('serve.py stopped with status ' + code)));
  });
}

// The path goes as it is written, dots and all (a URL would lose them).
function fetchHead(base, path, headers = {}) {
  const { hostname, port } = new URL(base);
  return new Promise((resolve, reject) => {
    const r = request({ hostname, port, path: '/' + path, headers }, (response) => {
      let length = 0;
      response.on('data', (chunk) => { length += chunk.length; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
        length }));
    });
    r.on('error', reject);
    r.end();
  });
}

async function serverSendsWhatPhonesNeed(base) {
  const wasm = readdirSync(site).find((name) => /^skyshift\.[0-9a-f]{12}\.wasm$/.test(name));
  const size = statSync(join(site, wasm)).size;
  const cases = [
    { name: 'brotli where the browser takes it', accept: 'gzip, deflate, br', encoding: 'br' },
    { name: 'gzip where it takes only gzip', accept: 'gzip', encoding: 'gzip' },
    { name: 'gzip where brotli is refused', accept: 'br;q=0, gzip', encoding: 'gzip' },
    { name: 'the file itself where it takes neither', accept: '', encoding: undefined }];
  for (const c of cases) {
    const r = await fetchHead(base, wasm, { 'Accept-Encoding': c.accept });
    const ok = r.status === 200 && r.headers['content-encoding'] === c.encoding &&
      r.headers['content-type'] === 'application/wasm' &&
      /immutable/.test(r.headers['cache-control']) && (c.encoding || r.length === size) &&
      (!c.encoding || r.length < size * 0.6);
    check(`the server sends the wasm as ${c.name}`, ok,
      `${r.status} ${r.headers['content-encoding']} ${r.headers['cache-control']} ${r.length}/${size}`);
  }
  const page = await fetchHead(base, '', { 'Accept-Encoding': 'br' });
  check('the page itself is asked for again each time', page.status === 200 &&
    page.headers['cache-control'] === 'no-cache' && page.headers['content-encoding'] === 'br',
    page.headers['cache-control']);
  const again = await fetchHead(base, '', { 'Accept-Encoding': 'br', 'If-None-Match': page.headers.etag });
  check('an unchanged page is answered "not modified"', again.status === 304 && again.length === 0,
    String(again.status));
  // The site is build-web/site: two folders up is the clone, with web.sh in it.
  for (const path of ['../../web.sh', '%2e%2e/%2e%2e/web.sh', 'icons/../../../web.sh',
    'no-such-file.js']) {
    const r = await fetchHead(base, path);
    check(`nothing is served outside the site (${path})`, r.status === 404, String(r.status));
  }
}

// ---- The audit ----
async function lighthouseAudit(base) {
  const profile = mkdtempSync(join(tmpdir(), 'skyshift-lighthouse-'));
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    userDataDir: profile, args: chromiumFlags });
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(base, { port, output: ['json', 'html'], logLevel: 'error',
      formFactor: 'mobile' });
    mkdirSync(join(out, 'lighthouse'), { recursive: true });
    writeFileSync(join(out, 'lighthouse', 'report.json'), result.report[0]);
    writeFileSync(join(out, 'lighthouse', 'report.html'), result.report[1]);
    const lhr = result.lhr;
    const scores = Object.fromEntries(Object.entries(lhr.categories).map(([id, c]) => [id, c.score]));
    console.log('lighthouse ' + lhr.lighthouseVersion + ': ' + Object.entries(scores)
      .map(([id, score]) => `${id} ${score}`).join(', ') + '; ' +
      ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
        'cumulative-layout-shift', 'speed-index', 'total-byte-weight']
        .map((id) => `${id} ${lhr.audits[id].displayValue}`).join(', '));
    for (const [category, floor] of Object.entries(floors)) {
      const failing = lhr.categories[category].auditRefs
        .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null &&
          lhr.audits[ref.id].score < 1)
        .map((ref) => `${ref.id} ${lhr.audits[ref.id].score}`);
      check(`Lighthouse scores ${category} at least ${floor}`, scores[category] >= floor,
        `${scores[category]}; below 1: ${failing.join(', ') || 'none'}`);
    }
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// ---- The page in a phone's browser ----
function launch(profile) {
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    userDataDir: profile, args: chromiumFlags });
}

const firstFrame = (page, seconds) => page.waitForFunction(() => window.skyshiftFirstFrame,
  { timeout: seconds * 1000 }).then(() => true, () => false);

const loadingText = (page) => page.evaluate(() =>
  getComputedStyle(document.getElementById('loading')).display === 'none' ? ''
    : document.getElementById('loading-text').textContent);

// The worker has taken the page and kept every file of the version.
async function workerKeepsTheGame(page) {
  return page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const kept = await (await caches.open(names[0])).keys();
    return names[0] + ' ' + kept.length;
  }, { timeout: 60000, polling: 500 }).then((handle) => handle.jsonValue(), () => '');
}

async function tapStartsTheGameAndThePageInstalls(browser, base) {
  const { page, lines } = await openGame(browser, base);
  const downloaded = await page.waitForFunction(() =>
    document.getElementById('loading-fill').style.width === '100%', { timeout: 60000 })
    .then(() => true, () => false);
  await sleep(2000);
  const text = await loadingText(page);
  const started = await page.evaluate(() => window.skyshiftFirstFrame !== undefined);
  check('the downloaded game waits for a tap and says "Tap to play"',
    downloaded && text === 'Tap to play' && !started, `"${text}", started ${started}`);
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  check('a tap starts the game', await firstFrame(page, 60),
    lines.filter((l) => l.includes('rror')).join('; '));

  const client = await page.createCDPSession();
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  check('Chromium finds the page installable', installabilityErrors.length === 0,
    installabilityErrors.map((e) => e.errorId).join(', '));
  const manifest = await client.send('Page.getAppManifest');
  const parsed = manifest.data ? JSON.parse(manifest.data) : {};
  check('the manifest reads without errors, full screen and sideways',
    manifest.errors.length === 0 && parsed.display === 'fullscreen' &&
      parsed.orientation === 'landscape' && parsed.icons.some((i) => i.sizes === '512x512'),
    manifest.errors.map((e) => e.message).join('; '));
  const version = readFileSync(join(site, 'version.txt'), 'utf8').trim();
  // The worker itself is kept by the browser, not in its cache, and the host's advert settings
  // are read afresh each time.
  const files = readdirSync(site, { recursive: true }).filter((name) =>
    statSync(join(site, name)).isFile() && !/\.(gz|br)$/.test(name) &&
    !['version.txt', 'service-worker.js', 'ads.json'].includes(name));
  const kept = await workerKeepsTheGame(page);
  check('the service worker keeps every file of this version', kept ===
    `skyshift-${version} ${files.length}`, `${kept}, the site has ${files.length} files`);
  const favicon = await fetchHead(base, 'icons/skyshift-48.png');
  check('the page has its icon', favicon.status === 200 &&
    favicon.headers['content-type'] === 'image/png');
  await page.close();
}

// Tilted like a wheel turned right, then left, in the Tilt scheme (stored 2, the Tilt button's number).
async function tiltTurnsTheBike(browser, base) {
  const url = base + '?verbose&set-pref=Controls=2&autoplay=career:1';
  const { page, lines } = await openGame(browser, url);
  // Set on the page it tilts: an orientation set before the page opens does not reach it.
  const client = await page.createCDPSession();
  await client.send('DeviceOrientation.setDeviceOrientationOverride',
    { alpha: 0, beta: 20, gamma: -89 });
  const playing = await waitForLine(lines, 'CURRENT LEVEL --->>> : 1', 90);
  check('the Tilt scheme is chosen and the game plays', playing &&
    lines.includes('controls: tilt'), playing ? '' : 'no "CURRENT LEVEL --->>> : 1"');
  check('the phone tilted right steers the bike right', await waitForLine(lines,
    'tilt steers right', 20));
  await client.send('DeviceOrientation.setDeviceOrientationOverride',
    { alpha: 0, beta: -20, gamma: -89 });
  check('tilted left, it steers left', await waitForLine(lines, 'tilt steers left', 20));
  check('a working sensor has nothing to tell',
    !lines.some((l) => l.includes('toast: Tilt:')));
  await page.close();
}

async function missingSensorIsTold(browser, base) {
  const url = base + '?verbose&set-pref=Controls=2&autoplay=career:1';
  const { page, lines } = await openGame(browser, url);
  await waitForLine(lines, 'CURRENT LEVEL --->>> : 1', 90);
  check('the Tilt scheme says when the phone has no sensor', await waitForLine(lines,
    'toast: Tilt: this device has no motion sensor', 20),
    lines.filter((l) => l.includes('toast')).join('; ') || 'no toast');
  await page.close();
}

// A second version of the site beside the first: the next time the game is opened the worker
// fills the new version's cache while the old one plays, the page says so, and a tap moves to
// it, whole, with the saves as they were.
async function updateWaitsWholeAndKeepsTheSaves() {
  const copy = mkdtempSync(join(tmpdir(), 'skyshift-site-'));
  const profile = mkdtempSync(join(tmpdir(), 'skyshift-update-'));
  cpSync(site, copy, { recursive: true });
  const server = await startServer(copy);
  let browser = await launch(profile);
  try {
    let { page } = await openGame(browser, server.base + '?set-pref=Coins=777');
    await firstFrame(page, 60);
    const first = await workerKeepsTheGame(page);
    await page.waitForFunction(() => window.skyshiftSaves > 0, { timeout: 20000 }).catch(() => {});
    await browser.close();
    // The new version: another version name in the worker, as the build would write it.
    const worker = join(copy, 'service-worker.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const version = "[0-9a-f]+"/,
      'const version = "0123456789ab"'));
    rmSync(worker + '.br', { force: true });
    rmSync(worker + '.gz', { force: true });
    browser = await launch(profile);
    ({ page } = await openGame(browser, server.base + '?frames=100000'));
    const asked = Date.now();
    const offered = await page.waitForFunction(() =>
      !document.getElementById('update').hidden, { timeout: 120000 }).then(() => true, () => false);
    console.log(`the new version was offered ${Date.now() - asked} ms after the page opened`);
    const both = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      const state = (w) => (w ? w.state : 'none');
      return [...await caches.keys(), `installing ${state(r.installing)}, waiting ${state(r.waiting)}, controlled ${!!navigator.serviceWorker.controller}, told ${window.skyshiftUpdateReady}`];
    });
    check('a new version is offered once it is kept whole beside the old one',
      offered && both.length === 3, `was ${first}, now ${both.join(', ')}`);
    if (!offered) return;
    await Promise.all([page.waitForNavigation({ timeout: 30000 }).catch(() => {}),
      page.tap('#update-now')]);
    const after = await workerKeepsTheGame(page);
    check('the player\'s tap moves to the new version and the old one goes', after.startsWith(
      'skyshift-0123456789ab '), after);
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(server.base + '?print-prefs&frames=30');
    check('the saves stay through the update', await waitForLine(lines, 'Coins=777', 60),
      lines.find((l) => l.startsWith('Coins=')) || 'no Coins line');
  } finally {
    await browser.close();
    server.process.kill();
    rmSync(copy, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
  }
}

// With the server gone and the network cut, the page comes from the worker to the main menu.
async function startsOffline(browser, base, server) {
  const { page } = await openGame(browser, base + '?verbose');
  await firstFrame(page, 60);
  await workerKeepsTheGame(page);
  server.process.kill();
  await page.setOfflineMode(true);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  const opened = await page.goto(base + '?print-scene&frames=200').then(() => '',
    (error) => error.message);
  const started = !opened && await firstFrame(page, 60);
  check('with the network cut the page starts again offline', started,
    opened || lines.filter((l) => l.includes('rror')).join('; '));
  check('and reaches the main menu', await waitForLine(lines, 'scene: Main Menu', 60),
    lines.find((l) => l.startsWith('scene:')) || 'no scene line');
  await page.close();
}

const server = await startServer(site);
const profile = mkdtempSync(join(tmpdir(), 'skyshift-phone-'));
let browser;
try {
  await serverSendsWhatPhonesNeed(server.base);
  await lighthouseAudit(server.base);
  browser = await launch(profile);
  await tapStartsTheGameAndThePageInstalls(browser, server.base);
  await tiltTurnsTheBike(browser, server.base);
  await missingSensorIsTold(browser, server.base);
  await updateWaitsWholeAndKeepsTheSaves();
  await startsOffline(browser, server.base, server);
} catch (error) {
  check('the phone test runs to its end', false, String(error && error.stack || error));
} finally {
  if (browser) await browser.close();
  server.process.kill();
  rmSync(profile, { recursive: true, force: true });
}
finish();
