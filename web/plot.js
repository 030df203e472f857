// The plot of a sweep, drawn with uPlot from the description that
// vantrel-sweep's own code writes (--plot NAME.json): which axes, units,
// scale, curves, looks and note the plot has is decided there, for the page
// and gnuplot alike. This only puts that description into uPlot's terms and
// the page's colours.

// The chart library and its stylesheet are loaded with the first plot, not
// with the page.
let chartLibrary = null;
function loadChart() {
  chartLibrary ??= Promise.all([
    import('./uplot.mjs'),
    new Promise((resolve, reject) => {
      const sheet = document.createElement('link');
      sheet.rel = 'stylesheet';
      sheet.href = 'uplot.css';
      sheet.addEventListener('load', resolve, { once: true });
      sheet.addEventListener('error', () => reject(new Error('uplot.css did not load')), { once: true });
      document.head.append(sheet);
    }),
  ]).then(([module]) => module.default);
  return chartLibrary;
}

// The description's dash patterns (solid, dashes, dots, dash-dot,
// dash-dot-dot) in CSS pixels.
const DASHES = [[], [12, 6], [2, 4], [12, 4, 2, 4], [12, 4, 2, 4, 2, 4]];

// The description's point shapes: open circle, square, triangle, triangle
// down, diamond, pentagon, then plus, cross and star; centred on (x, y),
// `r` from the centre to a corner.
function addShape(path, shape, x, y, r) {
  const polygon = (corners, turn) => {
    for (let k = 0; k <= corners; ++k) {
      const angle = turn + (2 * Math.PI * k) / corners;
      const px = x + r * Math.sin(angle);
      const py = y - r * Math.cos(angle);
      if (k === 0) path.moveTo(px, py);
      else path.lineTo(px, py);
    }
  };
  const spokes = (count, turn) => {
    for (let k = 0; k < count; ++k) {
      const angle = turn + (Math.PI * k) / count;
      path.moveTo(x - r * Math.sin(angle), y + r * Math.cos(angle));
      path.lineTo(x + r * Math.sin(angle), y - r * Math.cos(angle));
    }
  };
  switch (shape) {
    case 0: path.moveTo(x + r, y); path.arc(x, y, r, 0, 2 * Math.PI); break;
    case 1: polygon(4, Math.PI / 4); break;
    case 2: polygon(3, 0); break;
    case 3: polygon(3, Math.PI); break;
    case 4: polygon(4, 0); break;
    case 5: polygon(5, 0); break;
    case 6: spokes(2, 0); break;
    case 7: spokes(2, Math.PI / 4); break;
    default: spokes(4, 0); break;
  }
}

// One x for every curve: the curve sets' x merged in order, an x that a set
// holds twice taking two places. A curve's value is undefined where only
// other sets have a point (uPlot joins across those) and null where it has
// a gap, from its point before the gap to its point after it (uPlot leaves
// out the line between those).
export function alignedData(description) {
  const sets = description.sets;
  const at = sets.map(() => 0);
  const places = sets.map((set) => new Uint32Array(set.x.length));
  const xs = [];
  for (;;) {
    let least = Infinity;
    for (let s = 0; s < sets.length; ++s)
      if (at[s] < sets[s].x.length && sets[s].x[at[s]] < least) least = sets[s].x[at[s]];
    if (least === Infinity) break;
    for (let s = 0; s < sets.length; ++s)
      if (at[s] < sets[s].x.length && sets[s].x[at[s]] === least) places[s][at[s]++] = xs.length;
    xs.push(least);
  }
  const data = [xs];
  for (const curve of description.curves) {
    const ys = sets[curve.set].y[curve.column];
    const place = places[curve.set];
    const values = new Array(xs.length);
    for (let k = 0; k < ys.length; ++k) {
      values[place[k]] = ys[k];
      if (k > 0 && (ys[k] === null || ys[k - 1] === null))
        for (let between = place[k - 1] + 1; between < place[k]; ++between) values[between] = null;
    }
    data.push(values);
  }
  return data;
}

// Ticks of a logarithmic axis of -x: 1, 2 and 5 times the powers of ten
// between -max and -min, negated.
function minusLogSplits(u, axis, min, max) {
  const splits = [];
  const low = -max;
  const high = -min;
  for (let power = Math.floor(Math.log10(low)); power <= Math.ceil(Math.log10(high)); ++power)
    for (const m of [1, 2, 5]) {
      const value = m * 10 ** power;
      if (value >= low * (1 - 1e-12) && value <= high * (1 + 1e-12)) splits.push(-value);
    }
  return splits.reverse();
}

function xScale(description) {
  const { scale, low, high } = description.x;
  const scaleOptions = { time: false };
  if (scale === 'log') Object.assign(scaleOptions, { distr: 3, log: 10 });
  else if (scale === 'log-of-minus')
    Object.assign(scaleOptions, { distr: 100, fwd: (v) => -Math.log10(-v), bwd: (v) => -(10 ** -v) });
  // The ends of the points, as gnuplot's range; one value is widened.
  if (low === null) scaleOptions.range = [0, 1];
  else if (low < high) scaleOptions.range = [low, high];
  return scaleOptions;
}

const scaleKey = (panel, axis) => `y${panel}-${axis}`;

// Tick values in the language's digits; very large and small ones with a
// power of ten, as gnuplot writes them.
function tickValues() {
  const plain = new Intl.NumberFormat(navigator.language, { maximumSignificantDigits: 6 });
  const mantissa = new Intl.NumberFormat(navigator.language, { maximumSignificantDigits: 4 });
  return (u, splits) => splits.map((v) => {
    if (v == null) return '';
    const size = Math.abs(v);
    if (v === 0 || (size >= 1e-3 && size < 1e6)) return plain.format(v);
    const power = Math.floor(Math.log10(size) + 1e-9);
    return `${mantissa.format(v / 10 ** power)}\u00d710^${power}`;
  });
}

// Room for a y axis's values: the longest of them, and its ticks.
function axisSize(look) {
  return (u, values) => {
    if (!values) return 40;
    u.ctx.font = look.font;
    const longest = Math.max(...values.map((v) => u.ctx.measureText(v).width)) / devicePixelRatio;
    // Past the values: uPlot's gap and ticks (15 px) and a little air.
    return Math.ceil(longest + 20);
  };
}

// The page's colours for the plot, light or dark as the page is.
function palette(element) {
  const style = getComputedStyle(element);
  const read = (name) => style.getPropertyValue(name).trim();
  return {
    curves: Array.from({ length: 8 }, (_, k) => read(`--plot-${k + 1}`)),
    text: read('--plot-text'),
    grid: read('--plot-grid'),
    fontSize: Math.round(parseFloat(style.fontSize) * 0.8),
    font: `${Math.round(parseFloat(style.fontSize) * 0.8)}px ${style.fontFamily}`,
  };
}

// What is drawn, in words: the chart's text alternative.
function summary(description) {
  const x = description.x;
  const scale = x.scale === 'linear' ? '' : ' (logarithmic axis)';
  const panels = description.panels.map((panel, p) => panel.axes.map((axis, a) => {
    const names = [...new Set(description.curves
      .filter((c) => c.panel === p && c.axis === a).map((c) => c.result))];
    return `${names.join(', ')} in ${axis.unit} on the ${axis.side} axis` +
      (description.panels.length > 1 ? ` of panel ${p + 1}` : '');
  }).join('; ')).join('; ');
  const sets = description.sets.length > 1 ? `, ${description.sets.length} curves for each result` : '';
  return `Plot of ${panels}, against ${x.name} in ${x.unit}${scale}${sets}.`;
}

// A small picture of a curve's look for its legend entry.
function swatch(curve, colour) {
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('width', '44');
  svg.setAttribute('height', '14');
  svg.setAttribute('viewBox', '0 0 44 14');
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('class', 'plot-swatch');
  const line = document.createElementNS(ns, 'line');
  for (const [name, value] of [['x1', 1], ['y1', 7], ['x2', 43], ['y2', 7], ['stroke', colour],
    ['stroke-width', Math.min(3, curve.lineWidth)]])
    line.setAttribute(name, value);
  if (DASHES[curve.dash].length) line.setAttribute('stroke-dasharray', DASHES[curve.dash].join(' '));
  const mark = document.createElementNS(ns, 'path');
  const path = { d: '', moveTo(x, y) { this.d += `M${x} ${y}`; }, lineTo(x, y) { this.d += `L${x} ${y}`; },
    arc(x, y, r) { this.d += `M${x - r} ${y}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0`; } };
  addShape(path, curve.shape, 22, 7, 3 + 1.5 * curve.pointSize);
  for (const [name, value] of [['d', path.d], ['stroke', colour], ['fill', 'none'], ['stroke-width', 1.5]])
    mark.setAttribute(name, value);
  svg.append(line, mark);
  return svg;
}

// Draws `description` into `figure` (a <figure> of the page), replacing what
// was there; redraws it when the page's colours change. Returns a function
// that takes the plot away.
export async function showPlot(figure, description) {
  const uPlot = await loadChart();
  figure.replaceChildren();
  figure.dataset.xScale = description.x.scale;
  const captionId = `${figure.id}-caption`;
  const charts = [];
  // What is drawn, for scripts that read the page (and its tests).
  figure.plotDescription = description;
  figure.plotCharts = charts;
  const holders = [];
  const legends = [];
  description.panels.forEach((panel, p) => {
    const part = document.createElement('div');
    part.className = 'plot-panel';
    part.dataset.units = panel.axes.map((axis) => axis.unit).join(' ');
    const title = document.createElement('p');
    title.className = 'plot-title';
    title.textContent = panel.title.join('\n');
    const holder = document.createElement('div');
    holder.className = 'plot-chart';
    const legend = document.createElement('ul');
    legend.className = 'plot-legend';
    legend.setAttribute('aria-label', `Curves of ${panel.axes.map((a) => a.unit).join(' and ')}`);
    part.append(title, holder, legend);
    figure.append(part);
    holders.push(holder);
    legends.push(legend);
  });
  const caption = document.createElement('figcaption');
  caption.id = captionId;
  caption.className = 'plot-note';
  const said = document.createElement('p');
  said.textContent = summary(description);
  const note = document.createElement('p');
  note.className = 'plot-note-lines';
  note.textContent = description.note.join('\n');
  caption.append(said, note);
  figure.append(caption);

  const data = alignedData(description);

  // Stacked panels share the columns of their frames, so that their x axes
  // line up: drawn once to learn each axis's room, then again with the most.
  async function draw() {
    drawWith(null);
    if (charts.length < 2) return;
    // uPlot lays a chart out after the task that made it.
    await new Promise((resolve) => setTimeout(resolve, 0));
    const room = [1, 2].map((k) => Math.max(0, ...charts.map((c) => (c.axes[k] ? c.axes[k]._size : 0))));
    drawWith(room);
  }

  function drawWith(room) {
    for (const chart of charts.splice(0)) chart.destroy();
    const look = palette(figure);
    description.panels.forEach((panel, p) => {
      const last = p === description.panels.length - 1;
      const curves = description.curves.filter((c) => c.panel === p);
      const scales = { x: xScale(description) };
      const axes = [{
        scale: 'x', stroke: look.text, font: look.font, labelFont: look.font,
        grid: { stroke: look.grid, width: 1 }, ticks: { stroke: look.grid, width: 1 },
        label: last ? description.x.caption : undefined, labelSize: look.fontSize + 10,
        ...(description.x.scale === 'log-of-minus' ? { splits: minusLogSplits } : {}),
        values: last ? tickValues() : (u, splits) => splits.map(() => ''),
        ...(last ? {} : { size: 12 }),
      }];
      panel.axes.forEach((axis, a) => {
        scales[scaleKey(p, a)] = axis.empty ? { range: [0, 1] } : {};
        axes.push({
          scale: scaleKey(p, a), side: a === 0 ? 3 : 1, label: axis.unit, stroke: look.text,
          values: tickValues(),
          font: look.font, labelFont: look.font, size: room ? room[a] : axisSize(look),
          labelSize: look.fontSize + 8,
          grid: { show: a === 0, stroke: look.grid, width: 1 }, ticks: { stroke: look.grid, width: 1 },
        });
      });
      const series = [{}];
      const columns = [data[0]];
      for (const curve of curves) {
        const colour = look.curves[curve.colour];
        series.push({
          label: curve.title, scale: scaleKey(p, curve.axis), stroke: colour,
          width: curve.lineWidth, dash: DASHES[curve.dash], spanGaps: false,
          points: {
            space: 12, size: 5 + 3 * curve.pointSize, width: 1.5, stroke: colour,
            paths: (u, s, first, lastIndex) => {
              const path = new Path2D();
              const ys = u.data[s];
              const r = ((5 + 3 * curve.pointSize) / 2) * devicePixelRatio;
              for (let k = first; k <= lastIndex; ++k)
                if (ys[k] != null)
                  addShape(path, curve.shape, u.valToPos(u.data[0][k], 'x', true),
                           u.valToPos(ys[k], u.series[s].scale, true), r);
              return { stroke: path, fill: null };
            },
          },
        });
        columns.push(data[description.curves.indexOf(curve) + 1]);
      }
      const width = Math.max(200, holders[p].clientWidth);
      const height = description.panels.length === 1 ? Math.min(420, Math.max(260, width * 0.55)) : 240;
      // A panel without a right axis keeps the room of the others' one.
      const right = room && panel.axes.length === 1 ? room[1] : 0;
      const chart = new uPlot({
        width, height, scales, axes, series, legend: { show: false }, padding: [12, right || 16, 0, 0],
        cursor: { drag: { x: false, y: false } },
      }, columns, holders[p]);
      chart.root.setAttribute('role', 'img');
      chart.root.setAttribute('aria-labelledby', captionId);
      charts.push(chart);
      legends[p].replaceChildren(...curves.map((curve) => {
        const item = document.createElement('li');
        item.append(swatch(curve, look.curves[curve.colour]), document.createTextNode(curve.title));
        return item;
      }));
    });
  }
  await draw();

  const scheme = matchMedia('(prefers-color-scheme: dark)');
  scheme.addEventListener('change', draw);
  const resized = new ResizeObserver(() => {
    charts.forEach((chart, p) => {
      const width = Math.max(200, holders[p].clientWidth);
      if (Math.abs(width - chart.width) > 1)
        chart.setSize({ width, height: description.panels.length === 1
          ? Math.min(420, Math.max(260, width * 0.55)) : 240 });
    });
  });
  resized.observe(figure);
  return () => {
    scheme.removeEventListener('change', draw);
    resized.disconnect();
    for (const chart of charts.splice(0)) chart.destroy();
    figure.replaceChildren();
  };
}
