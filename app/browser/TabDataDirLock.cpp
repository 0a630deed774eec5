#include "app/DataDirLock.hpp"
#include "engine/core/browser/BrowserPage.hpp"

namespace tw {

namespace {

// The browser's lock: one tab of a browser on its data. Each tab plays on its own copy of /data
// and writes all of it to IndexedDB, so two would write over each other's saves; the page asks
// the Web Locks API before the program starts (web/runtime/pre.js). Where the browser has none
// (an address that is neither https nor localhost) a second tab goes unnoticed, as the warning
// says.
class TabDataDirLock final : public DataDirLock {
 public:
  [[nodiscard]] std::optional<std::string> acquire(const std::filesystem::path& /*dataDir*/) override {
    switch (tintwhirl_data_lock()) {
      case 1:
        return std::nullopt;
      case 0:
        return "Tintwhirl is open in another tab of this browser: close that one, then reload this page";
      default:
        warning_ = "This browser cannot tell whether another tab plays on the same data";
        return std::nullopt;
    }
  }
  [[nodiscard]] std::string warning() const override { return warning_; }

 private:
  std::string warning_;
};

}  // namespace

std::unique_ptr<DataDirLock> makeDataDirLock() { return std::make_unique<TabDataDirLock>(); }

}  // namespace tw
