#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SharedLibrary.hpp"

namespace tw {

// One library's table of entry points, filled when the library is opened: all or nothing. A
// build that links the library itself (the browser's, where there is nothing to open) fills it
// with the linked functions instead (see TW_BIND_ENTRY).
template <class Api>
class OpenedApi {
 public:
  using Binder = std::function<bool(SharedLibrary&, Api&)>;
  OpenedApi(const std::vector<std::string>& names, const Binder& bind) : library_(names) {
#ifdef __EMSCRIPTEN__
    ok_ = bind(library_, api_);
#else
    ok_ = library_.loaded() && bind(library_, api_);
    error_ = library_.error();
#endif
  }
  [[nodiscard]] const Api* api() const { return ok_ ? &api_ : nullptr; }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  SharedLibrary library_;
  Api api_;
  bool ok_ = false;
  std::string error_;
};

#ifdef __EMSCRIPTEN__
#define TW_BIND_ENTRY(name) api.name = &::name;
#else
#define TW_BIND_ENTRY(name) ok = ok && library.bind(api.name, #name);
#endif

}  // namespace tw
