// A page's HostSession (kivinput-host-web.js, loaded before this module):
// the scripted host's form, its fields drawn by <kiv-input> elements that the
// page makes for it. Shared by the driver's page (host-page.js) and the form
// runner (form-runner.js).
//
//   const host = await openSession();
//   host.checked('runLine', () => host.session.runLine('add kivinput txtA', 1));
//   await host.sync(layOut);   // layOut(host) makes the elements when the fields changed

// --- the form's layout ----------------------------------------------------------
const TWIPS_PER_PIXEL = 15;  // 1440 twips an inch at 96 pixels an inch
function px(twips) { return `${Math.round(twips / TWIPS_PER_PIXEL)}px`; }

// An OLE colour as CSS: a system colour (high bit set) as the page's own.
const SYSTEM_COLOURS = { 5: 'Field', 8: 'FieldText', 15: 'ButtonFace', 18: 'ButtonText', 13: 'Highlight',
  14: 'HighlightText', 17: 'GrayText', 0: 'Canvas', 1: 'Canvas', 2: 'Canvas', 4: 'Canvas', 7: 'CanvasText' };
function cssColour(ole) {
  const c = ole >>> 0;
  if (c & 0x80000000) return SYSTEM_COLOURS[c & 0xff] || '';
  return `rgb(${c & 0xff}, ${(c >>> 8) & 0xff}, ${(c >>> 16) & 0xff})`;
}

// A CSS string: its quotes, backslashes and line breaks escaped, so that no
// text of the file ends the declaration it stands in.
function cssString(text) {
  return `"${String(text).replace(/["\\\n\r\f]/g, (c) => `\\${c.charCodeAt(0).toString(16)} `)}"`;
}

function cssFont(font) {
  if (!font) return '';
  return `${font.italic ? 'italic ' : ''}${font.bold ? 'bold ' : ''}${Number(font.size)}pt ${cssString(font.name)}, Tahoma, sans-serif`;
}

// An element's inline style in one attribute (one parse, where a property
// set at a time made a large form slower to lay out): its place, then its
// font and colours when the control has them.
function styleText(c, { font = '', color = '', background = '' } = {}) {
  let text = `left: ${px(c.left)}; top: ${px(c.top)}; width: ${px(c.width)}; height: ${px(c.height)};`;
  if (font) text += ` font: ${font};`;
  if (color) text += ` color: ${color};`;
  if (background) text += ` background: ${background};`;
  return text;
}

// A button's caption from its name: "cmdAceptar" shows "Aceptar".
function buttonText(name) { return name.replace(/^(cmd|btn)(?=[A-Z0-9])/, ''); }

// The elements where the form places its controls, in `formDiv` (positioned
// relative; its children absolute): a label names the field after it, a
// button's click is the form's. Returns the layout (HostSession::Layout).
export async function layOutForm(host, formDiv) {
  formDiv.replaceChildren();
  host.clearFields();
  const layout = JSON.parse(host.checked('layout', () => host.session.layout()));
  let right = 0, bottom = 0, marginX = Infinity, marginY = Infinity;
  let waitingLabel = null;
  const ready = [];
  for (const c of layout.controls) {
    let el;
    let style;
    if (c.kind === 'label') {
      el = document.createElement('label');
      el.textContent = c.caption;
      style = { font: cssFont(c.font) };
      waitingLabel = el;
    } else if (c.kind === 'field') {
      el = document.createElement('kiv-input');
      el.id = `field-${c.field}`;
      el.setAttribute('name', c.name);
      style = { font: cssFont(c.font), color: cssColour(c.foreColor), background: cssColour(c.backColor) };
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
        host.afterInput?.();
      });
      waitingLabel = null;
    }
    el.dataset.name = c.name;
    el.setAttribute('style', styleText(c, style));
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
  return layout;
}

// --- the session -----------------------------------------------------------------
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
  return elementState.elements.find((el) => el._dialogOpen) || null;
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
