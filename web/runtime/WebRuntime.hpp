#pragma once

// What a program built for the browser calls on its page (web/runtime/library.js).
extern "C" {
// The first frame is drawn: the loading screen goes and window.tintwhirl.ready resolves.
void tintwhirl_first_frame();
// Starts saving the files under /data to IndexedDB (they survive reloads and closed tabs).
void tintwhirl_persist();
// Offers the file at path to the user as a download named name, of the given MIME type.
void tintwhirl_download(const char* path, const char* name, const char* mime);
}
