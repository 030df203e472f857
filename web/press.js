// The press in the module: texts in, the window's boxes and result texts
// out. Nothing here computes; it only moves UTF-8 in and out of the module.
import createPressModule from './press-module.mjs';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The box kinds, in the module's numbering.
export const DOMAIN_ERROR = 0;
export const ERROR = 1;

export async function loadPress() {
  const module = await createPressModule();
  const text = (pointer, length) => decoder.decode(module.HEAPU8.subarray(pointer, pointer + length));

  // entries: the seventeen field texts, Edit1 first; separator: one ASCII
  // character. Returns {boxes: [{kind, text}], changesResults, results}.
  function press(entries, separator) {
    const bytes = entries.map((entry) => encoder.encode(entry));
    const total = bytes.reduce((sum, b) => sum + b.length, 0);
    const buffer = module._vantrel_entry_buffer(total);
    const lengths = module._vantrel_entry_lengths() >>> 2;
    let at = buffer;
    bytes.forEach((b, k) => {
      module.HEAPU8.set(b, at);
      at += b.length;
      module.HEAPU32[lengths + k] = b.length;
    });
    const changesResults = module._vantrel_press(separator.charCodeAt(0)) === 1;
    const boxes = [];
    for (let k = 0, count = module._vantrel_box_count(); k < count; ++k)
      boxes.push({
        kind: module._vantrel_box_kind(k),
        text: text(module._vantrel_box_text(k), module._vantrel_box_length(k)),
      });
    const results = [];
    if (changesResults)
      for (let k = 0; k < 12; ++k)
        results.push(text(module._vantrel_result_text(k), module._vantrel_result_length(k)));
    return { boxes, changesResults, results };
  }
  return { press };
}
