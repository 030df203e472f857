// The page's sweep: the rows, set and vary rows and formats become
// vantrel-sweep's arguments, which the sweep worker (sweep-worker.js) runs
// with the program's own C++; this script only shows what comes back and
// offers the output, as it came, for download.
//
// When a run ends, the section (#sweep) receives a 'sweepdone' event whose
// detail is the worker's 'done' message (see sweep-worker.js) with the
// output as a Uint8Array.
import { separatorOf } from './main.js';
import { plotRequest, plotWords } from './sweep-plot.js';
import texts from './window-texts.js';

const PREVIEW_ROWS = 20;
// Standard error can run to a line per row; the page shows the first ones.
const MESSAGE_LINES = 200;

const $ = (id) => document.getElementById(id);
const section = $('sweep');
const form = $('sweep-form');
const fileInput = $('sweep-file');
const paste = $('sweep-paste');
const grid = $('sweep-grid');
const format = $('sweep-format');
const delimiter = $('sweep-delimiter');
const outputFormat = $('sweep-output-format');
const outputDelimiter = $('sweep-output-delimiter');
const separator = $('sweep-separator');
const values = $('sweep-values');
const command = $('sweep-command');
const runButton = $('sweep-run');
const cancelButton = $('sweep-cancel');
const downloadButton = $('sweep-download');
const status = $('sweep-status');
const messages = $('sweep-messages');
const previewBox = $('sweep-preview-box');
const preview = $('sweep-preview');

const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === 'decimal');
separator.value = separatorOf(part ? part.value : '.');

let worker = null;
let running = false;
let rowsDone = 0;
let lastStatusAt = 0;
let result = null; // {bytes, name, type}
let rowNumber = 0;

function source() {
  return form.querySelector('input[name="sweep-from"]:checked').value;
}

function quantityOptions(select) {
  texts.inputNames.forEach((name, k) => {
    const option = document.createElement('option');
    option.value = name;
    option.textContent = `${name}: ${texts.inputCaptions[k]}`;
    select.append(option);
  });
}

function labelled(labelText, control) {
  const id = `${control.id}`;
  const label = document.createElement('label');
  label.htmlFor = id;
  label.className = 'sweep-label';
  label.textContent = labelText;
  const cell = document.createElement('div');
  cell.className = 'sweep-cell';
  cell.append(label, control);
  return cell;
}

function textInput(id, value, extraClass) {
  const input = document.createElement('input');
  input.type = 'text';
  input.id = id;
  input.value = value;
  input.spellcheck = false;
  input.autocapitalize = 'off';
  if (extraClass) input.className = extraClass;
  return input;
}

// One set or vary row; `quantity` and `text` fill it.
function addRow(kind, quantity, text) {
  const n = ++rowNumber;
  const row = document.createElement('fieldset');
  row.className = `sweep-row sweep-${kind}`;
  row.dataset.kind = kind;
  const legend = document.createElement('legend');
  legend.textContent = kind === 'set' ? 'Set' : 'Vary';
  const select = document.createElement('select');
  select.id = `sweep-row${n}-quantity`;
  select.className = 'sweep-quantity';
  quantityOptions(select);
  if (quantity) select.value = quantity;
  row.append(legend, labelled('Quantity', select));
  if (kind === 'set') {
    row.append(labelled('Entry text', textInput(`sweep-row${n}-text`, text ?? '', 'sweep-text')));
  } else {
    row.append(labelled('From', textInput(`sweep-row${n}-from`, '', 'sweep-from sweep-short')),
               labelled('To', textInput(`sweep-row${n}-to`, '', 'sweep-to sweep-short')),
               labelled('Count', textInput(`sweep-row${n}-count`, '', 'sweep-count sweep-short')));
    const log = document.createElement('input');
    log.type = 'checkbox';
    log.id = `sweep-row${n}-log`;
    log.className = 'sweep-log';
    const logLabel = document.createElement('label');
    logLabel.htmlFor = log.id;
    logLabel.textContent = 'Geometric';
    const cell = document.createElement('div');
    cell.className = 'sweep-cell sweep-check';
    cell.append(log, logLabel);
    row.append(cell);
  }
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'sweep-remove';
  remove.textContent = 'Remove';
  remove.setAttribute('aria-label', `Remove this ${kind} row`);
  remove.addEventListener('click', () => {
    row.remove();
    showCommand();
    $(kind === 'set' ? 'sweep-add-set' : 'sweep-add-vary').focus();
  });
  row.append(remove);
  grid.append(row);
  showCommand();
  return row;
}

function gridArguments() {
  const list = [];
  for (const row of grid.querySelectorAll('.sweep-row')) {
    const name = row.querySelector('.sweep-quantity').value;
    if (row.dataset.kind === 'set') {
      list.push(`--set=${name}=${row.querySelector('.sweep-text').value}`);
    } else {
      const range = ['from', 'to', 'count'].map((k) => row.querySelector(`.sweep-${k}`).value).join(':');
      list.push(`--vary=${name}=${range}${row.querySelector('.sweep-log').checked ? ':log' : ''}`);
    }
  }
  return list;
}

// vantrel-sweep's options for what the form says, in its own words.
function sweepArguments() {
  const list = [];
  if (source() !== 'grid') {
    if (format.value) list.push(`--format=${format.value}`);
    if (delimiter.value) list.push(`--delimiter=${delimiter.value}`);
  }
  if (outputFormat.value) list.push(`--output-format=${outputFormat.value}`);
  if (outputDelimiter.value) list.push(`--output-delimiter=${outputDelimiter.value}`);
  if (values.value !== 'shown') list.push(`--values=${values.value}`);
  if (separator.value && separator.value !== '.') list.push(`--decimal-separator=${separator.value}`);
  return list.concat(gridArguments());
}

function tableName() {
  if (source() === 'file') return fileInput.files[0] ? fileInput.files[0].name : null;
  if (source() === 'paste') return format.value === 'csv' || delimiter.value ? 'pasted.csv' : 'pasted.tsv';
  return null;
}

function shellWord(word) {
  return /^[A-Za-z0-9_@%+=:,./-]+$/.test(word) ? word : `'${word.replaceAll("'", "'\\''")}'`;
}

function showCommand() {
  const name = tableName();
  const words = ['vantrel-sweep', ...sweepArguments(), ...plotWords()];
  if (name) words.push(name.startsWith('-') ? `./${name}` : name);
  command.textContent = words.map(shellWord).join(' ');
}

function say(text) {
  status.textContent = text;
}

function rowsText(rows) {
  return `${rows.toLocaleString('en-US')} ${rows === 1 ? 'row' : 'rows'}`;
}

function setRunning(now) {
  running = now;
  runButton.disabled = now;
  cancelButton.disabled = !now;
  section.setAttribute('aria-busy', String(now));
}

function showMessages(text) {
  const lines = text.split('\n');
  if (lines.at(-1) === '') lines.pop();
  const shown = lines.slice(0, MESSAGE_LINES);
  if (lines.length > shown.length) shown.push(`(${lines.length - shown.length} more lines)`);
  messages.textContent = shown.join('\n');
  messages.hidden = lines.length === 0;
}

function showPreview(table, rows) {
  preview.tHead.replaceChildren();
  preview.tBodies[0].replaceChildren();
  if (!table) {
    previewBox.hidden = true;
    return;
  }
  const head = preview.tHead.insertRow();
  for (const name of table.header) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = name;
    head.append(cell);
  }
  for (const fields of table.rows) {
    const line = preview.tBodies[0].insertRow();
    for (const field of fields) line.insertCell().textContent = field;
  }
  $('sweep-preview-caption').textContent = rows <= table.rows.length
    ? `The result: all ${rowsText(table.rows.length)}`
    : `The result: the first ${rowsText(table.rows.length)} of ${rowsText(rows)}`;
  previewBox.hidden = false;
}

function downloadName(name, kind) {
  const base = name ? name.replace(/\.(csv|tsv|tab|txt)$/i, '') : 'sweep';
  return `${base || 'sweep'}-results.${kind}`;
}

function finish(message) {
  setRunning(false);
  const output = new Uint8Array(message.output);
  rowsDone = Math.max(rowsDone, 0);
  const name = downloadName(tableName(), message.format);
  result = {
    bytes: output,
    name,
    type: message.format === 'csv' ? 'text/csv' : 'text/tab-separated-values',
  };
  downloadButton.disabled = message.status === 2;
  showMessages(message.messages);
  showPreview(message.preview, rowsDone);
  const ends = {
    0: `Done: ${rowsText(rowsDone)}, every row read.`,
    1: `Done: ${rowsText(rowsDone)}; some rows could not be read (vantrel-sweep's exit status 1, the messages below).`,
    2: "Not started: vantrel-sweep refused the options or the table (exit status 2, the message below).",
    3: `Stopped after ${rowsText(rowsDone)}: the sweep failed (exit status 3, the message below).`,
  };
  say(ends[message.status] ?? `Ended with exit status ${message.status}.`);
  section.dispatchEvent(new CustomEvent('sweepdone', { detail: { ...message, output } }));
}

function stopWorker() {
  if (worker) worker.terminate();
  worker = null;
}

async function tableBytes() {
  if (source() === 'file') {
    const file = fileInput.files[0];
    return file ? new Uint8Array(await file.arrayBuffer()) : null;
  }
  if (source() === 'paste') return new TextEncoder().encode(paste.value);
  return null;
}

async function start() {
  if (running) return;
  const name = tableName();
  if (source() === 'file' && !name) {
    say('Choose a table file first, or paste a table, or give every quantity by set and vary rows.');
    fileInput.focus();
    return;
  }
  setRunning(true);
  result = null;
  downloadButton.disabled = true;
  rowsDone = 0;
  lastStatusAt = performance.now();
  showMessages('');
  showPreview(null, 0);
  say('Sweeping…');
  let bytes;
  try {
    bytes = await tableBytes();
  } catch (error) {
    setRunning(false);
    say(`The file cannot be read: ${error.message}`);
    return;
  }
  if (!worker) {
    worker = new Worker('sweep-worker.js', { type: 'module' });
    worker.onerror = (event) => {
      event.preventDefault();
      stopWorker();
      setRunning(false);
      say('The sweep could not start: its module did not load.');
    };
  }
  worker.onmessage = (event) => {
    const message = event.data;
    if (message.type === 'progress') {
      rowsDone = message.rows;
      // A screen reader hears the count now and then, not every block.
      const now = performance.now();
      if (now - lastStatusAt > 1000) {
        lastStatusAt = now;
        say(`Sweeping… ${rowsText(rowsDone)} done.`);
      }
    } else if (message.type === 'done') {
      finish(message);
    } else if (message.type === 'failed') {
      stopWorker();
      setRunning(false);
      say(`The sweep stopped: ${message.message}`);
    }
  };
  worker.postMessage({
    type: 'run',
    arguments: sweepArguments(),
    table: bytes ? { name, bytes } : null,
    previewRows: PREVIEW_ROWS,
    plot: plotRequest(),
  }, bytes ? [bytes.buffer] : []);
}

function cancel() {
  if (!running) return;
  stopWorker();
  setRunning(false);
  say(`Cancelled after ${rowsText(rowsDone)}.`);
  runButton.focus();
}

function download() {
  if (!result) return;
  const url = URL.createObjectURL(new Blob([result.bytes], { type: result.type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = result.name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Each quantity neither set nor varied gets a set row with the text of its
// field in the window.
function fillFromWindow() {
  const given = new Set([...grid.querySelectorAll('.sweep-quantity')].map((select) => select.value));
  let first = null;
  texts.inputNames.forEach((name, k) => {
    if (given.has(name)) return;
    const row = addRow('set', name, document.getElementById(texts.fields[k]).value);
    first ??= row;
  });
  if (first) first.querySelector('select').focus();
}

fileInput.addEventListener('change', () => {
  if (fileInput.files.length) $('sweep-from-file').checked = true;
  showCommand();
});
paste.addEventListener('input', () => {
  if (paste.value) $('sweep-from-paste').checked = true;
  showCommand();
});
form.addEventListener('input', showCommand);
form.addEventListener('change', showCommand);
$('sweep-add-set').addEventListener('click', () => addRow('set').querySelector('select').focus());
$('sweep-add-vary').addEventListener('click', () => addRow('vary').querySelector('select').focus());
$('sweep-fill').addEventListener('click', fillFromWindow);
form.addEventListener('submit', (event) => {
  event.preventDefault();
  start();
});
cancelButton.addEventListener('click', cancel);
downloadButton.addEventListener('click', download);
showCommand();
section.dataset.ready = 'true';
