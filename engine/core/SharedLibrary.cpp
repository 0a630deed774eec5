#include "engine/core/SharedLibrary.hpp"

#include <dlfcn.h>

namespace tw {

SharedLibrary::SharedLibrary(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // Local: its symbols stay out of the global scope, where nothing else should bind to them.
    handle_ = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle_) {
      error_.clear();
      return;
    }
    if (!error_.empty()) error_ += "; ";
    const char* why = ::dlerror();
    error_ += why ? why : name;
  }
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* p = ::dlsym(handle_, name);
  if (!p) {
    if (!error_.empty()) error_ += "; ";
    error_ += std::string("no entry point ") + name;
  }
  return p;
}

}  // namespace tw
