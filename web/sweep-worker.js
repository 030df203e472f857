// The sweep worker: vantrel-sweep's own reader, press and writer (the C++ of
// sweep/, compiled to sweep-module.wasm), run over a table the page hands
// over. The module is loaded on the first run only. One run at a time; a
// worker may take many in turn. To cancel a run, terminate the worker.
//
// Messages to the worker:
//   {type: 'run', arguments, table, previewRows, plot}
//     arguments    vantrel-sweep's options, as strings, never a FILE, -o,
//                  --plot or --threads: the worker runs one thread, adds
//                  the plot's options for `plot` and the table's name
//                  after "--".
//     table        null (the rows of --set and --vary alone), or
//                  {name, bytes}: the file's name (as vantrel-sweep's
//                  messages and its CSV-by-name rule see it) and its bytes
//                  (ArrayBuffer or Uint8Array), as the file holds them.
//     previewRows  how many rows of the output to split for showing (20;
//                  any number: a plot may ask for them all).
//     plot         null, or {x, y}: a plot of the results named by y (an
//                  array) against the quantity x, described by
//                  vantrel-sweep's --plot NAME.json.
//
// Messages from the worker:
//   {type: 'progress', rows}   rows written so far, after each block
//   {type: 'done', status, output, format, messages, preview, commandLine}
//     status       vantrel-sweep's exit status: 0 every row read, 1 some
//                  row unreadable, 2 a usage error, 3 a failure
//     output       ArrayBuffer: its standard output, byte for byte
//     format       'tsv' or 'csv': the output's format
//     messages     its standard error, as text
//     preview      {header: [names], rows: [[fields]]}: the output's header
//                  and first previewRows rows as the sweep's own rules of
//                  the format split them; null after a usage error
//     commandLine  the arguments run, after the program's name
//     plot         the plot's description (the JSON, parsed), or null
//   {type: 'failed', message}  the module could not be loaded or stopped;
//                              the next run loads it afresh
import createSweepModule from './sweep-module.mjs';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

let loading = null;

// The table goes into a folder of its own, the run's working folder, so
// that its name is the one the messages quote.
const FOLDER = '/table';
// Where vantrel-sweep describes the plot asked for.
const PLOT = '/plot.json';

// A name vantrel-sweep reads as a file: no folders, not an option.
function fileName(name) {
  const base = String(name || '').split('/').pop();
  return base && base !== '.' && base !== '..' && base !== '-' ? base : 'table.tsv';
}

function readPreview(module, rows) {
  const at = module._vantrel_sweep_preview(rows);
  const length = module._vantrel_sweep_preview_length();
  if (!length) return null;
  const bytes = module.HEAPU8.slice(at, at + length);
  const view = new DataView(bytes.buffer);
  let offset = 0;
  const number = () => {
    const value = view.getUint32(offset, true);
    offset += 4;
    return value;
  };
  const records = [];
  for (let r = number(); r > 0; --r) {
    const fields = [];
    for (let f = number(); f > 0; --f) {
      const size = number();
      fields.push(decoder.decode(bytes.subarray(offset, offset + size)));
      offset += size;
    }
    records.push(fields);
  }
  return { header: records[0] || [], rows: records.slice(1) };
}

function run(module, request) {
  const { FS } = module;
  FS.chdir('/');
  if (FS.analyzePath(FOLDER).exists) {
    for (const name of FS.readdir(FOLDER)) if (name !== '.' && name !== '..') FS.unlink(`${FOLDER}/${name}`);
  } else {
    FS.mkdir(FOLDER);
  }
  FS.chdir(FOLDER);
  const commandLine = ['--threads=1', ...request.arguments.map(String)];
  if (FS.analyzePath(PLOT).exists) FS.unlink(PLOT);
  if (request.plot)
    commandLine.push(`--plot=${PLOT}`, `--x=${request.plot.x}`, `--y=${request.plot.y.join(',')}`);
  if (request.table) {
    const name = fileName(request.table.name);
    FS.writeFile(name, new Uint8Array(request.table.bytes));
    commandLine.push('--', name);
  }

  const encoded = commandLine.map((argument) => encoder.encode(argument));
  const size = encoded.reduce((sum, bytes) => sum + bytes.length + 1, 0);
  const buffer = module._vantrel_sweep_arguments(size);
  const heap = module.HEAPU8;
  let at = buffer;
  for (const bytes of encoded) {
    heap.set(bytes, at);
    heap[at + bytes.length] = 0;
    at += bytes.length + 1;
  }
  module.onRows = (rows) => self.postMessage({ type: 'progress', rows });
  const status = module._vantrel_sweep_run();
  module.onRows = null;
  const output = FS.readFile('/output');
  const messages = decoder.decode(FS.readFile('/messages'));
  const preview = status === 2 ? null : readPreview(module, request.previewRows ?? 20);
  const format = preview && module._vantrel_sweep_output_csv() ? 'csv' : 'tsv';
  let plot = null;
  if (FS.analyzePath(PLOT).exists) {
    plot = JSON.parse(FS.readFile(PLOT, { encoding: 'utf8' }));
    FS.unlink(PLOT);
  }
  FS.unlink('/output');
  FS.unlink('/messages');
  for (const name of FS.readdir(FOLDER)) if (name !== '.' && name !== '..') FS.unlink(`${FOLDER}/${name}`);
  self.postMessage({ type: 'done', status, output: output.buffer, format, messages, preview, commandLine,
                     plot }, [output.buffer]);
}

self.onmessage = async (event) => {
  const request = event.data;
  if (!request || request.type !== 'run') return;
  try {
    loading ??= createSweepModule();
    run(await loading, request);
  } catch (error) {
    loading = null;
    self.postMessage({ type: 'failed', message: String(error && error.message ? error.message : error) });
  }
};
