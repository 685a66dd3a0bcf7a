// The form runner in the browser: opens a form file (by ?form=URL or the
// file picker), lays its controls out where the file places them, as the
// desktop runner does, and saves the form back as a download. The form is
// built by the scripted host's form (HostSession: its `load`, through the one
// form builder) with the form's own locale; its fields are <kiv-input>
// elements, the user's keys and clicks the toolkit's events.

import { openSession } from './host-session.js';

const TWIPS_PER_PIXEL = 15;  // 1440 twips an inch at 96 pixels an inch
const FOLDER = '/runner';
const formDiv = document.getElementById('form');
const status = document.getElementById('status');
const saveButton = document.getElementById('save');
let fileName = 'form.json';

function px(twips) { return `${Math.round(twips / TWIPS_PER_PIXEL)}px`; }

// An OLE colour as CSS: a system colour (high bit set) as the page's own.
const SYSTEM_COLOURS = { 5: 'Field', 8: 'FieldText', 15: 'ButtonFace', 18: 'ButtonText', 13: 'Highlight',
  14: 'HighlightText', 17: 'GrayText', 0: 'Canvas', 1: 'Canvas', 2: 'Canvas', 4: 'Canvas', 7: 'CanvasText' };
export function cssColour(ole) {
  const c = ole >>> 0;
  if (c & 0x80000000) return SYSTEM_COLOURS[c & 0xff] || '';
  return `rgb(${c & 0xff}, ${(c >>> 8) & 0xff}, ${(c >>> 16) & 0xff})`;
}

function cssFont(font) {
  if (!font) return '';
  return `${font.italic ? 'italic ' : ''}${font.bold ? 'bold ' : ''}${font.size}pt "${font.name}", Tahoma, sans-serif`;
}

function place(el, c) {
  el.style.left = px(c.left);
  el.style.top = px(c.top);
  el.style.width = px(c.width);
  el.style.height = px(c.height);
}

// A button's caption from its name: "cmdAceptar" shows "Aceptar".
function buttonText(name) { return name.replace(/^(cmd|btn)(?=[A-Z0-9])/, ''); }

// The elements where the form places its controls; a label names the field after it.
async function layOut(host) {
  formDiv.replaceChildren();
  host.clearFields();
  const layout = JSON.parse(host.checked('layout', () => host.session.layout()));
  document.getElementById('caption').textContent = layout.caption;
  document.title = `${layout.caption} - KivInput form runner`;
  if (layout.locale) document.documentElement.lang = layout.locale;
  let right = 0, bottom = 0, marginX = Infinity, marginY = Infinity;
  let waitingLabel = null;
  const ready = [];
  for (const c of layout.controls) {
    let el;
    if (c.kind === 'label') {
      el = document.createElement('label');
      el.textContent = c.caption;
      el.style.font = cssFont(c.font);
      waitingLabel = el;
    } else if (c.kind === 'field') {
      el = document.createElement('kiv-input');
      el.id = `field-${c.field}`;
      el.setAttribute('name', c.name);
      el.style.font = cssFont(c.font);
      el.style.color = cssColour(c.foreColor);
      el.style.background = cssColour(c.backColor);
      if (waitingLabel) waitingLabel.htmlFor = el.id;
      waitingLabel = null;
      ready.push(el.ready);
    } else {
      el = document.createElement('button');
      el.type = 'button';
      el.textContent = buttonText(c.name);
      el.disabled = !c.enabled;
      el.addEventListener('click', () => {
        host.checked('pressButton', () => host.session.pressButton(c.name));
        afterInput(host);
      });
      waitingLabel = null;
    }
    el.dataset.name = c.name;
    place(el, c);
    formDiv.append(el);
    right = Math.max(right, (c.left + c.width) / TWIPS_PER_PIXEL);
    bottom = Math.max(bottom, (c.top + c.height) / TWIPS_PER_PIXEL);
    marginX = Math.min(marginX, c.left / TWIPS_PER_PIXEL);
    marginY = Math.min(marginY, c.top / TWIPS_PER_PIXEL);
  }
  // As much room on the right and below as on the left and above.
  formDiv.style.width = `${Math.round(right + Math.max(Number.isFinite(marginX) ? marginX : 0, 8))}px`;
  formDiv.style.height = `${Math.round(bottom + Math.max(Number.isFinite(marginY) ? marginY : 0, 8))}px`;
  await Promise.all(ready);
  document.getElementById('window').hidden = false;
}

// What the form wrote since the last look: an error line is shown.
function report(host) {
  const lines = host.session.takeOutput().split('\n').filter((l) => /^(error|failure) /.test(l));
  if (lines.length) status.textContent = lines.join('\n');
}

async function afterInput(host) {
  report(host);
  await host.sync(layOut);
}

let lineNumber = 0;
function run(host, line) {
  lineNumber += 1;
  const error = host.checked('runLine', () => host.session.runLine(line, lineNumber));
  if (error) throw new Error(error);
}

function quoted(text) { return `"${text.replace(/"/g, '""')}"`; }

async function open(host, name, bytes) {
  status.textContent = '';
  fileName = name.split('/').pop() || 'form.json';
  const path = `${FOLDER}/${fileName}`;
  host.writeFile(path, bytes);
  run(host, `load ${quoted(path)}`);
  const lines = host.session.takeOutput().split('\n').filter((l) => l.startsWith('error '));
  if (lines.length) {
    status.textContent = lines.join('\n');
    return;
  }
  document.getElementById('file').textContent = name;
  saveButton.disabled = false;
  await host.sync(layOut);
  // The first field in tab order takes the focus, as a shown form gives it.
  if (host.session.fieldCount() > 0 && host.session.active() < 0) {
    host.session.focusField(0);
    await afterInput(host);
  }
}

async function save(host) {
  const path = `${FOLDER}/saved-${fileName}`;
  run(host, `save ${quoted(path)}`);
  const lines = host.session.takeOutput().split('\n').filter((l) => l.startsWith('error '));
  if (lines.length) {
    status.textContent = lines.join('\n');
    return;
  }
  const bytes = host.readFile(path);
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/json' }));
  a.download = fileName;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

const host = await openSession();
host.afterInput = () => afterInput(host);
// The user's keys and clicks are the toolkit's events.
run(host, 'deliver toolkit');
host.session.takeOutput();
document.getElementById('picker').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  if (file) await open(host, file.name, new Uint8Array(await file.arrayBuffer())).catch((err) => { status.textContent = err.message; });
});
saveButton.addEventListener('click', () => save(host).catch((err) => { status.textContent = err.message; }));
const wanted = new URLSearchParams(location.search).get('form');
if (wanted) {
  try {
    const response = await fetch(wanted);
    if (!response.ok) throw new Error(`${wanted}: ${response.status} ${response.statusText}`);
    await open(host, wanted, new Uint8Array(await response.arrayBuffer()));
  } catch (err) {
    status.textContent = `cannot open ${wanted}: ${err.message}`;
  }
}
document.body.dataset.ready = 'true';
