// Presses in a worker, as many as fit in the time asked, over a few
// designs: the worked example, one with a refused text, one with a
// negative root. Answers {presses, seconds, checksum}.
import { loadPress } from './press.js';

const designs = [
  ['1', '12', '80', '24', '0.5', '20', '0.8', '25', '4', '8', '10', '6', '3', '0.0025', '5', '0.3', '100'],
  ['1', '12', '80', '24', '0.5', '20', '0.8', '25', '4', '8', '10', '6', '3', 'x', '5', '0.3', '100'],
  ['-1', '12', '80', '24', '0.5', '20', '0.8', '25', '4', '8', '10', '6', '3', '0.0025', '5', '0.3', '100'],
  ['0.5', '24', '85', '310', '1.2', '30', '0.9', '30', '5', '100', '16', '10', '4.5', '0.002', '10', '0.35', '95'],
];

self.onmessage = async (event) => {
  const { press } = await loadPress();
  const { seconds } = event.data;
  let presses = 0;
  let checksum = 0;
  // Warm up, then count.
  for (let k = 0; k < 2000; ++k) press(designs[k % designs.length], '.');
  const start = performance.now();
  const end = start + seconds * 1000;
  while (performance.now() < end) {
    for (let k = 0; k < 1000; ++k) {
      const outcome = press(designs[k % designs.length], '.');
      checksum += outcome.boxes.length + (outcome.results.length ? outcome.results[0].length : 0);
    }
    presses += 1000;
  }
  self.postMessage({ presses, seconds: (performance.now() - start) / 1000, checksum });
};
