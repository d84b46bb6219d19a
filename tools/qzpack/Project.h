#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "IniDocument.h"
#include "ProjectCheck.h"

namespace qzpack {

// One non-empty [Files] line of the author's setup.ini.
struct PayloadLine {
  int key = 0;                     // the line's key, "0" .. FilesCount-1
  std::size_t lineIndex = 0;       // its line in the IniDocument
  std::string destination;         // field 1 as written
  std::string cabinetName;         // file name inside the payload cabinet
  std::filesystem::path source;    // resolved source file
  std::uintmax_t sourceSize = 0;
};

// A file that goes into the support cabinet, stored flat under `name`.
struct SupportFile {
  std::string name;
  std::filesystem::path path;  // empty for a default asset
  std::string bytes;           // used when path is empty
};

// The author's project folder, read and checked.
struct Project {
  std::filesystem::path folder;
  std::filesystem::path setupIniPath;
  CheckOptions options;
  IniDocument setupIni{""};
  int filesCount = 0;
  bool filesCountGiven = false;
  bool filesSizeGiven = false;
  std::vector<PayloadLine> payload;        // in key order
  std::vector<SupportFile> supportFiles;   // without setup.ini
  std::vector<std::string> warnings;
  std::vector<Finding> findings;  // of the project check, also among the warnings
  // Mistakes found so far that leave the rest readable: the reading goes on
  // so that the author learns of all of them at once.
  std::vector<std::string> errors;
};

// Reads PROJECT_DIR: setup.ini, its [Files] lines and their source files,
// the language files, bitmaps and licence/readme texts, and adds the
// default language file and bitmaps where the project has none; then runs
// the project check. Throws PackError naming the file or line on bad input,
// for a file that lies outside the folder (unless options.allowOutside),
// and for any warning when options.strict. Several mistakes in the files
// and [Files] lines are reported together in one PackError, a line each.
Project ReadProject(const std::filesystem::path& folder, const CheckOptions& options = {});

// The file name under which a destination path's file is stored in its
// payload cabinet: the text after the last "\". Empty when there is none
// usable (empty, a macro, a path of its own).
std::string CabinetNameOf(const std::string& destination);

// The [Files] keys that the setup program reads, "0" .. filesCount-1, as
// numbers in ascending order; only those that the file has.
std::vector<int> FilesKeysInOrder(const IniDocument& ini, int filesCount);

// Reads a whole file; throws PackError naming `what` and the path.
std::string ReadWholeFile(const std::filesystem::path& path, const std::string& what);

}  // namespace qzpack
