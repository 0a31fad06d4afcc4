// The web page around the program: the screen at a whole-number scale (panned and zoomed on a
// phone), its keys handed to the program (from the keyboard or the on-screen keys), the beep, the
// settings file in the browser's storage, the buttons, the screen as text for assistive technology,
// the pictures of the stub beside the screen, and the offline copy of the site.
'use strict';

var Module = (function () {
  const $ = id => document.getElementById(id);
  const app = $('app');
  const canvas = $('page');
  const screenBox = $('screen-box');
  const side = $('side');
  const controls = $('controls');
  const status = $('status');
  const notice = $('notice');
  const noticeText = $('notice-text');
  const noticeUse = $('notice-use');
  const startButton = $('start');
  const downloadButton = $('download');
  const backupButton = $('download-backup');
  const loadButton = $('load');
  const forgetButton = $('forget');
  const fileInput = $('file');
  const keysPanel = $('keys');
  const screenText = $('screen-text');
  const spokenBox = $('spoken');
  const context = canvas.getContext('2d', { alpha: false });

  // The largest settings file the page stores: a settings line is under 200 bytes.
  const kSettingsLimitBytes = 65536;
  const kFolder = '/strav';
  const kFiles = ['strav1.dat.bak', 'strav1.dat'];  // the backup first: a save keeps it first
  const kStoredPrefix = 'strav/';
  const kSavedStamp = 'strav/saved';
  const kEarlierStoreRead = 'strav/indexeddb-read';
  const kUsage = 'STRAV is running: F1 help, F2 keys, Tab switches the mode, F7 saves the inputs ' +
                 'in this browser and ends; Shift+Tab leaves the screen.';
  const tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);

  let module = null;
  let running = false;
  let freshRun = true;
  let startWaiter = null;
  let baseline = null;      // the inputs as this tab's run started with them or last saved them
  let lastOwnSave = null;   // the stamp of this tab's last save
  let storedVerdict = null; // what the start found in the stored file
  let setAside = [];        // stored files too large to be settings, removed at the start
  let audio = null;

  function say(text) { status.textContent = text; }
  const clock = ms => new Date(ms).toLocaleTimeString();

  // --- The browser's storage: strav1.dat and its backup as strings of byte codes, written at
  // once (a save as the tab is left is complete before the tab goes).
  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;  // storage refused to this page
    }
  }
  function bytesToString(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
  }
  function stringToBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 255;
    return bytes;
  }
  function storedBytes(name) {
    const store = storage();
    const text = store && store.getItem(kStoredPrefix + name);
    return text == null ? null : stringToBytes(text);
  }
  function stamp(how) {
    const saved = { at: Date.now(), tab: tabId, how: how };
    storage().setItem(kSavedStamp, JSON.stringify(saved));
    lastOwnSave = saved;
  }

  // Before each start: the stored files into the program's folder (none there that is not
  // stored); one too large to be a settings file is set aside (removed) and the page says so.
  function fillFolder() {
    freshRun = true;
    for (const name of kFiles) {
      const path = kFolder + '/' + name;
      if (module.FS.analyzePath(path).exists) module.FS.unlink(path);
      const bytes = storedBytes(name);
      if (!bytes) continue;
      if (bytes.length > kSettingsLimitBytes) {
        storage().removeItem(kStoredPrefix + name);
        setAside.push(`${name} (${bytes.length} bytes)`);
        continue;
      }
      module.FS.writeFile(path, bytes);
    }
    backupButton.hidden = storedBytes('strav1.dat.bak') === null;
  }

  // After the program wrote the folder: its files into the storage. 0 kept, 1 storage full,
  // 2 storage refused.
  function keepFolder() {
    const store = storage();
    if (!store) return 2;
    try {
      for (const name of kFiles) {
        const path = kFolder + '/' + name;
        if (module.FS.analyzePath(path).exists)
          store.setItem(kStoredPrefix + name, bytesToString(module.FS.readFile(path)));
      }
      stamp('save');
      baseline = bytesToString(module.FS.readFile(kFolder + '/strav1.dat'));
      backupButton.hidden = storedBytes('strav1.dat.bak') === null;
      return 0;
    } catch (e) {
      return e && e.name === 'QuotaExceededError' ? 1 : 2;
    }
  }

  // The settings an earlier version of this page kept in IndexedDB (the program's folder mirrored
  // by Emscripten's IDBFS), read once into the storage and then removed.
  async function readEarlierStore() {
    const store = storage();
    if (!store || store.getItem(kEarlierStoreRead) || !window.indexedDB || !indexedDB.databases)
      return;
    try {
      const databases = await indexedDB.databases();
      if (databases.some(database => database.name === kFolder)) {
        const database = await new Promise((resolve, reject) => {
          const request = indexedDB.open(kFolder);
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
        if (database.objectStoreNames.contains('FILE_DATA')) {
          for (const name of kFiles) {
            const record = await new Promise((resolve, reject) => {
              const request = database.transaction('FILE_DATA').objectStore('FILE_DATA')
                                      .get(kFolder + '/' + name);
              request.onsuccess = () => resolve(request.result);
              request.onerror = () => reject(request.error);
            });
            if (!record || !record.contents) continue;
            const bytes = new Uint8Array(record.contents);
            if (bytes.length > kSettingsLimitBytes) setAside.push(`${name} (${bytes.length} bytes)`);
            else if (store.getItem(kStoredPrefix + name) === null)
              store.setItem(kStoredPrefix + name, bytesToString(bytes));
          }
        }
        database.close();
        indexedDB.deleteDatabase(kFolder);
      }
      store.setItem(kEarlierStoreRead, '1');
    } catch (e) {
      console.warn('STRAV: the settings of an earlier version could not be read:', e);
    }
  }

  // --- The program's side: the inputs now, a save now, a file's check
  function settingsLine() {
    return module.UTF8ToString(module._strav_web_settings_line());
  }
  function settingsProblem(bytes) {
    const at = module._malloc(Math.max(1, bytes.length));
    module.HEAPU8.set(bytes, at);
    const problem = module.UTF8ToString(module._strav_web_settings_problem(at, bytes.length));
    module._free(at);
    return problem;
  }

  // Leaving the tab (closing, reloading, going to another tab or app) keeps the inputs as closing
  // the window does, when this tab changed them since it started or last saved.
  function saveOnLeaving() {
    if (!running || freshRun) return;
    if (settingsLine() === baseline) return;
    const why = module.UTF8ToString(module._strav_web_save_now());
    if (why && why !== 'ended') say('The inputs could not be kept as the tab was left: ' + why + '.');
    else if (!why) say(`The inputs were saved in this browser as the tab was left (${clock(lastOwnSave.at)}).`);
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') saveOnLeaving();
  });
  window.addEventListener('pagehide', saveOnLeaving);

  // Another tab saved: the last save wins, and this tab says so and offers that copy.
  window.addEventListener('storage', event => {
    if (event.storageArea !== storage()) return;
    if (event.key === null) {
      showNotice('Another tab forgot the stored settings.');
      return;
    }
    if (event.key !== kSavedStamp || !event.newValue) return;
    let saved;
    try {
      saved = JSON.parse(event.newValue);
    } catch (e) {
      return;
    }
    if (saved.tab === tabId) return;
    showNotice(`Another tab saved its inputs at ${clock(saved.at)}` +
               (lastOwnSave ? `, after this tab's save at ${clock(lastOwnSave.at)}` : '') +
               ': they are the stored settings now.');
  });
  function showNotice(text) {
    noticeText.textContent = text + ' ';
    notice.hidden = false;
    fit();
  }
  noticeUse.addEventListener('click', () => {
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

  // The on-screen keys, for touch: each the key of the keyboard that has its name.
  const kKeyRows = {
    letters: [['e', 'e Er'], ['h'], ['t'], ['1', '1 w1'], ['2', '2 w2'], ['l'], ['n'], ['f'],
              ['o', 'o end 2'], ['c'], ['x'], [' ', 'Space']],
    digits: [['7'], ['8'], ['9'], ['4'], ['5'], ['6'], ['1'], ['2'], ['3'], ['0'], ['.'],
             ['-', '−']],
    named: [['Enter'], ['Backspace', '⌫', 'Backspace'], ['Escape', 'Esc'], ['Tab'],
            ['ArrowLeft', '←', 'Left'], ['ArrowRight', '→', 'Right'], ['ArrowUp', '↑', 'Up'],
            ['ArrowDown', '↓', 'Down'], ['F1'], ['F2'], ['F7']],
  };
  for (const [row, keys] of Object.entries(kKeyRows)) {
    const line = keysPanel.querySelector('.' + row);
    for (const [key, label, spoken] of keys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.key = key;
      button.textContent = label || key;
      if (spoken) button.setAttribute('aria-label', spoken);
      line.appendChild(button);
    }
  }
  keysPanel.addEventListener('click', event => {
    const button = event.target.closest('button[data-key]');
    if (button && running) sendKey(button.dataset.key, 0);
  });

  // --- The screen's place and size
  const coarsePointer = window.matchMedia('(pointer: coarse)');
  let phoneScale = null;  // device pixels a page pixel on a phone, chosen with + and −
  $('zoom-in').addEventListener('click', () => { phoneScale = (phoneScale || 1) + 1; fit(); });
  $('zoom-out').addEventListener('click', () => { phoneScale = Math.max(1, (phoneScale || 2) - 1); fit(); });

  // A whole number of CSS pixels that is also a whole number of device pixels, at most `room`
  // device pixels (the browser places elements on whole CSS pixels: a fraction of either would
  // draw some rows or columns of the page twice or not at all).
  function wholeOffset(room, ratio) {
    const ideal = Math.max(0, Math.floor(room / ratio));
    for (let css = ideal; css >= 0 && css > ideal - 64; --css) {
      if (Math.abs(css * ratio - Math.round(css * ratio)) < 1e-3) return css;
    }
    return ideal;
  }
  function place(scale, ratio, roomX, roomY) {
    canvas.style.width = (640 * scale / ratio) + 'px';
    canvas.style.height = (480 * scale / ratio) + 'px';
    canvas.style.marginLeft = wholeOffset(roomX, ratio) + 'px';
    canvas.style.marginTop = wholeOffset(roomY, ratio) + 'px';
  }
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    // The viewport without scroll bars (innerWidth would count the width the canvas itself gave
    // the page).
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight;
    const phone = coarsePointer.matches || width < 660;
    app.classList.toggle('phone', phone);
    keysPanel.hidden = !phone;
    if (phone) {
      const landscape = width > height;
      if (phoneScale === null) {
        phoneScale = landscape ? Math.max(1, Math.floor(height * ratio / 480))
                               : Math.max(1, Math.round(ratio));
      }
      app.classList.toggle('side', landscape);
      app.classList.toggle('below', !landscape);
      place(phoneScale, ratio, 0, 0);
      const shownWidth = 640 * phoneScale / ratio, shownHeight = 480 * phoneScale / ratio;
      screenBox.style.width = Math.min(shownWidth, landscape ? width * 0.62 : width) + 'px';
      screenBox.style.height = Math.min(shownHeight, landscape ? height : height * 0.6) + 'px';
      screenBox.style.flex = '0 0 auto';
      return;
    }
    screenBox.style.width = screenBox.style.height = '';
    // Beside the screen, the controls and pictures need a column of their own; below it, the
    // controls a few lines (the pictures follow further down).
    const kSideWidth = 360;
    app.classList.remove('side');
    app.classList.add('below');
    const below = (height - controls.offsetHeight - 8) * ratio;
    const scaleBelow = Math.floor(Math.min(width * ratio / 640, below / 480));
    const scaleSide = Math.floor(Math.min((width - kSideWidth) * ratio / 640, (height - 4) * ratio / 480));
    if (scaleSide >= 1 && scaleSide >= scaleBelow) {
      app.classList.replace('below', 'side');
      place(scaleSide, ratio, 4 * ratio, (height * ratio - 480 * scaleSide) / 2);
    } else {
      const scale = Math.max(1, scaleBelow);
      place(scale, ratio, (width * ratio - 640 * scale) / 2, (below - 480 * scale) / 2);
    }
  }
  window.addEventListener('resize', fit);
  coarsePointer.addEventListener('change', fit);
  fit();

  // --- Starting, ending, starting again
  function showRunning() {
    app.classList.remove('ended');
    running = true;
    if (!app.classList.contains('phone')) canvas.focus();
  }
  function start() {
    startButton.hidden = true;
    showRunning();
    say(kUsage);
    const waiter = startWaiter;
    startWaiter = null;
    if (waiter) waiter();
  }
  startButton.addEventListener('click', start);
  // A new run on what is stored now (the program reads it as it reads its own file).
  function startAnew(message) {
    window.stravIdle = false;
    if (running) {
      module._strav_web_restart();
      showRunning();
    } else {
      start();
    }
    say(message);
  }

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
  downloadButton.addEventListener('click', () => download(stringToBytes(settingsLine()), 'strav1.dat'));
  backupButton.addEventListener('click', () => {
    const bytes = storedBytes('strav1.dat.bak');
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
    if (file.size > kSettingsLimitBytes) {
      say(`${file.name} is ${file.size} bytes, and a settings file is at most ` +
          `${kSettingsLimitBytes}.` + kept);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const problem = settingsProblem(bytes);
    if (problem) {
      say(`${file.name} cannot be read as settings: ${problem}.` + kept);
      return;
    }
    try {
      storage().setItem(kStoredPrefix + 'strav1.dat', bytesToString(bytes));
      stamp('load');
    } catch (e) {
      say(`${file.name} could not be stored in this browser (${e.name}).` + kept);
      return;
    }
    startAnew(`${file.name} is loaded: STRAV starts with it.`);
  });

  forgetButton.addEventListener('click', () => {
    if (!window.confirm('Forget the settings stored in this browser (and their backup)? ' +
                        'STRAV then starts with the defaults.')) return;
    const store = storage();
    if (store) {
      for (const name of kFiles) store.removeItem(kStoredPrefix + name);
      store.removeItem(kSavedStamp);
    }
    lastOwnSave = null;
    startAnew('The stored settings are forgotten: STRAV starts with the defaults.');
  });

  // --- The screen as text, and what is announced after each pass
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

  // --- The pictures beside the screen: the reactance plot and the Smith chart of `strav calc`,
  // computed by a worker after the screen is shown.
  const plots = $('plots');
  const plotStatus = $('plot-status');
  const bandLow = $('band-low'), bandHigh = $('band-high');
  let worker = null;
  let plotRequest = 0;
  let plottedOptions = null;
  let downloads = [];
  function askForPlots(force) {
    const options = module.UTF8ToString(module._strav_web_calc_options());
    const low = Number(bandLow.value), high = Number(bandHigh.value);
    const band = bandLow.value !== '' && bandHigh.value !== '' && isFinite(low) && isFinite(high) &&
                 low >= 0 && high > low ? { low: low, high: high } : null;
    const key = options + JSON.stringify(band);
    if (!force && key === plottedOptions) return;
    plottedOptions = key;
    if (!worker) {
      worker = new Worker('strav-worker.js');
      worker.onmessage = event => showPlots(event.data);
      worker.onerror = event => { plotStatus.textContent = 'The pictures cannot be drawn: ' + event.message; };
    }
    plotRequest += 1;
    plots.dataset.request = String(plotRequest);
    worker.postMessage({ id: plotRequest, options: options.split('\n').filter(Boolean), band: band });
    plots.hidden = false;
  }
  for (const input of [bandLow, bandHigh]) input.addEventListener('change', () => askForPlots());
  $('band-auto').addEventListener('click', () => {
    bandLow.value = bandHigh.value = '';
    askForPlots();
  });
  function showPlots(result) {
    if (result.id !== plotRequest) return;  // a newer one is on its way
    if (result.error) {
      plotStatus.textContent = 'The pictures cannot be drawn: ' + result.error;
      window.stravPlotted = result.id;
      return;
    }
    window.stravLastPlots = result;
    $('reactance-plot').innerHTML = result.plot;
    $('smith-chart').innerHTML = result.smith;
    markFrequency(result);
    for (const url of downloads) URL.revokeObjectURL(url);
    downloads = [];
    const link = (id, text, type) => {
      const url = URL.createObjectURL(new Blob([text], { type: type }));
      downloads.push(url);
      $(id).href = url;
    };
    link('csv', result.csv, 'text/csv');
    link('touchstone', result.touchstone, 'text/plain');
    if (!result.band) {
      bandLow.placeholder = String(result.low);
      bandHigh.placeholder = String(result.high);
    }
    plotStatus.textContent = `X1 and S11 from ${result.low} to ${result.high} MHz at f = ${result.f} MHz` +
        (result.fres !== null ? `; the first series resonance at ${result.fres.toPrecision(5)} MHz.` :
                                '; no series resonance found.');
    window.stravPlotted = result.id;
  }
  // f marked on both pictures: on the plot a line across its frame where the frequency axis (which
  // spans the band) reaches f; on the chart a dot at S11 of X1 at f, inside the chart's rim.
  const kSvg = 'http://www.w3.org/2000/svg';
  function drawn(svg, name, attributes, text) {
    const element = document.createElementNS(kSvg, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text) element.textContent = text;
    element.classList.add('frequency-mark');
    svg.appendChild(element);
  }
  function markFrequency(result) {
    const plot = $('reactance-plot').querySelector('svg');
    const frame = plot && plot.querySelector('rect[fill="none"][stroke="black"]');
    if (frame && result.high > result.low && result.f >= result.low && result.f <= result.high) {
      const [x, y, w, h] = ['x', 'y', 'width', 'height'].map(name => Number(frame.getAttribute(name)));
      const at = x + w * (result.f - result.low) / (result.high - result.low);
      drawn(plot, 'line', { x1: at, x2: at, y1: y, y2: y + h, stroke: '#c00', 'stroke-dasharray': '5 4' });
      drawn(plot, 'text', { x: at + 4, y: y + 14, fill: '#c00', 'font-size': 12 }, 'f');
    }
    const chart = $('smith-chart').querySelector('svg');
    const rim = chart && chart.querySelector('circle[stroke="black"]');
    const z0 = 50;
    if (rim && result.x1 !== null) {
      const [cx, cy, r] = ['cx', 'cy', 'r'].map(name => Number(rim.getAttribute(name)));
      const x = result.x1, d = x * x + z0 * z0;
      const re = (x * x - z0 * z0) / d, im = 2 * x * z0 / d;
      drawn(chart, 'circle', { cx: cx + r * re, cy: cy - r * im, r: 5, fill: '#c00' });
      drawn(chart, 'text', { x: cx + r * re + 8, y: cy - r * im - 6, fill: '#c00', 'font-size': 12 }, 'f');
    }
  }

  // --- Failures before the program runs
  function cannotStart(text) {
    app.classList.remove('loading');
    app.classList.add('failed');
    say(text);
    forgetButton.disabled = false;
    window.stravFailed = text;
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
      running = false;
      app.classList.add('ended');
      say('STRAV has stopped (' + what + '). Reload the page; if it stops again, ' +
          '"Forget stored settings" starts it with the defaults.');
      forgetButton.disabled = false;
    },
    stravPage: {
      context: context,
      fillFolder: fillFolder,
      keepFolder: keepFolder,
      storedFile: (verdict, why) => { storedVerdict = verdict === 2 ? why : null; },
      presented: function (text, spoken) {
        showText(text, spoken);
        if (freshRun) {
          freshRun = false;
          baseline = settingsLine();
          let message = kUsage;
          if (storedVerdict) {
            message = `The stored settings could not be read (${storedVerdict}): the defaults ` +
                      'are shown. F7 keeps the unreadable file as strav1.dat.bak (Download backup).';
          }
          if (setAside.length > 0) {
            message = `Stored files too large to be settings were removed: ${setAside.join(', ')}. ` +
                      'The defaults are shown.';
            setAside = [];
          }
          if (window.stravFirstScreen === undefined) {
            // The time from the start of the page's loading to the program's first screen.
            window.stravFirstScreen = performance.now();
            running = true;
            app.classList.remove('loading');
            downloadButton.disabled = loadButton.disabled = forgetButton.disabled = false;
            if (!app.classList.contains('phone')) canvas.focus();
            registerOfflineCopy();
          }
          if (message !== kUsage || status.textContent === 'Loading STRAV…') say(message);
        }
        window.stravPresents = (window.stravPresents || 0) + 1;
        window.stravPresentAt = performance.now();
        // The pictures after the screen is shown, never in the way of the next key.
        setTimeout(() => askForPlots(), 0);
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

  // After one visit the site works with the network off.
  function registerOfflineCopy() {
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('service-worker.js').catch(error => {
        console.warn('STRAV: no offline copy of the site:', error);
      });
    }
  }

  // --- Loading
  if (location.protocol === 'file:') {
    cannotStart('STRAV cannot start from a file:// address: the browser does not let the page ' +
                'read strav.wasm beside it. Serve this folder with a web server (scripts/web.sh, ' +
                'or "python3 -m http.server" in it) and open the http:// address it prints.');
  } else {
    // The program waits for the earlier version's settings before its first start; its script
    // and strav.wasm load meanwhile.
    page.stravPage.storageRead = readEarlierStore();
    const script = document.createElement('script');
    script.src = 'strav.js';
    script.onerror = () => cannotStart('STRAV cannot start: strav.js could not be loaded. ' +
        'The site is incomplete, or the network is off on a first visit.');
    document.body.appendChild(script);
  }
  module = page;  // the program's module: Emscripten's script fills in this same object
  return page;
})();
