// The <kiv-input> element in headless Chromium: a page with two fields served
// from the build tree on 127.0.0.1, typed into with trusted key events over
// the DevTools protocol.
//
//   node element-test.mjs WEB_DIR [SCREENSHOT.png]
//
// Exits 77 (skipped) when chromium is not installed, 1 on a failed check.

import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const STEP_TIMEOUT_MS = 15000;

const [webDir, screenshotPath] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: element-test.mjs WEB_DIR [SCREENSHOT.png]');
  process.exit(2);
}
const chromium = ['chromium', 'chromium-browser'].find((c) => spawnSync('which', [c]).status === 0);
if (!chromium) {
  console.log('skipped: chromium is not installed (Debian: chromium)');
  process.exit(77);
}
let WebSocket;
try {
  WebSocket = require('/usr/share/nodejs/ws');
} catch {
  console.log('skipped: the ws module is not installed (Debian: node-ws)');
  process.exit(77);
}

function withTimeout(promise, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), STEP_TIMEOUT_MS); }),
  ]);
}

// --- the page's server: the build tree's web folder, on 127.0.0.1 ------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm' };
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  const file = join(webDir, path);
  if (!file.startsWith(normalize(webDir)) || !existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const pageUrl = `http://127.0.0.1:${server.address().port}/test-page.html`;

// --- the browser ------------------------------------------------------------
const profile = mkdtempSync(join(tmpdir(), 'kiv-chromium-'));
const browser = spawn(chromium, ['--headless=new', '--no-sandbox', '--disable-gpu', '--lang=en-US',
  '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
  '--window-size=640,360', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
let failures = 0;
let socket;
function finish(code) {
  if (socket) socket.close();
  browser.kill();
  server.close();
  try { rmSync(profile, { recursive: true, force: true }); } catch { /* the browser may still hold it */ }
  process.exit(code);
}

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
      const { resolve, reject } = pending.get(msg.id);
      pending.delete(msg.id);
      if (msg.error) reject(new Error(JSON.stringify(msg.error)));
      else resolve(msg.result);
    } else if (msg.method) {
      for (const l of listeners) l(msg);
    }
  });
  let sessionId;
  const send = (method, params = {}) => withTimeout(new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    socket.send(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }));
  }), method);

  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  ({ sessionId } = await send('Target.attachToTarget', { targetId, flatten: true }));
  const consoleLines = [];
  listeners.push((m) => {
    if (m.method === 'Runtime.consoleAPICalled') consoleLines.push(m.params.args.map((a) => a.value).join(' '));
    if (m.method === 'Runtime.exceptionThrown') consoleLines.push(JSON.stringify(m.params.exceptionDetails));
  });
  await send('Runtime.enable');
  await send('Page.enable');
  await send('Page.navigate', { url: pageUrl });

  const evaluate = async (expression) => {
    const r = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails)}`);
    return r.result.value;
  };
  // Waits, a bounded number of times, for the page to load its fields.
  let ready = false;
  for (let i = 0; i < 100 && !ready; i += 1) {
    ready = await evaluate(`(async () => { const f = [...document.querySelectorAll('kiv-input')];
      if (f.length !== 2 || !f.every((e) => e.ready)) return false; await Promise.all(f.map((e) => e.ready)); return true; })()`);
    if (!ready) await new Promise((r) => setTimeout(r, 100));
  }
  if (!ready) {
    const seen = await evaluate(`JSON.stringify({ url: location.href, module: typeof KivInputModule, element: !!customElements.get('kiv-input'), fields: document.querySelectorAll('kiv-input').length })`);
    throw new Error(`the fields did not load: ${seen} ${consoleLines.join('\n')}`);
  }

  // Trusted keys: keyDown (with its text for a character) and keyUp.
  const KEYS = {
    Backspace: { code: 'Backspace', keyCode: 8 },
    Tab: { code: 'Tab', keyCode: 9 },
    Enter: { code: 'Enter', keyCode: 13, text: '\r' },
  };
  async function press(key, modifiers = 0) {
    const k = KEYS[key] || { code: /\d/.test(key) ? `Digit${key}` : `Key${key.toUpperCase()}`, keyCode: key.toUpperCase().charCodeAt(0), text: key };
    const common = { key, code: k.code, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode, modifiers };
    await send('Input.dispatchKeyEvent', { type: k.text ? 'keyDown' : 'rawKeyDown', text: k.text, ...common });
    await send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }
  const typeKeys = async (keys) => { for (const k of keys) await press(k); };
  const state = () => evaluate(`(() => {
    const el = (id) => document.getElementById(id);
    const dialog = el('txtFecha').shadowRoot.querySelector('dialog');
    return {
      focus: document.activeElement ? document.activeElement.id : null,
      inner: document.activeElement && document.activeElement.shadowRoot && document.activeElement.shadowRoot.activeElement
        ? document.activeElement.shadowRoot.activeElement.className || document.activeElement.shadowRoot.activeElement.tagName : null,
      fecha: el('txtFecha').editState, cantidad: el('txtCantidad').editState,
      dialogOpen: dialog.open, dialogText: dialog.querySelector('.prompt').textContent,
      live: el('txtFecha').shadowRoot.querySelector('.live').textContent,
      invalid: el('txtFecha')._internals.ariaInvalid,
      acceptable: el('txtFecha').acceptable,
    };
  })()`);

  function check(what, actual, expected) {
    const ok = JSON.stringify(actual) === JSON.stringify(expected);
    if (!ok) failures += 1;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}: ${JSON.stringify(actual)}${ok ? '' : ` (expected ${JSON.stringify(expected)})`}`);
  }

  // A click into the first field gives it the focus, as a person would.
  const box = await evaluate(`(() => { const r = document.getElementById('txtFecha').getBoundingClientRect();
    return { x: r.left + 4, y: r.top + r.height / 2 }; })()`);
  for (const type of ['mousePressed', 'mouseReleased']) {
    await send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
  }
  let s = await state();
  check('the click gives the date field the focus', [s.focus, s.inner], ['txtFecha', 'box']);

  // A mistake mended with Backspace: "13" becomes "1", then the rest.
  await typeKeys(['1', '3']);
  s = await state();
  check('the mask takes the digits', s.fecha, ['13/__/____', 3, 3]);
  await press('Backspace');
  s = await state();
  check('Backspace takes the mistake back', s.fecha.slice(0, 1), ['1_/__/____']);
  await typeKeys(['2', '0', '1', '1', '9', '9', '8']);
  s = await state();
  check('the whole date typed', s.fecha[0], '12/01/1998');

  // Tab: a date long before this month is refused; the dialog shows.
  await press('Tab');
  s = await state();
  check('the refusal opens the dialog, its OK focused', [s.dialogOpen, s.inner], [true, 'ok']);
  check('the dialog has the refusal text', s.dialogText.length > 0, true);
  check('the live region announces it', s.live, s.dialogText);
  check('the field is marked invalid', s.invalid, 'true');
  if (screenshotPath) {
    const shot = await send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(screenshotPath, Buffer.from(shot.data, 'base64'));
  }

  // OK (Enter on the dialog's button): the focus is back, the text selected.
  await press('Enter');
  s = await state();
  check('OK closes the dialog', s.dialogOpen, false);
  check('the focus comes back to the date field', [s.focus, s.inner], ['txtFecha', 'box']);
  check('its text is selected', s.fecha, ['12/01/1998', 0, 10]);

  // The selected text is replaced by a date the field accepts; Tab moves on.
  await typeKeys(['1', '2', '1', '2', '2', '0', '3', '0']);
  s = await state();
  check('the new date replaces the selection', s.fecha[0], '12/12/2030');
  check('the new date is acceptable', s.acceptable, true);
  await press('Tab');
  s = await state();
  check('Tab moves to the second field', [s.focus, s.dialogOpen], ['txtCantidad', false]);
  await typeKeys(['4', '3', 'Backspace', '2']);
  s = await state();
  check('the second field has its own text', s.cantidad[0], '42');
  check('the date field keeps its text', s.fecha[0], '12/12/2030');

  // A keypress listener changes the character: the control takes the new one.
  await evaluate(`document.getElementById('txtCantidad').addEventListener('keypress', (e) => {
    if (e.detail.keyAscii === 53) e.detail.keyAscii = 55; })`);
  await press('5');
  s = await state();
  check('the keypress listener turned 5 into 7', s.cantidad[0], '427');

  // A listener that throws is reported; the key still reaches the control.
  await evaluate(`document.getElementById('txtCantidad').addEventListener('keydown', () => { throw new Error('listener'); }, { once: true })`);
  await press('1');
  s = await state();
  check('a throwing listener leaves the key to the control', s.cantidad[0], '4271');

  // Event mode: Shift+Tab back, a refused date is an error event whose
  // listener sees the refusal; no dialog, and the focus moves on.
  const SHIFT = 8;
  await press('Tab', SHIFT);
  s = await state();
  check('Shift+Tab goes back to the date field', [s.focus, s.inner], ['txtFecha', 'box']);
  await evaluate(`(() => { const f = document.getElementById('txtFecha');
    f.setProperty('AllowMsgBox', 'false'); f.setProperty('Text', '12/01/1998');
    window.errors = []; f.addEventListener('error', (e) => window.errors.push({ ...e.detail })); })()`);
  await press('Tab');
  s = await state();
  const errors = await evaluate('window.errors');
  check('the refusal is one error event with its text', [errors.length, errors.length && errors[0].sMsgErr.length > 0], [1, true]);
  check('no dialog and the focus moves on', [s.dialogOpen, s.focus], [false, 'txtCantidad']);
  check('the throwing listener was reported by the page', consoleLines.some((l) => l.includes('Error: listener')), true);
  if (failures > 0) console.log(`the page's console:\n${consoleLines.join('\n')}`);
} catch (e) {
  console.log(`FAIL ${e.message}`);
  failures += 1;
}
finish(failures === 0 ? 0 : 1);
