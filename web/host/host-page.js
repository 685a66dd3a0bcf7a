// The scripted host's page: the host's command language (a HostSession of
// kivinput-host-web.js) with its fields drawn by <kiv-input> elements. A
// driver outside the page (web-bridge.mjs) calls globalThis.kivHost: run a
// line, give the trusted input it asks for, finish it, read the transcript.

import { openSession } from './host-session.js';

const formDiv = document.getElementById('form');

// One row for each field: its name and its element.
async function layOut(host) {
  formDiv.replaceChildren();
  host.clearFields();
  const ready = [];
  for (let i = 0; i < host.session.fieldCount(); i += 1) {
    const row = document.createElement('div');
    row.className = 'row';
    const label = document.createElement('label');
    const name = host.session.fieldName(i);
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

async function sync(host) {
  await host.sync(layOut);
  document.getElementById('caption').textContent = host.session.caption();
  const active = host.elements[host.session.active()];
  if (!active && !host.openDialog() && document.activeElement && document.activeElement !== document.body) {
    document.activeElement.blur();
  }
}

function toBase64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

const started = openSession().then((host) => {
  host.afterInput = () => sync(host);
  return host;
});

globalThis.kivHost = {
  ready: started.then(() => true),
  async setWorkingFolder(folder) {
    const host = await started;
    host.checked('setWorkingFolder', () => host.session.setWorkingFolder(folder));
  },
  async fileArgument(line) { return (await started).session.fileArgument(line); },
  // Runs one line: its error ("" for none) and the input it waits for.
  async run(line, number) {
    const host = await started;
    const error = host.checked('runLine', () => host.session.runLine(line, number));
    await sync(host);
    return { error, pending: JSON.parse(host.session.pending()) };
  },
  // The command's input has been given: the transcript it wrote.
  async finish() {
    const host = await started;
    host.checked('finish', () => host.session.finish());
    await sync(host);
    return host.session.takeOutput();
  },
  async output() { return (await started).session.takeOutput(); },
  // The box of a field, for the driver's focus.
  async box(field) { return (await started).elements[field]?._box ?? null; },
  async dialogOpen() { return (await started).openDialog() !== null; },
  // Files in and out of the module's file system, as base64 text.
  async writeFile(path, base64) {
    (await started).writeFile(path, Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
  },
  async readFile(path) {
    const bytes = (await started).readFile(path);
    return bytes === null ? null : toBase64(bytes);
  },
};
