// The browser calls the program makes (declared in web/runtime/WebRuntime.hpp).
mergeInto(LibraryManager.library, {
  // After the first frame is on the canvas: the page drops its loading screen.
  tintwhirl_first_frame: function () {
    if (Module.onFirstFrame) Module.onFirstFrame();
  },
  // Starts writing /data to IndexedDB (after a store commit or a saved file).
  tintwhirl_persist: function () {
    Module.tintwhirlPersist();
  },
  // Offers the file at path (in the program's file system) to the user as a download.
  tintwhirl_download: function (path, name, mime) {
    const bytes = FS.readFile(UTF8ToString(path));
    const url = URL.createObjectURL(new Blob([bytes], { type: UTF8ToString(mime) }));
    const link = document.createElement('a');
    link.href = url;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  },
});
