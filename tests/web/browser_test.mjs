// Plays the browser build (build-web/site) in headless Chromium on a phone held sideways, with
// touch: the page starts at the phone's pixel ratio (and asks to be turned when upright), a tap
// accepts the privacy notice on the main menu, taps ride into career level 1, the bot completes
// level 1, a restarted browser finds the progress kept, and an option the game does not know is
// shown on the page. Prints "N passed, N failed" and exits 1 on any failure.
// Usage: node browser_test.mjs SITE_FOLDER [SCREENSHOT_FOLDER]
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, finish, openGame, phone, sleep, waitForLine } from './phone_page.mjs';

const site = resolve(process.argv[2] || '.');
const shots = process.argv[3] || '';

// The route into career level 1, tap by tap: where each button is, as fractions of the screen,
// and the game's log line that says the next screen opened.
const route = [
  { tap: 'PLAY', at: [0.5, 0.484], then: 'ad request: MainMenu_Ads' },
  { tap: 'Career', at: [0.6875, 0.47], then: 'Part Selected Value--->> 0' },
  { tap: 'the garage\'s Play', at: [0.793, 0.888], then: 'Career Mode Completed Levels --->>> 0' },
  { tap: 'level 1', at: [0.287, 0.255], then: null },
  { tap: 'the level\'s PLAY', at: [0.609, 0.838], then: 'CURRENT LEVEL --->>> : 1' },
];
const privacyAccept = [0.356, 0.68];

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };

function serve(folder) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    try {
      if (!file.startsWith(folder) || !statSync(file).isFile()) throw new Error('not a file');
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Frames the page drew in `seconds`: the game draws once per animation frame.
function frameRate(page, seconds) {
  return page.evaluate((seconds) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    function count(now) {
      frames++;
      if (now - start < seconds * 1000) requestAnimationFrame(count);
      else resolve(frames / ((now - start) / 1000));
    }
    requestAnimationFrame(count);
  }), seconds);
}

// The saved data is copied to IndexedDB after each change: let the last copy land.
async function savesSettled(page) {
  let last = -1;
  for (let i = 0; i < 50; i++) {
    const saves = await page.evaluate(() => window.skyshiftSaves || 0);
    if (saves === last && saves > 0) return saves;
    last = saves;
    await sleep(300);
  }
  return last;
}

async function screenshot(page, name) {
  if (shots) await page.screenshot({ path: join(shots, name) });
}

function launch(profile) {
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    userDataDir: profile, args: ['--no-sandbox', '--enable-unsafe-swiftshader'] });
}

async function tapsIntoGameplay(browser, base) {
  const { page, lines } = await openGame(browser, base + '?verbose');
  const started = await page.waitForFunction(() => window.skyshiftFirstFrame, { timeout: 60000 })
    .then(() => true, () => false);
  check('the page starts the game', started, lines.filter((l) => l.includes('rror')).join('; '));
  if (!started) return;
  const shown = await page.evaluate(() => ({
    width: canvas.width, height: canvas.height,
    problem: getComputedStyle(document.getElementById('problem')).display,
    turn: getComputedStyle(document.getElementById('turn')).display,
    firstFrame: window.skyshiftFirstFrame,
    touch: 'ontouchstart' in window && matchMedia('(pointer: coarse)').matches }));
  const wide = Math.round(phone.width * phone.deviceScaleFactor);
  const high = Math.round(phone.height * phone.deviceScaleFactor);
  await sleep(1500);
  check('the canvas fills the phone at its pixel ratio',
    Math.abs((await page.evaluate(() => canvas.width)) - wide) <= 1 &&
      Math.abs((await page.evaluate(() => canvas.height)) - high) <= 1,
    `${shown.width}x${shown.height} at first, phone ${wide}x${high}`);
  check('a phone held sideways gets no card over the game', shown.problem === 'none' &&
    shown.turn === 'none' && shown.touch);
  console.log(`first frame ${Math.round(shown.firstFrame)} ms after the page opened`);
  await sleep(2000);
  console.log(`menu: ${(await frameRate(page, 3)).toFixed(1)} frames a second`);

  await page.touchscreen.tap(privacyAccept[0] * phone.width, privacyAccept[1] * phone.height);
  const accepted = await page.waitForFunction(() => window.skyshiftSaves > 0, { timeout: 10000 })
    .then(() => true, () => false);
  check('a tap on the main menu accepts the privacy notice and saves it', accepted);
  await sleep(1000);
  await screenshot(page, 'menu.png');

  let reached = accepted;
  for (const step of route) {
    if (!reached) break;
    await sleep(1500);  // past the screen's opening fade
    await page.touchscreen.tap(step.at[0] * phone.width, step.at[1] * phone.height);
    reached = step.then ? await waitForLine(lines, step.then, 20) : (await sleep(1000), true);
    if (!reached) check(`a tap on ${step.tap} opens the next screen`, false, `no "${step.then}"`);
  }
  if (reached) {
    check('taps ride from the menu into career level 1', true);
    await sleep(4000);
    console.log(`gameplay: ${(await frameRate(page, 3)).toFixed(1)} frames a second`);
    await screenshot(page, 'gameplay.png');
  }
  const errors = lines.filter((l) => l.startsWith('page error') || l.startsWith('error:'));
  check('the game reported no error', errors.length === 0, errors.join('; '));
  await page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: false });
  const turned = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  check('a phone turned upright gets the "turn your phone" card', turned === 'flex', turned);
  await page.close();
}

async function botCompletesLevel1(browser, base) {
  const { page, lines } = await openGame(browser, base + '?autoplay=career:1&hold=4');
  const done = await page.waitForFunction(() => document.title.startsWith('result:'),
    { timeout: 240000 }).then(() => true, () => false);
  const title = await page.title();
  check('the bot completes career level 1 (its result in the title)',
    done && title.startsWith('result: completed mode=career level=1 '), title);
  check('the result line is in the console', lines.some((l) => l === title));
  if (done) await screenshot(page, 'complete.png');
  await page.waitForFunction(() => window.skyshiftExitStatus !== undefined, { timeout: 30000 })
    .catch(() => {});
  check('the run ends with status 0', (await page.evaluate(() => window.skyshiftExitStatus)) === 0);
  await savesSettled(page);
  await page.close();
}

// An option the game does not know stops it with its message on the page, not a blank screen.
async function unknownOptionIsShown(browser, base) {
  const { page } = await openGame(browser, base + '?no-such-option');
  const status = await page.waitForFunction(() => window.skyshiftExitStatus, { timeout: 30000 })
    .then((handle) => handle.jsonValue(), () => undefined);
  const text = await page.evaluate(() => getComputedStyle(document.getElementById('problem'))
    .display === 'flex' ? document.getElementById('problem-text').textContent : '');
  check('an unknown option in the address stops the game with its message on the page',
    status === 2 && text.includes('unknown option --no-such-option'), `status ${status}: ${text}`);
  await page.close();
}

async function progressKept(browser, base) {
  const { page, lines } = await openGame(browser, base + '?print-prefs&frames=30');
  await page.waitForFunction(() => window.skyshiftExitStatus !== undefined, { timeout: 60000 })
    .catch(() => {});
  const kept = lines.find((l) => l.startsWith('careerModeLevelsCompleted='));
  check('a restarted browser finds career level 1 completed', kept === 'careerModeLevelsCompleted=1',
    kept || 'no careerModeLevelsCompleted line');
  await page.close();
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'skyshift-browser-'));
try {
  let browser = await launch(profile);
  await tapsIntoGameplay(browser, base);
  await botCompletesLevel1(browser, base);
  await browser.close();
  browser = await launch(profile);
  await progressKept(browser, base);
  await unknownOptionIsShown(browser, base);
  await browser.close();
} catch (error) {
  check('the browser test runs to its end', false, String(error));
} finally {
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
finish();
