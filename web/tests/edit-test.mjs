// Editing <kiv-input> in headless Chromium as a person does: the edit
// shortcuts (the control's KeyDown sees them, the page's clipboard gets and
// gives the text), paste through the field's filter, the engine's undo and
// redo, an input-method composition, the context menu, a disabled field, and
// the browser's own undo and redo (editing commands, execCommand) run once
// each by the engine, and the page's other execCommand edits run as the
// engine's.
//
//   node edit-test.mjs WEB_DIR
//
// Exits 77 (skipped) when chromium is not installed, 1 on a failed check.

import { openPage, runChecks, MODIFIERS } from './checks.mjs';

const webDir = process.argv[2];
if (!webDir) {
  console.error('usage: edit-test.mjs WEB_DIR');
  process.exit(2);
}
const READY = `[...document.querySelectorAll('kiv-input')].every((e) => e._state)`;
const page = await openPage(webDir, 'test-page.html', { ready: READY });
const { Ctrl, Shift } = MODIFIERS;

await runChecks(page, async ({ evaluate, send, sendBrowser, press, type, click, check }) => {
  await sendBrowser('Browser.grantPermissions', { origin: page.origin, permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  const field = (id) => `document.getElementById('${id}')`;
  const text = (id) => evaluate(`${field(id)}.editState`);
  const clipboard = () => evaluate('navigator.clipboard.readText()');
  // What the control's KeyDown saw: [keyCode, shift] of each key.
  await evaluate(`window.keys = []; ${field('txtCantidad')}.addEventListener('keydown',
    (e) => window.keys.push([e.detail.keyCode, e.detail.shift]))`);
  const keysSeen = () => evaluate('window.keys.splice(0)');

  await click(field('txtCantidad'));
  await type(['4', '2', '7']);
  await keysSeen();

  // [keys, the field's text and selection after, the page's clipboard after, KeyDown saw]
  const SHORTCUTS = [
    ['Ctrl+A selects all', ['A', Ctrl], ['427', 0, 3], null, [[65, 2]]],
    ['Ctrl+C copies the selection', ['C', Ctrl], ['427', 0, 3], '427', [[67, 2]]],
    ['Ctrl+X cuts it', ['X', Ctrl], ['', 0, 0], '427', [[88, 2]]],
    ['Ctrl+V pastes it back', ['V', Ctrl], ['427', 3, 3], '427', [[86, 2]]],
    ['Ctrl+Z undoes the paste', ['Z', Ctrl], ['', 0, 0], '427', [[90, 2]]],
    ['Ctrl+Z again undoes the cut', ['Z', Ctrl], ['427', 0, 3], '427', [[90, 2]]],
    ['Ctrl+Y redoes the cut', ['Y', Ctrl], ['', 0, 0], '427', [[89, 2]]],
    ['Ctrl+Shift+Z redoes the paste', ['Z', Ctrl | Shift], ['427', 3, 3], '427', [[90, 3]]],
    ['Shift+Home selects back to the start', ['Home', Shift], ['427', 3, 0], '427', [[36, 1]]],
    ['Shift+Delete cuts', ['Delete', Shift], ['', 0, 0], '427', [[46, 1]]],
    ['Shift+Insert pastes', ['Insert', Shift], ['427', 3, 3], '427', [[45, 1]]],
  ];
  for (const [what, [key, modifiers], after, clip, seen] of SHORTCUTS) {
    await press(key, modifiers);
    check(what, [await text('txtCantidad'), clip === null ? null : await clipboard(), await keysSeen()], [after, clip, seen]);
  }

  // A KeyDown listener that takes the key away: no copy, no paste.
  await evaluate(`navigator.clipboard.writeText('99')`);
  await evaluate(`${field('txtCantidad')}.addEventListener('keydown', (e) => { e.detail.keyCode = 0; }, { once: true })`);
  await press('V', Ctrl);
  check('a paste key the listener cancelled pastes nothing', await text('txtCantidad'), ['427', 3, 3]);
  await press('A', Ctrl);
  await evaluate(`${field('txtCantidad')}.addEventListener('keydown', (e) => { e.detail.keyCode = 0; }, { once: true })`);
  await press('C', Ctrl);
  check('a copy key the listener cancelled leaves the page\'s clipboard', await clipboard(), '99');

  // Paste goes through the field's filter, as typing does: the integer
  // field keeps the digits of what the page's clipboard holds.
  await press('A', Ctrl);
  await evaluate(`navigator.clipboard.writeText('1a2 b3')`);
  await press('V', Ctrl);
  check('paste keeps what the integer field accepts', await text('txtCantidad'), ['123', 3, 3]);
  await click(field('txtFecha'));
  await press('Home');
  await evaluate(`navigator.clipboard.writeText('1x2/31-2030')`);
  await press('V', Ctrl);
  check('paste into the date mask fills its places', (await text('txtFecha'))[0], '12/31/2030');
  await press('Z', Ctrl);
  check('and Ctrl+Z takes the paste back whole', (await text('txtFecha'))[0], '__/__/____');

  // An input-method composition: the browser draws it while it lasts, the
  // engine gets its text when it is committed, and a cancelled one leaves
  // the engine's text.
  await press('Home');
  await send('Input.imeSetComposition', { text: '1', selectionStart: 1, selectionEnd: 1 });
  await send('Input.imeSetComposition', { text: '12', selectionStart: 2, selectionEnd: 2 });
  check('the engine has nothing of a composition under way', (await text('txtFecha'))[0], '__/__/____');
  await send('Input.insertText', { text: '12' });
  check('the committed text is typed into the mask', await text('txtFecha'), ['12/__/____', 3, 3]);
  await send('Input.imeSetComposition', { text: '3', selectionStart: 1, selectionEnd: 1 });
  await send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
  check('a cancelled composition types nothing', [await text('txtFecha'),
    await evaluate(`${field('txtFecha')}.shadowRoot.querySelector('.box').textContent`)], [['12/__/____', 3, 3], '12/__/____']);

  // The context menu: the engine's commands, enabled as the engine says.
  const menu = () => evaluate(`(() => { const m = ${field('txtFecha')}.shadowRoot.querySelector('.menu');
    return m.hidden ? null : [...m.querySelectorAll('[data-command]')].filter((b) => !b.disabled).map((b) => b.dataset.command); })()`);
  await click(field('txtFecha'), { button: 'right', dx: 40 });
  check('with nothing selected the menu offers undo, paste and select all', await menu(), ['undo', 'paste', 'selectall']);
  await click(`${field('txtFecha')}.shadowRoot.querySelector('[data-command=selectall]')`);
  check('Select All from the menu selects the text, the menu closed', [await text('txtFecha'), await menu()], [['12/__/____', 0, 10], null]);
  await click(field('txtFecha'), { button: 'right', dx: 40 });
  check('with a selection cut, copy and delete are offered', await menu(), ['undo', 'cut', 'copy', 'paste', 'delete', 'selectall']);
  await click(`${field('txtFecha')}.shadowRoot.querySelector('[data-command=copy]')`);
  check("Copy from the menu reaches the page's clipboard", await clipboard(), '12/__/____');
  await click(field('txtFecha'), { button: 'right', dx: 40 });
  await click(`${field('txtFecha')}.shadowRoot.querySelector('[data-command=delete]')`);
  check('Delete from the menu clears the places', (await text('txtFecha'))[0], '__/__/____');
  await click(field('txtFecha'), { button: 'right', dx: 40 });
  await click(`${field('txtFecha')}.shadowRoot.querySelector('[data-command=undo]')`);
  check("Undo from the menu is the engine's", (await text('txtFecha'))[0], '12/__/____');
  const all = ['undo', 'redo', 'cut', 'copy', 'paste', 'delete', 'selectall'];
  await press('ContextMenu');
  check('the menu key opens the menu (the undo selected the text again)', await menu(), all);
  await press('Escape');
  await press('F10', Shift);
  check('so does Shift+F10', await menu(), all);
  await press('Escape');
  check('Escape closes the menu, the focus back in the field', [await menu(),
    await evaluate(`document.activeElement.id + ' ' + document.activeElement.shadowRoot.activeElement.className`)], [null, 'txtFecha box']);

  // Disabled: no keys, no focus by Tab, no menu; enabled again, it edits.
  await evaluate(`${field('txtCantidad')}.disabled = true`);
  await evaluate(`${field('txtFecha')}.value = '12/12/2030'`);  // a date the field lets go
  await press('Tab');
  check('Tab passes over a disabled field', await evaluate('document.activeElement.id'), 'save');
  await click(field('txtCantidad'));
  await press('5');
  check('a disabled field takes no keys', [(await text('txtCantidad'))[0],
    await evaluate(`${field('txtCantidad')}.getProperty('Enabled')`)], ['123', 'false']);
  await evaluate(`${field('txtCantidad')}.disabled = false`);
  await click(field('txtCantidad'));
  await press('End');
  await press('5');
  check('enabled again it edits', (await text('txtCantidad'))[0], '1235');

  // Undo and redo as the browser gives them: with a key's editing command
  // (each platform's key bindings attach "undo" and "redo" to their keys),
  // from a key the page leaves to the browser (an input method's), and from
  // the page's execCommand. Each runs the engine's undo or redo once, and the
  // box shows the engine's text. The browser has something of its own to
  // undo only after a composition (every other edit is the engine's), so
  // one comes first; a prevented beforeinput leaves the browser's history
  // as it was, so its redo follows its own undo.
  const box = `${field('txtCantidad')}.shadowRoot.querySelector('.box')`;
  await evaluate(`window.historyEvents = []; for (const type of ['beforeinput', 'input']) ${box}.addEventListener(type,
    (e) => { if (e.inputType.startsWith('history')) window.historyEvents.push(type + ' ' + e.inputType); })`);
  const edited = () => evaluate(`[...${field('txtCantidad')}.editState, ${box}.textContent, window.historyEvents.splice(0)]`);
  const inputMethodKey = (command) => page.pressKey({ key: 'Unidentified', keyCode: 229, commands: [command] });
  await click(field('txtCantidad'));
  await press('A', Ctrl);
  await type(['4', '2']);
  await send('Input.imeSetComposition', { text: '5', selectionStart: 1, selectionEnd: 1 });
  await send('Input.insertText', { text: '5' });
  check('typed and composed', await edited(), ['425', 3, 3, '425', []]);
  // [what, how, the text, anchor and caret after, the box's text, the history events the box saw]
  const HISTORY = [
    ['Ctrl+Z with the browser\'s undo command: the engine\'s undo once, in KeyDown, no beforeinput',
      () => page.pressKey({ key: 'z', code: 'KeyZ', keyCode: 90, modifiers: Ctrl, commands: ['undo'] }), ['42', 2, 2, '42', []]],
    ['Ctrl+Y with the redo command: the engine\'s redo once',
      () => page.pressKey({ key: 'y', code: 'KeyY', keyCode: 89, modifiers: Ctrl, commands: ['redo'] }), ['425', 3, 3, '425', []]],
    ['the browser\'s undo from an input method\'s key: its beforeinput runs the engine\'s undo once',
      () => inputMethodKey('undo'), ['42', 2, 2, '42', ['beforeinput historyUndo']]],
    // (the typing of 42 over the selected 1235 was one step: its undo selects 1235 again)
    ['the page\'s execCommand undo (the browser undoes its composition, no beforeinput): the engine\'s undo once, drawn anew',
      () => evaluate(`document.execCommand('undo')`), ['1235', 0, 4, '1235', ['input historyUndo']]],
    ['the browser\'s redo from an input method\'s key: its beforeinput runs the engine\'s redo once',
      () => inputMethodKey('redo'), ['42', 2, 2, '42', ['beforeinput historyRedo']]],
  ];
  for (const [what, how, after] of HISTORY) {
    await how();
    check(what, await edited(), after);
  }

  // Other edits of the page's execCommand (no beforeinput announces them):
  // each runs as the engine's edit, through its filter, and the box shows
  // the engine's text, not the browser's.
  // [what, the command and its value, the text, anchor and caret after, the box's text]
  const COMMANDS = [
    ['insertText of a digit: typed by the engine', 'insertText', '9', ['429', 3, 3, '429']],
    ['insertText of a letter: refused by the number field\'s filter, the box as it was', 'insertText', 'x', ['429', 3, 3, '429']],
    ['delete: the engine\'s Backspace', 'delete', '', ['42', 2, 2, '42']],
    ['forwardDelete at the end: nothing to delete', 'forwardDelete', '', ['42', 2, 2, '42']],
  ];
  for (const [what, command, value, after] of COMMANDS) {
    await evaluate(`document.execCommand('${command}', false, '${value}')`);
    check(`the page's execCommand ${what}`, (await edited()).slice(0, 4), after);
  }
});
