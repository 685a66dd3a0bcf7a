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

function propertyOf(attribute) { return attribute.replace(/-/g, ''); }

const STYLE = `
:host { display: inline-block; font: 16px monospace; border: 1px solid #767676; padding: 2px 4px;
        min-width: 10ch; background: Field; color: FieldText; cursor: text; }
:host(:focus-within) { outline: 2px solid Highlight; }
:host(:state(refused)) { border-color: #c00; }
.box { white-space: pre; outline: none; caret-color: transparent; min-height: 1.2em; }
.box ::selection { background: transparent; }
.sel { background: Highlight; color: HighlightText; }
.caret { border-left: 2px solid currentColor; margin-left: -1px; margin-right: -1px; }
:host(:not(:focus-within)) .caret { border-left-color: transparent; }
:host(:not(:focus-within)) .sel { background: transparent; color: inherit; }
.live { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); }
dialog { font: 14px sans-serif; }
`;

class KivInputElement extends HTMLElement {
  static formAssociated = true;

  constructor() {
    super();
    this._internals = this.attachInternals();
    this._internals.role = 'textbox';
    const root = this.attachShadow({ mode: 'open', delegatesFocus: true });
    root.innerHTML = `<style>${STYLE}</style>
      <div class="box" part="box" contenteditable="true" spellcheck="false" autocapitalize="off"></div>
      <div class="live" role="status" aria-live="assertive"></div>
      <dialog part="dialog"><p class="prompt"></p><button class="ok">OK</button></dialog>`;
    this._box = root.querySelector('.box');
    this._live = root.querySelector('.live');
    this._dialog = root.querySelector('dialog');
    // OK by click, Enter or Space; Escape closes the dialog as well.
    const ok = root.querySelector('.ok');
    ok.addEventListener('click', () => this._dialog.close());
    this._dialog.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        this._dialog.close();
      }
    });
    this._index = -1;
    this._refusal = '';
    this._pendingBox = null;
    this._ready = null;
    this._attach();
  }

  connectedCallback() {
    if (!this._ready) {
      this._ready = sharedForm().then((state) => {
        this._state = state;
        this._index = state.form.addField(this.getAttribute('name') || this.id || `kivInput${state.elements.length + 1}`);
        state.elements[this._index] = this;
        for (const a of this.getAttributeNames()) this._putAttribute(a);
        this._initialText = this._form.text(this._index);
        new MutationObserver((records) => {
          for (const r of records) this._putAttribute(r.attributeName);
          this._render();
        }).observe(this, { attributes: true });
        this._updateName();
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
    this._form.put(this._index, 'Text', this._initialText);
    this._cleared();
    this._render();
  }

  formDisabledCallback(disabled) {
    if (!this._state) return;
    this._form.put(this._index, 'Enabled', disabled ? 'false' : 'true');
    this._box.contentEditable = disabled ? 'false' : 'true';
    this._render();
  }

  _updateName() {
    const label = [...(this._internals.labels || [])].map((l) => l.textContent.trim()).join(' ');
    if (label) this._internals.ariaLabel = label;
    this._internals.ariaDescription = `${this._form.get(this._index, 'TypeInput')} ${this._form.get(this._index, 'Mask')}`.trim();
  }

  // --- input ---------------------------------------------------------------------
  _attach() {
    const box = this._box;
    box.addEventListener('keydown', (e) => this._keyDown(e));
    box.addEventListener('keyup', (e) => this._keyUp(e));
    box.addEventListener('keypress', (e) => e.stopPropagation());
    box.addEventListener('beforeinput', (e) => this._beforeInput(e));
    box.addEventListener('compositionend', (e) => this._engine(() => this._form.paste(this._index, e.data || '')));
    box.addEventListener('paste', (e) => {
      if (!this._state || !this._form.pressKey) return;  // beforeinput has it
      e.preventDefault();
      this._engine(() => this._form.paste(this._index, e.clipboardData ? e.clipboardData.getData('text/plain') : ''));
    });
    box.addEventListener('copy', (e) => this._clipboardEvent(e, 'copy'));
    box.addEventListener('cut', (e) => this._clipboardEvent(e, 'cut'));
    box.addEventListener('mousedown', (e) => this._mouseDown(e));
    box.addEventListener('focus', () => {
      if (this._state && this._form.active() !== this._index) this._engine(() => this._form.focusField(this._index));
    });
  }

  _shift(e) { return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey || e.metaKey ? CTRL : 0) | (e.altKey ? ALT : 0); }

  _keyDown(e) {
    e.stopPropagation();
    if (!this._state || e.isComposing || e.keyCode === 229) return;  // the input method has the key
    const shift = this._shift(e);
    if (e.key === 'Tab' && !(shift & (CTRL | ALT))) {
      e.preventDefault();
      this._engine(() => this._form.tab(e.shiftKey));
      return;
    }
    // A form that takes whole keys (the scripted host's) has a clipboard of
    // its own: Ctrl+C, Ctrl+V and Ctrl+X are keys like the others there.
    if (this._form.pressKey) {
      e.preventDefault();
      const ch = e.key.length === 1 && !(shift & (CTRL | ALT)) ? e.key.charCodeAt(0) : (CHAR_KEYS[e.key] || 0);
      this._engine(() => this._form.pressKey(this._index, e.keyCode, shift, ch));
      return;
    }
    // Paste comes from the page's clipboard, through beforeinput.
    if (((shift & CTRL) && e.code === 'KeyV') || ((shift & SHIFT) && e.key === 'Insert')) return;
    // Copy and cut also reach the page's clipboard, through their events.
    if ((shift & CTRL) && (e.code === 'KeyC' || e.code === 'KeyX')) return;
    e.preventDefault();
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

  _keyUp(e) {
    e.stopPropagation();
    if (!this._state || e.isComposing || e.key === 'Tab' || this._form.pressKey) return;
    this._engine(() => this._form.keyUp(this._index, e.keyCode, this._shift(e)));
  }

  _beforeInput(e) {
    if (e.inputType === 'insertCompositionText') return;  // compositionend commits it
    e.preventDefault();
    if (!this._state) return;
    let text = null;
    if (e.inputType === 'insertFromPaste' || e.inputType === 'insertFromDrop' || e.inputType === 'insertReplacementText') {
      text = e.dataTransfer ? e.dataTransfer.getData('text/plain') : e.data;
    } else if (e.inputType === 'insertText') {
      text = e.data;
    }
    if (text) this._engine(() => this._form.paste(this._index, text));
  }

  _clipboardEvent(e, command) {
    e.preventDefault();
    this._engine(() => this._form.run(this._index, command));
    if (e.clipboardData) e.clipboardData.setData('text/plain', this._form.clipboard());
  }

  _mouseDown(e) {
    if (!this._state || e.button !== 0) return;
    e.preventDefault();
    const spans = [...this._box.querySelectorAll('[data-i]')];
    let pos = spans.length;
    for (const s of spans) {
      const r = s.getBoundingClientRect();
      if (e.clientX < r.left + r.width / 2) { pos = Number(s.dataset.i); break; }
    }
    this._box.focus();
    this._engine(() => this._form.click(this._index, pos, e.shiftKey));
    const move = (m) => {
      let p = spans.length;
      for (const s of spans) {
        const r = s.getBoundingClientRect();
        if (m.clientX < r.left + r.width / 2) { p = Number(s.dataset.i); break; }
      }
      this._form.dragTo(this._index, p);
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
    const active = this._state.elements[this._form.active()];
    const pending = this._state.elements.find((el) => el._pendingBox);
    if (pending) {
      pending._showDialog();
    } else if (active && active.shadowRoot.activeElement !== active._box) {
      active._box.focus();
    }
  }

  // --- the control's events and message boxes ------------------------------------
  _controlEvent(name, detail) {
    if (name === 'error') this._refused(detail.sMsgErr);
    if (name === 'change' && this._refusal && this._form.acceptable(this._index)) this._cleared();
    this.dispatchEvent(new CustomEvent(name, { detail, bubbles: true, composed: true }));
  }

  _messageBox(prompt, style, caption) {
    this._refused(prompt);
    this._pendingBox = { prompt, style, caption };
    return OK;
  }

  _refused(text) {
    this._refusal = text;
    this._internals.ariaInvalid = 'true';
    if (this._internals.states) this._internals.states.add('refused');
    this._internals.setValidity({ customError: true }, text || ' ', this._box);
    this._live.textContent = '';
    this._live.textContent = text;
  }

  _cleared() {
    this._refusal = '';
    this._internals.ariaInvalid = 'false';
    if (this._internals.states) this._internals.states.delete('refused');
    this._internals.setValidity({});
  }

  // The message box the control asked for, shown now that the engine has
  // answered it: OK brings the focus back to the field, its text selected.
  _showDialog() {
    const { prompt, caption } = this._pendingBox;
    this._pendingBox = null;
    this._dialog.querySelector('.prompt').textContent = prompt;
    this._dialog.setAttribute('aria-label', caption || document.title || 'KivInput');
    this._dialog.addEventListener('close', () => {
      const active = this._state.elements[this._form.active()] || this;
      active._box.focus();
      active._render();
    }, { once: true });
    this._dialog.showModal();
  }

  // --- drawing -----------------------------------------------------------------
  _render() {
    if (!this._state) return;
    const [text, anchor, caret] = this.editState;
    const begin = Math.min(anchor, caret), end = Math.max(anchor, caret);
    const parts = [];
    for (let i = 0; i <= text.length; i += 1) {
      if (i === caret) parts.push('<span class="caret"></span>');
      if (i < text.length) {
        const ch = text[i].replace(/&/g, '&amp;').replace(/</g, '&lt;');
        parts.push(`<span data-i="${i}"${i >= begin && i < end ? ' class="sel"' : ''}>${ch}</span>`);
      }
    }
    this._box.innerHTML = parts.join('') || '<span class="caret"></span>';
    this._internals.setFormValue(text);
    if (!this._refusal) {
      if (this._form.acceptable(this._index)) this._internals.setValidity({});
      else this._internals.setValidity({ customError: true }, 'The entry is not acceptable yet.', this._box);
    }
  }
}

customElements.define('kiv-input', KivInputElement);
export { KivInputElement };
