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
process.exit(failures === 0 ? 0 : 1);
