#pragma once

#include <string>
#include <vector>

namespace tw {

// A shared library opened when the program first needs it rather than by the loader at start-up,
// so that a run which never opens a window or asks the network never pays for those libraries and
// everything they bring. Stays loaded until the process ends: libraries with threads or exit
// handlers of their own are not safe to unload.
class SharedLibrary {
 public:
  // Opens the first of `names` (sonames, searched as the loader searches) that loads.
  explicit SharedLibrary(const std::vector<std::string>& names);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  [[nodiscard]] bool loaded() const { return handle_ != nullptr; }
  // Why nothing loaded, or which entry point was missing; empty while all is well.
  [[nodiscard]] const std::string& error() const { return error_; }

  // Points `fn` at the entry point `name`; a missing one leaves it null and is kept in error().
  template <class F>
  bool bind(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(symbol(name));
    return fn != nullptr;
  }

 private:
  void* symbol(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace tw
