// The module under Node: properties put and read by name as the element's
// attributes give them, and failures kept for lastError.
//
//   node --no-experimental-fetch module-test.mjs WEB_DIR

import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const require = createRequire(import.meta.url);
const KivInputModule = require(join(resolve(process.argv[2]), 'kivinput-web.js'));
const m = await KivInputModule();
let failures = 0;
function check(what, actual, expected) {
  const ok = JSON.stringify(actual) === JSON.stringify(expected);
  if (!ok) failures += 1;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}: ${JSON.stringify(actual)}${ok ? '' : ` (expected ${JSON.stringify(expected)})`}`);
}

// [attribute's property, its text, the failure ("" none), the property read back]
const PUTS = [
  ['typeinput', 'date', '', 'ccDate'],           // the member without its prefix, as attributes write it
  ['TypeInput', 'ccInteger', '', 'ccInteger'],   // the member's own name
  ['TYPEINPUT', 'REAL', '', 'ccReal'],           // letter case is the page's choice
  ['TypeInput', '4', '', 'ccTime'],              // its number
  ['MinDateVar', 'bom_mas1', '', 'vvBOM_Mas1'],  // an underscore stays in the name
  ['TypeInput', 'week', '"week" is not a value of eTypeInput', null],
  ['TypeInput', '', '"" is not a value of eTypeInput', null],
  ['NoSuchProperty', '1', 'no property "NoSuchProperty"', null],
];
for (const [name, value, failure, readBack] of PUTS) {
  const form = new m.WebForm();
  const field = form.addField('txt');
  const before = form.get(field, 'TypeInput');
  check(`put ${name}="${value}"`, form.put(field, name, value), failure);
  const property = /mindatevar/i.test(name) ? 'MinDateVar' : 'TypeInput';
  check(`  then ${property}`, form.get(field, property), readBack ?? before);
  form.delete();
}

// Booleans: "false" turns it off; the attribute without a value turns it on.
{
  const form = new m.WebForm();
  const field = form.addField('txt');
  form.put(field, 'AllowMsgBox', 'false');
  check('AllowMsgBox="false"', form.get(field, 'AllowMsgBox'), 'false');
  form.put(field, 'AllowMsgBox', '');
  check('AllowMsgBox (no value)', form.get(field, 'AllowMsgBox'), 'true');
  // A failing call returns its empty value and keeps the failure once.
  check('a field that is not there', [form.text(7), m.lastError().length > 0, m.lastError()], ['', true, '']);
  check('a property read that fails', [form.get(field, 'NoSuchProperty'), m.lastError()], ['', 'no property "NoSuchProperty"']);
  form.delete();
}
// The engine's shortcut table, as the page asks it which key runs what
// (modifiers: 1 Shift, 2 Ctrl, 4 Alt).
// [key code, modifiers, command]
const SHORTCUTS = [
  [67, 2, 'copy'], [45, 2, 'copy'],     // Ctrl+C, Ctrl+Insert
  [88, 2, 'cut'], [46, 1, 'cut'],       // Ctrl+X, Shift+Delete
  [86, 2, 'paste'], [45, 1, 'paste'],   // Ctrl+V, Shift+Insert
  [90, 2, 'undo'], [89, 2, 'redo'], [90, 3, 'redo'], [65, 2, 'selectall'],
  [67, 6, ''],                          // Ctrl+Alt+C (AltGr) is a character, no shortcut
  [67, 0, ''], [46, 0, ''],             // C and Delete alone
];
for (const [keyCode, shift, command] of SHORTCUTS) {
  check(`commandForKey(${keyCode}, ${shift})`, m.WebForm.commandForKey(keyCode, shift), command);
}

// A key never reads the page's clipboard: a paste key says it asked, and
// its text comes with the browser's paste event. A copy says whether it
// wrote.
{
  const form = new m.WebForm();
  const field = form.addField('txtCantidad');
  form.put(field, 'TypeInput', 'integer');
  form.focusField(field);
  form.setClipboard('999');
  form.keyDown(field, 86, 2);
  check('a paste key pastes nothing itself and says it asked', [form.text(field), form.takePasteAsked(), form.takePasteAsked()], ['', true, false]);
  form.paste(field, '4a2');
  check('the page\'s text then goes through the filter', form.text(field), '42');
  form.keyDown(field, 67, 2);
  check('a copy with nothing selected writes nothing', [form.takeClipboardWritten(), form.clipboard()], [false, '999']);
  form.run(field, 'selectall');
  form.keyDown(field, 67, 2);
  check('a copy of the selection writes it', [form.takeClipboardWritten(), form.clipboard()], [true, '42']);
  form.setClipboard('7');
  form.run(field, 'paste');
  check('a command (the menu) pastes the clipboard it has over the selection', form.text(field), '7');
  form.delete();
}

// The focus leaving the fields for the page: the check runs, a refusal
// keeps the focus on the field.
{
  const form = new m.WebForm();
  const date = form.addField('txtFecha');
  form.put(date, 'TypeInput', 'date');
  form.focusField(date);
  form.paste(date, '12');
  form.focusPage();
  check('a date half typed keeps the focus', form.active(), date);
  form.paste(date, '122030');
  form.focusPage();
  check('an acceptable one lets it go to the page', [form.active(), form.focused(date)], [-1, false]);
  check('what a date field accepts', form.accepts(date), 'Fecha, mes/día/año');
  form.delete();
}
// The window losing the keyboard is no focus move: a date half typed (which
// a move would refuse, with its message box) keeps the focus and is not
// checked; the field is not focused meanwhile; back, it has the focus again,
// its text selected as on any GotFocus when SelectWhenFocus is on, the
// caret where it was when it is off.
// [SelectWhenFocus, the field's text, anchor and caret after the window is back]
const ACTIVATIONS = [
  ['true', ['12/__/____', 0, 10]],
  ['false', ['12/__/____', 3, 3]],
];
for (const [selectWhenFocus, after] of ACTIVATIONS) {
  const form = new m.WebForm();
  const seen = [];
  form.setHandler({ event: (field, name) => seen.push(name), messageBox: () => { seen.push('message box'); return 1; } });
  const date = form.addField('txtFecha');
  form.put(date, 'TypeInput', 'date');
  form.put(date, 'SelectWhenFocus', selectWhenFocus);
  form.focusField(date);
  form.paste(date, '12');
  seen.length = 0;
  form.windowActivated(false);
  check(`SelectWhenFocus ${selectWhenFocus}: deactivated, the field stays active, unfocused, unchecked`,
    [form.active(), form.focused(date), seen, form.takeFailure()], [date, false, [], '']);
  form.windowActivated(true);
  check(`SelectWhenFocus ${selectWhenFocus}: activated, the field focused again`,
    [form.active(), form.focused(date), [form.text(date), form.anchor(date), form.caret(date)], seen], [date, true, after, []]);
  form.focusPage();
  check(`SelectWhenFocus ${selectWhenFocus}: a real move afterwards still checks`, [form.active(), seen], [date, ['message box']]);
  form.delete();
}
process.exit(failures === 0 ? 0 : 1);
