// A 1,000-field form file opened in the web form runner (form-runner.html)
// beside the same file laid out as 1,000 native <input> elements by plain
// JavaScript (form-open-native.html), in one headless Chromium, in
// alternating rounds, measured two ways:
//
// - from navigation start: the page opened with ?form=, its scripts (for the
//   runner, its WebAssembly module too) fetched and compiled on the way;
// - in the loaded page: each page opened without a form and ready (the
//   runner's module compiled, its session made), then the file chosen with
//   its file picker (DOM.setFileInputFiles), from the picker's change event
//   to the frame painted after the first field takes the focus: reading the
//   file, laying it out and drawing it, on both sides.
//
//   node bench/web/run-form-open.mjs build/wasm/web [ROUNDS] [profile]
//
// With "profile", one more opening of the runner under the DevTools
// Profiler, and the functions that took the most of it (their own time).
//
// The form file: 20 columns of 50 date fields (version 2: no locale of its
// own, as the desktop benchmark's), each field's settings as a date field
// writes them, made by the scripted host's page (locale es-ES, today
// 1998-02-20, a KivInput given TypeInput 3, saved), then placed 1,400 twips apart across and 360 down,
// 1,290 x 300 twips each. Written once, served by the same 127.0.0.1 server
// as both pages, with "no-store": every navigation fetches the pages, the
// scripts, the file and (for the runner) the WebAssembly module again, and
// compiles the module again (no code cache on either side).
//
// Measured on each page, opened from about:blank, from its navigation start
// (performance.now()) to the frame after document.body.dataset.ready is set:
// the requestAnimationFrame after ready, and the task after it, when that
// frame has been painted; and from the picker's change event to the frame
// after the first field's focus, the same way. Prints the medians and their
// ratios.

import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage, runChecks } from '../../web/tests/checks.mjs';

const [webDir, roundsText, mode] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: run-form-open.mjs WEB_DIR [ROUNDS]');
  process.exit(2);
}
const ROUNDS = Number(roundsText || 15);
const COLUMNS = 20, ROWS = 50;
// Twips of one field and of the step between fields (as the Qt benchmark's).
const WIDTH = 1290, HEIGHT = 300, STEP_X = 1400, STEP_Y = 360, MARGIN = 120;
const here = dirname(fileURLToPath(import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), 'kiv-form-open-'));
const formFile = join(scratch, 'mil.json');
const page = await openPage(webDir, 'host-page.html', {
  ready: 'globalThis.kivHost !== undefined',
  // The whole form (about 1,900 x 1,250 pixels) in view: every field painted.
  windowSize: '2000,1400',
  files: { '/form-open-native.html': join(here, 'form-open-native.html'), '/mil.json': formFile },
});

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// On every new document: the time of ready and of the painted frame after it,
// to the binding.
const WATCH = `(() => {
  const watch = new MutationObserver(() => {
    if (!document.body || !document.body.dataset.ready) return;
    watch.disconnect();
    const ready = performance.now();
    requestAnimationFrame(() => setTimeout(() => {
      const painted = performance.now();
      globalThis.kivFormOpened(JSON.stringify({ ready, painted,
        fields: document.querySelectorAll('kiv-input, #form input').length,
        focused: (document.activeElement && document.activeElement.dataset.name) || '',
        status: (document.getElementById('status') || {}).textContent || '' }));
    }));
  });
  watch.observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-ready'] });
  // A file chosen in the loaded page: laid out when its first field has the focus.
  let picked = null;
  document.addEventListener('change', (e) => { if (e.target.id === 'picker') picked = performance.now(); }, true);
  document.addEventListener('focusin', (e) => {
    if (picked === null || !e.target.dataset || e.target.dataset.name !== 'txtFecha0') return;
    const start = picked;
    picked = null;
    const focused = performance.now();
    requestAnimationFrame(() => setTimeout(() => {
      globalThis.kivFormPicked(JSON.stringify({ focused: focused - start, painted: performance.now() - start,
        fields: document.querySelectorAll('kiv-input, #form input').length,
        status: (document.getElementById('status') || {}).textContent || '' }));
    }));
  }, true);
})();`;

// A profile's samples: by the script function that called into the module
// (and its caller), and each function's own time.
function report(what, painted, profile) {
  const own = new Map();
  const counts = new Map();
  for (const id of profile.samples) counts.set(id, (counts.get(id) || 0) + 1);
  for (const node of profile.nodes) {
    const f = node.callFrame;
    const key = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}:${f.lineNumber + 1}`;
    own.set(key, (own.get(key) || 0) + (counts.get(node.id) || 0));
  }
  const total = profile.samples.length;
  const parent = new Map();
  for (const node of profile.nodes) for (const c of node.children || []) parent.set(c, node);
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const caller = new Map();
  for (const [id, n] of counts) {
    let node = byId.get(id);
    const path = [];
    while (node) {
      const f = node.callFrame;
      if (f.url && !f.url.endsWith('.wasm') && !f.url.endsWith('kivinput-host-web.js')) {
        path.push(`${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}:${f.lineNumber + 1}`);
        if (path.length === 2) break;
      }
      node = parent.get(node.id);
    }
    const key = path.join(' < ') || '(none)';
    caller.set(key, (caller.get(key) || 0) + n);
  }
  console.log(`profile of one opening, ${what} (${painted.toFixed(0)} ms):`);
  console.log(' by the script functions that called into the module (and their callers):');
  for (const [key, n] of [...caller].sort((x, y) => y[1] - x[1]).slice(0, 12)) {
    console.log(`  ${((100 * n) / total).toFixed(1).padStart(5)}%  ${key}`);
  }
  console.log(' own time:');
  for (const [key, n] of [...own].sort((x, y) => y[1] - x[1]).slice(0, 20)) {
    console.log(`  ${((100 * n) / total).toFixed(1).padStart(5)}%  ${key}`);
  }
}

await runChecks(page, async ({ evaluate, send, on, origin, check }) => {
  try {
    // One date field's settings, as the field writes them (saved in the
    // module's own file system, in memory).
    await evaluate('globalThis.kivHost.ready');
    for (const line of ['locale es-ES', 'today 1998-02-20', 'caption "Mil fechas"', 'add kivinput txtFecha',
      'set txtFecha.TypeInput = 3', 'save /tmp/one.json']) {
      const { error } = await evaluate(`globalThis.kivHost.run(${JSON.stringify(line)}, 1)`);
      const written = await evaluate('globalThis.kivHost.output()');
      if (error || /^(error|failure) /m.test(written)) throw new Error(`${line}: ${error}${written}`);
    }
    const one = JSON.parse(Buffer.from(await evaluate("globalThis.kivHost.readFile('/tmp/one.json')"), 'base64').toString('utf8'));
    const date = one.controls[0];
    check('the file written: its version, a date field',
      [one.version, date.class, date.properties.find((p) => p.name === 'TypeInput')?.value], [2, 'KivInput', 3]);
    const controls = [];
    for (let i = 0; i < COLUMNS * ROWS; i += 1) {
      controls.push({ ...date, name: `txtFecha${i}`, left: MARGIN + (i % COLUMNS) * STEP_X,
        top: MARGIN + Math.floor(i / COLUMNS) * STEP_Y, width: WIDTH, height: HEIGHT });
    }
    writeFileSync(formFile, JSON.stringify({ ...one, controls }, null, 1));

    const opened = [];
    const picked = [];
    on('Runtime.bindingCalled', (p) => {
      if (p.name === 'kivFormOpened') opened.push(JSON.parse(p.payload));
      if (p.name === 'kivFormPicked') picked.push(JSON.parse(p.payload));
    });
    await send('Runtime.addBinding', { name: 'kivFormOpened' });
    await send('Runtime.addBinding', { name: 'kivFormPicked' });
    await send('Page.addScriptToEvaluateOnNewDocument', { source: WATCH });
    // From an empty page, so that neither side pays for taking down the
    // other's 1,000 fields.
    const open = async (path) => {
      await send('Page.navigate', { url: 'about:blank' });
      for (let i = 0; i < 100 && await evaluate('location.href').catch(() => '') !== 'about:blank'; i += 1) {
        await new Promise((r) => setTimeout(r, 20));
      }
      opened.length = 0;
      await send('Page.navigate', { url: `${origin}/${path}` });
      for (let i = 0; i < 600 && opened.length === 0; i += 1) await new Promise((r) => setTimeout(r, 50));
      if (opened.length === 0) throw new Error(`${path} was never laid out`);
      return opened[0];
    };
    const PAGES = { runner: 'form-runner.html?form=mil.json', native: 'form-open-native.html?form=mil.json' };
    // The page loaded without a form, then the file chosen with its picker.
    const pick = async (path) => {
      await open(path);
      const { root } = await send('DOM.getDocument', { depth: 0 });
      const { nodeId } = await send('DOM.querySelector', { nodeId: root.nodeId, selector: '#picker' });
      picked.length = 0;
      await send('DOM.setFileInputFiles', { nodeId, files: [formFile] });
      for (let i = 0; i < 600 && picked.length === 0; i += 1) await new Promise((r) => setTimeout(r, 50));
      if (picked.length === 0) throw new Error(`${path}: the picked file was never laid out`);
      return picked[0];
    };
    const LOADED = { runner: 'form-runner.html', native: 'form-open-native.html' };
    const samples = { runner: [], native: [], runnerReady: [], nativeReady: [], runnerPicked: [], nativePicked: [] };
    // A first round of each, not counted: the browser's own start-up.
    for (const [name, path] of Object.entries(PAGES)) {
      const first = await open(path);
      check(`${name}: every field laid out, the first focused, no error`,
        [first.fields, first.focused, first.status], [COLUMNS * ROWS, 'txtFecha0', '']);
      const chosen = await pick(LOADED[name]);
      check(`${name}, the file chosen in the loaded page: every field laid out, no error`,
        [chosen.fields, chosen.status], [COLUMNS * ROWS, '']);
    }
    for (let round = 0; round < ROUNDS; round += 1) {
      for (const name of round % 2 ? ['native', 'runner'] : ['runner', 'native']) {
        const r = await open(PAGES[name]);
        samples[name].push(r.painted);
        samples[`${name}Ready`].push(r.ready);
        samples[`${name}Picked`].push((await pick(LOADED[name])).painted);
      }
    }
    const [r, n] = [median(samples.runner), median(samples.native)];
    console.log(`1,000-field form file to the first painted frame, median of ${ROUNDS}: web runner ${r.toFixed(0)} ms, `
      + `native <input>s by JavaScript ${n.toFixed(0)} ms, ratio ${(r / n).toFixed(2)}×`);
    console.log(`to ready (laid out, before the frame): web runner ${median(samples.runnerReady).toFixed(0)} ms, `
      + `native ${median(samples.nativeReady).toFixed(0)} ms`);
    const [rp, np] = [median(samples.runnerPicked), median(samples.nativePicked)];
    console.log(`the same file chosen in the loaded page, to the first painted frame, median of ${ROUNDS}: `
      + `web runner ${rp.toFixed(0)} ms, native ${np.toFixed(0)} ms, ratio ${(rp / np).toFixed(2)}×`);
    if (mode === 'profile') {
      await send('Profiler.enable');
      await send('Profiler.setSamplingInterval', { interval: 200 });
      // One opening of each kind under the profiler.
      const profiled = async (what, action) => {
        await send('Profiler.start');
        const r = await action();
        const { profile } = await send('Profiler.stop');
        report(what, r.painted, profile);
      };
      await profiled('from navigation start', () => open(PAGES.runner));
      // Only the picked file's opening: the page is loaded first.
      await open(LOADED.runner);
      await profiled('chosen in the loaded page', async () => {
        const { root } = await send('DOM.getDocument', { depth: 0 });
        const { nodeId } = await send('DOM.querySelector', { nodeId: root.nodeId, selector: '#picker' });
        picked.length = 0;
        await send('DOM.setFileInputFiles', { nodeId, files: [formFile] });
        for (let i = 0; i < 600 && picked.length === 0; i += 1) await new Promise((r) => setTimeout(r, 50));
        return picked[0];
      });
    }
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
});
