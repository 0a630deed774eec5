// The browser calls the program makes (declared in engine/core/browser/BrowserPage.hpp).
mergeInto(LibraryManager.library, {
  // After the first frame is on the canvas: the page drops its loading screen. (SDL's audio
  // calls emscripten's autoResumeAudioContext and dynCall, which only a library function's
  // dependencies bring in.)
  tintwhirl_first_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  tintwhirl_first_frame: function () {
    if (Module.onFirstFrame) Module.onFirstFrame();
  },

  // The picture straight from the program's memory into the canvas's pixels. The canvas is
  // shown upside down (the page's style), since the picture's rows go bottom first.
  tintwhirl_present: function (pixels, width, height) {
    const canvas = Module.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (!Module.tintwhirlCanvas) Module.tintwhirlCanvas = canvas.getContext('2d', { alpha: false });
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module.tintwhirlCanvas.putImageData(new ImageData(bytes, width, height), 0, 0);
  },

  // Whether this tab has the data (pre.js): 1 it has, 0 another tab has, -1 the browser cannot say.
  tintwhirl_data_lock: function () {
    const state = Module.tintwhirlDataLock();
    return state === 'ours' ? 1 : state === 'taken' ? 0 : -1;
  },

  // Writes /data to IndexedDB when something in it changed (pre.js).
  tintwhirl_keep_data: function () {
    Module.tintwhirlKeepData();
  },

  tintwhirl_download: function (path, name, mime) {
    Module.tintwhirlOffer(UTF8ToString(path), UTF8ToString(name), UTF8ToString(mime));
  },

  // The Web Share API takes files only within a moment of the user's tap (the export's share
  // comes a second after it), and only where the browser offers it; anything else is a download.
  tintwhirl_share: function (path, name, mime, text, title) {
    const file = { path: UTF8ToString(path), name: UTF8ToString(name), mime: UTF8ToString(mime) };
    const data = { text: UTF8ToString(text), title: UTF8ToString(title) };
    const offer = () => Module.tintwhirlOffer(file.path, file.name, file.mime);
    let shared;
    try {
      data.files = [new File([FS.readFile(file.path)], file.name, { type: file.mime })];
      if (!navigator.canShare || !navigator.canShare(data)) return offer();
      shared = navigator.share(data);
    } catch (error) {
      console.warn('share: ' + error);
      return offer();
    }
    shared.catch(error => {
      // The user closing the sheet is an answer; a refusal is not.
      if (error.name !== 'AbortError') offer();
    });
  },

  tintwhirl_open_url: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  },

  // The connectivity check through fetch, judged as the native probe judges its answer: an empty
  // 204 is connected (3), another answer from 200 to 399 (a redirect among them) a network that
  // intercepts requests (2), no answer in time or an error answer no connection (1). Without a
  // URL it asks the page's own server for files.json past every cache: connected when that is
  // the build's list of files.
  tintwhirl_probe: function (id, url, timeoutSeconds) {
    const given = UTF8ToString(url);
    const target = given || 'files.json?reachability=' + Date.now();
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), timeoutSeconds * 1000);
    const judge = async response => {
      if (response.type === 'opaqueredirect') return 2;
      const body = await response.arrayBuffer();
      if (!given && response.ok) {
        try {
          if (Array.isArray(JSON.parse(new TextDecoder().decode(body)).files)) return 3;
        } catch (error) {
          // not our list: someone else answered
        }
      } else if (response.status === 204 && body.byteLength === 0) {
        return 3;
      }
      return response.status >= 200 && response.status <= 399 ? 2 : 1;
    };
    fetch(target, { cache: 'no-store', redirect: 'manual', signal: controller.signal })
      .then(judge)
      .catch(() => 1)
      .then(status => {
        clearTimeout(timer);
        Module._tintwhirl_probe_answer(id, status);
      });
  },
});
