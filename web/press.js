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

  // Result texts are short and ASCII, read byte by byte; a box may quote
  // any text.
  function text(pointer, length) {
    const heap = module.HEAPU8;
    if (length <= 64) {
      let ascii = '';
      for (let at = pointer; at < pointer + length; ++at) {
        const byte = heap[at];
        if (byte >= 0x80) return decoder.decode(heap.subarray(pointer, pointer + length));
        ascii += String.fromCharCode(byte);
      }
      return ascii;
    }
    return decoder.decode(heap.subarray(pointer, pointer + length));
  }

  // Writes `entry` as UTF-8 at `at`, no further than `end`; returns the
  // bytes written. ASCII, the usual case, byte by byte.
  function write(heap, entry, at, end) {
    for (let k = 0; k < entry.length; ++k) {
      const unit = entry.charCodeAt(k);
      if (unit >= 0x80) return encoder.encodeInto(entry, heap.subarray(at, end)).written;
      heap[at + k] = unit;
    }
    return entry.length;
  }

  // entries: the seventeen field texts, Edit1 first; separator: one ASCII
  // character. Returns {boxes: [{kind, text}], changesResults, results,
  // announcement}.
  function press(entries, separator) {
    // At most three bytes of UTF-8 for each UTF-16 unit.
    let capacity = 0;
    for (const entry of entries) capacity += entry.length * 3;
    const buffer = module._vantrel_entry_buffer(capacity);
    const lengths = module._vantrel_entry_lengths() >>> 2;
    // Read after the calls that may grow the memory.
    const heap = module.HEAPU8;
    const words = module.HEAPU32;
    let at = buffer;
    for (let k = 0; k < 17; ++k) {
      const written = write(heap, entries[k], at, buffer + capacity);
      words[lengths + k] = written;
      at += written;
    }
    const changesResults = module._vantrel_press(separator.charCodeAt(0)) === 1;
    const boxes = [];
    for (let k = 0, count = module._vantrel_box_count(); k < count; ++k)
      boxes.push({
        kind: module._vantrel_box_kind(k),
        text: text(module._vantrel_box_text(k), module._vantrel_box_length(k)),
      });
    const results = [];
    let announcement = '';
    if (changesResults) {
      for (let k = 0; k < 12; ++k)
        results.push(text(module._vantrel_result_text(k), module._vantrel_result_length(k)));
      const at = module._vantrel_announcement();
      announcement = text(at, module._vantrel_announcement_length());
    }
    return { boxes, changesResults, results, announcement };
  }
  return { press };
}
