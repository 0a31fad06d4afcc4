// The pictures beside the screen: the reactance plot and the Smith chart that `strav calc --plot`
// and `--smith` draw for the inputs on the screen, computed by the worker (strav-worker.js) after
// the screen is shown, so that no key waits for them; f marked on both; the sweep's CSV and
// Touchstone files as downloads. Only the newest request is shown.
'use strict';

var Strav = Strav || {};
Strav.pictures = function () {
  const $ = id => document.getElementById(id);
  const section = $('plots');
  const said = $('plot-status');
  const plotBox = $('reactance-plot'), chartBox = $('smith-chart');
  const bandLow = $('band-low'), bandHigh = $('band-high');
  const kSvg = 'http://www.w3.org/2000/svg';
  const kReference = 50;  // ohm, the Smith chart's Z0 (strav calc's default)
  let worker = null;
  let newest = 0;
  let asked = null;
  let links = [];
  let lastOptions = '';

  // The band typed above the pictures, or null for the page's own.
  function typedBand() {
    const low = Number(bandLow.value), high = Number(bandHigh.value);
    return bandLow.value !== '' && bandHigh.value !== '' && isFinite(low) && isFinite(high) &&
           low >= 0 && high > low ? { low: low, high: high } : null;
  }

  /// Asks for the pictures of the inputs `options` (`strav calc` options, one a line) unless they
  /// are those asked for last.
  function ask(options = lastOptions) {
    lastOptions = options;
    const band = typedBand();
    const key = options + JSON.stringify(band);
    if (key === asked) return;
    asked = key;
    if (!worker) {
      worker = new Worker('strav-worker.js');
      worker.onmessage = event => show(event.data);
      worker.onerror = event => { said.textContent = 'The pictures cannot be drawn: ' + event.message; };
    }
    newest += 1;
    section.dataset.request = String(newest);
    section.classList.add('stale');  // until the pictures of these inputs arrive
    worker.postMessage({ id: newest, options: options.split('\n').filter(Boolean), band: band });
    section.hidden = false;
  }
  for (const input of [bandLow, bandHigh]) input.addEventListener('change', () => ask());
  $('band-auto').addEventListener('click', () => {
    bandLow.value = bandHigh.value = '';
    ask();
  });

  function show(result) {
    if (result.id !== newest) return;  // a newer one is on its way
    if (result.error) {
      said.textContent = 'The pictures cannot be drawn: ' + result.error;
      window.stravPlotted = result.id;
      return;
    }
    window.stravLastPlots = result;
    section.classList.remove('stale');
    plotBox.innerHTML = result.plot;
    chartBox.innerHTML = result.smith;
    markFrequency(result);
    for (const url of links) URL.revokeObjectURL(url);
    links = [];
    const link = (id, text, type) => {
      const url = URL.createObjectURL(new Blob([text], { type: type }));
      links.push(url);
      $(id).href = url;
    };
    link('csv', result.csv, 'text/csv');
    link('touchstone', result.touchstone, 'text/plain');
    if (!result.band) {
      bandLow.placeholder = String(result.low);
      bandHigh.placeholder = String(result.high);
    }
    said.textContent = `X1 and S11 from ${result.low} to ${result.high} MHz at f = ${result.f} MHz` +
        (result.fres !== null ? `; the first series resonance at ${result.fres.toPrecision(5)} MHz.`
                              : '; no series resonance found.');
    window.stravPlotted = result.id;
  }

  function drawn(svg, name, attributes, text) {
    const element = document.createElementNS(kSvg, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text) element.textContent = text;
    element.classList.add('frequency-mark');
    svg.appendChild(element);
  }
  // f on the plot: a line across its frame where the frequency axis (which spans the band)
  // reaches f; on the chart: a dot at S11 of X1 at f, inside the chart's rim.
  function markFrequency(result) {
    const plot = plotBox.querySelector('svg');
    const frame = plot && plot.querySelector('rect[fill="none"][stroke="black"]');
    if (frame && result.high > result.low && result.f >= result.low && result.f <= result.high) {
      const [x, y, w, h] = ['x', 'y', 'width', 'height'].map(name => Number(frame.getAttribute(name)));
      const at = x + w * (result.f - result.low) / (result.high - result.low);
      drawn(plot, 'line', { x1: at, x2: at, y1: y, y2: y + h, stroke: '#c00', 'stroke-dasharray': '5 4' });
      drawn(plot, 'text', { x: at + 4, y: y + 14, fill: '#c00', 'font-size': 12 }, 'f');
    }
    const chart = chartBox.querySelector('svg');
    const rim = chart && chart.querySelector('circle[stroke="black"]');
    if (rim && result.x1 !== null) {
      const [cx, cy, r] = ['cx', 'cy', 'r'].map(name => Number(rim.getAttribute(name)));
      // S11 of jX against Z0: ((X² - Z0²) + j 2 X Z0) / (X² + Z0²).
      const x = result.x1, z0 = kReference, d = x * x + z0 * z0;
      const re = (x * x - z0 * z0) / d, im = 2 * x * z0 / d;
      drawn(chart, 'circle', { cx: cx + r * re, cy: cy - r * im, r: 5, fill: '#c00' });
      drawn(chart, 'text', { x: cx + r * re + 8, y: cy - r * im - 6, fill: '#c00', 'font-size': 12 }, 'f');
    }
  }

  return { ask: ask };
};
