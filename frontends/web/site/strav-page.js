// The web page around the program: the canvas at a whole-number scale, its keys handed to the
// program, the beep, the settings file in the browser's storage and the buttons under the canvas.
'use strict';

var Module = (function () {
  const canvas = document.getElementById('page');
  const context = canvas.getContext('2d', { alpha: false });
  const status = document.getElementById('status');
  const controls = document.getElementById('controls');
  const startButton = document.getElementById('start');
  const downloadButton = document.getElementById('download');
  const loadButton = document.getElementById('load');
  const fileInput = document.getElementById('file');
  const settingsPath = '/strav/strav1.dat';
  const usage = 'Click the page to type on it. F1 help, F2 keys, Tab switches the mode, ' +
                'F7 saves the inputs in this browser and ends.';
  let running = false;
  let audio = null;
  let startWaiter = null;
  let module = null;

  function say(text) { status.textContent = text; }

  // The largest whole number of device pixels per page pixel that fits above the controls, about
  // centred at a whole number of page pixels that is also a whole number of device pixels (the
  // browser places elements on whole page pixels: a fraction of either would draw some rows or
  // columns of the page twice or not at all).
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth * ratio;
    const height = (window.innerHeight - controls.offsetHeight - 8) * ratio;
    const scale = Math.max(1, Math.floor(Math.min(width / 640, height / 480)));
    const offset = room => {
      const ideal = Math.max(0, Math.floor(room / ratio));
      for (let css = ideal; css >= 0 && css > ideal - 64; --css) {
        if (Math.abs(css * ratio - Math.round(css * ratio)) < 1e-6) return css;
      }
      return ideal;
    };
    canvas.style.width = (640 * scale / ratio) + 'px';
    canvas.style.height = (480 * scale / ratio) + 'px';
    canvas.style.marginLeft = offset((width - 640 * scale) / 2) + 'px';
    canvas.style.marginTop = offset((height - 480 * scale) / 2) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  canvas.addEventListener('keydown', event => {
    if (!running) return;
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) |
                      (event.getModifierState('AltGraph') ? 4 : 0) | (event.metaKey ? 8 : 0);
    // Direct calls: the program is inside its wait, and ccall would take that wait for its own
    // (it returns a promise of the wait's end instead of the answer).
    module.stringToUTF8(event.key, module._strav_web_key_name(), 64);
    const taken = module._strav_web_key(modifiers);
    if (taken & 1) event.preventDefault();
    // Busy until the program waits for the next key (the browser tests wait for that).
    if (taken & 2) window.stravIdle = false;
  });
  canvas.addEventListener('focus', () => { if (running) say(usage); });
  canvas.addEventListener('blur', () => { if (running) say('Click the page to type on it.'); });

  function keepStorage() {
    return new Promise(resolve => module.FS.syncfs(false, error => {
      if (error) say('The settings could not be kept in this browser\'s storage: ' + error);
      resolve();
    }));
  }

  function start() {
    startButton.hidden = true;
    running = true;
    canvas.focus();
    say(usage);
    const waiter = startWaiter;
    startWaiter = null;
    if (waiter) waiter();
  }
  startButton.addEventListener('click', start);

  downloadButton.addEventListener('click', () => {
    let bytes;
    try {
      bytes = module.FS.readFile(settingsPath);
    } catch (e) {
      say('No settings are saved yet: F7 saves the inputs.');
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'strav1.dat';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
    canvas.focus();
  });

  // A settings file from disk replaces the one in this browser's storage (and nothing else); the
  // program starts again with it, reading it as it reads its own file.
  loadButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', async () => {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    window.stravIdle = false;
    const bytes = new Uint8Array(await file.arrayBuffer());
    module.FS.writeFile(settingsPath, bytes);
    await keepStorage();
    if (running) {
      module._strav_web_restart();
      running = true;
      canvas.focus();
      say(usage);
    } else {
      start();
    }
  });

  return {
    canvas: canvas,
    onAbort: what => { running = false; say('STRAV has stopped: ' + what); },
    stravPage: {
      context: context,
      presented: function () {
        if (window.stravFirstScreen === undefined) {
          // The time from the start of the page's loading to the program's first screen.
          window.stravFirstScreen = performance.now();
          module = Module;
          running = true;
          downloadButton.disabled = false;
          loadButton.disabled = false;
          canvas.focus();
          say(usage);
        }
        window.stravPresents = (window.stravPresents || 0) + 1;
      },
      beep: function () {
        window.stravBeeps = (window.stravBeeps || 0) + 1;
        try {
          audio = audio || new AudioContext();
          const tone = audio.createOscillator();
          const gain = audio.createGain();
          tone.type = 'square';
          tone.frequency.value = 800;
          gain.gain.value = 0.05;
          tone.connect(gain).connect(audio.destination);
          tone.start();
          tone.stop(audio.currentTime + 0.2);
        } catch (e) {
          // No sound on this page: the beep is silent.
        }
      },
      waiting: function () { window.stravIdle = true; },
      keepStorage: keepStorage,
      ended: function (saved) {
        running = false;
        say(saved ? 'The inputs are saved in this browser; the next visit starts with them.'
                  : 'STRAV has ended without saving the inputs.');
        startButton.hidden = false;
        startButton.focus();
        window.stravEnded = (window.stravEnded || 0) + 1;
        window.stravIdle = true;
        return new Promise(resolve => { startWaiter = resolve; });
      },
    },
  };
})();
