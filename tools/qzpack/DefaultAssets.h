#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qzpack {

// A default file compiled into qzpack from the repository's assets folder.
struct EmbeddedAsset {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// All embedded assets (generated at build time).
const std::vector<EmbeddedAsset>& EmbeddedAssets();

// The bytes of one default asset by file name ("English.lng",
// "qzwizard.bmp", "qzheader.bmp"). Throws PackError when qzpack was built
// without it.
std::string DefaultAsset(std::string_view name);

}  // namespace qzpack
