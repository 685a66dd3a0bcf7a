// The web front end's driver: runs the scripted host's page (host-page.html
// of the wasm build) in headless Chromium and gives it a script's lines, one
// at a time, for kivinput-host --front web. A person's input (focus, tab,
// key, type) reaches the page as trusted input over the DevTools protocol
// (Input.dispatchKeyEvent, DOM.focus), never as events the page makes up.
//
//   node web-bridge.mjs WEB_DIR [CHROMIUM]
//
// Standard input: one request a line, {"line": TEXT, "number": N}.
// Standard output: one answer a line: first {"ready": true} or
// {"fatal": MESSAGE} (with "missing": true when what is missing is the
// browser or the web module, not a fault of the page); then for each request {"out": TRANSCRIPT, "error":
// MESSAGE or ""}. The files of `load` and `save` are carried between the
// machine's working folder and the page's. The browser talks over a pipe
// (--remote-debugging-pipe); the page is served on 127.0.0.1.
// Exit status 0 at the end of the input, 3 when the browser or the page
// fails (a fatal answer says why).

import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { createInterface } from 'node:readline';

const STEP_TIMEOUT_MS = 20000;
const [webDir, chromiumSetting] = process.argv.slice(2);

function answer(object) { process.stdout.write(`${JSON.stringify(object)}\n`); }

let browser = null;
let finished = false;
let server = null;
let profile = null;
function cleanUp() {
  if (browser && browser.exitCode === null) browser.kill('SIGKILL');
  if (server) server.close();
  if (profile) {
    try { rmSync(profile, { recursive: true, force: true }); } catch { /* the browser may still hold it */ }
  }
}
function fatal(message, missing = false) {
  answer(missing ? { fatal: message, missing } : { fatal: message });
  cleanUp();
  process.exit(3);
}

if (!webDir || !existsSync(join(webDir, 'host-page.html')) || !existsSync(join(webDir, 'kivinput-host-web.wasm'))) {
  fatal(`the web module is not built in ${webDir || '(no folder given)'}`, true);
}
const chromium = chromiumSetting ||
  ['chromium', 'chromium-browser'].find((c) => spawnSync('sh', ['-c', `command -v ${c}`]).status === 0);
if (!chromium) fatal('chromium is not installed (Debian: chromium)', true);
if (chromiumSetting && !existsSync(chromiumSetting)) fatal(`there is no ${chromiumSetting} (KIVINPUT_CHROMIUM)`, true);

function withTimeout(promise, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), STEP_TIMEOUT_MS); }),
  ]);
}

// --- the page's server: the wasm build's web folder, on 127.0.0.1 -----------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm' };
const root = normalize(resolve(webDir) + sep);
server = createServer((req, res) => {
  const file = normalize(join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
  if (!file.startsWith(root) || !existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  res.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const pageUrl = `http://127.0.0.1:${server.address().port}/host-page.html`;

// --- the browser, over its DevTools pipe (fd 3 to it, fd 4 from it) ----------
profile = mkdtempSync(join(tmpdir(), 'kivinput-web-'));
const flags = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--no-default-browser-check', '--lang=en-US', '--window-size=800,600',
  `--user-data-dir=${profile}`, '--remote-debugging-pipe'];
if (typeof process.getuid === 'function' && process.getuid() === 0) flags.push('--no-sandbox');
browser = spawn(chromium, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserErrors = '';
browser.stderr.on('data', (d) => { browserErrors = (browserErrors + d).slice(-4000); });
browser.on('error', (e) => fatal(`chromium (${chromium}) did not start: ${e.message}`));
browser.on('exit', (code) => {
  if (!finished) fatal(`chromium ended (status ${code}): ${browserErrors.trim().split('\n').slice(-3).join(' ')}`);
});
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];
let nextId = 1;
const waiting = new Map();
const listeners = [];
let buffered = Buffer.alloc(0);
fromBrowser.on('data', (chunk) => {
  buffered = Buffer.concat([buffered, chunk]);
  for (let end = buffered.indexOf(0); end !== -1; end = buffered.indexOf(0)) {
    const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
    buffered = buffered.subarray(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { resolve: done, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(message.error.message));
      else done(message.result);
    } else if (message.method) {
      for (const l of listeners) l(message);
    }
  }
});
let sessionId;
function send(method, params = {}, toPage = true) {
  const id = nextId++;
  const message = { id, method, params };
  if (toPage) message.sessionId = sessionId;
  toBrowser.write(`${JSON.stringify(message)}\0`);
  return withTimeout(new Promise((done, reject) => waiting.set(id, { resolve: done, reject })), method);
}
async function evaluate(expression) {
  const r = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
  if (r.exceptionDetails) {
    const e = r.exceptionDetails;
    throw new Error(e.exception?.description || e.text);
  }
  return r.result.value;
}

// --- trusted input -------------------------------------------------------------
const NAMED = { 8: 'Backspace', 9: 'Tab', 13: 'Enter', 27: 'Escape', 32: ' ', 33: 'PageUp', 34: 'PageDown',
  35: 'End', 36: 'Home', 37: 'ArrowLeft', 38: 'ArrowUp', 39: 'ArrowRight', 40: 'ArrowDown', 45: 'Insert',
  46: 'Delete' };
// A host key (its key code, modifier bits Shift 1, Ctrl 2, Alt 4, and the
// character it types) as the browser's key event.
function keyEventOf({ keyCode, shift, ch }) {
  const modifiers = (shift & 1 ? 8 : 0) | (shift & 2 ? 2 : 0) | (shift & 4 ? 1 : 0);
  const printable = ch >= 32 && ch !== 127 && !(ch >= 0xd800 && ch <= 0xdfff) && !(shift & 6);
  let key = NAMED[keyCode] || (keyCode >= 112 && keyCode <= 123 ? `F${keyCode - 111}` : null);
  if (!key) {
    if (printable) key = String.fromCharCode(ch);
    else if (keyCode >= 65 && keyCode <= 90) key = String.fromCharCode(shift & 1 ? keyCode : keyCode + 32);
    else if (keyCode >= 48 && keyCode <= 57) key = String.fromCharCode(keyCode);
    else key = 'Unidentified';
  }
  let text = printable ? String.fromCharCode(ch) : '';
  if (keyCode === 13 && !(shift & 6)) text = '\r';
  let code;
  if (keyCode >= 65 && keyCode <= 90) code = `Key${String.fromCharCode(keyCode)}`;
  else if (keyCode >= 48 && keyCode <= 57) code = `Digit${keyCode - 48}`;
  return { modifiers, key, code, windowsVirtualKeyCode: keyCode, text };
}
async function pressKey(k) {
  const e = keyEventOf(k);
  // No editing commands with it: the page's field decides what the key does
  // (without the empty list the browser keeps Ctrl+C, Ctrl+V and Ctrl+X).
  await send('Input.dispatchKeyEvent', { type: e.text ? 'keyDown' : 'rawKeyDown', ...e, commands: [] });
  await send('Input.dispatchKeyEvent', { type: 'keyUp', ...e, text: undefined });
  await answerDialog();
}
// A field's refusal shows its dialog: the engine has had its answer (the
// script's `msgbox answer`), and the dialog is closed as a person closes it,
// with Enter on its focused button.
async function answerDialog() {
  for (let tries = 0; tries < 3 && await evaluate('kivHost.dialogOpen()'); tries += 1) {
    const enter = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 };
    await send('Input.dispatchKeyEvent', { type: 'keyDown', ...enter, text: '\r' });
    await send('Input.dispatchKeyEvent', { type: 'keyUp', ...enter });
  }
  if (await evaluate('kivHost.dialogOpen()')) throw new Error('the page\'s dialog did not close on Enter');
}
async function focusField(field) {
  const r = await send('Runtime.evaluate', { expression: `kivHost.box(${field})` });
  if (!r.result.objectId) throw new Error(`the page has no field ${field}`);
  await send('DOM.focus', { objectId: r.result.objectId });
  await send('Runtime.releaseObject', { objectId: r.result.objectId });
}
async function give(pending) {
  if (pending.kind === 'tab') {
    await pressKey({ keyCode: 9, shift: pending.back ? 1 : 0, ch: 9 });
  } else if (pending.kind === 'keys') {
    for (const k of pending.keys) await pressKey(k);
  } else if (pending.kind === 'focus') {
    await focusField(pending.field);
    await answerDialog();
  }
}

// --- files between the machine and the page ------------------------------------
async function carryIn(file) {
  if (!existsSync(file)) return;
  await evaluate(`kivHost.writeFile(${JSON.stringify(file)}, ${JSON.stringify(readFileSync(file).toString('base64'))})`);
}
async function carryOut(file) {
  const data = await evaluate(`kivHost.readFile(${JSON.stringify(file)})`);
  if (data === null) return;
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, Buffer.from(data, 'base64'));
}

async function runLine(line, number) {
  const file = await evaluate(`kivHost.fileArgument(${JSON.stringify(line)})`);
  const keyword = line.trim().split(/\s+/)[0].toLowerCase();
  const path = file ? resolve(process.cwd(), file) : null;
  if (path && keyword === 'load') await carryIn(path);
  const r = await evaluate(`kivHost.run(${JSON.stringify(line)}, ${number})`);
  let out;
  if (r.pending && !r.error) {
    await give(r.pending);
    out = await evaluate('kivHost.finish()');
  } else {
    if (!r.error) await answerDialog();
    out = await evaluate('kivHost.output()');
  }
  if (path && keyword === 'save' && !r.error) await carryOut(path);
  return { out, error: r.error };
}

try {
  const { targetInfos } = await send('Target.getTargets', {}, false);
  const page = targetInfos.find((t) => t.type === 'page');
  if (!page) throw new Error('the browser opened no page');
  ({ sessionId } = await send('Target.attachToTarget', { targetId: page.targetId, flatten: true }, false));
  listeners.push((m) => {
    if (m.method === 'Runtime.exceptionThrown') {
      process.stderr.write(`page: ${m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text}\n`);
    } else if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error') {
      process.stderr.write(`page: ${m.params.args.map((a) => a.value ?? a.description).join(' ')}\n`);
    }
  });
  await send('Runtime.enable');
  await send('Page.enable');
  await send('Page.navigate', { url: pageUrl });
  for (let tries = 0; ; tries += 1) {
    if (await evaluate('typeof kivHost !== "undefined"')) break;
    if (tries >= 100) throw new Error('the page did not load');
    await new Promise((done) => setTimeout(done, 100));
  }
  await evaluate('kivHost.ready');
  await evaluate(`kivHost.setWorkingFolder(${JSON.stringify(process.cwd())})`);
} catch (e) {
  fatal(`the page did not start: ${e.message}`);
}
answer({ ready: true });

const input = createInterface({ input: process.stdin, crlfDelay: Infinity });
for await (const request of input) {
  if (!request.trim()) continue;
  const { line, number } = JSON.parse(request);
  try {
    answer(await runLine(line, number));
  } catch (e) {
    fatal(`the page failed at line ${number}: ${e.message}`);
  }
}
finished = true;
cleanUp();
process.exit(0);
