/*
 * Imitates a few Java classes in C++, so that sharing code written against Android intents runs
 * without a Java machine. Constructions, static reads and calls are first written to the bridge's
 * record, then their effect is kept in the objects' public fields. A file's path travels from the
 * File to the Uri, into the send intent's stream extra, and with that intent into the chooser.
 * startActivity unpacks this nest into a Chooser, which the bridge writes out and passes to its
 * handler.
 */
#include "platform/android/AndroidBridge.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/WorldService.hpp"
#include "platform/android/AndroidJavaObject.hpp"

namespace tw {

namespace {

// The constants the direct share reads, with their values on a device.
std::string constantOf(const std::string& cls, const std::string& field) {
  // Call() and CallStatic() spell out the extra names again as literals, so a value changed only
  // here would leave the chooser without that part. An unlisted field gives an empty string.
  if (cls == "android.content.Intent") {
    if (field == "ACTION_SEND") return "android.intent.action.SEND";
    if (field == "ACTION_CHOOSER") return "android.intent.action.CHOOSER";
    if (field == "EXTRA_STREAM") return "android.intent.extra.STREAM";
    if (field == "EXTRA_TEXT") return "android.intent.extra.TEXT";
    if (field == "EXTRA_TITLE") return "android.intent.extra.TITLE";
    if (field == "EXTRA_INTENT") return "android.intent.extra.INTENT";
  }
  return {};
}

std::string joinArgs(const std::vector<JavaValue>& args) {
  std::string s;
  for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i].describe();
  return s;
}

}  // namespace

std::string JavaValue::describe() const {
  // An object takes precedence over text and reads like android.net.Uri#3. Text is dumped as JSON,
  // so it is quoted and a line break inside it is escaped, keeping each call on one line.
  if (object) return object->className_ + "#" + std::to_string(object->id_);
  return nlohmann::json(text).dump();
}

// Ids come from one counter on the bridge shared by all classes, starting at 1, so a number
// identifies one object throughout the record.
AndroidJavaObject::AndroidJavaObject(AndroidBridge& bridge, std::string className, std::vector<JavaValue> args)
    : bridge_(&bridge), className_(std::move(className)), args_(std::move(args)), id_(bridge.nextId()) {
  bridge_->record("new " + className_ + "#" + std::to_string(id_) + "(" + joinArgs(args_) + ")");
  // A File keeps its first argument as its text, which Uri.fromFile later copies.
  if (className_ == "java.io.File" && !args_.empty()) text = args_[0].text;
}

JavaValue AndroidJavaObject::Call(const std::string& method, std::vector<JavaValue> args) {
  bridge_->record(className_ + "#" + std::to_string(id_) + "." + method + "(" + joinArgs(args) + ")");
  if (className_ == "android.content.Intent") {
    if (method == "setAction" && !args.empty()) action = args[0].text;
    if (method == "setType" && !args.empty()) type = args[0].text;
    if (method == "putExtra" && args.size() >= 2) extras[args[0].text] = args[1];
    // Returning the same intent lets calls be chained, as in Java. It requires the object to be
    // owned by a shared_ptr, otherwise shared_from_this throws.
    return shared_from_this();
  }
  if (className_ == "android.app.Activity" && method == "startActivity" && !args.empty() && args[0].object) {
    // The started object is read as a chooser that wraps a send intent. A missing extra leaves its
    // field empty, and the chooser is still reported.
    const AndroidJavaObject& chooser = *args[0].object;
    AndroidBridge::Chooser c;
    if (auto it = chooser.extras.find("android.intent.extra.TITLE"); it != chooser.extras.end())
      c.title = it->second.text;
    if (auto it = chooser.extras.find("android.intent.extra.INTENT"); it != chooser.extras.end() && it->second.object) {
      const AndroidJavaObject& send = *it->second.object;
      c.type = send.type;
      if (auto s = send.extras.find("android.intent.extra.STREAM"); s != send.extras.end() && s->second.object)
        c.path = s->second.object->text;
      if (auto t = send.extras.find("android.intent.extra.TEXT"); t != send.extras.end()) c.message = t->second.text;
    }
    bridge_->chooserStarted(c);
  }
  return {};
}

AndroidJavaClass::AndroidJavaClass(AndroidBridge& bridge, std::string className)
    : bridge_(&bridge), className_(std::move(className)) {
  bridge_->record("class " + className_);
}

JavaValue AndroidJavaClass::GetStatic(const std::string& field) const {
  bridge_->record(className_ + "." + field);
  // Each read creates a new activity object with its own id, so two reads do not compare as the
  // same object.
  if (className_ == AndroidBridge::kPlayerClass && field == "currentActivity")
    return std::make_shared<AndroidJavaObject>(*bridge_, "android.app.Activity");
  return constantOf(className_, field);
}

JavaValue AndroidJavaClass::CallStatic(const std::string& method, std::vector<JavaValue> args) const {
  bridge_->record(className_ + "." + method + "(" + joinArgs(args) + ")");
  if (className_ == "android.net.Uri" && method == "fromFile" && !args.empty() && args[0].object) {
    auto uri = std::make_shared<AndroidJavaObject>(*bridge_, "android.net.Uri");
    uri->text = args[0].object->text;  // the file's path
    return uri;
  }
  if (className_ == "android.content.Intent" && method == "createChooser" && args.size() >= 2) {
    // The extras are set directly rather than through Call(), so the record shows the construction
    // of this intent but no setAction or putExtra lines for it.
    auto chooser = std::make_shared<AndroidJavaObject>(*bridge_, "android.content.Intent");
    chooser->action = "android.intent.action.CHOOSER";
    chooser->extras["android.intent.extra.INTENT"] = args[0];
    chooser->extras["android.intent.extra.TITLE"] = args[1];
    return chooser;
  }
  return {};
}

void AndroidBridge::record(std::string line) {
  // Logged first, because the next line moves the string away.
  Debug::Log("Android: " + line);
  calls_.push_back(std::move(line));
}

void AndroidBridge::chooserStarted(const Chooser& c) {
  // Without a data directory nothing is written and recorded_ stays put, but the handler still
  // runs.
  if (!dataDir_.empty()) {
    nlohmann::json calls = nlohmann::json::array();
    // Only calls made since the last written chooser are included. If the first chooser wrote 9
    // calls and 16 exist at the second, the second line holds indices 9 to 15.
    for (std::size_t i = recorded_; i < calls_.size(); ++i) calls.push_back(calls_[i]);
    recorded_ = calls_.size();
    const nlohmann::json line = {{"kind", "android"}, {"calls", calls},       {"path", c.path},
                                 {"type", c.type},    {"message", c.message}, {"title", c.title}};
    std::ofstream out(dataDir_ / "shares.jsonl", std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
  }
  // Runs after the stream's scope has ended, so the file is already closed when the handler
  // starts.
  if (handler_) handler_(c);
}

AndroidBridge& androidBridgeOf(World& world) {
  return WorldService<AndroidBridge>::of(world, "Android bridge (installAndroidBridge)");
}

void installAndroidBridge(World& world, std::unique_ptr<AndroidBridge> bridge) {
  WorldService<AndroidBridge>::install(world, std::move(bridge));
}

}  // namespace tw
