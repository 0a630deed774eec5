#include "engine/content/AssetJson.hpp"

#include <fstream>

namespace tw {

nlohmann::json readJsonAsset(const std::filesystem::path& file) {
  std::ifstream in(file);
  try {
    return nlohmann::json::parse(in, nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(file.string(), "", "", std::string("valid JSON: ") + e.what());
  }
}

}  // namespace tw
