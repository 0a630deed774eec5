/*
 * Forwards each global setting to the world that is current at the moment of the call, so nothing
 * is cached here and switching worlds changes what these functions read and write. Setters only
 * store a value or a flag.
 */
#include "engine/core/Application.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace tw {

namespace Application {
int targetFrameRate() { return World::current().application().targetFrameRate; }
void setTargetFrameRate(int fps) { World::current().application().targetFrameRate = fps; }
const std::string& version() { return World::current().application().version; }
const std::filesystem::path& persistentDataPath() { return World::current().application().persistentDataPath; }
bool isFocused() { return World::current().application().isFocused; }
// Only raises a flag and returns, so the code after the call still runs.
void Quit() { World::current().application().quitRequested = true; }
void OpenURL(const std::string& url) {
  Debug::Log("Open URL: " + url);
  // With no handler set the std::function is empty, and the log line is all that happens.
  if (const auto& open = World::current().application().openUrl) open(url);
}
}  // namespace Application

namespace Screen {
int width() { return World::current().screen().width; }
int height() { return World::current().screen().height; }
int sleepTimeout() { return World::current().screen().sleepTimeout; }
void setSleepTimeout(int t) { World::current().screen().sleepTimeout = t; }
}  // namespace Screen

namespace DateTime {
LocalDateTime Now() { return World::current().now(); }
}  // namespace DateTime

}  // namespace tw
