// The form runner page (form-runner.html) in headless Chromium, with trusted
// input over the DevTools protocol: example forms of both file versions laid
// out where their files place them, with their labels, fonts and tab order;
// typing, Tab, a refused date and its dialog; the window losing the
// keyboard (the form deactivated, no check); the form saved back as a
// download; a file that cannot be read leaving the open form as it was.
//
//   node form-runner-test.mjs WEB_DIR FORMS_DIR [SCREENSHOT.png]
//
// Exits 77 (skipped) when chromium is not installed, 1 on a failed check.

import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as devtools from '../host/devtools.mjs';
import { serveFolder } from '../host/static-server.mjs';

const [webDir, formsDir, screenshotPath] = process.argv.slice(2);
if (!webDir || !formsDir) {
  console.error('usage: form-runner-test.mjs WEB_DIR FORMS_DIR [SCREENSHOT.png]');
  process.exit(2);
}
const chromium = devtools.findChromium();
if (!chromium) {
  console.log('skipped: chromium is not installed (Debian: chromium)');
  process.exit(77);
}

const scratch = mkdtempSync(join(tmpdir(), 'kiv-form-runner-'));
const { server, url } = await serveFolder(webDir);
let browser = null;
let page = null;
let failures = 0;
function check(ok, what, detail = '') {
  if (!ok) {
    failures += 1;
    console.error(`FAILED: ${what}${detail ? `: ${detail}` : ''}`);
  }
}
async function finish(code) {
  server.close();
  if (browser) await browser.close();
  rmSync(scratch, { recursive: true, force: true });
  process.exit(code);
}

const px = (twips) => Math.round(twips / 15);
const key = (k, keyCode, extra = {}) => page.pressKey({ key: k, keyCode, commands: [], ...extra });
const typeText = async (text) => {
  for (const c of text) {
    const upper = c.toUpperCase();
    const keyCode = /[0-9A-Z]/.test(upper) ? upper.charCodeAt(0) : 0;
    await key(c, keyCode, { text: c });
  }
};
const state = () => page.evaluate(`(() => {
  const fields = [...document.querySelectorAll('kiv-input')];
  const active = fields.find((f) => f.shadowRoot.activeElement);
  const dialog = fields.find((f) => f._dialog.open);
  return { active: active ? active.dataset.name : null, texts: Object.fromEntries(fields.map((f) => [f.dataset.name, f.value])),
           dialog: dialog ? dialog._dialog.querySelector('.prompt').textContent : null,
           status: document.getElementById('status').textContent };
})()`);
const waitFor = (expression, what) => page.waitFor(expression, what, 100);

try {
  browser = await devtools.launch({ chromium, onExit: (why) => { console.error(why); finish(1); } });
  ({ page } = browser);
  await page.send('Emulation.setDeviceMetricsOverride', { width: 560, height: 360, deviceScaleFactor: 1, mobile: false });

  // --- layout: each control where its file places it, in both versions ------
  for (const file of ['admision.json', 'admision-v2.json']) {
    const doc = JSON.parse(readFileSync(join(formsDir, file), 'utf8'));
    await page.goto(`${url}form-runner.html?form=forms/${file}`, 'document.body.dataset.ready');
    const shown = await page.evaluate(`[...document.querySelectorAll('#form > *')].map((e) => ({
      tag: e.localName, name: e.dataset.name, text: e.localName === 'kiv-input' ? null : e.textContent,
      left: e.offsetLeft, top: e.offsetTop, width: e.offsetWidth, height: e.offsetHeight,
      font: getComputedStyle(e).fontFamily, size: getComputedStyle(e).fontSize,
      labelFor: e.localName === 'label' ? e.htmlFor : null, id: e.id }))`);
    check(shown.length === doc.controls.length, `${file}: one element for each control`, `${shown.length} of ${doc.controls.length}`);
    doc.controls.forEach((c, i) => {
      const e = shown[i] || {};
      const where = `${file}: ${c.name}`;
      check(e.name === c.name, `${where} stands in the file's order`, `found ${e.name}`);
      check(e.tag === { Label: 'label', KivInput: 'kiv-input', CommandButton: 'button' }[c.class], `${where} is a ${c.class}`, e.tag);
      check(e.left === px(c.left) && e.top === px(c.top) && e.width === px(c.width) && e.height === px(c.height),
        `${where} at its place`, JSON.stringify(e));
      if (c.class === 'Label') {
        check(e.text === c.caption, `${where} shows its caption`, e.text);
        // Points at 96 pixels an inch: 8.25 pt is 11 px.
        if (c.font) check(e.font.includes(c.font.name) && Math.abs(parseFloat(e.size) - (c.font.size * 96) / 72) < 0.05,
          `${where} in its font`, `${e.font} ${e.size}`);
        const next = doc.controls[i + 1];
        if (next && next.class === 'KivInput') check(e.labelFor === shown[i + 1].id, `${where} labels the field after it`);
      }
    });
    const title = await page.evaluate('document.getElementById("caption").textContent');
    check(title === doc.caption, `${file}: the form's caption`, title);
    const lang = await page.evaluate('document.documentElement.lang');
    check(lang === (doc.locale || 'en'), `${file}: the page takes the form's locale`, lang);
  }

  // --- a person at the version 3 form ----------------------------------------
  await page.goto(`${url}form-runner.html?form=forms/admision.json`, 'document.body.dataset.ready');
  let s = await state();
  check(s.active === 'txtNombre', 'the first field in tab order has the focus', s.active);
  await typeText('ana');
  s = await state();
  check(s.texts.txtNombre === 'ANA', 'typed letters in the upper-case name field', s.texts.txtNombre);
  await key('Tab', 9);
  s = await state();
  check(s.active === 'txtNacimiento', 'Tab goes to the next field in tab order', s.active);
  check(/^__\/__\/____$/.test(s.texts.txtNacimiento), 'the date field shows the form locale\'s date mask', s.texts.txtNacimiento);
  // A birth date after today is refused: the dialog shows, OK brings the focus back.
  await typeText('01012099');
  await key('Tab', 9);
  await waitFor('[...document.querySelectorAll("kiv-input")].some((f) => f._dialog.open)', 'the refusal\'s dialog');
  s = await state();
  check(s.dialog !== null && s.dialog.includes('/'), 'a refused date shows its message in the dialog', s.dialog);
  if (screenshotPath) {
    await page.screenshot(screenshotPath.replace(/\.png$/, '-refused.png'));
  }
  await key('Enter', 13, { text: '\r' });
  await waitFor('![...document.querySelectorAll("kiv-input")].some((f) => f._dialog.open)', 'the dialog closing');
  s = await state();
  check(s.active === 'txtNacimiento', 'after OK the refused field has the focus again', s.active);
  await typeText('15031980');
  await key('Tab', 9);
  s = await state();
  check(s.active === 'txtVisita' && s.texts.txtNacimiento === '15/03/1980', 'an accepted date lets the focus go on',
    `${s.active} ${s.texts.txtNacimiento}`);
  const refused = await page.evaluate('document.querySelector("[data-name=txtNacimiento]").matches(":state(refused)")');
  check(!refused, 'the accepted date no longer shows as refused');
  if (screenshotPath) {
    await page.screenshot(screenshotPath);
  }

  // --- the window losing the keyboard: the form deactivated, no check ----------
  // A visit date of 1990 is refused on leaving the field (the visit is this
  // month's); another window taking the keyboard is no leaving.
  await typeText('01011990');
  const other = await browser.newPage();
  await waitFor('!document.hasFocus()', 'the runner\'s window losing the focus');
  const away = await page.evaluate(`(() => {
    const f = document.querySelector('[data-name=txtVisita]');
    return { dialog: f._dialog.open, inactive: f.matches(':state(inactive)'), focused: f._form.focused(f._index),
             active: f._form.active() === f._index, text: f.value };
  })()`);
  check(!away.dialog && away.active && !away.focused && away.inactive && away.text === '01/01/1990',
    'another window taking the keyboard runs no check: the field stays active, drawn inactive', JSON.stringify(away));
  await page.activate();
  await waitFor('document.hasFocus()', 'the runner\'s window having the focus again');
  await browser.send('Target.closeTarget', { targetId: other.targetId });
  const back = await page.evaluate(`(() => {
    const f = document.querySelector('[data-name=txtVisita]');
    return { dialog: f._dialog.open, inactive: f.matches(':state(inactive)'), focused: f._form.focused(f._index),
             edit: f.editState };
  })()`);
  check(!back.dialog && back.focused && !back.inactive && JSON.stringify(back.edit) === JSON.stringify(['01/01/1990', 0, 10]),
    'the window back: the field focused again, its text selected, still no dialog', JSON.stringify(back));
  s = await state();
  check(s.active === 'txtVisita', 'the page\'s focus is on the field again', s.active);
  await key('Backspace', 8);
  s = await state();
  check(/^__\/__\/____$/.test(s.texts.txtVisita), 'Backspace clears the selected date', s.texts.txtVisita);

  // --- saved back as a download ----------------------------------------------
  await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: scratch });
  await page.evaluate('document.getElementById("save").click()');
  let saved = null;
  for (let tries = 0; tries < 100 && !saved; tries += 1) {
    const done = readdirSync(scratch).filter((f) => f === 'admision.json');
    if (done.length) saved = join(scratch, done[0]);
    else await new Promise((d) => setTimeout(d, 50));
  }
  check(saved !== null, 'Save downloads the form under its file name');
  if (saved) {
    const original = JSON.parse(readFileSync(join(formsDir, 'admision.json'), 'utf8'));
    const doc = JSON.parse(readFileSync(saved, 'utf8'));
    const outline = (d) => d.controls.map((c) => [c.class, c.name, c.caption, c.left, c.top, c.width, c.height].join(' '));
    check(JSON.stringify(outline(doc)) === JSON.stringify(outline(original)), 'the saved form keeps every control and label where it stood');
    check(doc.locale === original.locale && doc.caption === original.caption && JSON.stringify(doc.record) === JSON.stringify(original.record),
      'the saved form keeps its caption, locale and record');
    const text = (name) => doc.controls.find((c) => c.name === name).properties.find((p) => p.name === 'Text')?.value;
    check(text('txtNombre') === 'ANA' && text('txtNacimiento') === '15/03/1980', 'the saved form holds what was typed',
      `${text('txtNombre')} ${text('txtNacimiento')}`);
  }

  // --- a file chosen with the picker: its colours and fonts -----------------
  const pick = async (file) => {
    const { root } = await page.send('DOM.getDocument');
    const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#picker' });
    await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
  };
  const coloured = JSON.parse(readFileSync(join(formsDir, 'admision.json'), 'utf8'));
  const nombre = coloured.controls.find((c) => c.name === 'txtNombre');
  nombre.properties = nombre.properties.filter((p) => p.name !== 'ForeColor' && p.name !== 'BackColor');
  // OLE colours are 0x00BBGGRR: 255 is red, 0xFFFF00 cyan; 0x80000012 the system's button text.
  nombre.properties.push({ name: 'ForeColor', kind: 'Long', value: 255 }, { name: 'BackColor', kind: 'Long', value: 0xffff00 });
  coloured.controls.find((c) => c.name === 'lblNombre').font = { name: 'Tahoma', size: 12, bold: true, italic: true,
    underline: false, strikethrough: false, weight: 700, charset: 0 };
  const colouredFile = join(scratch, 'coloured.json');
  writeFileSync(colouredFile, JSON.stringify(coloured));
  await pick(colouredFile);
  await waitFor('document.getElementById("file").textContent === "coloured.json"', 'the picked form');
  const looks = await page.evaluate(`(() => {
    const f = getComputedStyle(document.querySelector('[data-name=txtNombre]'));
    const l = getComputedStyle(document.querySelector('[data-name=lblNombre]'));
    return { color: f.color, background: f.backgroundColor, weight: l.fontWeight, style: l.fontStyle, size: l.fontSize };
  })()`);
  check(looks.color === 'rgb(255, 0, 0)' && looks.background === 'rgb(0, 255, 255)', 'a field in its file\'s colours',
    JSON.stringify(looks));
  check(looks.weight === '700' && looks.style === 'italic' && looks.size === '16px', 'a label in its file\'s bold italic 12 pt',
    JSON.stringify(looks));
  await typeText('luis');

  // --- a file that cannot be read: said, and the open form stays -------------
  const bad = join(scratch, 'broken.json');
  writeFileSync(bad, '{"format": "kivinput-form", "version": 3, "controls": [');
  await pick(bad);
  await waitFor('document.getElementById("status").textContent !== ""', 'the error of a broken file');
  s = await state();
  check(s.status.includes('broken.json'), 'the error names the file', s.status);
  check(s.texts.txtNombre === 'LUIS' && Object.keys(s.texts).length === 6, 'the open form stays as it was', JSON.stringify(s.texts));
  const missing = `${url}form-runner.html?form=forms/no-such-form.json`;
  await page.goto(missing, 'document.body.dataset.ready');
  s = await state();
  check(s.status.includes('no-such-form.json') && s.status.includes('404'), 'a form that is not there is said so', s.status);

  // --- a page opened without a form: its warming up, while idle, leaves ------
  // nothing (no file in the module, no field on the page, no error or
  // warning), and the file chosen afterwards opens as any other.
  const warnings = [];
  page.on('Runtime.consoleAPICalled', (p) => {
    if (p.type === 'warning' || p.type === 'error') warnings.push(p.args.map((a) => a.value ?? a.description).join(' '));
  });
  await page.goto(`${url}form-runner.html`, 'document.body.dataset.ready');
  // Idle callbacks run in the order asked: this one after the page's.
  await page.evaluate('new Promise((done) => requestIdleCallback(() => done()))');
  const left = await page.evaluate(`(async () => {
    const module = await globalThis.kivInputPage.module;
    return { warmUp: module.FS.analyzePath('/warm-up').exists, fields: document.querySelectorAll('kiv-input').length,
             error: module.lastError() };
  })()`);
  check(JSON.stringify(left) === JSON.stringify({ warmUp: false, fields: 0, error: '' }) && warnings.length === 0,
    'warming up leaves no file, no field, no error and no warning', `${JSON.stringify(left)} ${warnings.join(' | ')}`);
  await pick(colouredFile);
  await waitFor('document.getElementById("file").textContent === "coloured.json"', 'the form picked after warming up');
  s = await state();
  check(s.active === 'txtNombre' && Object.keys(s.texts).length === 6 && s.status === '',
    'the form picked after warming up opens with the focus in its first field', JSON.stringify(s));
} catch (e) {
  console.error(`FAILED: ${e.message}`);
  failures += 1;
}
console.log(failures === 0 ? 'form runner: all checks passed' : `form runner: ${failures} failed`);
await finish(failures === 0 ? 0 : 1);
