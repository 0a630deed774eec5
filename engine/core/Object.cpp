/*
 * Gives each object a unique id and a shared life flag, and builds the type names and errors used
 * when a handle has no live object.
 */
#include "engine/core/Object.hpp"

#include <cxxabi.h>

#include <atomic>

namespace tw {

namespace {
std::atomic<std::uint64_t> g_nextId{1};

}  // namespace

std::string typeNameOf(const std::type_info& t) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string n = (status == 0 && d) ? d.get() : t.name();
  if (n.rfind("tw::", 0) == 0) n = n.substr(4);
  return n;
}

Object::Object(std::string name)
    : name_(std::move(name)), life_(std::make_shared<detail::Life>()), id_(g_nextId.fetch_add(1)) {}

// Handles share the flag, so it outlives the object and they can still read it.
Object::~Object() { life_->alive = false; }

void throwMissingReference(const std::type_info& type, bool wasAssigned) {
  const std::string t = typeNameOf(type);
  if (wasAssigned)
    throw MissingReferenceException("MissingReferenceException: The object of type '" + t +
                                    "' has been destroyed but you are still trying to access it.");
  throw MissingReferenceException("UnassignedReferenceException: A variable of type '" + t +
                                  "' has not been assigned.");
}

}  // namespace tw
