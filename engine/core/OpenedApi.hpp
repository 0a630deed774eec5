#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SharedLibrary.hpp"

namespace tw {

// A table of a library's entry points, each named and typed as the library's header declares it:
// a struct holds TW_API_TABLE(FUNCTIONS), FUNCTIONS(X) being X(name) for each entry point. A
// build that links the library itself (the browser's, where there is nothing to open) fills the
// table with the linked functions; elsewhere naming a function directly would make the loader
// open its library at every start again.
#define TW_API_ENTRY(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses): a declaration
#ifdef __EMSCRIPTEN__
#define TW_API_BIND(name) ((name = &::name), true)&&
#else
#define TW_API_BIND(name) bind(name, #name)&&
#endif
#define TW_API_TABLE(FUNCTIONS)                \
  FUNCTIONS(TW_API_ENTRY)                      \
  template <class Bind>                        \
  bool bindAll([[maybe_unused]] Bind&& bind) { \
    return FUNCTIONS(TW_API_BIND) true;        \
  }

// Opens the first of `names` that loads and fills the table from it, all or nothing; `start`,
// when given, then readies the library (its global set-up) and may refuse it.
template <class Api>
class OpenedApi {
 public:
  explicit OpenedApi([[maybe_unused]] const std::vector<std::string>& names,
                     const std::function<bool(Api&)>& start = nullptr)
#ifdef __EMSCRIPTEN__
      : library_({}) {
    ok_ = api_.bindAll(0);
#else
      : library_(names) {
    ok_ = library_.loaded() && api_.bindAll([this](auto*& fn, const char* name) { return library_.bind(fn, name); });
    error_ = library_.error();
#endif
    if (ok_ && start && !start(api_)) {
      ok_ = false;
      error_ = "it would not start";
    }
  }
  // The table, or nullptr when the library cannot be used; error() says why.
  [[nodiscard]] const Api* api() const { return ok_ ? &api_ : nullptr; }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  SharedLibrary library_;
  Api api_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace tw
