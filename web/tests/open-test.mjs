// Opening a form in headless Chromium, where it is made light: the form's
// layout as the module gives it to the page (its numbers as the file has
// them), an unfocused field drawn as its text alone (the runs, the caret and
// the live region from its first focus), a click on an unfocused field
// landing where it points, the names of fields connected together taken
// from their labels, and attributes changed on several fields at once.
//
//   node open-test.mjs WEB_DIR
//
// Exits 77 (skipped) when chromium is not installed, 1 on a failed check.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openPage, runChecks } from './checks.mjs';

const webDir = process.argv[2];
if (!webDir) {
  console.error('usage: open-test.mjs WEB_DIR');
  process.exit(2);
}
// Ready: the host's page (its kivHost) or the element's own page (the element defined).
const page = await openPage(webDir, 'host-page.html', { ready: `globalThis.customElements.get('kiv-input') !== undefined` });

await runChecks(page, async ({ evaluate, goto, press, type, clickAt, check }) => {
  // --- the layout's numbers ---------------------------------------------------------
  // The intake form, its places and font sizes changed to the values around
  // the layout's shortcut for whole numbers (below 100,000 written as
  // integers, the others by the shortest form): [control, left, top, font size].
  const PLACES = [
    ['lblNombre', 0, 1234.5, 8.25],         // zero; a fraction; the common size
    ['txtNombre', 99990, 99999, 9.75],      // the last whole numbers the shortcut writes; a second size
    ['txtNacimiento', 100000, 123456, 12],  // the first it leaves; a whole size
    ['txtVisita', 15, 0.25, 8.25],          // the common size again, after another
  ];
  // A font name that would end its declaration if written as it is: the
  // label keeps the page's colour and the file's font size.
  const TRICKY_FONT = 'Ta"homa; color: rgb(255, 0, 0); font-size: 40px; x: "';
  const form = JSON.parse(readFileSync(join(webDir, 'forms', 'admision.json'), 'utf8'));
  for (const [name, left, top, size] of PLACES) {
    const c = form.controls.find((x) => x.name === name);
    Object.assign(c, { left, top });
    const font = c.class === 'Label' ? c.font : c.properties.find((p) => p.name === 'Font').value;
    font.size = size;
    if (name === 'lblNombre') font.name = TRICKY_FONT;
  }
  await evaluate('globalThis.kivHost.ready');
  await evaluate(`globalThis.kivHost.writeFile('/open/places.json', ${JSON.stringify(Buffer.from(JSON.stringify(form)).toString('base64'))})`);
  const { error } = await evaluate(`globalThis.kivHost.run('load "/open/places.json"', 1)`);
  const failures = (await evaluate('globalThis.kivHost.output()')).split('\n').filter((l) => /^(error|failure) /.test(l));
  check('the form with its places changed loads', [error, failures], ['', []]);
  const layout = JSON.parse(await evaluate(`document.querySelector('kiv-input')._state.form.layout()`));
  check('the layout has each place and font size as the file', PLACES.map(([name]) => {
    const c = layout.controls.find((x) => x.name === name);
    return [name, c.left, c.top, c.font.size];
  }), PLACES);
  // The elements the page made: in pixels (15 twips each, rounded), sizes in
  // points as pixels (8.25 pt: 11 px), the label's colour the page's.
  check('the page places each control and gives it its font size', await evaluate(`${JSON.stringify(PLACES)}.map(([name]) => {
    const s = getComputedStyle(document.querySelector('[data-name="' + name + '"]'));
    return [name, s.left, s.top, s.fontSize, s.color];
  })`), [['lblNombre', '0px', '82px', '11px', 'rgb(0, 0, 0)'], ['txtNombre', '6666px', '6667px', '13px', 'rgb(0, 0, 0)'],
    ['txtNacimiento', '6667px', '8230px', '16px', 'rgb(0, 0, 0)'], ['txtVisita', '1px', '0px', '11px', 'rgb(0, 0, 0)']]);
  check('the label\'s font is the file\'s name first', await evaluate(
    `getComputedStyle(document.querySelector('[data-name="lblNombre"]')).fontFamily.startsWith('"Ta')`), true);

  // --- drawing, clicks and names on the element's own page ---------------------------
  // Three fields made in one turn: named by two labels, by a label around
  // it, and by none (a label for a field that is not there).
  await goto('test-page.html');
  await evaluate(`(() => {
    const div = document.createElement('div');
    div.id = 'added';
    div.innerHTML = '<label for="txtA">First</label><label for="txtA">name</label><kiv-input id="txtA" name="txtA"></kiv-input>'
      + '<label>Wrapped <kiv-input id="txtB" name="txtB"></kiv-input></label>'
      + '<label for="txtNone">Nobody</label><kiv-input id="txtC" name="txtC"></kiv-input>';
    document.body.append(div);
  })()`);
  await page.waitFor(`[...document.querySelectorAll('kiv-input')].every((e) => e._state)`, 'the fields');
  check('fields made together are named by their own labels, as the element\'s labels list has them',
    await evaluate(`['txtA', 'txtB', 'txtC'].map((id) => { const el = document.getElementById(id);
      return [el.shadowRoot.querySelector('.box').ariaLabel, [...el.labels].map((l) => l.textContent.trim()).join(' ') || null]; })`),
    [['First name', 'First name'], ['Wrapped', 'Wrapped'], [null, null]]);

  // Attributes changed on several fields in one turn: each field's go to its
  // own control in the order they changed, a refused value on one leaving
  // the others theirs.
  const before = await evaluate(`document.getElementById('txtB').getProperty('MaxLength')`);
  await evaluate(`(() => {
    document.getElementById('txtA').setAttribute('max-length', '5');
    document.getElementById('txtB').setAttribute('max-length', 'many');
    document.getElementById('txtC').setAttribute('max-length', '2');
    document.getElementById('txtA').setAttribute('max-length', '3');
  })()`);
  await page.waitFor(`document.getElementById('txtC').getProperty('MaxLength') === '2'`, 'the attributes put');
  check('each field has the attributes put on it', await evaluate(`['txtA', 'txtB', 'txtC'].map((id) => {
    const el = document.getElementById(id); return el.getProperty('MaxLength'); })`), ['3', before, '2']);

  // The box of a field: [its text, what it holds (#text, or a span's class),
  // whether a live region and a dialog are made].
  const drawn = (id) => evaluate(`(() => { const root = document.getElementById('${id}').shadowRoot;
    const box = root.querySelector('.box');
    return [box.textContent, [...box.childNodes].map((n) => n.nodeType === 3 ? '#text' : n.className),
      root.querySelector('.live') !== null, root.querySelector('dialog') !== null]; })()`);
  check('an unfocused field holds its text alone, no live region or dialog yet', await drawn('txtFecha'),
    ['__/__/____', ['#text'], false, false]);

  // A click on an unfocused field at the left part of a character of its
  // text (the box holding the text alone): the caret goes before it.
  const clickBefore = async (id, index) => {
    const at = await evaluate(`(() => { const box = document.getElementById('${id}').shadowRoot.querySelector('.box');
      const range = document.createRange();
      range.setStart(box.firstChild, ${index});
      range.setEnd(box.firstChild, ${index + 1});
      const r = range.getBoundingClientRect();
      return { x: r.left + r.width / 4, y: r.top + r.height / 2 }; })()`);
    await clickAt(at.x, at.y);
    return evaluate(`document.getElementById('${id}').editState`);
  };
  check('a click on the fourth character puts the caret before it', await clickBefore('txtFecha', 3), ['__/__/____', 3, 3]);
  check('focused, the field draws the text before the caret, the caret and the rest', await drawn('txtFecha'),
    ['__/__/____', ['#text', 'caret', 'sel', '#text'], true, true]);
  // A whole date, and Tab: the field keeps it and lets the focus go.
  await press('Home');
  await type(['1', '2', '3', '1', '2', '0', '9', '9']);
  await press('Tab');
  check('left, it holds its new text alone again', await drawn('txtFecha'), ['12/31/2099', ['#text'], true, true]);
  check('the next field has the focus and its runs', (await drawn('txtCantidad'))[1], ['#text', 'caret', 'sel', '#text']);
  // Clicked again, after its text changed: the caret lands where the click
  // points in the new text.
  check('a click on its eighth character puts the caret before it', await clickBefore('txtFecha', 7), ['12/31/2099', 7, 7]);
});
