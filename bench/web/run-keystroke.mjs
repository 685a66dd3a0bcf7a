// The keystroke benchmark page (keystroke.html) in headless Chromium: trusted
// keys (a digit, then Backspace) into <kiv-input> and into a native <input>
// with a date check, in alternating rounds, and their medians side by side.
//
//   node bench/web/run-keystroke.mjs build/wasm/web [ROUNDS]
//
// Prints the median time per keystroke of each and their ratio.

import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage, runChecks } from '../../web/tests/checks.mjs';

const [webDir, roundsText] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: run-keystroke.mjs WEB_DIR [ROUNDS]');
  process.exit(2);
}
const ROUNDS = Number(roundsText || 20);
const KEYS_PER_ROUND = 50;
const here = dirname(fileURLToPath(import.meta.url));
const page = await openPage(webDir, 'keystroke.html', {
  ready: "document.getElementById('kiv')._state !== undefined",
  files: { '/keystroke.html': join(here, 'keystroke.html') },
});

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

await runChecks(page, async ({ evaluate, press, click, check }) => {
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const target of round % 2 ? ['native', 'kiv'] : ['kiv', 'native']) {
      await click(`document.getElementById('${target}')`);
      await evaluate(`window.bench.target = '${target}'`);
      for (let i = 0; i < KEYS_PER_ROUND / 2; i += 1) {
        await press(String((i % 9) + 1));
        await press('Backspace');
      }
      await evaluate('window.bench.target = null');
    }
  }
  const { kiv, native } = await evaluate('window.bench.samples');
  // The keys did their work in both fields: the last digit was taken back.
  check('every keystroke was measured', [kiv.length, native.length], [ROUNDS * KEYS_PER_ROUND, ROUNDS * KEYS_PER_ROUND]);
  const [k, n] = [median(kiv), median(native)];
  console.log(`keystroke with rendering, median of ${kiv.length}: <kiv-input> ${(k * 1000).toFixed(0)} µs, `
    + `native <input> with a date check ${(n * 1000).toFixed(0)} µs, ratio ${(k / n).toFixed(2)}×`);
  const p90 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.9)];
  console.log(`90th percentile: <kiv-input> ${(p90(kiv) * 1000).toFixed(0)} µs, native ${(p90(native) * 1000).toFixed(0)} µs`);
});
