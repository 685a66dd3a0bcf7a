// The browser tests' checks: one page of the build tree's web folder, served
// on 127.0.0.1 and opened in headless Chromium (web/host/devtools.mjs: the
// DevTools pipe, a fresh profile, trusted input), and what the test found.
//
//   const page = await openPage(webDir, 'test-page.html', { ready: 'globalThis.ok' });
//   await runChecks(page, async ({ press, evaluate, check }) => {
//     await press('1');
//     check('the digit typed', await evaluate('field.value'), '1');
//   });
//
// The page is a session of devtools.mjs (send, on, evaluate, press, type,
// click, focus, screenshot, activate, ...), with `browser` (sendBrowser for
// calls to the browser itself, newPage), `origin`, `goto(path)` (waits for
// the same `ready`), the page's console lines, check and fail. runChecks
// ends the browser (its profile removed) and the server, and exits: 0 when
// every check passed, 1 when one failed, 77 (skipped) without chromium.

import { findChromium, launch } from '../host/devtools.mjs';
import { serveFolder } from '../host/static-server.mjs';

export { MODIFIERS } from '../host/devtools.mjs';

// Opens `pageName` of webDir; resolves once `ready` (a page expression) is
// true. `files` serves more files by their path ({ '/page.html': '/its/path' }).
export async function openPage(webDir, pageName, { ready = 'true', windowSize = '640,360', args = [], files = {} } = {}) {
  const chromium = findChromium();
  if (!chromium) {
    console.log('skipped: chromium is not installed (Debian: chromium)');
    process.exit(77);
  }
  const { server, url } = await serveFolder(webDir, 0, { files, isolated: true });
  const origin = url.replace(/\/$/, '');
  let failures = 0;
  let browser = null;
  const consoleLines = [];
  const checks = {
    origin, consoleLines,
    check(what, actual, expected) {
      const ok = JSON.stringify(actual) === JSON.stringify(expected);
      if (!ok) failures += 1;
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}: ${JSON.stringify(actual)}${ok ? '' : ` (expected ${JSON.stringify(expected)})`}`);
      return ok;
    },
    fail(message) {
      failures += 1;
      console.log(`FAIL ${message}`);
    },
    async finish() {
      if (failures > 0) console.log(`the page's console:\n${consoleLines.join('\n')}`);
      if (browser) await browser.close();
      server.close();
      process.exit(failures === 0 ? 0 : 1);
    },
  };
  try {
    browser = await launch({ chromium, windowSize, args: ['--hide-scrollbars', ...args],
      onExit: (why) => { checks.fail(why); checks.finish(); } });
  } catch (e) {
    checks.fail(e.message);
    await checks.finish();
  }
  const gotoUrl = browser.page.goto;
  const page = Object.assign(browser.page, checks, {
    browser,
    sendBrowser: browser.send,
    goto: (path) => gotoUrl(`${url}${path}`, ready),
  });
  page.on('Runtime.consoleAPICalled', (p) => consoleLines.push(p.args.map((a) => a.value ?? a.description).join(' ')));
  page.on('Runtime.exceptionThrown', (p) => consoleLines.push(p.exceptionDetails.exception
    ? p.exceptionDetails.exception.description : p.exceptionDetails.text));
  try {
    await page.goto(pageName);
  } catch (e) {
    page.fail(e.message);
    await page.finish();
  }
  return page;
}

// Runs the checks of `body(page)` (an exception is one failure) and finishes.
export async function runChecks(page, body) {
  try {
    await body(page);
  } catch (e) {
    page.fail(e.stack || e.message);
  }
  await page.finish();
}
