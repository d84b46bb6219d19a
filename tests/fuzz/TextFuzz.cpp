// The text services fed by a package's configuration and language texts:
// message formatting, field lists, numbers, and the expansion of variables
// with setup.ini, user variables and a language file taken from the input.
// Formatting ends in a text or EFormatError; no text grows past the bound.
#include <map>
#include <optional>

#include "FuzzSupport.h"
#include "doubles/TestPlatform.h"
#include "package/FieldList.h"
#include "platform/NumberText.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"

namespace {

using namespace qz;

struct State : IMacroState {
  std::optional<SetupConfig> config;
  std::optional<IniFile> language;
  std::vector<std::string> variables;
  std::string controlText;
  std::string ControlText(int) override { return controlText; }
  const SetupConfig* Config() override { return config ? &*config : nullptr; }
  const IniFile* Language() override { return language ? &*language : nullptr; }
  const std::vector<std::string>& UserVariables() override { return variables; }
  std::string WorkFolderPath() override { return "C:\\Temp\\QZTMP123"; }
  WindowHandle Owner() override { return nullptr; }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // text \0 argument-or-setup.ini \0 user variables \0 language file \0 control text
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 5);
  const std::string& text = parts[0];

  try {
    QZ_FUZZ_CHECK(FormatMessage(text, parts[1]).size() <= kMaxTextLength);
  } catch (const EFormatError&) {
  }
  for (std::string_view separator : {kFilesFieldSeparator, kActionFieldSeparator}) {
    std::size_t total = 0;
    for (const std::string& field : SplitFields(text, separator)) total += field.size();
    QZ_FUZZ_CHECK(total <= text.size());
  }
  ParseInt32(text);

  test::TestPlatform p;
  Platform services = p.Services();
  p.files.AddFile("C:\\Work\\setup.ini", parts[1]);
  p.files.AddFile("C:\\Work\\English.lng", parts[3]);
  State state;
  state.config.emplace(p.profile, "C:\\Work\\setup.ini");
  state.language.emplace(p.profile, "C:\\Work\\English.lng");
  state.variables = Lines(parts[2]);
  state.controlText = parts[4];
  TextMacros macros(services, state);
  QZ_FUZZ_CHECK(macros.Expand(text).size() <= kMaxTextLength);
  return 0;
}
