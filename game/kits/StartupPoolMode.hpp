#pragma once

namespace tw {

// When the manager's start-up pre-fill runs.
enum class StartupPoolMode : int { Awake = 0, Start = 1, CallManually = 2 };

}  // namespace tw
