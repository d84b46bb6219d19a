/*
 * Returns a copy of an embedded default asset found by exact name; a missing or zero-size entry
 * throws PackError asking for a project file.
 */
#include "DefaultAssets.h"

#include "PackError.h"

namespace qzpack {

std::string DefaultAsset(std::string_view name) {
  for (const EmbeddedAsset& asset : EmbeddedAssets()) {
    if (name == asset.name) {
      if (asset.size == 0) break;
      return std::string(reinterpret_cast<const char*>(asset.data), asset.size);
    }
  }
  throw PackError("this qzpack was built without the default asset " + std::string(name) +
                  "; add your own " + std::string(name) + " to the project folder");
}

}  // namespace qzpack
