// What the browser build's page provides to the program (web/runtime/library.js): the browser
// side of the seams whose C++ side is in the browser/ folders. Paths are in the program's file
// system; strings are UTF-8.
#pragma once

#include <filesystem>

extern "C" {
// The first frame is drawn: the loading screen goes and window.tintwhirl.ready resolves.
void tintwhirl_first_frame();
// Shows a width x height RGBA picture (rows bottom first, as the renderer draws them) on the
// canvas, which is sized to it.
void tintwhirl_present(const void* rgba, int width, int height);
// Whether this tab has /data: 1 it has, 0 another tab of the browser has it, -1 the browser has
// no way to tell (no Web Locks).
int tintwhirl_data_lock();
// Copies /data to IndexedDB when a file in it changed since the last copy (one look at the
// folder, cheap enough for every frame).
void tintwhirl_keep_data();
// Offers the file at path to the user as a download named name, of the given MIME type.
void tintwhirl_download(const char* path, const char* name, const char* mime);
// Hands the file at path, with a text and a title, to the Web Share API where the browser can
// share files, else offers it as a download.
void tintwhirl_share(const char* path, const char* name, const char* mime, const char* text, const char* title);
// Opens url in a new tab.
void tintwhirl_open_url(const char* url);
// Asks url (empty: the page's own server) whether the internet is reachable, giving up after
// timeoutSeconds; the answer comes as tintwhirl_probe_answer(id, status), status as
// Reachability's.
void tintwhirl_probe(int id, const char* url, double timeoutSeconds);
}

namespace tw {

// The MIME type the page gives a file of ours, by its extension.
inline const char* browserFileType(const std::filesystem::path& file) {
  const std::filesystem::path ext = file.extension();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

}  // namespace tw
