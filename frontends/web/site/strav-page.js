// The web page around the program: the run (started, ended, started again), the screen drawn and
// given as text to assistive technology, the program's keys, the beep, the settings file between
// the program's folder and the browser's storage (page-storage.js), the buttons, what other tabs
// saved, and the failure screens. The screen's place is page-layout.js's, the on-screen keys
// page-keys.js's, the pictures page-pictures.js's.
'use strict';

var Module = (function () {
  const $ = id => document.getElementById(id);
  const app = $('app');
  const canvas = $('page');
  const side = $('side');
  const status = $('status');
  const notice = $('notice');
  const startButton = $('start');
  const downloadButton = $('download');
  const backupButton = $('download-backup');
  const loadButton = $('load');
  const forgetButton = $('forget');
  const fileInput = $('file');
  const keysPanel = $('keys');
  const context = canvas.getContext('2d', { alpha: false });
  const storage = Strav.storage;
  const layout = Strav.layout(app, canvas, $('screen-box'), $('controls'), $('zoom-out'), $('zoom-in'));
  const pictures = Strav.pictures();

  const kFolder = '/strav';
  const kLoading = 'Loading STRAV…';
  const kKeyboardText = 'STRAV is running: F1 help, F2 keys, Tab switches the mode, F7 saves the ' +
                        'inputs in this browser and ends; Shift+Tab leaves the screen.';
  const kTouchText = 'STRAV is running: tap its keys below; F7 saves the inputs and ends.';
  const tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);

  let module = null;          // the program's module (this page object, filled in by strav.js)
  let running = false;
  let alive = false;          // the program has started and not stopped
  let freshRun = true;        // no screen yet of the run that starts
  let startWaiter = null;
  let runningText = kKeyboardText;
  let baseline = null;        // the inputs as this tab's run started with them or last saved them
  let lastOwnSave = null;     // the stamp of this tab's last save
  let storedVerdict = null;   // why the stored file could not be read, when it could not
  let setAside = [];          // stored files too large to be settings, removed at the start
  let audio = null;

  function say(text) { status.textContent = text; }
  const clock = ms => new Date(ms).toLocaleTimeString();

  // --- The program's side: the settings file's limit, the inputs now, a save now, a file's check
  const settingsLimit = () => module._strav_web_settings_limit();
  const settingsLine = () => module.UTF8ToString(module._strav_web_settings_line());
  function settingsProblem(bytes) {
    const at = module._malloc(Math.max(1, bytes.length));
    module.HEAPU8.set(bytes, at);
    const problem = module.UTF8ToString(module._strav_web_settings_problem(at, bytes.length));
    module._free(at);
    return problem;
  }

  // --- The settings file between the program's folder and the browser's storage
  // Before each start: the stored files into the folder (none there that is not stored); one
  // too large to be a settings file is set aside (removed), and the page says so.
  function fillFolder() {
    freshRun = true;
    for (const name of storage.files) {
      const path = kFolder + '/' + name;
      if (module.FS.analyzePath(path).exists) module.FS.unlink(path);
      const bytes = storage.read(name);
      if (!bytes) continue;
      if (bytes.length > settingsLimit()) {
        storage.remove(name);
        setAside.push(`${name} (${bytes.length} bytes)`);
        continue;
      }
      module.FS.writeFile(path, bytes);
    }
    backupButton.hidden = storage.read('strav1.dat.bak') === null;
  }
  // After the program wrote the folder: its files into the storage. 0 kept, 1 storage full,
  // 2 storage refused (the program then fails the save as a full or read-only disk does).
  function keepFolder() {
    try {
      for (const name of storage.files) {
        const path = kFolder + '/' + name;
        if (module.FS.analyzePath(path).exists) storage.write(name, module.FS.readFile(path));
      }
      lastOwnSave = storage.stamp(tabId, 'save');
      baseline = storage.bytesToString(module.FS.readFile(kFolder + '/strav1.dat'));
      backupButton.hidden = storage.read('strav1.dat.bak') === null;
      return 0;
    } catch (e) {
      const full = e && e.name === 'QuotaExceededError';
      say('The inputs could not be saved in this browser: ' +
          (full ? 'its storage for this site is full' : 'it refuses storage to this page') +
          ' (the prompt line says why). "Download settings" keeps them in a file.');
      return full ? 1 : 2;
    }
  }

  // Leaving the tab (closing, reloading, going to another tab or app) keeps the inputs as closing
  // the window does, when this tab changed them since it started or last saved.
  function saveOnLeaving() {
    if (!running || freshRun || settingsLine() === baseline) return;
    const why = module.UTF8ToString(module._strav_web_save_now());
    if (!why) say(`The inputs were saved in this browser as the tab was left (${clock(lastOwnSave.at)}).`);
    else if (why !== 'ended') say('The inputs could not be kept as the tab was left: ' + why + '.');
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') saveOnLeaving();
  });
  window.addEventListener('pagehide', saveOnLeaving);

  // Another tab saved or forgot: the last save wins, and this tab says so and offers that copy.
  function showNotice(text) {
    $('notice-text').textContent = text + ' ';
    notice.hidden = false;
    layout.fit();
  }
  storage.watchOtherTabs(tabId, saved => showNotice(
      `Another tab saved its inputs at ${clock(saved.at)}` +
      (lastOwnSave ? `, after this tab's save at ${clock(lastOwnSave.at)}` : '') +
      ': they are the stored settings now.'),
    () => showNotice('Another tab forgot the stored settings: the next start has the defaults.'));
  $('notice-use').addEventListener('click', () => {
    notice.hidden = true;
    startAnew('STRAV starts again with the stored settings.');
  });

  // --- Keys
  function sendKey(key, modifiers) {
    module.stringToUTF8(key, module._strav_web_key_name(), 64);
    const taken = module._strav_web_key(modifiers);
    // Busy until the program waits for the next key (the browser tests wait for that).
    if (taken & 2) {
      window.stravIdle = false;
      window.stravKeyAt = performance.now();
    }
    return taken;
  }
  // Shift+Tab leaves the screen for the buttons while the program runs (Tab is the program's).
  function leaveScreen() {
    const target = [...side.querySelectorAll('button, input, a[href]')]
        .find(element => !element.disabled && element.offsetParent !== null);
    if (target) target.focus();
  }
  canvas.addEventListener('keydown', event => {
    if (!running) return;
    if (event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      leaveScreen();
      return;
    }
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) |
                      (event.getModifierState('AltGraph') ? 4 : 0) | (event.metaKey ? 8 : 0);
    // Direct calls: the program is inside its wait, and ccall would take that wait for its own
    // (it returns a promise of the wait's end instead of the answer).
    if (sendKey(event.key, modifiers) & 1) event.preventDefault();
  });
  // F1 and F7 are the program's keys: while it is not running (ended, or not yet started) or on
  // its screen, they open neither the browser's help nor its caret browsing.
  document.addEventListener('keydown', event => {
    if ((event.key === 'F1' || event.key === 'F7') && (!running || event.target === canvas))
      event.preventDefault();
  });
  Strav.onScreenKeys(keysPanel, key => { if (running) sendKey(key, 0); });
  // A tap on a field of the main screen edits it (its key pressed), when no prompt is open.
  canvas.addEventListener('click', event => {
    if (!running || (event.pointerType !== 'touch' && event.pointerType !== 'pen')) return;
    const rows = shownText.split('\n');
    const mainScreen = /^ {3}Results:/.test(rows[17] || '') && (rows[2] || '').slice(25).trim() === '';
    if (!mainScreen) return;
    const box = canvas.getBoundingClientRect();
    const row = 1 + Math.floor((event.clientY - box.top) / box.height * 30);
    const column = 1 + Math.floor((event.clientX - box.left) / box.width * 80);
    const key = module._strav_web_field_key(row, column);
    if (key) sendKey(String.fromCharCode(key), 0);
  });

  // --- The screen's place: the keys and the running text follow the phone's layout
  layout.onPhoneChange(phone => {
    keysPanel.hidden = !phone;
    const text = phone ? kTouchText : kKeyboardText;
    if (status.textContent === runningText) say(text);
    runningText = text;
  });
  layout.fit();

  // --- Starting, ending, starting again
  function showRunning() {
    app.classList.remove('ended');
    running = true;
    if (!layout.isPhone()) canvas.focus();
  }
  function start() {
    startButton.hidden = true;
    showRunning();
    say(runningText);
    const waiter = startWaiter;
    startWaiter = null;
    if (waiter) waiter();
  }
  startButton.addEventListener('click', start);
  // A new run on what is stored now (the program reads it as it reads its own file).
  function startAnew(message) {
    if (!alive) {
      say(message.replace(/STRAV starts.*$/, 'reload the page to start STRAV.'));
      return;
    }
    window.stravIdle = false;
    if (running) {
      module._strav_web_restart();
      showRunning();
    } else {
      start();
    }
    say(message);
  }

  // --- The buttons
  function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }
  // The inputs as F7 would write them now.
  downloadButton.addEventListener('click', () => download(storage.stringToBytes(settingsLine()), 'strav1.dat'));
  backupButton.addEventListener('click', () => {
    const bytes = storage.read('strav1.dat.bak');
    if (bytes) download(bytes, 'strav1.dat.bak');
  });

  // A settings file from disk is checked as the program reads its own before it replaces the
  // stored one; then the program starts again with it.
  loadButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', async () => {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    const kept = ' Nothing was loaded; the stored settings are kept.';
    if (file.size > settingsLimit()) {
      say(`${file.name} is ${file.size} bytes, and a settings file is at most ${settingsLimit()}.` + kept);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const problem = settingsProblem(bytes);
    if (problem) {
      say(`${file.name} cannot be read as settings: ${problem}.` + kept);
      return;
    }
    try {
      storage.write('strav1.dat', bytes);
      lastOwnSave = storage.stamp(tabId, 'load');
    } catch (e) {
      say(`${file.name} could not be stored in this browser (${e.name}).` + kept);
      return;
    }
    startAnew(`${file.name} is loaded: STRAV starts with it.`);
  });

  forgetButton.addEventListener('click', () => {
    if (!window.confirm('Forget the settings stored in this browser (and their backup)? ' +
                        'STRAV then starts with the defaults.')) return;
    storage.forget();
    lastOwnSave = null;
    startAnew('The stored settings are forgotten: STRAV starts with the defaults.');
  });

  // --- The screen as text, and what is announced after each pass
  const screenText = $('screen-text');
  const spokenBox = $('spoken');
  let shownText = '';
  let lastSpoken = '';
  function showText(text, spoken) {
    if (text !== shownText) {
      screenText.textContent = text;
      shownText = text;
    }
    if (spoken && spoken !== lastSpoken) {
      spokenBox.textContent = spoken;
      lastSpoken = spoken;
    }
  }

  // The first screen of a run: the inputs it started with, and what the start found.
  function firstScreenOfRun() {
    freshRun = false;
    baseline = settingsLine();
    let message = runningText;
    if (storedVerdict) {
      message = `The stored settings could not be read (${storedVerdict}): the defaults are ` +
                'shown. F7 keeps the unreadable file as strav1.dat.bak (Download backup).';
    }
    if (setAside.length > 0) {
      message = `Stored files too large to be settings were removed: ${setAside.join(', ')}. ` +
                'The defaults are shown.';
      setAside = [];
    }
    if (window.stravFirstScreen === undefined) {
      // The time from the start of the page's loading to the program's first screen.
      window.stravFirstScreen = performance.now();
      running = alive = true;
      downloadButton.disabled = loadButton.disabled = forgetButton.disabled = false;
      if (!layout.isPhone()) canvas.focus();
      registerOfflineCopy();
    }
    if (message !== runningText || status.textContent === kLoading) say(message);
  }

  // --- Failures
  function cannotStart(text) {
    say(text);
    forgetButton.disabled = !storage.available();
    window.stravFailed = text;
  }

  // After one visit the site works with the network off.
  function registerOfflineCopy() {
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('service-worker.js').catch(error => {
        console.warn('STRAV: no offline copy of the site:', error);
      });
    }
  }

  const page = {
    canvas: canvas,
    // strav.wasm fetched here, so that a missing or unreachable file is said plainly.
    instantiateWasm: (imports, receive) => {
      fetch('strav.wasm').then(response => {
        if (!response.ok) {
          throw new Error(`strav.wasm is missing on the server (${response.status} ` +
                          `${response.statusText}): the site is incomplete; build it again ` +
                          '(scripts/web.sh --build-only) and copy every file of build-web/site/');
        }
        // Compiled while it arrives, unless the server does not say it is WebAssembly.
        if (WebAssembly.instantiateStreaming &&
            response.headers.get('Content-Type') === 'application/wasm')
          return WebAssembly.instantiateStreaming(response, imports);
        return response.arrayBuffer().then(bytes => WebAssembly.instantiate(bytes, imports));
      }).then(
        result => receive(result.instance, result.module),
        error => cannotStart('STRAV cannot start: ' + (error.message.startsWith('strav.wasm')
            ? error.message : 'strav.wasm could not be fetched (' + error.message + ')') + '.'));
      return {};
    },
    onAbort: what => {
      running = alive = false;
      app.classList.add('ended');
      say('STRAV has stopped (' + what + '). Reload the page; if it stops again, ' +
          '"Forget stored settings" starts it with the defaults.');
      forgetButton.disabled = false;
    },
    // What the program's front-end and start-up call (frontends/web, cli/web/page_main.cpp).
    stravPage: {
      context: context,
      fillFolder: fillFolder,
      keepFolder: keepFolder,
      storedFile: (verdict, why) => { storedVerdict = verdict === 2 ? why : null; },
      presented: function (text, spoken) {
        showText(text, spoken);
        if (freshRun) firstScreenOfRun();
        window.stravPresents = (window.stravPresents || 0) + 1;
        window.stravPresentAt = performance.now();
        // The pictures after the screen is shown, never in the way of the next key.
        setTimeout(() => pictures.ask(module.UTF8ToString(module._strav_web_calc_options())), 0);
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
      ended: function (saved) {
        running = false;
        app.classList.add('ended');
        say((saved ? `The inputs are saved in this browser (${clock(lastOwnSave.at)}); the next ` +
                     'visit starts with them.'
                   : 'STRAV has ended without saving the inputs.') +
            ' STRAV has ended: "Start again" runs it anew.');
        startButton.hidden = false;
        startButton.focus();
        window.stravEnded = (window.stravEnded || 0) + 1;
        window.stravIdle = true;
        return new Promise(resolve => { startWaiter = resolve; });
      },
    },
  };
  module = page;

  // --- Loading
  if (location.protocol === 'file:') {
    cannotStart('STRAV cannot start from a file:// address: the browser does not let the page ' +
                'read strav.wasm beside it. Serve this folder with a web server (scripts/web.sh, ' +
                'or "python3 -m http.server" in it) and open the http:// address it prints.');
  } else {
    // The program waits for the earlier version's settings before its first start; its script
    // and strav.wasm load meanwhile.
    page.stravPage.storageRead = storage.readEarlierStore().then(tooLarge => { setAside.push(...tooLarge); });
    const script = document.createElement('script');
    script.src = 'strav.js';
    script.onerror = () => cannotStart('STRAV cannot start: strav.js could not be loaded. ' +
        'The site is incomplete, or the network is off on a first visit.');
    document.body.appendChild(script);
  }
  return page;
})();
