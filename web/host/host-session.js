// A page's HostSession (kivinput-host-web.js, loaded before this module):
// the scripted host's form, its fields drawn by <kiv-input> elements that the
// page makes for it. Shared by the driver's page (host-page.js) and the form
// runner (form-runner.js).
//
//   const host = await openSession();
//   host.checked('runLine', () => host.session.runLine('add kivinput txtA', 1));
//   await host.sync(layOut);   // layOut(host) makes the elements when the fields changed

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

// A session call, its failure thrown (the module keeps it for lastError).
function checked(call, action) {
  elementState.module.lastError();
  const result = action();
  const error = elementState.module.lastError();
  if (error) throw new Error(`${call}: ${error}`);
  return result;
}

function openDialog() {
  return elementState.elements.find((el) => el._dialog.open) || null;
}

export async function openSession() {
  await import('./kiv-input.js');
  // A first element makes the session (the elements' shared form); it stays
  // hidden and goes before the first fields come.
  const first = document.createElement('kiv-input');
  first.hidden = true;
  document.body.append(first);
  await first.ready;
  first.remove();
  elementState.elements.length = 0;
  elementState.module.lastError();  // what the stand-in element's calls left

  const host = {
    session,
    module: elementState.module,
    elements: elementState.elements,
    checked,
    openDialog,
    // Before a page makes the elements of the fields anew.
    clearFields() {
      elementState.elements.length = 0;
      nextIndex = 0;
    },
    // After a command: the elements made anew when the fields changed, the
    // drawing, the dialog a refusal asked for, and the page's focus where the
    // form's is.
    async sync(layOut) {
      if (session.takeStructureChanged()) await layOut(host);
      for (const el of elementState.elements) el._render();
      const pending = elementState.elements.find((el) => el._pendingBox);
      const active = elementState.elements[session.active()];
      if (pending) {
        pending._showDialog();
      } else if (active) {
        if (active.shadowRoot.activeElement !== active._box) active._box.focus();
      }
    },
    // Files in and out of the module's file system.
    writeFile(path, bytes) {
      const { FS } = elementState.module;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, bytes);
    },
    readFile(path) {
      const { FS } = elementState.module;
      return FS.analyzePath(path).exists ? FS.readFile(path) : null;
    },
  };
  // Keys that reach no field (the form's focus is on a button, or nowhere)
  // go to the form all the same, as the headless form takes them.
  const SHIFT = 1, CTRL = 2, ALT = 4;
  document.addEventListener('keydown', (e) => {
    if (e.defaultPrevented || openDialog() || e.target.closest?.('input, select, textarea')) return;
    e.preventDefault();
    const shift = (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0);
    if (e.key === 'Tab' && !(shift & (CTRL | ALT))) {
      session.tab(e.shiftKey);
    } else {
      session.pressKey(-1, e.keyCode, shift, e.key.length === 1 ? e.key.charCodeAt(0) : 0);
    }
    host.afterInput?.();
  });
  return host;
}
