// <kiv-input> in its form, in headless Chromium: the accessibility tree as a
// screen reader gets it (read through the DevTools protocol), submit blocked
// while a field is not acceptable, reset, the text given back after a
// history navigation, and the dark colour scheme.
//
//   node form-test.mjs WEB_DIR [DIALOG.png DARK.png]
//
// With the two paths it also writes a refusal dialog and the dark scheme as
// screenshots. Exits 77 (skipped) when chromium is not installed, 1 on a
// failed check.

import { openPage, runChecks } from './checks.mjs';

const [webDir, dialogShot, darkShot] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: form-test.mjs WEB_DIR [DIALOG.png DARK.png]');
  process.exit(2);
}
const READY = `[...document.querySelectorAll('kiv-input')].every((e) => e._state)`;
// No back-forward cache: going back loads the page again, and the browser
// gives the fields their state back.
const page = await openPage(webDir, 'test-page.html', { ready: READY, args: ['--disable-features=BackForwardCache'] });

await runChecks(page, async ({ send, evaluate, click, press, type, check }) => {
  const field = (id) => `document.getElementById('${id}')`;
  const text = (id) => evaluate(`${field(id)}.value`);
  const screenshot = async (path) => { if (path) await page.screenshot(path); };

  // The textboxes as the accessibility tree has them: [name, description, invalid].
  await send('Accessibility.enable');
  const textboxes = async () => {
    const { nodes } = await send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored && n.role && n.role.value === 'textbox').map((n) => [
      n.name ? n.name.value : null,
      n.description ? n.description.value : null,
      ((n.properties || []).find((p) => p.name === 'invalid') || { value: { value: null } }).value.value,
    ]);
  };
  // The date field's lower bound is the first day of this month.
  const now = new Date();
  const firstOfMonth = `${String(now.getMonth() + 1).padStart(2, '0')}/01/${now.getFullYear()}`;
  check('each field is a textbox named by its label, saying what it accepts', await textboxes(), [
    ['Date', `Fecha, mes/día/año, desde ${firstOfMonth}`, 'false'],
    ['Quantity', 'Número entero desde 0', 'false'],
  ]);

  // A refused date: the textbox is invalid and its description says why.
  await click(field('txtFecha'));
  await type(['0', '1', '0', '1', '2', '0', '0', '0']);
  await press('Tab');
  const refusal = await evaluate(`${field('txtFecha')}.shadowRoot.querySelector('dialog .prompt').textContent`);
  check('the refusal names the bound', refusal.includes(firstOfMonth), true);
  await screenshot(dialogShot);
  await press('Enter');
  check('after a refusal the textbox is invalid, the refusal in its description', (await textboxes())[0],
    ['Date', `Fecha, mes/día/año, desde ${firstOfMonth}. ${refusal}`, 'true']);

  // Submit is blocked while a field is not acceptable (its validation
  // message is the refusal), and goes once every field is.
  await evaluate(`window.submits = 0; ${field('intake')}.addEventListener('submit', (e) => { e.preventDefault(); window.submits += 1; })`);
  const submit = () => evaluate(`(() => { ${field('intake')}.requestSubmit(); return [window.submits,
    ${field('intake')}.checkValidity(), ${field('txtFecha')}.validationMessage]; })()`);
  check('a refused field blocks the submit', await submit(), [0, false, refusal]);
  await evaluate(`${field('txtFecha')}.value = '12/__/____'`);
  check('a date half typed blocks it too', await submit(), [0, false, 'The entry is not acceptable yet.']);
  await click(field('txtFecha'));
  await press('Home');
  await type(['1', '2', '1', '2', '2', '0', '3', '0']);
  check('with every field acceptable the form is submitted', await submit(), [1, true, '']);
  check('the form data has the texts', await evaluate(`[...new FormData(${field('intake')})]`),
    [['txtFecha', '12/12/2030'], ['txtCantidad', '']]);

  // Reset (the native button, clicked): the texts the fields began with.
  await click(field('txtCantidad'));
  await type(['4', '2']);
  await click(field('reset'));
  check('Reset gives the fields their first texts', [await text('txtFecha'), await text('txtCantidad'),
    await evaluate(`${field('txtFecha')}.editState`)], ['__/__/____', '', ['__/__/____', 0, 0]]);

  // Away and back: the browser gives each field its text back.
  await click(field('txtCantidad'));
  await type(['7', '3']);
  await click(field('txtFecha'));
  await type(['1', '2', '3', '1', '2', '0', '3', '0']);
  await click(field('outside'));
  await page.goto('test-page.html?away');
  check('another page has fields of its own', [await text('txtFecha'), await text('txtCantidad')], ['__/__/____', '']);
  const history = await send('Page.getNavigationHistory');
  await send('Page.navigateToHistoryEntry', { entryId: history.entries[history.currentIndex - 1].id });
  await page.waitFor(`location.search === '' && document.readyState === 'complete' && ${READY}`, 'the page again');
  check('going back restores the texts', [await text('txtFecha'), await text('txtCantidad')], ['12/31/2030', '73']);

  // The dark colour scheme: the page allows it and the reader prefers it.
  const colours = () => evaluate(`(() => { const f = getComputedStyle(${field('txtCantidad')});
    const l = (c) => { const [r, g, b] = c.match(/\\d+/g).map(Number); return Math.round((r + g + b) / 3); };
    return [l(f.backgroundColor) < 96, l(f.color) > 160]; })()`);
  check('light by default: light field, dark text', await colours(), [false, false]);
  await send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-color-scheme', value: 'dark' }] });
  check('dark when preferred: dark field, light text', await colours(), [true, true]);
  await click(field('txtFecha'));
  await press('Home');
  await press('ArrowRight', 8);
  await press('ArrowRight', 8);
  await click(field('txtFecha'), { button: 'right', dx: 60 });
  check('the context menu is dark too', await evaluate(`(() => {
    const c = getComputedStyle(${field('txtFecha')}.shadowRoot.querySelector('.menu')).backgroundColor;
    const [r, g, b] = c.match(/\\d+/g).map(Number); return (r + g + b) / 3 < 96; })()`), true);
  await screenshot(darkShot);
  await press('Escape');
});
