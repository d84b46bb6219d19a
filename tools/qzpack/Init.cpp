#include "Init.h"

#include <fstream>
#include <string_view>

#include "PackError.h"

namespace qzpack {

namespace fs = std::filesystem;

namespace {

// Where each compiled-in file goes in the new project.
struct StarterFile {
  std::string_view source;  // its name among StarterAssets()
  const char* target;       // relative to the project folder
};
constexpr StarterFile kStarterFiles[] = {
    {"tools/qzpack/starter/setup.ini", "setup.ini"},
    {"assets/English.lng", "English.lng"},
    {"assets/License.rtf", "L(Default).rtf"},
    {"assets/Readme.rtf", "R(Default).rtf"},
    {"tools/qzpack/starter/readme.txt", "files/readme.txt"},
};

const EmbeddedAsset& Find(std::string_view source) {
  for (const EmbeddedAsset& asset : StarterAssets())
    if (source == asset.name && asset.size > 0) return asset;
  throw PackError("qzpack was built without its starter file " + std::string(source));
}

// Refuses a folder that holds anything, so that init never mixes its files
// with someone's project or overwrites one.
void PrepareFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::exists(folder, error)) {
    if (!fs::is_directory(folder, error)) throw PackError("\"" + folder.string() + "\" is not a folder");
    if (!fs::is_empty(folder, error) || error)
      throw PackError("\"" + folder.string() + "\" is not empty; init writes a new project only into an empty folder");
    return;
  }
  if (!fs::create_directories(folder, error) || error)
    throw PackError("cannot create \"" + folder.string() + "\": " + error.message());
}

}  // namespace

std::vector<std::string> InitProject(const fs::path& folder) {
  // Every file is looked up before anything is written.
  for (const StarterFile& file : kStarterFiles) Find(file.source);
  PrepareFolder(folder);
  std::vector<std::string> written;
  for (const StarterFile& file : kStarterFiles) {
    const EmbeddedAsset& asset = Find(file.source);
    const fs::path path = folder / file.target;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(asset.data), static_cast<std::streamsize>(asset.size));
    if (!out.flush()) throw PackError("cannot write \"" + path.string() + "\"");
    written.push_back(file.target);
  }
  return written;
}

}  // namespace qzpack
