#pragma once

#include <memory>

#include "app/RunDriver.hpp"

namespace tw {

class InputScript;
class ScreenshotDriver;

// Applies a script's events before each frame; its screenshot events go to `shots`, its dump
// events write the state dump after the frame.
std::unique_ptr<RunDriver> makeScriptDriver(InputScript script, ScreenshotDriver* shots);

}  // namespace tw
