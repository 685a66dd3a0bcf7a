// Headless Chromium for the browser tests: the build tree's web folder served
// on 127.0.0.1, one page opened over the DevTools protocol (Debian's node-ws),
// and trusted input (Input.dispatchKeyEvent, Input.dispatchMouseEvent).
//
//   const page = await openPage(webDir, 'test-page.html');
//   await page.press('1'); page.check('what', actual, expected); page.finish();
//
// Exits 77 (skipped) when chromium or node-ws is not installed. Every step
// is bounded (STEP_TIMEOUT_MS); finish() closes the browser, the server and
// the browser's profile folder, and exits 1 when a check failed.

import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const STEP_TIMEOUT_MS = 15000;

export function skipUnlessBrowser() {
  const chromium = ['chromium', 'chromium-browser'].find((c) => spawnSync('which', [c]).status === 0);
  if (!chromium) {
    console.log('skipped: chromium is not installed (Debian: chromium)');
    process.exit(77);
  }
  try {
    return { chromium, WebSocket: require('/usr/share/nodejs/ws') };
  } catch {
    console.log('skipped: the ws module is not installed (Debian: node-ws)');
    process.exit(77);
  }
  return null;
}

export function withTimeout(promise, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), STEP_TIMEOUT_MS); }),
  ]);
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm' };

// The folder's files on 127.0.0.1 (nothing outside the folder).
// `extra` serves more files by name ({ '/page.html': '/its/path' }).
export async function serve(webDir, extra = {}) {
  const root = normalize(webDir);
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = extra[path] || join(root, path);
    if ((!extra[path] && !file.startsWith(root)) || !existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    // Isolated (same origin only): the page's clock has its fine resolution.
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store',
      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
    res.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// Trusted keys: [code, Windows key code, text]. Letters and digits are made.
const KEYS = {
  Backspace: ['Backspace', 8], Tab: ['Tab', 9], Enter: ['Enter', 13, '\r'], Escape: ['Escape', 27],
  Delete: ['Delete', 46], Insert: ['Insert', 45], ContextMenu: ['ContextMenu', 93], F10: ['F10', 121], Home: ['Home', 36], End: ['End', 35], ArrowLeft: ['ArrowLeft', 37], ArrowRight: ['ArrowRight', 39],
  '/': ['Slash', 191, '/'], '-': ['Minus', 189, '-'], ' ': ['Space', 32, ' '],
};
export const MODIFIERS = { Alt: 1, Ctrl: 2, Meta: 4, Shift: 8 };

// Opens `pageName` of webDir; resolves once `ready` (a page expression) is true.
export async function openPage(webDir, pageName, { ready = 'true', windowSize = '640,360', args = [], files = {} } = {}) {
  const { chromium, WebSocket } = skipUnlessBrowser();
  const { server, origin } = await serve(webDir, files);
  const profile = mkdtempSync(join(tmpdir(), 'kiv-chromium-'));
  const browser = spawn(chromium, ['--headless=new', '--no-sandbox', '--disable-gpu', '--lang=en-US',
    '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    `--window-size=${windowSize}`, '--hide-scrollbars', ...args, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  let socket;
  let failures = 0;
  const consoleLines = [];
  const page = {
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
    // Closes the browser (waiting, a bounded time, for it to exit so that its
    // profile folder can go), the server and the folder; exits.
    async finish() {
      if (failures > 0) console.log(`the page's console:\n${consoleLines.join('\n')}`);
      const exited = browser.exitCode !== null ? Promise.resolve() : new Promise((resolve) => browser.once('exit', resolve));
      if (page.sendBrowser) await page.sendBrowser('Browser.close').catch(() => browser.kill());
      else browser.kill();
      if (socket) socket.close();
      await withTimeout(exited, 'chromium exit').catch(() => browser.kill('SIGKILL'));
      server.close();
      // Its last processes may still be writing there for a moment.
      try { rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }); } catch (e) { console.log(`the profile ${profile} stays: ${e.message}`); }
      process.exit(failures === 0 ? 0 : 1);
    },
  };
  try {
    const wsUrl = await withTimeout(new Promise((resolve, reject) => {
      let err = '';
      browser.stderr.on('data', (d) => {
        err += d;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(err);
        if (m) resolve(m[1]);
      });
      browser.on('exit', (code) => reject(new Error(`chromium exited (${code}): ${err}`)));
    }), 'chromium start');
    socket = new WebSocket(wsUrl);
    await withTimeout(new Promise((resolve, reject) => { socket.on('open', resolve); socket.on('error', reject); }), 'DevTools connection');
    let nextId = 1;
    const pending = new Map();
    const listeners = [];
    socket.on('message', (data) => {
      const msg = JSON.parse(data);
      if (msg.id && pending.has(msg.id)) {
        const { resolve, reject, method } = pending.get(msg.id);
        const pendingMethod = () => `${method}: `;
        pending.delete(msg.id);
        if (msg.error) reject(new Error(`${pendingMethod(msg.id)}${JSON.stringify(msg.error)}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of listeners) l(msg);
      }
    });
    const call = (sessionId, method, params) => withTimeout(new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject, method });
      socket.send(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }));
    }), method);
    page.sendBrowser = (method, params = {}) => call(null, method, params);
    const { targetId } = await page.sendBrowser('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await page.sendBrowser('Target.attachToTarget', { targetId, flatten: true });
    page.send = (method, params = {}) => call(sessionId, method, params);
    page.on = (method, handler) => listeners.push((m) => { if (m.method === method) handler(m.params); });
    page.on('Runtime.consoleAPICalled', (p) => consoleLines.push(p.args.map((a) => a.value ?? a.description).join(' ')));
    page.on('Runtime.exceptionThrown', (p) => consoleLines.push(p.exceptionDetails.exception ? p.exceptionDetails.exception.description : p.exceptionDetails.text));
    await page.send('Runtime.enable');
    await page.send('Page.enable');

    page.evaluate = async (expression) => {
      const r = await page.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true, userGesture: true });
      if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails)}`);
      return r.result.value;
    };
    // Waits, a bounded number of times, for `ready` to be true.
    page.waitFor = async (expression, what) => {
      for (let i = 0; i < 100; i += 1) {
        // While a navigation is under way the old page may be gone.
        if (await page.evaluate(expression).catch(() => false)) return;
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error(`${what || expression} never came: ${consoleLines.join('\n')}`);
    };
    page.goto = async (path) => {
      await page.send('Page.navigate', { url: `${origin}/${path}` });
      await page.waitFor(`document.readyState === 'complete' && (${ready})`, `the page ${path}`);
    };
    page.press = async (key, modifiers = 0) => {
      const [code, keyCode, text] = KEYS[key]
        || (/^\d$/.test(key) ? [`Digit${key}`, key.charCodeAt(0), key] : [`Key${key.toUpperCase()}`, key.toUpperCase().charCodeAt(0), key]);
      const typed = text && !(modifiers & (MODIFIERS.Ctrl | MODIFIERS.Alt | MODIFIERS.Meta));
      const common = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers };
      await page.send('Input.dispatchKeyEvent', { type: typed ? 'keyDown' : 'rawKeyDown', ...(typed ? { text } : {}), ...common });
      await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    };
    page.type = async (keys) => { for (const k of keys) await page.press(k); };
    // A click (left, or `button`) at the middle-left of an element found by a page expression.
    page.click = async (elementExpression, { button = 'left', dx = 4 } = {}) => {
      const at = await page.evaluate(`(() => { const r = (${elementExpression}).getBoundingClientRect();
        return { x: r.left + ${dx}, y: r.top + r.height / 2 }; })()`);
      await page.clickAt(at.x, at.y, button);
    };
    page.clickAt = async (x, y, button = 'left') => {
      for (const type of ['mousePressed', 'mouseReleased']) {
        await page.send('Input.dispatchMouseEvent', { type, x, y, button, clickCount: 1 });
      }
    };
    await page.goto(pageName);
  } catch (e) {
    page.fail(e.message);
    await page.finish();
  }
  return page;
}

// Runs the checks of `body(page)`; an exception is one failure.
export async function runChecks(page, body) {
  try {
    await body(page);
  } catch (e) {
    page.fail(e.stack || e.message);
  }
  await page.finish();
}
