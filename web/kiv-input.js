// <kiv-input>: the field in a web page, a form-associated custom element over
// the WebAssembly module (kivinput-web.js, loaded before this script). The
// engine owns the text, the selection and the caret; the element draws them
// and hands the engine every key, paste and composition.
//
// Attributes are the control's properties, hyphens between words:
// type-input="date", min-date-var="bom", allow-msg-box="false". Events are
// the control's, dispatched on the element as CustomEvents whose detail the
// listener may change (keydown, keyup: keyCode and shift; keypress: keyAscii;
// change; error: sCodErr and sMsgErr); what the listener leaves in detail goes
// back to the control.

const OK = 1;
// Modifier bits as the control's key events carry them.
const SHIFT = 1, CTRL = 2, ALT = 4;
// Keys whose keypress carries a character code of their own.
const CHAR_KEYS = { Backspace: 8, Enter: 13, Escape: 27 };
// The engine's commands whose key the browser follows with a clipboard event.
const CLIPBOARD_COMMANDS = new Set(['copy', 'cut', 'paste']);
// The context menu: the engine's commands, as the other front ends offer them.
const MENU = [['undo', 'Undo'], ['redo', 'Redo'], null, ['cut', 'Cut'], ['copy', 'Copy'], ['paste', 'Paste'],
  ['delete', 'Delete'], null, ['selectall', 'Select All']];
// Keys a virtual keyboard sends as beforeinput only: [keyCode, character].
const INPUT_KEYS = { deleteContentBackward: [8, 8], deleteContentForward: [46, 0] };
// Attributes of every element, never a property of the control.
const PAGE_ATTRIBUTES = new Set(['id', 'class', 'style', 'name', 'tabindex', 'disabled', 'role', 'slot',
  'hidden', 'title', 'lang', 'dir', 'form']);

let shared = null;  // { module, form, elements: [] }

// A page that serves the fields itself (the scripted host's page) sets
// globalThis.kivInputPage = { module: a promise of its module, form(module,
// state): the object the elements call in place of a WebForm }.
function sharedForm() {
  if (!shared) {
    const page = globalThis.kivInputPage;
    shared = (page ? page.module : globalThis.KivInputModule()).then((module) => {
      const state = { module, form: null, elements: [] };
      const form = page ? page.form(module, state) : new module.WebForm();
      state.form = form;
      // No exception goes back into the engine (dispatchEvent already keeps
      // a listener's to the page): it is reported on the console and the
      // event goes on as if it had none.
      const guarded = (action, fallback) => {
        try {
          return action();
        } catch (e) {
          console.error('<kiv-input> listener:', e);
          return fallback;
        }
      };
      form.setHandler({
        event: (index, name, detail) => guarded(() => state.elements[index]._controlEvent(name, detail)),
        messageBox: (index, prompt, style, caption) =>
          guarded(() => state.elements[index]._messageBox(prompt, style, caption), OK),
      });
      return state;
    });
  }
  return shared;
}

// The labels of the fields connected in one turn, found in one pass over
// each tree's labels (the element's own labels list searches the whole tree
// for each field: a form of many fields opened in quadratic time). Kept
// until that turn's promise jobs are done.
let connecting = null;
function connectingLabels(el) {
  if (!connecting) {
    connecting = new Map();
    queueMicrotask(() => { connecting = null; });
  }
  const root = el.getRootNode();
  let labels = connecting.get(root);
  if (!labels) {
    labels = new Map();
    for (const label of root.querySelectorAll('label')) {
      const control = label.control;
      if (!control) continue;
      if (!labels.has(control)) labels.set(control, []);
      labels.get(control).push(label);
    }
    connecting.set(root, labels);
  }
  return labels.get(el) || [];
}

// One observer of every field's attributes (one each made a form of many
// fields slower to open): each field's changed attributes are put, in the
// order they changed, and then it is drawn; a field that throws is reported
// and the others go on, as with observers of their own.
let attributeObserver = null;
function observeAttributes(el) {
  if (!attributeObserver) {
    attributeObserver = new MutationObserver((records) => {
      const changed = new Map();
      for (const r of records) {
        if (!changed.has(r.target)) changed.set(r.target, []);
        changed.get(r.target).push(r.attributeName);
      }
      for (const [field, names] of changed) {
        try {
          for (const name of names) field._putAttribute(name);
          field._render();
        } catch (e) {
          reportError(e);
        }
      }
    });
  }
  attributeObserver.observe(el, { attributes: true });
}

function propertyOf(attribute) { return attribute.replace(/-/g, ''); }

// System colours throughout: the field follows the page's colour scheme
// (color-scheme: light dark and the reader's preference give the dark one).
const STYLE = `
:host { display: inline-block; position: relative; font: 16px monospace; border: 1px solid GrayText;
        border-radius: 2px; padding: 2px 4px; min-width: 10ch; background: Field; color: FieldText; cursor: text;
        vertical-align: middle; }
:host(:focus-within) { outline: 2px solid Highlight; outline-offset: 1px; }
:host(:state(refused)) { border-color: light-dark(#c00, #ff7b72); }
:host(:disabled) { color: GrayText; cursor: default; background: light-dark(#f2f2f2, #2a2a2a); }
.box { white-space: pre; outline: none; caret-color: transparent; min-height: 1.2em; line-height: 1.2em; }
.box::selection, .box ::selection { background: transparent; }
.sel { background: Highlight; color: HighlightText; }
.caret { border-left: 2px solid currentColor; margin-left: -1px; margin-right: -1px; }
:host(:not(:focus-within)) .caret { border-left-color: transparent; }
:host(:not(:focus-within)) .sel { background: transparent; color: inherit; }
:host(:state(inactive)) .caret { border-left-color: transparent; }
:host(:state(inactive)) .sel { background: light-dark(#c8c8c8, #4f4f4f); color: inherit; }
.live { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); }
dialog { font: 14px sans-serif; background: Canvas; color: CanvasText; border: 1px solid GrayText;
         border-radius: 4px; padding: 1em 1.2em; min-width: 16em; max-width: 30em; }
dialog::backdrop { background: rgb(0 0 0 / 25%); }
dialog .caption { margin: 0 0 .6em; font-weight: bold; }
dialog .prompt { margin: 0 0 1em; white-space: pre-wrap; }
dialog .ok { display: block; margin-left: auto; min-width: 6em; }
.menu { position: absolute; z-index: 10; display: flex; flex-direction: column; min-width: 11em; padding: 4px 0;
        font: 13px sans-serif; background: Canvas; color: CanvasText; border: 1px solid GrayText;
        box-shadow: 0 2px 6px rgb(0 0 0 / 30%); cursor: default; }
.menu[hidden] { display: none; }
.menu button { all: unset; padding: 3px 16px; }
.menu button:focus, .menu button:hover { background: Highlight; color: HighlightText; }
.menu button[disabled] { color: GrayText; background: none; }
.menu hr { border: none; border-top: 1px solid GrayText; margin: 3px 0; width: 100%; }
`;

// One stylesheet shared by every element's shadow root (a <style> of its own
// where a page cannot adopt one).
let sheet = null;
function adoptStyle(root) {
  if (sheet === null) {
    sheet = false;
    if ('adoptedStyleSheets' in Document.prototype && typeof CSSStyleSheet.prototype.replaceSync === 'function') {
      sheet = new CSSStyleSheet();
      sheet.replaceSync(STYLE);
    }
  }
  if (sheet) {
    root.adoptedStyleSheets = [sheet];
  } else {
    const style = document.createElement('style');
    style.textContent = STYLE;
    root.append(style);
  }
}

// Parsed once, cloned by every element: the box; the live region, the
// message box and the context menu, made on the field's first use.
function template(html) {
  const t = document.createElement('template');
  t.innerHTML = html;
  return t;
}
let parts = null;
function templates() {
  if (!parts) {
    parts = {
      field: template(`<div class="box" part="box" role="textbox" aria-multiline="false" contenteditable="true"
        spellcheck="false" autocapitalize="off"></div>`),
      extras: template(`<div class="live" role="status" aria-live="assertive"></div><dialog part="dialog"><p class="caption"></p><p class="prompt"></p><button class="ok">OK</button></dialog>
      <div class="menu" part="menu" role="menu" tabindex="-1" hidden>${MENU.map((m) => (m
    ? `<button role="menuitem" tabindex="-1" data-command="${m[0]}">${m[1]}</button>`
    : '<hr role="separator">')).join('')}</div>`),
    };
  }
  return parts;
}

class KivInputElement extends HTMLElement {
  static formAssociated = true;

  constructor() {
    super();
    this._internals = this.attachInternals();
    const root = this.attachShadow({ mode: 'open', delegatesFocus: true });
    adoptStyle(root);
    root.append(templates().field.content.cloneNode(true));
    this._box = root.querySelector('.box');
    this._live = null;
    this._dialogEl = null;
    this._menuEl = null;
    // What the box shows: the text alone while the field has no focus; with
    // it, the text runs and the caret; and the engine's state they were
    // drawn from (null: draw anew).
    this._plain = null;
    this._runs = null;
    this._caretSpan = null;
    this._drawn = null;
    this._formValue = null;
    this._validityShown = null;
    this._index = -1;
    this._disabled = false;
    this._restored = null;
    this._composing = false;
    this._keyCommand = null;
    this._refusal = '';
    this._pendingBox = null;
    this._ready = null;
    this._listening = false;
    this._attach();
  }

  // The live region, the message box and the context menu, made when first
  // needed (the field's first focus, or a look at them): an opened form's
  // fields are light until a clerk comes to them.
  get _dialog() { return this._extras()._dialogEl; }
  get _menu() { return this._extras()._menuEl; }
  /** Whether this field's message box is open. */
  get _dialogOpen() { return this._dialogEl !== null && this._dialogEl.open; }

  _extras() {
    if (this._dialogEl) return this;
    const root = this.shadowRoot;
    root.append(templates().extras.content.cloneNode(true));
    this._live = root.querySelector('.live');
    const dialog = root.querySelector('dialog');
    const menu = root.querySelector('.menu');
    this._dialogEl = dialog;
    this._menuEl = menu;
    // OK by click, Enter or Space; Escape closes the dialog as well.
    const ok = dialog.querySelector('.ok');
    ok.addEventListener('click', () => this._closeDialog());
    dialog.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        this._closeDialog();
      } else if (e.key === 'Tab') {
        // One button: Tab stays on OK, as in a message box (the browser
        // would take the focus out of the page).
        e.preventDefault();
        ok.focus();
      }
    });
    dialog.addEventListener('cancel', (e) => {
      e.preventDefault();
      this._closeDialog();
    });
    menu.addEventListener('click', (e) => {
      const item = e.target.closest('[data-command]');
      if (item && !item.disabled) this._menuCommand(item.dataset.command);
    });
    menu.addEventListener('keydown', (e) => {
      e.stopPropagation();
      const items = [...menu.querySelectorAll('[data-command]:not([disabled])')];
      const at = items.indexOf(this.shadowRoot.activeElement);
      if (e.key === 'Escape' || e.key === 'Tab') {
        e.preventDefault();
        this._closeMenu(true);
      } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        e.preventDefault();
        const next = items[(at + (e.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length];
        if (next) next.focus();
      }
    });
    menu.addEventListener('focusout', (e) => {
      if (!e.relatedTarget || !menu.contains(e.relatedTarget)) this._closeMenu(false);
    });
    return this;
  }

  connectedCallback() {
    if (!this._ready) {
      this._ready = sharedForm().then((state) => {
        this._state = state;
        this._index = state.form.addField(this.getAttribute('name') || this.id || `kivInput${state.elements.length + 1}`);
        state.elements[this._index] = this;
        for (const a of this.getAttributeNames()) this._putAttribute(a);
        this._initialText = this._form.text(this._index);
        if (this._disabled) this._applyDisabled();
        this._applyRestored();
        observeAttributes(this);
        this._aria('ariaInvalid', 'false');
        this._updateName(connectingLabels(this));
        this._render();
        this.dispatchEvent(new Event('kiv-ready'));
      });
    }
  }

  get _form() { return this._state.form; }
  /** Resolves when the engine holds the field. */
  get ready() { return this._ready; }

  // --- properties --------------------------------------------------------------
  _putAttribute(attribute) {
    if (PAGE_ATTRIBUTES.has(attribute) || attribute.startsWith('aria-') || attribute.startsWith('data-')) return;
    const value = this.getAttribute(attribute);
    if (value === null) return;
    const failure = this._form.put(this._index, propertyOf(attribute), value);
    if (failure) console.warn(`<kiv-input> ${attribute}="${value}": ${failure}`);
  }

  /** A property of the control by name ("Text", "TypeInput", ...), as text. */
  getProperty(name) { return this._call((f) => f.get(this._index, name)); }
  /** Puts a property of the control by name; throws the control's refusal. */
  setProperty(name, value) {
    const failure = this._call((f) => f.put(this._index, name, String(value)));
    if (failure) throw new Error(failure);
    this._render();
  }

  _call(action) {
    const result = action(this._form);
    const error = this._state.module.lastError();
    if (error) throw new Error(error);
    return result;
  }

  get value() { return this._form.text(this._index); }
  set value(text) { this.setProperty('Text', text); }
  /** Whether the entry is acceptable now (no event, no message box). */
  get acceptable() { return this._form.acceptable(this._index); }
  get form() { return this._internals.form; }
  get labels() { return this._internals.labels; }
  get validity() { return this._internals.validity; }
  get validationMessage() { return this._internals.validationMessage; }
  get willValidate() { return this._internals.willValidate; }
  checkValidity() { return this._internals.checkValidity(); }
  reportValidity() { return this._internals.reportValidity(); }
  /** The text the engine shows and its selection: [text, anchor, caret]. */
  get editState() {
    return [this._form.text(this._index), this._form.anchor(this._index), this._form.caret(this._index)];
  }

  formResetCallback() {
    if (!this._state) return;
    this._form.put(this._index, 'Text', this._initialText);
    this._cleared();
    this._render();
  }

  // The browser gives back the text a history navigation or an autofill
  // left (the form value is the text): put as the control's Text, so the
  // control's own rules apply. Kept until the engine holds the field.
  formStateRestoreCallback(state) {
    this._restored = typeof state === 'string' ? state : null;
    if (this._state) this._applyRestored();
  }

  _applyRestored() {
    if (this._restored === null || this._restored === undefined) return;
    const failure = this._form.put(this._index, 'Text', this._restored);
    if (failure) console.warn(`<kiv-input> restoring "${this._restored}": ${failure}`);
    this._restored = null;
    this._render();
  }

  // Disabled (its own attribute or a disabled fieldset): the engine's
  // Enabled, and out of the page's tab order.
  formDisabledCallback(disabled) {
    this._disabled = disabled;
    if (this._state) this._applyDisabled();
  }

  _applyDisabled() {
    this._form.put(this._index, 'Enabled', this._disabled ? 'false' : 'true');
    this._box.contentEditable = this._disabled ? 'false' : 'true';
    this._aria('ariaDisabled', this._disabled ? 'true' : 'false');
    if (this._disabled) this._closeMenu(false);
    this._render();
  }

  get disabled() { return this.hasAttribute('disabled'); }
  set disabled(on) { this.toggleAttribute('disabled', Boolean(on)); }

  // The textbox a screen reader meets is the box that takes the focus: it
  // has the name, the description and the states (the element is its frame).
  _aria(property, value) { this._box[property] = value; }

  _updateName(labels = this._internals.labels) {
    const label = [...(labels || [])].map((l) => l.textContent.trim()).join(' ');
    if (label) this._aria('ariaLabel', label);
    const accepts = this._form.accepts(this._index);
    this._aria('ariaDescription', this._refusal ? `${accepts}. ${this._refusal}` : accepts);
  }

  // --- input ---------------------------------------------------------------------
  // A field's mouse and focus listeners from the start; the rest, which
  // only a focused box hears (keys, input, composition, the clipboard, the
  // focus leaving), from its first focus on (a form of many fields opens
  // with a fifth of the listeners).
  _attach() {
    const box = this._box;
    box.addEventListener('mousedown', (e) => this._mouseDown(e));
    box.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      if (this._state && !this._disabled) this._openMenu(e.clientX, e.clientY);
    });
    box.addEventListener('focus', () => {
      this._listen();
      this._extras();
      this._watchWindow();
      if (this._state && this._form.active() !== this._index) this._engine(() => this._form.focusField(this._index));
      else this._render();
    });
  }

  _listen() {
    if (this._listening) return;
    this._listening = true;
    const box = this._box;
    box.addEventListener('keydown', (e) => this._keyDown(e));
    box.addEventListener('keyup', (e) => this._keyUp(e));
    box.addEventListener('keypress', (e) => e.stopPropagation());
    box.addEventListener('beforeinput', (e) => this._beforeInput(e));
    box.addEventListener('input', (e) => this._input(e));
    box.addEventListener('compositionstart', () => {
      this._composing = true;
      this._drawn = null;  // the browser draws the composition in the box
    });
    box.addEventListener('compositionend', (e) => this._compositionEnd(e));
    box.addEventListener('copy', (e) => this._clipboardEvent(e, 'copy'));
    box.addEventListener('cut', (e) => this._clipboardEvent(e, 'cut'));
    box.addEventListener('paste', (e) => this._paste(e));
    // The focus leaves the page's fields: to a native element, or to nothing
    // (a click outside every field). Not when it goes into this field's own
    // dialog or menu, into another field (its focus tells the engine), or
    // when the window loses the keyboard (the field keeps the focus: see
    // _watchWindow).
    box.addEventListener('focusout', (e) => {
      const to = e.relatedTarget;
      if (!this._state || this._pendingBox || this._dialogOpen || this._form.pressKey) return;  // (its own focus)
      if (to && (this.shadowRoot.contains(to) || to instanceof KivInputElement)) return;
      if (!document.hasFocus()) return;
      if (this._form.active() === this._index) this._engine(() => this._form.focusPage());
    });
  }

  // The window losing the keyboard (the browser's window or tab left for
  // another, another application taking it) is the engine's deactivation,
  // no focus move of the form: the field keeps the focus, no check runs, and
  // it shows what the engine has of it (not focused: no caret, its
  // selection drawn inactive); the window back is the activation. Watched
  // once for all the page's fields, from the first focus of one.
  _watchWindow() {
    const state = this._state;
    if (!state || state.windowWatched || typeof state.form.windowActivated !== 'function') return;
    state.windowWatched = true;
    const activated = (active) => {
      const form = state.form;
      const any = state.elements.find((el) => el);
      if (!any) return;
      any._engine(() => form.windowActivated(active));
      if (state.shownInactive) state.shownInactive._showInactive(false);
      const field = form.active();
      const el = state.elements[field];
      state.shownInactive = el && !form.focused(field) ? el : null;
      if (state.shownInactive) state.shownInactive._showInactive(true);
    };
    window.addEventListener('blur', (e) => { if (e.target === window) activated(false); });
    window.addEventListener('focus', (e) => { if (e.target === window) activated(true); });
  }

  _showInactive(on) {
    if (this._internals.states) this._internals.states[on ? 'add' : 'delete']('inactive');
  }

  _shift(e) { return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey || e.metaKey ? CTRL : 0) | (e.altKey ? ALT : 0); }

  _keyDown(e) {
    e.stopPropagation();
    if (!this._state || e.isComposing || e.keyCode === 229) return;  // the input method has the key
    if (this._form.pressKey) {
      this._wholeKey(e);
      return;
    }
    // Tab is the page's: the browser moves the focus in the page's order, and
    // the focus events tell the engine (a refusal brings the focus back).
    if (e.key === 'Tab') return;
    const shift = this._shift(e);
    // The engine runs its shortcuts in KeyDown. A copy, cut or paste key
    // keeps its default, so that the browser's clipboard event follows
    // with the page's clipboard (see _clipboardEvent and _paste).
    const command = this._state.module.WebForm.commandForKey(e.keyCode, shift);
    this._keyCommand = CLIPBOARD_COMMANDS.has(command) ? command : null;
    // The menu key and Shift+F10 keep theirs too: the browser's contextmenu.
    const menuKey = e.key === 'ContextMenu' || (e.key === 'F10' && shift === SHIFT);
    if (!this._keyCommand && !menuKey) e.preventDefault();
    this._form.takeClipboardWritten();
    this._form.takePasteAsked();
    this._engine(() => {
      this._form.keyDown(this._index, e.keyCode, shift);
      const unit = e.key.length === 1 && !(shift & (CTRL | ALT)) ? e.key : null;
      if (unit !== null) {
        for (let i = 0; i < unit.length; i += 1) this._form.char(this._index, unit.charCodeAt(i));
      } else if (CHAR_KEYS[e.key] !== undefined && !(shift & (CTRL | ALT))) {
        this._form.char(this._index, CHAR_KEYS[e.key]);
      }
    });
  }

  // A form that takes whole keys (the scripted host's, pressKey: KeyDown,
  // the character and KeyUp at once) moves the focus itself on Tab, and its
  // clipboard is its own: Ctrl+C, Ctrl+V and Ctrl+X are keys like the others.
  _wholeKey(e) {
    e.preventDefault();
    const shift = this._shift(e);
    if (e.key === 'Tab' && !(shift & (CTRL | ALT))) {
      this._engine(() => this._form.tab(e.shiftKey));
      return;
    }
    const ch = e.key.length === 1 && !(shift & (CTRL | ALT)) ? e.key.charCodeAt(0) : (CHAR_KEYS[e.key] || 0);
    this._engine(() => this._form.pressKey(this._index, e.keyCode, shift, ch));
  }

  _keyUp(e) {
    e.stopPropagation();
    if (!this._state || e.isComposing || e.key === 'Tab' || this._form.pressKey) return;
    this._engine(() => this._form.keyUp(this._index, e.keyCode, this._shift(e)));
  }

  // What the browser would edit itself goes to the engine instead: text
  // (a virtual keyboard, a drop, a spelling replacement) through its paste,
  // undo and redo as its own commands. Composition text is drawn by the
  // browser while it lasts; compositionend commits it.
  _beforeInput(e) {
    if (e.inputType === 'insertCompositionText') return;
    e.preventDefault();
    if (!this._state || this._composing) return;
    this._runInput(e);
  }

  // An edit the browser made itself with no beforeinput announcing it (the
  // page's execCommand: undo, redo, insertText, delete ...): it has changed
  // the box behind the engine. The engine's edit runs instead, as if it had
  // been announced, and the box is drawn anew from the engine.
  _input(e) {
    if (!this._state || this._composing || e.inputType === 'insertCompositionText') return;
    this._drawn = null;
    if (!this._runInput(e)) this._render();
  }

  // An input event's edit as the engine's: undo and redo its commands, the
  // deletions and line breaks its keys, text through its paste (its filter,
  // KeyPress for every character). False when there was nothing to run.
  _runInput(e) {
    const type = e.inputType;
    if (type === 'historyUndo' || type === 'historyRedo') {
      this._engine(() => this._form.run(this._index, type === 'historyUndo' ? 'undo' : 'redo'));
      return true;
    }
    if (INPUT_KEYS[type]) {
      const [keyCode, unit] = INPUT_KEYS[type];
      this._engine(() => {
        this._form.keyDown(this._index, keyCode, 0);
        if (unit) this._form.char(this._index, unit);
        this._form.keyUp(this._index, keyCode, 0);
      });
      return true;
    }
    let text = null;
    if (type === 'insertFromPaste' || type === 'insertFromDrop' || type === 'insertReplacementText') {
      text = e.dataTransfer ? e.dataTransfer.getData('text/plain') : e.data;
    } else if (type === 'insertText') {
      text = e.data;
    }
    if (!text) return false;
    this._engine(() => this._form.paste(this._index, text));
    return true;
  }

  _compositionEnd(e) {
    this._composing = false;
    this._drawn = null;
    if (!this._state) return;
    if (e.data) this._engine(() => this._form.paste(this._index, e.data));
    else this._render();  // a cancelled composition: the engine's text again
  }

  // Copy and cut: after their key the engine has run them already (or its
  // KeyDown listener took the key away); from the browser's menu they run
  // now. The page's clipboard gets what the engine wrote, if it wrote.
  _clipboardEvent(e, command) {
    e.preventDefault();
    if (!this._state) return;
    if (this._keyCommand === command) this._keyCommand = null;
    else this._engine(() => this._form.run(this._index, command));
    if (this._form.takeClipboardWritten() && e.clipboardData) {
      e.clipboardData.setData('text/plain', this._form.clipboard());
    }
  }

  // The page's clipboard text, through the engine's paste (its filter and
  // KeyPress for every character): after a paste key only when the engine's
  // KeyDown ran the paste.
  _paste(e) {
    e.preventDefault();
    if (!this._state) return;
    const fromKey = this._keyCommand === 'paste';
    this._keyCommand = null;
    if (fromKey && !this._form.takePasteAsked()) return;
    const text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
    if (text) this._engine(() => this._form.paste(this._index, text));
  }

  // --- the context menu: the engine's commands, enabled as CanRun says -----------
  _openMenu(x, y) {
    const menu = this._menu;
    for (const item of menu.querySelectorAll('[data-command]')) {
      const on = this._form.canRun(this._index, item.dataset.command);
      item.setAttribute('aria-disabled', on ? 'false' : 'true');
      item.disabled = !on;
    }
    menu.hidden = false;
    const r = this.getBoundingClientRect();
    // Opened by a key the browser gives no pointer position: under the field.
    const byKey = x === 0 && y === 0;
    menu.style.left = `${byKey ? 0 : x - r.left}px`;
    menu.style.top = `${byKey ? r.height : y - r.top}px`;
    const first = menu.querySelector('[data-command]:not([disabled])');
    (first || menu).focus();
  }

  _closeMenu(refocus) {
    if (!this._menuEl || this._menuEl.hidden) return;
    this._menuEl.hidden = true;
    if (refocus) this._box.focus();
  }

  async _menuCommand(command) {
    this._closeMenu(true);
    if (command === 'copy' || command === 'cut') {
      // Through the browser's clipboard event, which runs the engine's command.
      if (document.execCommand(command)) return;
      this._engine(() => this._form.run(this._index, command));
      if (this._form.takeClipboardWritten() && navigator.clipboard) await navigator.clipboard.writeText(this._form.clipboard());
      return;
    }
    if (command === 'paste') {
      const text = navigator.clipboard ? await navigator.clipboard.readText().catch(() => '') : '';
      if (text) this._engine(() => this._form.paste(this._index, text));
      return;
    }
    this._engine(() => this._form.run(this._index, command));
  }

  _mouseDown(e) {
    if (!this._state || e.button !== 0) return;
    e.preventDefault();
    const pos = this._positionAt(e.clientX);
    this._box.focus();
    this._engine(() => this._form.click(this._index, pos, e.shiftKey));
    const move = (m) => {
      this._form.dragTo(this._index, this._positionAt(m.clientX));
      this._render();
    };
    const up = () => { window.removeEventListener('mousemove', move); window.removeEventListener('mouseup', up); };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  }

  // One engine operation from the page, then the drawing, the focus and the
  // dialog a refusal asked for, in that order.
  _engine(action) {
    this._call(action);
    const failure = this._form.takeFailure();
    if (failure) console.error(`<kiv-input>: ${failure}`);
    for (const el of this._state.elements) el._render();
    // The page's focus where the engine has it (back on a field that refused
    // to let it go), before the dialog opens: closing it comes back there.
    const active = this._state.elements[this._form.active()];
    if (active && active.shadowRoot.activeElement !== active._box && !active._dialogOpen) active._box.focus();
    const pending = this._state.elements.find((el) => el._pendingBox);
    if (pending) pending._showDialog();
  }

  // --- the control's events and message boxes ------------------------------------
  _controlEvent(name, detail) {
    if (name === 'error') this._refused(detail.sMsgErr);
    this.dispatchEvent(new CustomEvent(name, { detail, bubbles: true, composed: true }));
  }

  _messageBox(prompt, style, caption) {
    this._refused(prompt);
    this._pendingBox = { prompt, style, caption };
    return OK;
  }

  _refused(text) {
    this._extras();
    this._refusal = text;
    this._refusedText = this._form.text(this._index);
    this._aria('ariaInvalid', 'true');
    if (this._internals.states) this._internals.states.add('refused');
    this._internals.setValidity({ customError: true }, text || ' ', this._box);
    this._validityShown = null;
    this._live.textContent = '';
    this._live.textContent = text;
    this._updateName();
  }

  _cleared() {
    this._refusal = '';
    this._aria('ariaInvalid', 'false');
    if (this._internals.states) this._internals.states.delete('refused');
    this._internals.setValidity({});
    this._validityShown = null;
    this._updateName();
  }

  // The message box the control asked for, shown now that the engine has
  // answered it: OK brings the focus back to the field, its text selected.
  _showDialog() {
    const { prompt, caption } = this._pendingBox;
    this._pendingBox = null;
    const title = caption || document.title || 'KivInput';
    this._dialog.querySelector('.caption').textContent = title;
    this._dialog.querySelector('.prompt').textContent = prompt;
    this._dialog.setAttribute('aria-label', title);
    this._dialog.showModal();
  }

  // OK: the focus goes back at once where the engine has it (the field that
  // refused, its text selected), never later: the dialog's close event comes
  // in a task of its own, after keys the user may have typed meanwhile.
  _closeDialog() {
    if (!this._dialogOpen) return;
    this._dialogEl.close();
    const active = this._state.elements[this._form.active()];
    if (active) {
      active._box.focus();
      active._render();
    }
  }

  // --- drawing -----------------------------------------------------------------
  _render() {
    if (!this._state) return;
    const [text, anchor, caret] = this.editState;
    this._draw(text, anchor, caret);
    // The page's selection follows the engine's while the field has the
    // focus: the browser's copy and cut see it, and so do screen readers.
    if (this.shadowRoot.activeElement === this._box && !this._composing) {
      const selection = document.getSelection();
      if (selection) selection.setBaseAndExtent(...this._nodeAt(anchor), ...this._nodeAt(caret));
    }
    if (text !== this._formValue) {
      this._internals.setFormValue(text);
      this._formValue = text;
    }
    if (this._refusal && text !== this._refusedText) this._cleared();  // the refusal was of the text before
    if (!this._refusal) {
      const acceptable = this._form.acceptable(this._index);
      if (acceptable !== this._validityShown) {
        if (acceptable) this._internals.setValidity({});
        else this._internals.setValidity({ customError: true }, 'The entry is not acceptable yet.', this._box);
        this._validityShown = acceptable;
      }
    }
  }

  // The box. With the focus in the field (its box, dialog or menu): the text
  // before the selection, the selection (a "sel" span), the text after it,
  // and the caret (an empty span) at the selection's start or end, where the
  // engine has it. Without: the text alone, as the runs look unfocused (no
  // selection shown, no caret), so that a form of many fields opens with the
  // least to style and lay out. Only what changed since the last drawing is
  // touched; nothing when the engine's state is the one drawn.
  _draw(text, anchor, caret) {
    const drawn = this._drawn;
    const focused = this.shadowRoot.activeElement !== null;
    if (!focused) {
      if (drawn && !drawn.runs && drawn.text === text) return;
      if (!this._plain) this._plain = document.createTextNode('');
      if (!drawn || drawn.runs) this._box.replaceChildren(this._plain);
      if (this._plain.data !== text) this._plain.data = text;
      this._drawn = { text, anchor, caret, runs: false };
      return;
    }
    if (drawn && drawn.runs && drawn.text === text && drawn.anchor === anchor && drawn.caret === caret) return;
    const begin = Math.min(anchor, caret), end = Math.max(anchor, caret);
    let runs = this._runs;
    if (!runs) {
      const sel = document.createElement('span');
      sel.className = 'sel';
      runs = { before: document.createTextNode(''), sel, selected: sel.appendChild(document.createTextNode('')),
        after: document.createTextNode('') };
      this._runs = runs;
      this._caretSpan = document.createElement('span');
      this._caretSpan.className = 'caret';
    }
    // Anew: first, after the text alone, or after a composition the browser
    // drew in the box.
    if (!drawn || !drawn.runs) this._box.replaceChildren(runs.before, runs.sel, runs.after);
    const put = (node, value) => { if (node.data !== value) node.data = value; };
    put(runs.before, text.slice(0, begin));
    put(runs.selected, text.slice(begin, end));
    put(runs.after, text.slice(end));
    const at = caret === begin ? runs.sel : runs.after;
    if (this._caretSpan.nextSibling !== at) this._box.insertBefore(this._caretSpan, at);
    this._drawn = { text, anchor, caret, begin, end, runs: true };
  }

  // The text node and offset of a place in the drawn text (`char`: of the
  // character that begins there).
  _nodeAt(position, char = false) {
    if (!this._drawn.runs) return [this._plain, position];
    const { begin, end } = this._drawn;
    if (char ? position < begin : position <= begin) return [this._runs.before, position];
    if (char ? position < end : position <= end) return [this._runs.selected, position - begin];
    return [this._runs.after, position - end];
  }

  // The place in the text a pointer's x falls nearest to: before the first
  // character whose middle is right of it, or the end.
  _positionAt(x) {
    if (!this._drawn) return 0;
    const { text } = this._drawn;
    const range = document.createRange();
    for (let i = 0; i < text.length; i += 1) {
      const [node, offset] = this._nodeAt(i, true);
      range.setStart(node, offset);
      range.setEnd(node, offset + 1);
      const r = range.getBoundingClientRect();
      if (x < r.left + r.width / 2) return i;
    }
    return text.length;
  }
}

customElements.define('kiv-input', KivInputElement);
export { KivInputElement };
