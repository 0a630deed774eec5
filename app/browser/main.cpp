#include "app/browser/BrowserOptions.hpp"
#include "app/browser/BrowserRunner.hpp"

// The browser build's program: the page's URL parameters are its options (app/browser/
// BrowserOptions.hpp), and the page's frames run it.
int main(int argc, char** argv) {
  tw::RunOptions options;
  if (auto status = tw::parseBrowserOptions(argc, argv, options)) return *status;
  return tw::runBrowser(options);
}
