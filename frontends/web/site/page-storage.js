// The page's store of the settings: strav1.dat and its backup in the browser's local storage, as
// strings of byte codes, written at once (a save as the tab is left is complete before the tab
// goes); the stamp of the last save, by which tabs learn of each other's saves; and the one-time
// read of what an earlier version of the page kept in IndexedDB.
'use strict';

var Strav = Strav || {};
Strav.storage = (function () {
  const kFiles = ['strav1.dat.bak', 'strav1.dat'];  // the backup first: a save keeps it first
  const kPrefix = 'strav/';
  const kSavedStamp = 'strav/saved';
  const kEarlierStoreRead = 'strav/indexeddb-read';
  const kEarlierFolder = '/strav';
  // What an earlier version stored is not read beyond this (a settings file is far smaller; the
  // program's own limit applies when the file is copied to its folder).
  const kEarlierFileLimitBytes = 1 << 20;

  function store() {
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

  /// The stored bytes of `name`, or null.
  function read(name) {
    const kept = store();
    const text = kept && kept.getItem(kPrefix + name);
    return text == null ? null : stringToBytes(text);
  }
  /// Stores `bytes` as `name`; throws as the storage does (QuotaExceededError when full).
  function write(name, bytes) {
    const kept = store();
    if (!kept) throw new DOMException('no storage for this page', 'SecurityError');
    kept.setItem(kPrefix + name, bytesToString(bytes));
  }
  function remove(name) {
    const kept = store();
    if (kept) kept.removeItem(kPrefix + name);
  }
  /// Notes a save by the tab `tab`; the stamp, for the page to say when.
  function stamp(tab, how) {
    const saved = { at: Date.now(), tab: tab, how: how };
    store().setItem(kSavedStamp, JSON.stringify(saved));
    return saved;
  }
  /// Both files and the stamp removed.
  function forget() {
    for (const name of kFiles) remove(name);
    const kept = store();
    if (kept) kept.removeItem(kSavedStamp);
  }

  /// Calls `saved(stamp)` when another tab saves, `forgotten()` when it forgets.
  function watchOtherTabs(tab, saved, forgotten) {
    window.addEventListener('storage', event => {
      if (event.storageArea !== store()) return;
      if (event.key === null || (event.key === kSavedStamp && event.newValue === null)) {
        forgotten();
        return;
      }
      if (event.key !== kSavedStamp) return;
      let stamped;
      try {
        stamped = JSON.parse(event.newValue);
      } catch (e) {
        return;
      }
      if (stamped.tab !== tab) saved(stamped);
    });
  }

  const request = operation => new Promise((resolve, reject) => {
    operation.onsuccess = () => resolve(operation.result);
    operation.onerror = () => reject(operation.error);
  });
  /// The settings an earlier version kept in IndexedDB (the program's folder mirrored by
  /// Emscripten's IDBFS), read once into the storage and then removed. Returns the files too large
  /// to be settings, which it left out.
  async function readEarlierStore() {
    const kept = store();
    const tooLarge = [];
    if (!kept || kept.getItem(kEarlierStoreRead) || !window.indexedDB || !indexedDB.databases)
      return tooLarge;
    try {
      const databases = await indexedDB.databases();
      if (databases.some(database => database.name === kEarlierFolder)) {
        const database = await request(indexedDB.open(kEarlierFolder));
        if (database.objectStoreNames.contains('FILE_DATA')) {
          for (const name of kFiles) {
            const record = await request(database.transaction('FILE_DATA').objectStore('FILE_DATA')
                                                 .get(kEarlierFolder + '/' + name));
            if (!record || !record.contents) continue;
            const contents = record.contents;
            if (contents.byteLength > kEarlierFileLimitBytes) {
              tooLarge.push(`${name} (${contents.byteLength} bytes)`);
              continue;
            }
            const bytes = ArrayBuffer.isView(contents)
                ? new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength)
                : new Uint8Array(contents);
            if (read(name) === null) write(name, bytes);
          }
        }
        database.close();
        indexedDB.deleteDatabase(kEarlierFolder);
      }
      kept.setItem(kEarlierStoreRead, '1');
    } catch (e) {
      console.warn('STRAV: the settings of an earlier version could not be read:', e);
    }
    return tooLarge;
  }

  return { files: kFiles, bytesToString, stringToBytes, read, write, remove, stamp, forget,
           watchOtherTabs, readEarlierStore, available: () => store() !== null };
})();
