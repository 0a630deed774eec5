/*
 * Defines the start-up modes and a table that pairs each one with its text name.
 */
#pragma once

#include "engine/core/EnumNames.hpp"

namespace tw {

// When the manager's start-up pre-fill runs.
enum class StartupPoolMode : int { Awake = 0, Start = 1, CallManually = 2 };

template <>
struct EnumNames<StartupPoolMode> {
  static constexpr bool flags = false;
  // A new mode needs its own row here; the compiler does not check that the table covers the enum.
  static constexpr EnumName<StartupPoolMode> table[] = {{"Awake", StartupPoolMode::Awake},
                                                        {"Start", StartupPoolMode::Start},
                                                        {"CallManually", StartupPoolMode::CallManually}};
};

}  // namespace tw
