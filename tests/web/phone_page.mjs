// What the browser tests share: the phone they emulate, their checks and their summary line, and
// a page of the game that keeps every line the game printed.

export const phone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true,
  hasTouch: true, isLandscape: true };
export const userAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, '
  + 'like Gecko) Chrome/156.0 Mobile Safari/537.36';

let passed = 0;
let failed = 0;
export function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
}

// Prints "N passed, N failed" and ends the run, with status 1 on any failure.
export function finish() {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent });
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
  await page.goto(url);
  return { page, lines };
}

export async function waitForLine(lines, wanted, seconds) {
  for (let waited = 0; waited < seconds * 10; waited++) {
    if (lines.some((line) => line.startsWith(wanted))) return true;
    await sleep(100);
  }
  return false;
}
