#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"
#include "platform/Platform.h"

namespace qz {

class IniFile;
class SetupConfig;

// What the wizard knows that the variables stand for.
class IMacroState {
 public:
  virtual ~IMacroState() = default;
  // The current text of a wizard control, by its identifier.
  virtual std::string ControlText(int controlId) = 0;
  virtual const SetupConfig* Config() = 0;
  virtual const IniFile* Language() = 0;
  // Entries "name?value", in the order they were defined.
  virtual const std::vector<std::string>& UserVariables() = 0;
  virtual std::string WorkFolderPath() = 0;
  virtual WindowHandle Owner() = 0;
};

// A message text with a conversion that has no argument.
class EFormatError : public Error {
 public:
  using Error::Error;
  ~EFormatError() override;
};

// The longest text that an expansion or a formatted message yields: what
// would grow beyond it is cut there, so that no package can make one text
// take more than a few times this much memory.
inline constexpr std::size_t kMaxTextLength = 32767;

// Puts one argument into a message: "%s" takes it, "%%" is a percent sign,
// and every "<#>" becomes a line break; the result is cut at
// kMaxTextLength. A second conversion, one that does not take a string, or
// a width or precision above kMaxTextLength throws EFormatError.
std::string FormatMessage(std::string_view text, std::string_view argument);

// FormatMessage for the language files' texts, which a translator may get
// wrong: a text that cannot take its argument is shown as it stands, with
// its "<#>" as line breaks and the argument (if any) on a line below, so
// that the user still learns what it was about.
std::string FormatLanguageText(std::string_view text, std::string_view argument);

// Replaces every occurrence of a text, compared without regard to case
// (ASCII letters only: for marks such as "<#>").
std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with);

// The variables of configured texts and their expansion.
class TextMacros {
 public:
  // The built-in variables, in the order in which Expand replaces them.
  static const std::vector<std::string_view>& Tokens();

  TextMacros(Platform& platform, IMacroState& state) : platform_(platform), state_(state) {}

  // The value of one built-in variable, without a trailing "\"; empty for
  // an unknown name.
  std::string Resolve(std::string_view variable);
  // User variables first, then the built-in ones in table order (each
  // resolved only when it occurs), then "<#>" as line breaks. Names are
  // compared through the system's upper-casing. The text never grows past
  // kMaxTextLength (the rest is cut), and no exception leaves it: a step
  // that fails leaves the text as it was before that step.
  std::string Expand(std::string_view text);

 private:
  std::string ResolveRaw(std::string_view variable);
  // A built-in variable's value from its source (a number of the table in
  // TextMacros.cpp) and the source's number or name.
  std::string Value(int source, int number, const char* name);
  // Every occurrence of `what` in `text` (without regard to case) replaced.
  std::string Replace(const std::string& text, std::string_view what, std::string_view with);
  std::string ShellFolder(int csidl);
  std::string ShellFoldersValue(RegistryRoot root, const char* value);

  Platform& platform_;
  IMacroState& state_;
};

}  // namespace qz
