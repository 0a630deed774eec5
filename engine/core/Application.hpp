#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Clock.hpp"

namespace tw {

// Application and screen settings of the current world.
namespace Application {
[[nodiscard]] int targetFrameRate();
void setTargetFrameRate(int fps);
[[nodiscard]] const std::string& version();
[[nodiscard]] const std::filesystem::path& persistentDataPath();
[[nodiscard]] bool isFocused();
void Quit();
// Logs "Open URL: URL" and shows the page where the platform can (ApplicationSettings::openUrl).
void OpenURL(const std::string& url);
}  // namespace Application

namespace Screen {
[[nodiscard]] int width();
[[nodiscard]] int height();
[[nodiscard]] int sleepTimeout();
void setSleepTimeout(int t);
}  // namespace Screen

// Local date and time from the world's clock.
namespace DateTime {
[[nodiscard]] LocalDateTime Now();
}

}  // namespace tw
