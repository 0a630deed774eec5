// Runs inside the program's module before main(): the data folder /data kept in IndexedDB, its
// saving, and the page's test hooks. The page (web/page/loader.js) defines Module before this runs.
'use strict';
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir('/data');
  // Without IndexedDB (some private modes) emscripten's IDBFS stops the program: /data then
  // stays a folder in memory.
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    tintwhirlStorageRefused('no IndexedDB');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  // main() starts once the files kept from earlier visits are back in /data.
  addRunDependency('tintwhirl-data');
  FS.syncfs(true, error => {
    if (error) tintwhirlStorageRefused(error);
    removeRunDependency('tintwhirl-data');
  });
});

// Storage that is full or refused is said once; the program goes on with /data in memory.
let tintwhirlStorageOk = true;
function tintwhirlStorageRefused(error) {
  if (!tintwhirlStorageOk) return;
  tintwhirlStorageOk = false;
  console.warn('storage: ' + error);
  if (window.tintwhirlNotice) window.tintwhirlNotice('This browser does not keep your progress: it is lost when the page closes.');
}

// Writes /data to IndexedDB; calls made while a write runs are served by one more write after it.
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
  tintwhirlSaving.running = true;
  const finish = error => {
    if (error) tintwhirlStorageRefused(error);
    tintwhirlSaving.running = false;
    done.forEach(resolve => resolve(!error));
    if (tintwhirlSaving.waiting.length) tintwhirlSaveNow();
  };
  if (!tintwhirlStorageOk) {
    finish(null);
    return;
  }
  FS.syncfs(false, finish);
}
Module.tintwhirlPersist = tintwhirlPersist;
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') tintwhirlPersist();
});
window.addEventListener('pagehide', () => tintwhirlPersist());

// Hooks for tests and tools; state() is the program's own JSON (tintwhirl_state()).
window.tintwhirl = Object.assign(window.tintwhirl || {}, {
  state: () => JSON.parse(UTF8ToString(Module._tintwhirl_state())),
  flush: () => tintwhirlPersist(),
  storageKept: () => tintwhirlStorageOk,
});
