// Plays the browser build (build-web/site) in headless Chromium on a phone held sideways, with
// touch: the page starts at the phone's pixel ratio (and asks to be turned when upright), a tap
// accepts the privacy notice on the main menu, taps ride into career level 1, the bot completes
// level 1, a restarted browser finds the progress kept, and an option the game does not know is
// shown on the page. Prints "N passed, N failed" and exits 1 on any failure.
// Usage: node browser_test.mjs SITE_FOLDER [SCREENSHOT_FOLDER]
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, finish, openGame, phone, sleep, waitForLine } from './phone_page.mjs';

const site = resolve(process.argv[2] || '.');
const shots = process.argv[3] || '';

// The route into career level 1, tap by tap: where each button is, as fractions of the screen,
// and the game's log line that says the next screen opened (for a level: that its PLAY woke, which
// takes longer on a slow frame rate).
const route = [
  { tap: 'PLAY', at: [0.5, 0.484], then: 'ad request: MainMenu_Ads' },
  { tap: 'Career', at: [0.6875, 0.47], then: 'Part Selected Value--->> 0' },
  { tap: 'the garage\'s Play', at: [0.909, 0.889], then: 'Career Mode Completed Levels --->>> 0' },
  // PLAY wakes once the level's briefing is typed out, a letter a frame: long on a slow GPU.
  { tap: 'level 1', at: [0.287, 0.255], then: 'Active Play Button (1-15)', seconds: 120 },
  { tap: 'the level\'s PLAY', at: [0.609, 0.838], then: 'CURRENT LEVEL --->>> : 1' },
];
const privacyAccept = [0.356, 0.68];
// The main menu's FREE XP and the offer's Watch.
const freeXp = [0.7315, 0.8194];
const watchVideo = [0.3936, 0.6806];

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };

// `routes` may answer a request itself: { type, body }, or nothing to serve the folder's file.
function serve(folder, routes) {
  const server = createServer((request, response) => {
    const routed = routes(request);
    if (routed) {
      response.writeHead(200, { 'Content-Type': routed.type, 'Cache-Control': 'no-store' });
      response.end(routed.body);
      return;
    }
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
    reached = await waitForLine(lines, step.then, step.seconds || 20);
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

// ---- The page's adverts ----

// What the local advert server answers and saw: ads.json (null: the shipped one), the VAST
// answers by path, the video, and the tracking and tag requests in the order they came.
const adServer = { settings: null, answers: {}, video: null, tracked: [], tags: [] };

function adRoutes(request) {
  const url = new URL(request.url, 'http://x');
  if (url.pathname === '/ads.json' && adServer.settings)
    return { type: 'application/json', body: JSON.stringify(adServer.settings) };
  if (url.pathname.startsWith('/track/')) {
    adServer.tracked.push(url.pathname.slice('/track/'.length) + url.search);
    return { type: 'image/gif', body: '' };
  }
  if (url.pathname in adServer.answers) {
    adServer.tags.push(url.pathname + url.search);
    return { type: 'application/xml', body: adServer.answers[url.pathname] };
  }
  if (url.pathname === '/media/ad.webm' && adServer.video)
    return { type: 'video/webm', body: adServer.video };
  return null;
}

// A four-second test picture, made here: no downloaded media.
function makeAdVideo(folder) {
  const file = join(folder, 'ad.webm');
  execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
    'testsrc=duration=4:size=320x180:rate=15', '-c:v', 'libvpx', '-b:v', '200k', '-an', file]);
  return readFileSync(file);
}

// A VAST 4 answer with one linear creative, skippable after a second.
function vastAnswer(base) {
  const track = (event) => `<Tracking event="${event}"><![CDATA[${base}track/${event}]]></Tracking>`;
  return `<?xml version="1.0" encoding="UTF-8"?>
<VAST version="4.2"><Ad id="test"><InLine>
  <AdSystem>local test server</AdSystem><AdTitle>Test picture</AdTitle>
  <Impression id="i"><![CDATA[${base}track/impression]]></Impression>
  <Error><![CDATA[${base}track/error?code=[ERRORCODE]]]></Error>
  <Creatives><Creative id="c"><Linear skipoffset="00:00:01">
    <Duration>00:00:04</Duration>
    <TrackingEvents>${['start', 'firstQuartile', 'midpoint', 'thirdQuartile', 'complete', 'skip',
      'closeLinear'].map(track).join('')}</TrackingEvents>
    <MediaFiles><MediaFile delivery="progressive" type="video/webm" width="320" height="180">
      <![CDATA[${base}media/ad.webm]]></MediaFile></MediaFiles>
  </Linear></Creative></Creatives>
</InLine></Ad></VAST>`;
}

// No fill: no <Ad>, only the address to tell.
function emptyVastAnswer(base) {
  return `<VAST version="4.2"><Error><![CDATA[${base}track/empty?code=[ERRORCODE]]]></Error></VAST>`;
}

async function openMainMenu(browser, base) {
  const game = await openGame(browser, base + '?verbose');
  const started = await game.page.waitForFunction(() => window.skyshiftFirstFrame,
    { timeout: 60000 }).then(() => true, () => false);
  await sleep(5000);  // the splash, then the main menu's opening fade
  return { ...game, started };
}

const tapAt = (page, at) => page.touchscreen.tap(at[0] * phone.width, at[1] * phone.height);

// Back in the game: the mode panel under the advert takes the next tap.
async function playGoesOn(page, lines) {
  await tapAt(page, route[1].at);
  return waitForLine(lines, route[1].then, 20);
}

async function noAdvertWithoutAnAddress(browser, base) {
  adServer.settings = null;
  const { page, lines, started } = await openMainMenu(browser, base);
  if (!started) return check('adverts: the page starts the game', false);
  await tapAt(page, privacyAccept);
  await page.waitForFunction(() => window.skyshiftSaves > 0, { timeout: 10000 }).catch(() => {});
  await sleep(1000);
  await tapAt(page, route[0].at);
  const chainEnded = await waitForLine(lines,
    'ad network D has no video ready; no interstitial is shown', 20);
  const overlay = await page.evaluate(() => document.getElementById('skyshift-ad') !== null);
  check('adverts: with no VAST address PLAY shows nothing, every network answers failed',
    chainEnded && !overlay && ['A', 'C', 'B', 'D'].every((n) =>
      lines.includes(`ad network ${n}: interstitial failed`)));
  check('adverts: with no VAST address play goes on', await playGoesOn(page, lines));
  await page.close();
}

// The main menu's PLAY (or other taps, a second apart) on a page whose ads.json names `vast`,
// the server answering `answers`.
async function playWithAdverts(browser, base, vast, answers, taps = [route[0].at]) {
  adServer.settings = { vast };
  adServer.answers = answers;
  adServer.tracked = [];
  const game = await openMainMenu(browser, base);
  if (!game.started) {
    check('adverts: the page starts the game', false);
    await game.page.close();
    return null;
  }
  for (const [i, at] of taps.entries()) {
    if (i) await sleep(1000);
    await tapAt(game.page, at);
  }
  return game;
}

async function advertOnPlay(browser, base) {
  const game = await playWithAdverts(browser, base,
    { A: base + 'vast/empty.xml', C: base + 'vast/c.xml?lat=[LIMITADTRACKING]' },
    { '/vast/empty.xml': emptyVastAnswer(base), '/vast/c.xml': vastAnswer(base) });
  if (!game) return;
  const { page, lines } = game;
  const playing = await page.waitForFunction(() => {
    const video = document.querySelector('#skyshift-ad video');
    return video && video.currentTime > 0;
  }, { timeout: 20000 }).then(() => true, () => false);
  const early = await page.evaluate(() => {
    const button = document.getElementById('skyshift-ad-button');
    return { time: document.querySelector('#skyshift-ad video').currentTime,
      skippable: button.style.display !== 'none' && !button.disabled };
  }).catch(() => ({}));
  check('adverts: PLAY shows the next network\'s video over the canvas after an empty answer',
    playing && lines.includes('ad network A: interstitial failed') &&
      await waitForLine(lines, 'ad network C: interstitial shown', 10));
  await screenshot(page, 'advert.png');
  check('adverts: no skip before the skip offset', early.time < 1 ? !early.skippable : true,
    JSON.stringify(early));
  const ended = await page.waitForFunction(
    () => document.getElementById('skyshift-ad-button').textContent === 'Close',
    { timeout: 20000 }).then(() => true, () => false);
  await page.click('#skyshift-ad-button').catch(() => {});
  await sleep(1000);
  const wanted = ['empty?code=303', 'impression', 'start', 'firstQuartile', 'midpoint',
    'thirdQuartile', 'complete', 'closeLinear'];
  check('adverts: the tracking reaches the server in order', ended &&
    JSON.stringify(adServer.tracked) === JSON.stringify(wanted), adServer.tracked.join(', '));
  check('adverts: the tag is asked for with the privacy answer',
    adServer.tags.includes('/vast/c.xml?lat=0'), adServer.tags.join(', '));
  const closed = await page.evaluate(() => document.getElementById('skyshift-ad') === null);
  check('adverts: closing the advert returns to the game', closed &&
    await waitForLine(lines, 'ad network C: interstitial closed', 10) &&
    await playGoesOn(page, lines));
  await page.close();
}

// Skipped once its skip offset has passed: "skip" is tracked, never "complete".
async function advertSkipped(browser, base) {
  const game = await playWithAdverts(browser, base, { A: base + 'vast/c.xml' },
    { '/vast/c.xml': vastAnswer(base) });
  if (!game) return;
  const { page, lines } = game;
  // Pressed the moment it offers to skip: where the video was then.
  const at = await page.waitForFunction(() => {
    const button = document.getElementById('skyshift-ad-button');
    if (!button || button.textContent !== 'Skip' || button.disabled) return false;
    const time = document.querySelector('#skyshift-ad video').currentTime;
    button.click();
    return time;
  }, { timeout: 20000 }).then((handle) => handle.jsonValue(), () => 0);
  const skippable = at > 0;
  const closed = await waitForLine(lines, 'ad network A: interstitial closed', 10);
  await sleep(500);
  check('adverts: Skip comes at the skip offset and ends the advert without "complete"',
    skippable && at >= 1 && closed && adServer.tracked.includes('skip') &&
      !adServer.tracked.includes('complete'), `at ${at} s: ${adServer.tracked.join(', ')}`);
  await page.close();
}

// Free XP: a rewarded video watched to its end is earned, and the game pays for it.
async function rewardedVideoPays(browser, base) {
  const game = await playWithAdverts(browser, base, { A: base + 'vast/c.xml' },
    { '/vast/c.xml': vastAnswer(base) }, [freeXp, watchVideo]);
  if (!game) return;
  const { page, lines } = game;
  const ended = await page.waitForFunction(
    () => document.getElementById('skyshift-ad-button')?.textContent === 'Close',
    { timeout: 30000 }).then(() => true, () => false);
  const paid = await waitForLine(lines, 'free XP paid: 100 XP', 10);
  await page.click('#skyshift-ad-button').catch(() => {});
  check('adverts: a rewarded video watched to its end pays the free XP',
    ended && paid && lines.includes('ad network A: rewarded advert earned') &&
      await waitForLine(lines, 'ad network A: rewarded advert closed', 10),
    lines.filter((l) => l.startsWith('ad ') || l.startsWith('free XP')).join('; '));
  await page.close();
}

const server = await serve(site, adRoutes);
const base = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'skyshift-browser-'));
const adProfile = mkdtempSync(join(tmpdir(), 'skyshift-adverts-'));
try {
  adServer.video = makeAdVideo(adProfile);
  const adBrowser = await launch(join(adProfile, 'profile'));
  await noAdvertWithoutAnAddress(adBrowser, base);
  await advertOnPlay(adBrowser, base);
  await advertSkipped(adBrowser, base);
  await rewardedVideoPays(adBrowser, base);
  await adBrowser.close();
} catch (error) {
  check('the advert steps run to their end', false, String(error));
}
// The steps after these play with the page as shipped.
adServer.settings = null;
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
  rmSync(adProfile, { recursive: true, force: true });
}
finish();
