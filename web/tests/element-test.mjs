// The <kiv-input> element in headless Chromium: typing with a mistake, a
// refused date and its dialog, the focus in the page's order (Tab out of the
// last field to a native button, Shift+Tab out of the first, a click outside
// every field), listeners that change or throw, and event mode.
//
//   node element-test.mjs WEB_DIR [SCREENSHOT.png]
//
// Exits 77 (skipped) when chromium is not installed, 1 on a failed check.

import { openPage, runChecks, MODIFIERS } from './checks.mjs';

const [webDir, screenshotPath] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: element-test.mjs WEB_DIR [SCREENSHOT.png]');
  process.exit(2);
}
const FIELDS_READY = `(() => { const f = [...document.querySelectorAll('kiv-input')];
  return f.length === 2 && f.every((e) => e._state); })()`;
const page = await openPage(webDir, 'test-page.html', { ready: FIELDS_READY });

await runChecks(page, async ({ evaluate, press, click, check, consoleLines }) => {
  const typeKeys = page.type;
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
      invalid: el('txtFecha').shadowRoot.querySelector('.box').ariaInvalid,
      acceptable: el('txtFecha').acceptable,
    };
  })()`);

  // A click into the first field gives it the focus, as a person would.
  await click(`document.getElementById('txtFecha')`);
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
  if (screenshotPath) await page.screenshot(screenshotPath);

  // A clerk typing on while the box is up: Tab keeps the focus on OK (the
  // browser would take it out of the page, and Enter would then do nothing).
  await press('Tab');
  s = await state();
  check('Tab in the dialog stays on OK', [s.dialogOpen, s.inner], [true, 'ok']);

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
  const SHIFT = MODIFIERS.Shift;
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

  // The focus in the page's order: Tab out of the last field goes to the
  // native button after it, Shift+Tab out of the first to the one before.
  await evaluate(`document.getElementById('txtFecha').setProperty('Text', '12/12/2030')`);
  await press('Tab');
  s = await state();
  check('Tab out of the last field goes to the page\'s next button', [s.focus, s.dialogOpen], ['save', false]);
  await press('Tab', SHIFT);
  await press('Tab', SHIFT);
  s = await state();
  check('Shift+Tab back through both fields', [s.focus, s.inner], ['txtFecha', 'box']);
  await press('Tab', SHIFT);
  s = await state();
  check('Shift+Tab out of the first field goes to the button before it', s.focus, 'help');

  // A click outside every field is the focus leaving: a refused entry shows
  // its dialog and the focus comes back, as for Tab.
  await evaluate(`document.getElementById('txtFecha').setProperty('AllowMsgBox', 'true')`);
  await click(`document.getElementById('txtFecha')`);
  await press('Home');
  await typeKeys(['0', '1', '0', '1', '2', '0', '0', '0']);
  await click(`document.getElementById('outside')`);
  s = await state();
  check('a click outside the fields runs the check: the dialog', [s.fecha[0], s.dialogOpen, s.inner], ['01/01/2000', true, 'ok']);
  await press('Enter');
  s = await state();
  check('OK brings the focus back, the text selected', [s.focus, s.inner, s.fecha], ['txtFecha', 'box', ['01/01/2000', 0, 10]]);
  // Tab out of the last field with a refused entry: the native button had
  // the focus for a moment; the check brings it back with the dialog.
  await typeKeys(['1', '2', '1', '2', '2', '0', '3', '0']);
  await press('Tab');
  await evaluate(`document.getElementById('txtCantidad').setProperty('MaxNum', '10')`);
  await press('End');
  await typeKeys(['9']);
  await press('Tab');
  const quantity = () => evaluate(`(() => { const f = document.getElementById('txtCantidad');
    return [document.activeElement.id, f.shadowRoot.querySelector('dialog').open, f.editState[0]]; })()`);
  check('a refused entry in the last field takes the focus back from the button', await quantity(), ['txtCantidad', true, '42719']);
  await press('Enter');
  await press('7');  // the selected text replaced
  await press('Tab');
  check('once acceptable, Tab leaves it for the button', await quantity(), ['save', false, '7']);
});
