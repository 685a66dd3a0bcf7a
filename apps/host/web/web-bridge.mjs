// The web front end's driver: runs the scripted host's page (host-page.html
// of the wasm build) in headless Chromium and gives it a script's lines, one
// at a time, for kivinput-host --front web. A person's input (focus, tab,
// key, type, press) reaches the page as trusted input over the DevTools
// protocol (Input.dispatchKeyEvent, DOM.focus, Input.dispatchMouseEvent),
// never as events the page makes up.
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
// With KIVINPUT_WEB_SCREENSHOT=FILE.png it writes a screenshot of the page
// there at the end of the input, to see what the script left.
// Exit status 0 at the end of the input, 3 when the browser or the page
// fails (a fatal answer says why).

import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { createInterface } from 'node:readline';

const [webDir, chromiumSetting] = process.argv.slice(2);

function answer(object) { process.stdout.write(`${JSON.stringify(object)}\n`); }

let finished = false;
let browser = null;
let server = null;
async function cleanUp() {
  if (server) server.close();
  if (browser) await browser.close();
}
async function fatal(message, missing = false) {
  answer(missing ? { fatal: message, missing } : { fatal: message });
  await cleanUp();
  process.exit(3);
}

if (!webDir || !['host-page.html', 'kivinput-host-web.wasm', 'static-server.mjs', 'devtools.mjs']
  .every((f) => existsSync(join(webDir, f)))) {
  await fatal(`the web module is not built in ${webDir || '(no folder given)'}`, true);
}
// The page's server and the browser's protocol come with the web folder.
const load = (file) => import(pathToFileURL(join(resolve(webDir), file)).href);
const { serveFolder } = await load('static-server.mjs');
const devtools = await load('devtools.mjs');
const chromium = chromiumSetting || devtools.findChromium();
if (!chromium) await fatal('chromium is not installed (Debian: chromium)', true);
if (chromiumSetting && !existsSync(chromiumSetting)) await fatal(`there is no ${chromiumSetting} (KIVINPUT_CHROMIUM)`, true);

let url;
({ server, url } = await serveFolder(webDir));
try {
  browser = await devtools.launch({ chromium, onExit: (why) => { if (!finished) fatal(why); } });
} catch (e) {
  await fatal(e.message);
}
const { page } = browser;
const evaluate = (expression) => page.evaluate(expression);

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
  return { modifiers, key, code, keyCode, text };
}
// No editing commands go with a key: the page decides what it does
// (without the empty list the browser keeps Ctrl+C, Ctrl+V and Ctrl+X).
async function pressKey(k) {
  await page.pressKey({ ...keyEventOf(k), commands: [] });
  await answerDialog();
}
// A field's refusal shows its dialog: the engine has had its answer (the
// script's `msgbox answer`), and the dialog is closed as a person closes it,
// with Enter on its focused button.
async function answerDialog() {
  for (let tries = 0; tries < 3 && await evaluate('kivHost.dialogOpen()'); tries += 1) {
    await page.pressKey({ key: 'Enter', code: 'Enter', keyCode: 13, text: '\r', commands: [] });
  }
  if (await evaluate('kivHost.dialogOpen()')) throw new Error('the page\'s dialog did not close on Enter');
}
async function focusField(field) {
  if (!await evaluate(`kivHost.box(${field}).then(Boolean)`)) throw new Error(`the page has no field ${field}`);
  await page.focus(`kivHost.box(${field})`);
}
// A click of the left button in the middle of the page's button.
async function click(button) {
  const at = await evaluate(`kivHost.buttonCenter(${JSON.stringify(button)})`);
  if (!at) throw new Error(`the page shows no button ${button}`);
  await page.clickAt(at.x, at.y);
}
async function give(pending) {
  if (pending.kind === 'tab') {
    await pressKey({ keyCode: 9, shift: pending.back ? 1 : 0, ch: 9 });
  } else if (pending.kind === 'keys') {
    for (const k of pending.keys) await pressKey(k);
  } else if (pending.kind === 'focus') {
    await focusField(pending.field);
    await answerDialog();
  } else if (pending.kind === 'click') {
    await click(pending.button);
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
  page.on('Runtime.exceptionThrown', (p) => {
    process.stderr.write(`page: ${p.exceptionDetails.exception?.description || p.exceptionDetails.text}\n`);
  });
  page.on('Runtime.consoleAPICalled', (p) => {
    if (p.type === 'error') process.stderr.write(`page: ${p.args.map((a) => a.value ?? a.description).join(' ')}\n`);
  });
  await page.goto(`${url}host-page.html`, 'globalThis.kivHost');
  await evaluate('kivHost.ready');
  await evaluate(`kivHost.setWorkingFolder(${JSON.stringify(process.cwd())})`);
} catch (e) {
  await fatal(`the page did not start: ${e.message}`);
}
answer({ ready: true });

const input = createInterface({ input: process.stdin, crlfDelay: Infinity });
for await (const request of input) {
  if (!request.trim()) continue;
  const { line, number } = JSON.parse(request);
  try {
    answer(await runLine(line, number));
  } catch (e) {
    await fatal(`the page failed at line ${number}: ${e.message}`);
  }
}
if (process.env.KIVINPUT_WEB_SCREENSHOT) {
  try {
    await page.screenshot(process.env.KIVINPUT_WEB_SCREENSHOT);
  } catch (e) {
    process.stderr.write(`no screenshot: ${e.message}\n`);
  }
}
finished = true;
await cleanUp();
process.exit(0);
