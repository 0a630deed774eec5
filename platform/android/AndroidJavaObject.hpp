#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class AndroidBridge;
class AndroidJavaObject;

// An argument or result of a Java call: a string or an object.
struct JavaValue {
  JavaValue() = default;
  JavaValue(const char* s) : text(s) {}                                      // NOLINT(google-explicit-constructor)
  JavaValue(std::string s) : text(std::move(s)) {}                           // NOLINT(google-explicit-constructor)
  JavaValue(std::shared_ptr<AndroidJavaObject> o) : object(std::move(o)) {}  // NOLINT(google-explicit-constructor)
  std::string text;
  std::shared_ptr<AndroidJavaObject> object;
  // How the value reads in the record of calls.
  [[nodiscard]] std::string describe() const;
};

// A Java object on the bridge. On the desktop the bridge plays the few classes the direct share
// uses (intents, files, URIs, the current activity) and records every construction and call.
class AndroidJavaObject : public std::enable_shared_from_this<AndroidJavaObject> {
 public:
  AndroidJavaObject(AndroidBridge& bridge, std::string className, std::vector<JavaValue> args = {});
  [[nodiscard]] const std::string& className() const noexcept { return className_; }
  // Calls a method; the result is empty for void methods.
  JavaValue Call(const std::string& method, std::vector<JavaValue> args = {});

  // What the calls set, for the bridge's own classes.
  std::string action, type, text;
  std::map<std::string, JavaValue> extras;

 private:
  AndroidBridge* bridge_;
  std::string className_;
  std::vector<JavaValue> args_;
  int id_;
  friend struct JavaValue;
};

// A Java class: static fields and static methods.
class AndroidJavaClass {
 public:
  AndroidJavaClass(AndroidBridge& bridge, std::string className);
  [[nodiscard]] JavaValue GetStatic(const std::string& field) const;
  JavaValue CallStatic(const std::string& method, std::vector<JavaValue> args = {}) const;

 private:
  AndroidBridge* bridge_;
  std::string className_;
};

}  // namespace tw
