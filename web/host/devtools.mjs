// Headless Chromium over its DevTools pipe (--remote-debugging-pipe: fd 3 to
// the browser, fd 4 from it; no port is opened), for the scripted host's
// driver (web-bridge.mjs), the browser tests (web/tests) and the browser
// benchmarks (bench/web). The browser starts with a fresh profile of its own
// (removed by close() once the browser has gone) and one page, attached and
// given the window's focus. Every call is bounded in time.
//
//   const browser = await launch({ chromium: findChromium() });
//   const { page } = browser;                    // a session of its first page
//   await page.goto(url, 'document.body.dataset.ready');
//   await page.press('Tab'); await page.type(['1', '2']); await page.click('document.getElementById("ok")');
//   await page.evaluate('document.title'); await page.screenshot('page.png');
//   const other = await browser.newPage();       // another window takes the focus
//   await page.activate();                       // and the first one has it again
//   await browser.close();
//
// Input goes in as the browser's trusted events (Input.dispatchKeyEvent,
// Input.dispatchMouseEvent, DOM.focus), never as events the page makes up.

import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const STEP_TIMEOUT_MS = 20000;
// DevTools' modifier bits of a key or click.
export const MODIFIERS = { Alt: 1, Ctrl: 2, Meta: 4, Shift: 8 };

// KIVINPUT_CHROMIUM when set, else the chromium program on PATH, else null.
export function findChromium() {
  if (process.env.KIVINPUT_CHROMIUM) return process.env.KIVINPUT_CHROMIUM;
  return ['chromium', 'chromium-browser'].find((c) => spawnSync('sh', ['-c', `command -v ${c}`]).status === 0) || null;
}

export function withTimeout(promise, what, ms = STEP_TIMEOUT_MS) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), ms); }),
  ]);
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Named keys: [code, Windows key code, the text the key types]. Letters and
// digits are made from their character.
const KEYS = {
  Backspace: ['Backspace', 8], Tab: ['Tab', 9], Enter: ['Enter', 13, '\r'], Escape: ['Escape', 27],
  Delete: ['Delete', 46], Insert: ['Insert', 45], ContextMenu: ['ContextMenu', 93], F10: ['F10', 121],
  Home: ['Home', 36], End: ['End', 35], ArrowLeft: ['ArrowLeft', 37], ArrowRight: ['ArrowRight', 39],
  ArrowUp: ['ArrowUp', 38], ArrowDown: ['ArrowDown', 40], '/': ['Slash', 191, '/'], '-': ['Minus', 189, '-'],
  ' ': ['Space', 32, ' '],
};

// The browser's side of one attached target: its calls, its events and the
// trusted input a person gives it.
function makeSession(call, listen, sessionId, targetId) {
  const session = {
    id: sessionId,
    targetId,
    send: (method, params = {}) => call(method, params, sessionId),
    // Every event of this target: handler(params).
    on: (method, handler) => listen((m) => { if (m.sessionId === sessionId && m.method === method) handler(m.params); }),
    // The value of an expression in the page (a promise awaited), as a
    // person's gesture (the page may write its clipboard).
    async evaluate(expression) {
      const r = await session.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true, userGesture: true });
      if (r.exceptionDetails) {
        const e = r.exceptionDetails;
        throw new Error(`${e.exception?.description || e.text} (in ${expression.slice(0, 200)})`);
      }
      return r.result.value;
    },
    // Waits, a bounded time, until the expression is true (false while it throws).
    async waitFor(expression, what = expression, tries = 150) {
      for (let i = 0; i < tries; i += 1) {
        // While a navigation is under way the old page may be gone.
        if (await session.evaluate(`(() => { try { return Boolean(${expression}); } catch { return false; } })()`).catch(() => false)) return;
        await pause(50);
      }
      throw new Error(`${what} never came`);
    },
    // Loads the url and waits until it is complete and `ready` is true in it.
    // (The page left behind is marked, so that its readiness is not taken
    // for the new one's.)
    async goto(url, ready = 'true') {
      await session.evaluate('window.kivLeftBehind = true').catch(() => {});
      await session.send('Page.navigate', { url });
      await session.waitFor(`!window.kivLeftBehind && document.readyState === 'complete' && (${ready})`, `the page ${url}`, 400);
    },
    // A key as the browser's trusted key event: `key` the DOM key name or the
    // character, `modifiers` DevTools' bits. `commands` are the editing
    // commands the browser runs with it: none when given [] (the page
    // decides what the key does), the browser's own for the key when left out.
    async pressKey({ key, code, keyCode, text = '', modifiers = 0, commands }) {
      const e = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers };
      await session.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...e, text,
        ...(commands ? { commands } : {}) });
      await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...e });
    },
    // A key by name ("Tab", "Home", "a", "7"), with DevTools' modifier bits.
    async press(key, modifiers = 0, { commands } = {}) {
      const [code, keyCode, text] = KEYS[key]
        || (/^\d$/.test(key) ? [`Digit${key}`, key.charCodeAt(0), key] : [`Key${key.toUpperCase()}`, key.toUpperCase().charCodeAt(0), key]);
      const typed = text && !(modifiers & (MODIFIERS.Ctrl | MODIFIERS.Alt | MODIFIERS.Meta));
      await session.pressKey({ key, code, keyCode, text: typed ? text : '', modifiers, commands });
    },
    async type(keys) { for (const k of keys) await session.press(k); },
    // A click (left, or `button`) at the middle-left of the element a page
    // expression finds, `dx` pixels in.
    async click(elementExpression, { button = 'left', dx = 4 } = {}) {
      const at = await session.evaluate(`(() => { const r = (${elementExpression}).getBoundingClientRect();
        return { x: r.left + ${dx}, y: r.top + r.height / 2 }; })()`);
      await session.clickAt(at.x, at.y, button);
    },
    async clickAt(x, y, button = 'left') {
      for (const type of ['mousePressed', 'mouseReleased']) {
        await session.send('Input.dispatchMouseEvent', { type, x, y, button, clickCount: 1 });
      }
    },
    // The focus on the element a page expression finds (or a promise of
    // it), as the browser gives it.
    async focus(elementExpression) {
      const r = await session.send('Runtime.evaluate', { expression: elementExpression, awaitPromise: true });
      if (!r.result.objectId) throw new Error(`no element: ${elementExpression}`);
      try {
        await session.send('DOM.focus', { objectId: r.result.objectId });
      } finally {
        await session.send('Runtime.releaseObject', { objectId: r.result.objectId });
      }
    },
    // The page as a PNG file.
    async screenshot(path) {
      const shot = await session.send('Page.captureScreenshot', { format: 'png' });
      writeFileSync(path, Buffer.from(shot.data, 'base64'));
    },
    // This page's window takes the focus from the browser's other windows.
    async activate() {
      await call('Target.activateTarget', { targetId }, null);
    },
  };
  return session;
}

// `onExit(message)` hears of a browser that ended before close(); `args`
// are more flags for chromium.
export async function launch({ chromium = findChromium(), windowSize = '800,600', args = [], onExit = () => {} } = {}) {
  if (!chromium) throw new Error('chromium is not installed (Debian: chromium)');
  const profile = mkdtempSync(join(tmpdir(), 'kivinput-web-'));
  const flags = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--no-default-browser-check', '--lang=en-US', `--window-size=${windowSize}`,
    `--user-data-dir=${profile}`, '--remote-debugging-pipe'];
  if (typeof process.getuid === 'function' && process.getuid() === 0) flags.push('--no-sandbox');
  // Its own temporary files (the profile's singleton socket folder) go into
  // the profile too, so that they go with it.
  const child = spawn(chromium, [...flags, ...args, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], env: { ...process.env, TMPDIR: profile } });
  let closing = false;
  let errors = '';
  child.stderr.on('data', (d) => { errors = (errors + d).slice(-4000); });
  const started = new Promise((done, fail) => {
    child.once('spawn', done);
    child.once('error', (e) => fail(new Error(`chromium (${chromium}) did not start: ${e.message}`)));
  });
  const exited = new Promise((done) => child.once('exit', done));
  child.on('exit', (code) => {
    if (!closing) onExit(`chromium ended (status ${code}): ${errors.trim().split('\n').slice(-3).join(' ')}`);
  });

  let nextId = 1;
  const waiting = new Map();
  const listeners = [];
  let buffered = Buffer.alloc(0);
  child.stdio[4].on('data', (chunk) => {
    buffered = Buffer.concat([buffered, chunk]);
    for (let end = buffered.indexOf(0); end !== -1; end = buffered.indexOf(0)) {
      const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
      buffered = buffered.subarray(end + 1);
      if (message.id && waiting.has(message.id)) {
        const { done, reject, method } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else done(message.result);
      } else if (message.method) {
        for (const l of listeners) l(message);
      }
    }
  });
  child.stdio[3].on('error', () => {});  // a browser gone: its calls time out or the exit says why
  const call = (method, params, sessionId) => {
    const id = nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    child.stdio[3].write(`${JSON.stringify(message)}\0`);
    return withTimeout(new Promise((done, reject) => waiting.set(id, { done, reject, method })), method);
  };
  const listen = (l) => listeners.push(l);
  const attach = async (targetId) => {
    const { sessionId } = await call('Target.attachToTarget', { targetId, flatten: true }, null);
    const session = makeSession(call, listen, sessionId, targetId);
    await session.send('Runtime.enable');
    await session.send('Page.enable');
    return session;
  };

  const browser = {
    page: null,
    // A call to the browser itself (Target, Browser: no page's session).
    send: (method, params = {}) => call(method, params, null),
    // Every event of the browser and its pages: handler(params, sessionId).
    on: (method, handler) => listen((m) => { if (m.method === method) handler(m.params, m.sessionId); }),
    // A new page in a window of its own, which takes the focus.
    async newPage(url = 'about:blank') {
      const { targetId } = await browser.send('Target.createTarget', { url });
      return attach(targetId);
    },
    // Ends the browser (its own way first, then killed), and removes its
    // profile once it has gone.
    async close() {
      closing = true;
      if (child.exitCode === null && child.signalCode === null && child.pid !== undefined) {
        await withTimeout(browser.send('Browser.close'), 'Browser.close', 3000).catch(() => {});
        await withTimeout(exited, 'chromium exit', 3000).catch(() => child.kill('SIGKILL'));
        await Promise.race([exited, pause(5000)]);
      }
      // Its helper processes may still write for a moment after it went.
      for (let tries = 0; tries < 40; tries += 1) {
        try {
          rmSync(profile, { recursive: true, force: true });
          if (!existsSync(profile)) break;
        } catch { /* written to meanwhile: tried again */ }
        await pause(50);
      }
    },
  };
  try {
    await started;
    // A page of its own: the one the browser starts with has a smaller
    // viewport than its window size says, and not the window's focus.
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    browser.page = await attach(targetId);
    await browser.page.send('Page.bringToFront');
  } catch (e) {
    await browser.close();
    throw e;
  }
  return browser;
}
