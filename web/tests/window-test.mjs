// <kiv-input> when its window loses the keyboard, in headless Chromium:
// another window (a second page of the browser) takes the focus and gives
// it back. As on the desktop front end, that is no focus move of the form:
// a refused date typed in the field is not checked (no dialog), the field is
// not focused meanwhile (no caret, its selection drawn inactive) but stays
// the form's active field, and with the window back it has the focus again
// and takes the keys; a real move afterwards still checks.
//
//   node window-test.mjs WEB_DIR [INACTIVE.png]
//
// With the path it writes a screenshot of the field in the inactive window.
// Exits 77 (skipped) when chromium is not installed, 1 on a failed check.

import { openPage, runChecks, MODIFIERS } from './checks.mjs';

const [webDir, screenshotPath] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: window-test.mjs WEB_DIR [INACTIVE.png]');
  process.exit(2);
}
const READY = `[...document.querySelectorAll('kiv-input')].every((e) => e._state)`;
const page = await openPage(webDir, 'test-page.html', { ready: READY });

await runChecks(page, async ({ evaluate, press, type, click, check, browser, sendBrowser }) => {
  const field = (id) => `document.getElementById('${id}')`;
  // What the page and the engine have of the date field.
  const state = () => evaluate(`(() => {
    const f = ${field('txtFecha')};
    const box = f.shadowRoot.querySelector('.box');
    const sel = f.shadowRoot.querySelector('.sel');
    const transparent = (c) => c === 'rgba(0, 0, 0, 0)' || c === 'transparent';
    return {
      windowFocused: document.hasFocus(),
      pageFocus: document.activeElement ? document.activeElement.id : null,
      engineActive: f._form.active() === f._index ? 'txtFecha' : f._form.active(),
      engineFocused: f._form.focused(f._index),
      edit: f.editState,
      dialog: f._dialogOpen,
      inactive: f.matches(':state(inactive)'),
      caretShown: !transparent(getComputedStyle(f.shadowRoot.querySelector('.caret')).borderLeftColor),
      selectionShown: sel.textContent !== '' && !transparent(getComputedStyle(sel).backgroundColor),
      boxFocused: f.shadowRoot.activeElement === box,
    };
  })()`);
  let other = null;
  // Another window takes the keyboard; then the page's window has it again.
  const away = async () => {
    other = await browser.newPage();
    await page.waitFor('!document.hasFocus()', 'the page\'s window losing the focus');
  };
  const back = async () => {
    await page.activate();
    await page.waitFor('document.hasFocus()', 'the page\'s window having the focus again');
    await sendBrowser('Target.closeTarget', { targetId: other.targetId });
  };

  // A date before this month is refused when the focus leaves the field.
  await click(field('txtFecha'));
  await type(['0', '1', '0', '1', '1', '9', '9', '0']);
  let s = await state();
  check('the refused date typed, the caret shown', [s.edit, s.caretShown, s.engineFocused], [['01/01/1990', 10, 10], true, true]);

  await away();
  s = await state();
  check('deactivated: no check, no dialog, the text as typed', [s.dialog, s.edit], [false, ['01/01/1990', 10, 10]]);
  check('the field stays the page\'s and the form\'s active field, not focused',
    [s.pageFocus, s.boxFocused, s.engineActive, s.engineFocused], ['txtFecha', true, 'txtFecha', false]);
  check('it shows as inactive: no caret', [s.inactive, s.caretShown], [true, false]);

  await back();
  s = await state();
  check('activated: still no dialog, the focus on the date field', [s.dialog, s.pageFocus, s.boxFocused, s.engineFocused],
    [false, 'txtFecha', true, true]);
  check('its GotFocus selects the text (SelectWhenFocus), the caret shown, active again',
    [s.edit, s.inactive, s.caretShown, s.selectionShown], [['01/01/1990', 0, 10], false, true, true]);

  // Without SelectWhenFocus the selection comes back as it was; meanwhile
  // it is drawn inactive.
  await evaluate(`${field('txtFecha')}.setProperty('SelectWhenFocus', 'false')`);
  await press('End');
  await press('ArrowLeft', MODIFIERS.Shift);
  await press('ArrowLeft', MODIFIERS.Shift);
  await press('ArrowLeft', MODIFIERS.Shift);
  await press('ArrowLeft', MODIFIERS.Shift);
  s = await state();
  const selected = s.edit;
  check('the year selected with Shift+Left', selected, ['01/01/1990', 10, 6]);
  await away();
  s = await state();
  check('deactivated: the selection drawn inactive, no caret', [s.inactive, s.selectionShown, s.caretShown, s.edit],
    [true, true, false, selected]);
  if (screenshotPath) await page.screenshot(screenshotPath);
  await back();
  s = await state();
  check('activated: the same selection, active again', [s.edit, s.inactive, s.caretShown, s.engineFocused], [selected, false, true, true]);

  // The keys go on into the field: the new year replaces the selection.
  await type(['2', '0', '3', '0']);
  s = await state();
  check('typing goes on in the field', s.edit, ['01/01/2030', 10, 10]);

  // A real focus move afterwards still checks: the date typed before this
  // month again, Tab refuses it with the dialog.
  await press('Home');
  await type(['0', '1', '0', '1', '1', '9', '9', '0']);
  await away();
  await back();
  check('no dialog after the window came back', (await state()).dialog, false);
  await press('Tab');
  s = await state();
  check('Tab then checks the entry: the dialog, the focus kept', [s.dialog, s.engineActive], [true, 'txtFecha']);
  await press('Enter');

  // The window lost while a native element has the focus: the field gets
  // nothing, and a click into it afterwards is an ordinary focus move.
  await evaluate(`${field('txtFecha')}.value = '12/12/2030'`);
  await click(field('help'));
  check('a click on a native button leaves the fields', await evaluate('document.activeElement.id'), 'help');
  await away();
  await back();
  await click(field('txtCantidad'));
  await type(['4', '2']);
  check('the window back, a click into a field types there',
    await evaluate(`[document.activeElement.id, ${field('txtCantidad')}.value, ${field('txtFecha')}.matches(':state(inactive)')]`),
    ['txtCantidad', '42', false]);
});
