// The window as a page: reads the fields, hands them to the press and shows
// what the window would show, the boxes one at a time.
import { loadPress, DOMAIN_ERROR } from './press.js';
import texts from './window-texts.js';

// The language's decimal mark when it is one ASCII character, else "."
// (the entry rule works on single bytes).
export function separatorOf(decimalMark) {
  return decimalMark.length === 1 && decimalMark.charCodeAt(0) <= 0x7f ? decimalMark : '.';
}

// The browser's language, which the page's own default locale need not follow.
function decimalSeparator() {
  const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5)
    .find((p) => p.type === 'decimal');
  return separatorOf(part ? part.value : '.');
}

const fields = texts.fields.map((id) => document.getElementById(id));
const results = texts.results.map((id) => document.getElementById(id));
const calculate = document.getElementById('BitBtn1');
const form = document.getElementById('entries');
const box = document.getElementById('box');
const boxTitle = document.getElementById('box-title');
const boxText = document.getElementById('box-text');
const notice = document.getElementById('notice');

let separator = decimalSeparator();
window.addEventListener('languagechange', () => {
  separator = decimalSeparator();
});

// One box, modal; resolves when it is closed (OK, Enter, Escape).
function showBox(title, text) {
  return new Promise((resolve) => {
    boxTitle.textContent = title;
    boxText.textContent = text;
    box.addEventListener('close', () => resolve(), { once: true });
    box.showModal();
    document.getElementById('box-ok').focus();
  });
}

function announce(message) {
  // A change of text is what a live region reports.
  notice.textContent = '';
  requestAnimationFrame(() => {
    notice.textContent = message;
  });
}

let pressing = false;

async function pressCalculate(press) {
  if (pressing) return;
  pressing = true;
  try {
    const outcome = press(fields.map((field) => field.value), separator);
    for (const shown of outcome.boxes)
      await showBox(shown.kind === DOMAIN_ERROR ? texts.domainErrorBoxTitle : texts.errorBoxTitle,
                    shown.text);
    if (outcome.changesResults) {
      outcome.results.forEach((text, k) => {
        results[k].textContent = text;
      });
      announce(outcome.announcement);
    }
  } finally {
    pressing = false;
    calculate.focus();
  }
}

const { press } = await loadPress();
form.addEventListener('submit', (event) => {
  event.preventDefault();
  pressCalculate(press);
});
document.documentElement.dataset.ready = 'true';
// For the load-time benchmark, and any browser's performance panel.
performance.mark('vantrel-interactive');

if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').catch(() => {});
