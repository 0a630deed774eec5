// libFuzzer entry for the quick content reader, against nlohmann's parser: each input is a
// content file's text. Whatever the quick reader takes, nlohmann must read to the same document
// (the same values, and numbers of the same kinds); what it leaves, nlohmann reads as before. A
// document it takes that nlohmann refuses or reads otherwise is a finding, as is a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/QuickJsonReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto quick = tw::readJsonQuickly(text);
  if (!quick) return 0;
  // Comparing and writing out documents recurse: a few thousand levels would overflow the stack
  // of this check, not of the readers, which read any depth.
  std::size_t opened = 0;
  for (const char c : text) opened += c == '[' || c == '{';
  if (opened > 2000) return 0;
  nlohmann::json expected;
  try {
    expected = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    std::fprintf(stderr, "the quick reader took what nlohmann refuses: %s\n", e.what());
    std::abort();
  }
  if (*quick != expected || quick->dump() != expected.dump()) {
    std::fprintf(stderr, "read otherwise: %s\nnlohmann: %s\n", quick->dump().c_str(), expected.dump().c_str());
    std::abort();
  }
  return 0;
}
