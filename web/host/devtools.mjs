// Headless Chromium over its DevTools pipe (--remote-debugging-pipe: fd 3 to
// the browser, fd 4 from it), with its one page attached: for the scripted
// host's driver (web-bridge.mjs) and the pages' tests. Every call is bounded
// in time; close() ends the browser and, once it has gone, removes its fresh
// profile.
//
//   const browser = await launch({ chromium: 'chromium' });
//   await browser.send('Page.navigate', { url });
//   await browser.evaluate('document.title');
//   await browser.close();

import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const STEP_TIMEOUT_MS = 20000;

// The chromium program on PATH, or null.
export function findChromium() {
  return ['chromium', 'chromium-browser'].find((c) => spawnSync('sh', ['-c', `command -v ${c}`]).status === 0) || null;
}

function withTimeout(promise, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), STEP_TIMEOUT_MS); }),
  ]);
}

// `onExit(message)` hears of a browser that ended before close().
export async function launch({ chromium, windowSize = '800,600', onExit = () => {} }) {
  const profile = mkdtempSync(join(tmpdir(), 'kivinput-web-'));
  const flags = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--no-default-browser-check', '--lang=en-US', `--window-size=${windowSize}`,
    `--user-data-dir=${profile}`, '--remote-debugging-pipe'];
  if (typeof process.getuid === 'function' && process.getuid() === 0) flags.push('--no-sandbox');
  const child = spawn(chromium, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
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
        const { done, reject } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(message.error.message));
        else done(message.result);
      } else if (message.method) {
        for (const l of listeners) l(message);
      }
    }
  });
  let sessionId;
  const browser = {
    send(method, params = {}, toPage = true) {
      const id = nextId++;
      const message = { id, method, params };
      if (toPage) message.sessionId = sessionId;
      child.stdio[3].write(`${JSON.stringify(message)}\0`);
      return withTimeout(new Promise((done, reject) => waiting.set(id, { done, reject })), method);
    },
    // The value of an expression in the page (a promise awaited).
    async evaluate(expression) {
      const r = await browser.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
      if (r.exceptionDetails) {
        const e = r.exceptionDetails;
        throw new Error(e.exception?.description || e.text);
      }
      return r.result.value;
    },
    // Every event of the browser: listener({ method, params }).
    on(listener) { listeners.push(listener); },
    async close() {
      closing = true;
      if (child.exitCode === null && child.signalCode === null && child.pid !== undefined) {
        child.kill('SIGKILL');
        await Promise.race([exited, new Promise((done) => setTimeout(done, 5000))]);
      }
      // Its helper processes may still write for a moment after it went.
      for (let tries = 0; tries < 20; tries += 1) {
        try {
          rmSync(profile, { recursive: true, force: true });
          if (!existsSync(profile)) break;
        } catch { /* written to meanwhile: tried again */ }
        await new Promise((done) => setTimeout(done, 50));
      }
    },
  };
  try {
    await started;
    const { targetInfos } = await browser.send('Target.getTargets', {}, false);
    const page = targetInfos.find((t) => t.type === 'page');
    if (!page) throw new Error('the browser opened no page');
    ({ sessionId } = await browser.send('Target.attachToTarget', { targetId: page.targetId, flatten: true }, false));
    await browser.send('Runtime.enable');
    await browser.send('Page.enable');
  } catch (e) {
    await browser.close();
    throw e;
  }
  return browser;
}

// Loads `url` and waits (bounded) until `readyExpression` is true in it.
export async function openPage(browser, url, readyExpression) {
  await browser.send('Page.navigate', { url });
  for (let tries = 0; ; tries += 1) {
    if (await browser.evaluate(`(() => { try { return Boolean(${readyExpression}); } catch { return false; } })()`)) return;
    if (tries >= 150) throw new Error(`the page did not load: ${url}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

// A key as the browser's trusted key event: `key` the DOM key name or the
// character, `modifiers` DevTools' bits (Alt 1, Ctrl 2, Meta 4, Shift 8).
// No editing commands go with it: the page decides what the key does
// (without the empty list the browser keeps Ctrl+C, Ctrl+V and Ctrl+X).
export async function pressKey(browser, { key, code, keyCode, text = '', modifiers = 0 }) {
  const e = { key, code, windowsVirtualKeyCode: keyCode, modifiers };
  await browser.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...e, text, commands: [] });
  await browser.send('Input.dispatchKeyEvent', { type: 'keyUp', ...e });
}
