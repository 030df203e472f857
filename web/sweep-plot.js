// The sweep's plot: the choice of x and of the results in the sweep's form
// becomes the worker's plot request, and the description that comes back
// with the results (vantrel-sweep's own, see plot.js) is drawn below them.
import texts from './window-texts.js';
import { showPlot } from './plot.js';

const $ = (id) => document.getElementById(id);
const section = $('sweep');
const xChoice = $('sweep-plot-x');
const results = $('sweep-plot-results');
const figure = $('sweep-plot');

texts.inputNames.forEach((name, k) => {
  const option = document.createElement('option');
  option.value = name;
  option.textContent = `${name}: ${texts.inputCaptions[k]}`;
  xChoice.append(option);
});
texts.resultNames.forEach((name, k) => {
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.id = `sweep-plot-y-${name}`;
  box.value = name;
  const label = document.createElement('label');
  label.htmlFor = box.id;
  label.textContent = `${name}: ${texts.resultCaptions[k]}`;
  const item = document.createElement('div');
  item.className = 'sweep-check';
  item.append(box, label);
  results.append(item);
});

// The quantity along x: the one chosen, else the first vary row's.
function xQuantity() {
  if (xChoice.value) return xChoice.value;
  const vary = document.querySelector('#sweep-grid .sweep-vary .sweep-quantity');
  return vary ? vary.value : null;
}

// What the worker is asked to plot, or null: no result chosen, or no x.
export function plotRequest() {
  const y = [...results.querySelectorAll('input:checked')].map((box) => box.value);
  const x = xQuantity();
  return y.length && x ? { x, y } : null;
}

// The plot's options on the command line: a picture by gnuplot.
export function plotWords() {
  const plot = plotRequest();
  return plot ? ['--plot=plot.png', `--x=${plot.x}`, `--y=${plot.y.join(',')}`] : [];
}

let removePlot = null;

function clear() {
  if (removePlot) removePlot();
  removePlot = null;
  figure.hidden = true;
}

$('sweep-form').addEventListener('submit', clear);
section.addEventListener('sweepdone', async (event) => {
  clear();
  const description = event.detail.plot;
  if (!description) {
    if (results.querySelector('input:checked') && !xQuantity()) {
      // Results chosen, but nothing to draw them against.
      const said = document.createElement('p');
      said.textContent = 'No plot: choose the quantity along x, as no quantity is varied.';
      removePlot = () => figure.replaceChildren();
      figure.replaceChildren(said);
      figure.hidden = false;
    }
    return;
  }
  figure.hidden = false;
  removePlot = await showPlot(figure, description);
  figure.dataset.drawn = 'true';
});
