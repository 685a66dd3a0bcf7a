// The scripted host's page: the host's command language (a HostSession of
// kivinput-host-web.js) with its fields drawn by <kiv-input> elements. A
// driver outside the page (web-bridge.mjs) calls globalThis.kivHost: run a
// line, give the trusted input it asks for, finish it, read the transcript.

let session = null;
let elementState = null;
let nextIndex = 0;

globalThis.kivInputPage = {
  module: globalThis.KivInputHostModule(),
  form(module, state) {
    session = new module.HostSession();
    elementState = state;
    // The script adds the fields; each element takes the next of them.
    session.addField = () => nextIndex++;
    return session;
  },
};

await import('./kiv-input.js');

const formDiv = document.getElementById('form');

// A first element makes the session (the elements' shared form); it stays
// hidden and is dropped with the first fields.
async function start() {
  const first = document.createElement('kiv-input');
  first.hidden = true;
  document.body.append(first);
  await first.ready;
  first.remove();
  elementState.elements.length = 0;
  elementState.module.lastError();  // what the stand-in element's calls left
}

// The elements follow the session's fields: rebuilt when they changed.
async function rebuild() {
  formDiv.replaceChildren();
  elementState.elements.length = 0;
  nextIndex = 0;
  const ready = [];
  for (let i = 0; i < session.fieldCount(); i += 1) {
    const row = document.createElement('div');
    row.className = 'row';
    const label = document.createElement('label');
    const name = session.fieldName(i);
    label.textContent = name;
    label.htmlFor = `field-${i}`;
    const el = document.createElement('kiv-input');
    el.id = `field-${i}`;
    el.setAttribute('name', name);
    row.append(label, el);
    formDiv.append(row);
    ready.push(el.ready);
  }
  await Promise.all(ready);
}

// After a command: the drawing, the dialog a refusal asked for, and the
// page's focus where the form's is.
async function sync() {
  if (session.takeStructureChanged()) await rebuild();
  document.getElementById('caption').textContent = session.caption();
  for (const el of elementState.elements) el._render();
  const pending = elementState.elements.find((el) => el._pendingBox);
  const active = elementState.elements[session.active()];
  if (pending) {
    pending._showDialog();
  } else if (active) {
    if (active.shadowRoot.activeElement !== active._box) active._box.focus();
  } else if (document.activeElement && document.activeElement !== document.body) {
    document.activeElement.blur();
  }
}

// Keys that reach no field (the form's focus is on a button, or nowhere) go
// to the form all the same, as the headless form takes them.
const SHIFT = 1, CTRL = 2, ALT = 4;
document.addEventListener('keydown', (e) => {
  if (!session || e.defaultPrevented || openDialog()) return;
  e.preventDefault();
  const shift = (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0);
  if (e.key === 'Tab' && !(shift & (CTRL | ALT))) {
    session.tab(e.shiftKey);
  } else {
    session.pressKey(-1, e.keyCode, shift, e.key.length === 1 ? e.key.charCodeAt(0) : 0);
  }
  sync();
});

function openDialog() {
  return elementState.elements.find((el) => el._dialog.open) || null;
}

// A session call, its failure thrown (the module keeps it for lastError).
function checked(call, action) {
  elementState.module.lastError();
  const result = action();
  const error = elementState.module.lastError();
  if (error) throw new Error(`${call}: ${error}`);
  return result;
}

globalThis.kivHost = {
  ready: start(),
  async setWorkingFolder(folder) {
    checked('setWorkingFolder', () => session.setWorkingFolder(folder));
  },
  fileArgument(line) { return session.fileArgument(line); },
  // Runs one line: its error ("" for none) and the input it waits for.
  async run(line, number) {
    const error = checked('runLine', () => session.runLine(line, number));
    await sync();
    return { error, pending: JSON.parse(session.pending()) };
  },
  // The command's input has been given: the transcript it wrote.
  async finish() {
    checked('finish', () => session.finish());
    await sync();
    return session.takeOutput();
  },
  output() { return session.takeOutput(); },
  // The box of a field, for the driver's focus.
  box(field) { return elementState.elements[field]?._box ?? null; },
  dialogOpen() { return openDialog() !== null; },
  // Files in and out of the module's file system, as text of bytes (base64).
  writeFile(path, base64) {
    const FS = elementState.module.FS;
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const dir = path.slice(0, path.lastIndexOf('/')) || '/';
    FS.mkdirTree(dir);
    FS.writeFile(path, bytes);
  },
  readFile(path) {
    const FS = elementState.module.FS;
    if (!FS.analyzePath(path).exists) return null;
    const bytes = FS.readFile(path);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  },
};
