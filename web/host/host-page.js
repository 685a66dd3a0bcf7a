// The scripted host's page: the host's command language (a HostSession of
// kivinput-host-web.js) with its fields drawn by <kiv-input> elements. A
// driver outside the page (web-bridge.mjs) calls globalThis.kivHost: run a
// line, give the trusted input it asks for, finish it, read the transcript.

import { layOutForm, openSession } from './host-session.js';

const formDiv = document.getElementById('form');

// The controls where the form places them, as the form runner shows them.
const layOut = (host) => layOutForm(host, formDiv);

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
  // The middle of a button in the viewport, for the driver's click; null when
  // the page shows no such button.
  async buttonCenter(name) {
    await started;
    const b = [...formDiv.querySelectorAll('button')].find((e) => e.dataset.name.toLowerCase() === name.toLowerCase());
    if (!b) return null;
    b.scrollIntoView({ block: 'nearest' });
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  },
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
