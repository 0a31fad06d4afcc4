// The web build's `strav calc` on many cases in one node process: each line of standard input is
// one case, a JSON list of the arguments after "calc"; for each case its standard output follows,
// then a line of the record separator (0x1e) and the exit status.
//
//   node --no-experimental-fetch calc_many.cjs build-web/strav.js < cases.jsonl
'use strict';
const fs = require('fs');
const path = require('path');
const readline = require('readline');

// The program's loader takes its settings from a Module object in its scope.
const file = path.resolve(process.argv[2]);
const strav = { noInitialRun: true, noExitRuntime: true };
new Function('Module', 'require', '__dirname', fs.readFileSync(file, 'utf8'))(strav, require,
                                                                           path.dirname(file));

function runCases() {
  const lines = readline.createInterface({ input: process.stdin });
  lines.on('line', line => {
    if (line.trim() === '') return;
    // callMain leaves its arguments on the stack: give the stack back after each case.
    const stack = strav.stackSave();
    const status = strav.callMain(['calc', ...JSON.parse(line)]);
    strav.stackRestore(stack);
    strav._fflush(0);
    fs.writeSync(1, '\x1e' + status + '\n');
  });
}
strav.onRuntimeInitialized = runCases;
