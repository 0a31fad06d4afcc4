// The page's worker: `strav calc` (strav-plots.js) draws the reactance plot and the Smith chart
// of the inputs the page sends, and writes the sweep as CSV and Touchstone. Only the newest
// request waiting is computed; those it overtook are dropped.
'use strict';

let ready = false;
let waiting = null;
let scheduled = false;
let printed = [];
let complaints = [];

var Module = {
  print: line => printed.push(line),
  printErr: line => complaints.push(line),
  onRuntimeInitialized: () => { ready = true; schedule(); },
};
importScripts('strav-plots.js');

onmessage = event => {
  waiting = event.data;
  schedule();
};
function schedule() {
  if (scheduled || !ready || !waiting) return;
  scheduled = true;
  // Messages that came meanwhile are read first: only the newest is computed.
  setTimeout(() => {
    scheduled = false;
    const request = waiting;
    waiting = null;
    if (!request) return;
    try {
      postMessage(pictures(request));
    } catch (error) {
      postMessage({ id: request.id, error: error.message || String(error) });
    }
    schedule();
  }, 0);
}

function calc(args) {
  printed = [];
  complaints = [];
  const status = Module.ccall('strav_plots_calc', 'number', ['string'], [args.join('\n')]);
  if (status !== 0) throw new Error(complaints.join(' ') || printed.join(' ') || 'strav calc failed');
  return printed.join('\n') + '\n';
}

// A number as the program's number syntax reads it, to 7 significant digits.
const number = value => String(Number(value.toPrecision(7)));

// The rows of a sweep's CSV as [f, X1] (X1 null where the pass faulted).
function rows(csv) {
  return csv.trim().split('\n').slice(1).map(line => {
    const cells = line.split(',');
    return [Number(cells[0]), cells[1] === '' ? null : Number(cells[1])];
  });
}

// The lowest frequency at which X1 rises through zero between neighbouring rows, or null.
function firstRise(table) {
  for (let i = 1; i < table.length; ++i) {
    const [f0, x0] = table[i - 1], [f1, x1] = table[i];
    if (x0 !== null && x1 !== null && x0 < 0 && x1 >= 0) return f0 + (f1 - f0) * (-x0) / (x1 - x0);
  }
  return null;
}

const kPoints = 201;
const kSearchPoints = 101;

function pictures(request) {
  const options = request.options;
  const f = Number(options[options.indexOf('--f') + 1]);
  let low, high, fres = null;
  // The band: the user's, or one that holds f and the first series resonance (the band widened
  // until X1 rises through zero in it), from near 0 to twice the larger of the two.
  let top = f > 0 ? 2 * f : 1000;
  for (let tries = 0; tries < 14 && fres === null; ++tries, top *= 2) {
    fres = firstRise(rows(calc([...options, '--sweep', `${number(top / kSearchPoints)}:${number(top)}:${kSearchPoints}`])));
  }
  if (request.band) {
    low = request.band.low;
    high = request.band.high;
  } else {
    high = Number(number(2 * Math.max(f, fres === null ? f : fres)));
    low = Number(number(high / (kPoints - 1)));
  }
  // X1 at f itself, for the mark of f on the Smith chart.
  const atF = JSON.parse(calc(options));
  const args = [...options, '--sweep', `${number(low)}:${number(high)}:${kPoints}`,
                '--plot', '/reactance.svg', '--smith', '/smith.svg', '--touchstone', '/sweep.s1p'];
  const csv = calc(args);
  const read = name => Module.FS.readFile(name, { encoding: 'utf8' });
  return { id: request.id, args: args, band: request.band, low: low, high: high, f: f, x1: atF.X1_ohm ?? null,
           fres: fres, csv: csv,
           plot: read('/reactance.svg'), smith: read('/smith.svg'), touchstone: read('/sweep.s1p') };
}
