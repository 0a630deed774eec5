// Runs inside the program's module before main(): the data folder /data kept in IndexedDB (for one
// tab at a time), its saving, downloads, the sound's start, and the page's test hooks. The page
// (web/page/loader.js) defines Module before this runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir('/data');
  // main() starts once the files kept from earlier visits are back in /data.
  addRunDependency('tintwhirl-data');
  tintwhirlTakeData(state => {
    tintwhirlDataLock = state;
    // Another tab has the data: this one leaves it alone, and the program says so.
    if (state === 'taken') {
      tintwhirlStorageOk = false;
    } else if (typeof indexedDB === 'undefined' || !indexedDB) {
      // Without IndexedDB (some private modes) emscripten's IDBFS stops the program: /data then
      // stays a folder in memory.
      tintwhirlStorageRefused('no IndexedDB');
    } else {
      FS.mount(IDBFS, {}, '/data');
      FS.syncfs(true, error => {
        if (error) {
          tintwhirlStorageRefused(error);
        } else {
          tintwhirlSynced = tintwhirlScan('/data', {});
          if (tintwhirlReplayJournal()) tintwhirlPersist();
        }
        removeRunDependency('tintwhirl-data');
      });
      return;
    }
    removeRunDependency('tintwhirl-data');
  });
});

// Each tab keeps its own copy of /data in memory and writes all of it to IndexedDB, so two tabs
// would write over each other's saves: the first tab holds a Web Lock for as long as it lives, and
// another is told (the program's DataDirLock). 'ours', 'taken', or 'unknown' where the browser
// has no locks (an address that is neither https nor localhost).
let tintwhirlDataLock = 'unknown';
function tintwhirlTakeData(then) {
  let answered = false;
  const answer = state => {
    if (!answered) then(state);
    answered = true;
  };
  if (!navigator.locks) return answer('unknown');
  navigator.locks.request('tintwhirl-data', { ifAvailable: true }, lock => {
    answer(lock ? 'ours' : 'taken');
    return lock ? new Promise(() => {}) : undefined;
  }).catch(() => answer('unknown'));
}
Module.tintwhirlDataLock = () => tintwhirlDataLock;

// A reload right after a save would lose it: IndexedDB is written asynchronously, and a page that
// goes away takes an unfinished write with it. So each save also puts the files changed since the
// last finished write into localStorage, which is written at once, and the next start lays them
// over what IndexedDB had. (A file deleted in that moment comes back; storage that is full for
// the journal leaves IndexedDB alone.)
const tintwhirlJournalKey = 'tintwhirl-journal';
let tintwhirlSynced = {}; // path -> version (modification time and size) of what IndexedDB holds
function tintwhirlScan(folder, files) {
  for (const name of FS.readdir(folder)) {
    if (name === '.' || name === '..') continue;
    const path = folder + '/' + name;
    const stat = FS.stat(path);
    if (FS.isDir(stat.mode)) tintwhirlScan(path, files);
    else files[path] = stat.mtime.getTime() + ':' + stat.size;
  }
  return files;
}
function tintwhirlWriteJournal(files) {
  const entries = {};
  // (No destructuring in a for-of: emscripten 3.1.6's JavaScript optimizer breaks it.)
  for (const path of Object.keys(files)) {
    if (tintwhirlSynced[path] === files[path]) continue;
    let text = '';
    const bytes = FS.readFile(path);
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    entries[path] = btoa(text);
  }
  try {
    if (Object.keys(entries).length) localStorage.setItem(tintwhirlJournalKey, JSON.stringify(entries));
    else localStorage.removeItem(tintwhirlJournalKey);
  } catch (error) {
    // A journal that did not fit must not stay behind as an older one, which the next start
    // would lay over newer files in IndexedDB.
    console.warn('storage journal: ' + error);
    try {
      localStorage.removeItem(tintwhirlJournalKey);
    } catch (ignored) {
      // no storage at all
    }
  }
}
function tintwhirlReplayJournal() {
  let entries = {};
  try {
    entries = JSON.parse(localStorage.getItem(tintwhirlJournalKey) || '{}');
  } catch (error) {
    console.warn('storage journal: ' + error);
  }
  for (const path of Object.keys(entries)) {
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, Uint8Array.from(atob(entries[path]), c => c.charCodeAt(0)));
  }
  return Object.keys(entries).length > 0;
}

// Storage that is full or refused is said once; the program goes on with /data in memory.
let tintwhirlStorageOk = true;
function tintwhirlStorageRefused(error) {
  if (!tintwhirlStorageOk) return;
  tintwhirlStorageOk = false;
  console.warn('storage: ' + error);
  if (window.tintwhirlNotice) window.tintwhirlNotice('This browser does not keep your progress: it is lost when the page closes.');
}

// Writes /data to IndexedDB and resolves true once it is there (false where storage is refused);
// calls made while a write runs are served by one more write after it.
const tintwhirlSaving = { running: false, waiting: [] };
function tintwhirlPersist() {
  return new Promise(resolve => {
    tintwhirlSaving.waiting.push(resolve);
    if (!tintwhirlSaving.running) tintwhirlSaveNow();
  });
}
function tintwhirlSaveNow() {
  const done = tintwhirlSaving.waiting;
  tintwhirlSaving.waiting = [];
  if (!tintwhirlStorageOk) {
    done.forEach(resolve => resolve(false));
    return;
  }
  tintwhirlSaving.running = true;
  const files = tintwhirlScan('/data', {});
  tintwhirlWriteJournal(files);
  FS.syncfs(false, error => {
    if (error) {
      tintwhirlStorageRefused(error);
    } else {
      tintwhirlSynced = files;
      tintwhirlWriteJournal(tintwhirlScan('/data', {}));
    }
    tintwhirlSaving.running = false;
    done.forEach(resolve => resolve(!error));
    if (tintwhirlSaving.waiting.length) tintwhirlSaveNow();
  });
}
Module.tintwhirlPersist = tintwhirlPersist;

// After every frame: a save (a store commit, a record, a page, an export) changed a file of /data,
// so it is written out before the page can go away. One look at the folder's few files.
let tintwhirlSeen = '';
Module.tintwhirlKeepData = () => {
  if (!tintwhirlStorageOk) return;
  const files = tintwhirlScan('/data', {});
  const seen = JSON.stringify(files);
  if (seen === tintwhirlSeen) return;
  tintwhirlSeen = seen;
  tintwhirlPersist();
};

// A file of the program's file system offered to the user as a download.
Module.tintwhirlOffer = (path, name, mime) => {
  const url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: mime }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
};

// Sound starts only after the user touches the page (browsers keep audio suspended until then).
// SDL asks emscripten's autoResumeAudioContext, which listens once to touchstart, a touch that
// does not count as the user's gesture: so the page asks again at the end of each touch.
for (const kind of ['touchend', 'mousedown', 'keydown']) {
  document.addEventListener(kind, () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  }, { capture: true });
}
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') tintwhirlPersist();
});
window.addEventListener('pagehide', () => tintwhirlPersist());

// Hooks for tests and tools: state() is the JSON of the command line's --dump-state;
// screenRect(name) the rectangle {x, y, width, height} in CSS pixels from the page's top left of
// the named UI object or of a world object's projection, null when no active object has the name;
// frameTimes() the costs in ms of the frames since its last call ({work, interval}).
function tintwhirlScreenRect(name) {
  const rect = JSON.parse(ccall('tintwhirl_screen_rect', 'string', ['string'], [String(name)]));
  if (!rect) return null;
  const canvas = Module.canvas.getBoundingClientRect();
  return { x: rect.x + canvas.left, y: rect.y + canvas.top, width: rect.width, height: rect.height };
}
window.tintwhirl = Object.assign(window.tintwhirl || {}, {
  state: () => JSON.parse(UTF8ToString(Module._tintwhirl_state())),
  screenRect: tintwhirlScreenRect,
  frameTimes: () => JSON.parse(UTF8ToString(Module._tintwhirl_frame_times())),
  flush: () => tintwhirlPersist(),
  storageKept: () => tintwhirlStorageOk,
});
