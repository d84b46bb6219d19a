// qzpack's reading of a project folder: a fuzzed setup.ini, a few files
// named by the input and a language file. Reading ends in a project or a
// PackError; a project it accepts has no two support files that are one
// file on Windows, and its setup.ini and language files read, section by
// section and key by key, as the setup program's profile functions read
// them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "IniDocument.h"
#include "PackError.h"
#include "Project.h"
#include "doubles/MemoryFileSystem.h"
#include "doubles/MemoryProfile.h"
#include "package/CodePage1252.h"
#include "package/IniFile.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file name the input may give: one level, not "." or "..", short.
bool UsableName(const std::string& name) {
  return !name.empty() && name.size() <= 64 && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// What the builder read is what the setup program will read.
void CheckReadsAlike(const qzpack::IniDocument& ini) {
  qz::test::MemoryFileSystem files;
  qz::test::MemoryProfile profile(files);
  files.AddFolder("C:\\Work");
  const std::string path = "C:\\Work\\file.ini";
  files.AddFile(path, ini.Text());
  for (std::size_t i = 0; i < ini.LineCount(); ++i) {
    const qzpack::IniDocument::Line& header = ini.LineAt(i);
    if (header.kind != qzpack::IniDocument::Line::Kind::Section) continue;
    const std::vector<std::string> keys = ini.Keys(header.name);
    QZ_FUZZ_CHECK(keys == profile.ReadKeys(path, header.name, qz::IniFile::kSectionBufferLimit));
    for (const std::string& key : keys) {
      const std::optional<std::string> value = ini.Get(header.name, key);
      QZ_FUZZ_CHECK(value.has_value());
      if (value->size() >= qz::IniFile::kValueBuffer - 1) continue;  // cut by the program's buffer
      QZ_FUZZ_CHECK(value == profile.ReadString(path, header.name, key, qz::IniFile::kValueBuffer));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // setup.ini \0 file names, one a line \0 the bytes of the language files
  const std::vector<std::string> parts = qz::fuzz::Parts(qz::fuzz::Bytes(data, size), 3);
  static const fs::path folder = fs::temp_directory_path() / ("qzfuzz-project-" + std::to_string(getpid()));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  Write(folder / "setup.ini", parts[0]);
  std::size_t start = 0, made = 0;
  while (start < parts[1].size() && made < 8) {
    std::size_t end = parts[1].find('\n', start);
    if (end == std::string::npos) end = parts[1].size();
    const std::string name = parts[1].substr(start, end - start);
    start = end + 1;
    if (!UsableName(name) || name == "setup.ini") continue;
    const bool language = name.size() > 4 && qz::UpperCase1252(name.substr(name.size() - 4)) == ".LNG";
    Write(folder / name, language ? parts[2] : "BM payload");
    ++made;
  }

  try {
    const qzpack::Project project = qzpack::ReadProject(folder);
    for (std::size_t i = 0; i < project.supportFiles.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        QZ_FUZZ_CHECK(qz::UpperCase1252(project.supportFiles[i].name) !=
                      qz::UpperCase1252(project.supportFiles[j].name));
    CheckReadsAlike(project.setupIni);
    for (const qzpack::SupportFile& file : project.supportFiles) {
      const std::string name = qz::UpperCase1252(file.name);
      if (file.path.empty() || name.size() < 4 || name.compare(name.size() - 4, 4, ".LNG") != 0) continue;
      CheckReadsAlike(qzpack::IniDocument(qzpack::ReadWholeFile(file.path, "language file")));
    }
  } catch (const qzpack::PackError&) {
  }
  fs::remove_all(folder, ignored);
  return 0;
}
