// The form runner in the browser: opens a form file (by ?form=URL or the
// file picker), lays its controls out where the file places them, as the
// desktop runner does, and saves the form back as a download. The form is
// built by the scripted host's form (HostSession: its `load`, through the one
// form builder) with the form's own locale; its fields are <kiv-input>
// elements, the user's keys and clicks the toolkit's events.

import { layOutForm, openSession } from './host-session.js';

const FOLDER = '/runner';
const formDiv = document.getElementById('form');
const status = document.getElementById('status');
const saveButton = document.getElementById('save');
let fileName = 'form.json';

async function layOut(host) {
  const layout = await layOutForm(host, formDiv);
  document.getElementById('caption').textContent = layout.caption;
  document.title = `${layout.caption} - KivInput form runner`;
  if (layout.locale) document.documentElement.lang = layout.locale;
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

let opened = false;
async function open(host, name, bytes) {
  opened = true;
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
  // The first field in tab order takes the focus, as a shown form gives it:
  // laid out, focused, then drawn once.
  if (host.session.fieldCount() > 0 && host.session.active() < 0) {
    if (host.session.takeStructureChanged()) await layOut(host);
    host.session.focusField(0);
    await afterInput(host);
  } else {
    await host.sync(layOut);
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

// The file named by ?form= is fetched while the module loads.
const wanted = new URLSearchParams(location.search).get('form');
const fetched = wanted ? fetch(wanted).then(async (response) => {
  if (!response.ok) throw new Error(`${wanted}: ${response.status} ${response.statusText}`);
  return { bytes: new Uint8Array(await response.arrayBuffer()) };
}).catch((error) => ({ error })) : null;
const host = await openSession();
host.afterInput = () => afterInput(host);
// The runner is a clerk's window: the browser's window losing the keyboard
// is the form's deactivation, as on the desktop (no check runs, the field
// keeps the focus). The script host's page leaves it out, so that a
// script's transcript does not hang on where the browser's focus is.
host.session.windowActivated = (active) => {
  host.session.activateWindow(active);
  report(host);
};
// The user's keys and clicks are the toolkit's events.
run(host, 'deliver toolkit');
host.session.takeOutput();
document.getElementById('picker').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  if (!file) return;
  opened = true;  // no warming up while its bytes are read
  await open(host, file.name, new Uint8Array(await file.arrayBuffer())).catch((err) => { status.textContent = err.message; });
});
saveButton.addEventListener('click', () => save(host).catch((err) => { status.textContent = err.message; }));
// A page opened without a form waits for the clerk to choose one: meanwhile,
// when the page is idle, a throwaway session of its own writes and reads
// back a small form and lays it out, so that the module's code for reading
// a file, making its controls and laying them out has been run (the browser
// compiles a module's functions when first called) before the chosen file
// is read. Nothing of it stays: its session and its file go, and the page's
// session is not touched.
function warmUp(module) {
  const path = '/warm-up/form.json';
  module.FS.mkdirTree('/warm-up');
  const scratch = new module.HostSession();
  try {
    ['add kivinput txtWarmDate', 'set txtWarmDate.TypeInput = 3', 'add kivinput txtWarmText', 'add button cmdWarm',
      `save ${quoted(path)}`, `load ${quoted(path)}`].forEach((line, i) => scratch.runLine(line, i + 1));
    scratch.layout();
    scratch.takeOutput();
  } finally {
    scratch.delete();
    if (module.FS.analyzePath(path).exists) module.FS.unlink(path);
    module.FS.rmdir('/warm-up');
    module.lastError();
  }
}

if (wanted) {
  try {
    const { bytes, error } = await fetched;
    if (error) throw error;
    await open(host, wanted, bytes);
  } catch (err) {
    status.textContent = `cannot open ${wanted}: ${err.message}`;
  }
} else {
  const idle = globalThis.requestIdleCallback || ((f) => setTimeout(f, 0));
  idle(() => {
    if (opened) return;  // a file chosen first: no need
    try {
      warmUp(host.module);
    } catch (err) {
      console.warn('form runner: warming up:', err);
    }
  });
}
document.body.dataset.ready = 'true';
