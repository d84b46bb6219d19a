#include "sysinfo/Prerequisites.h"

#include <cstdint>
#include <iterator>
#include <string_view>

#include "run/ActionFields.h"
#include "run/Launch.h"
#include "package/IniFile.h"
#include "platform/NumberText.h"
#include "package/SetupConfig.h"
#include "package/TextMacros.h"
#include "platform/Platform.h"
#include "sysinfo/RuntimeVersion.h"
#include "sysinfo/Runtimes.h"
#include "sysinfo/SystemInfo.h"

namespace qz {

namespace {

// [Messages] of the language file.
namespace message {
constexpr int kNeeds64Bit = 2;
constexpr int kNeedsWindows = 3;
constexpr int kNeedsAdmin = 4;
constexpr int kNeedsInternet = 5;
constexpr int kCloseApplication = 6;
}  // namespace message

// The names of the required-version codes, by code.
constexpr const char* kDotNetNames[] = {"1.0", "1.1",     "2.0",        "3.0",      "3.5",
                                        "3.5 SP1 Client", "3.5 SP1", "4.0 Client", "4.0 Full", "4.5"};
constexpr const char* kSqlCompactNames[] = {"3.5", "3.5 SP1", "3.5 SP2", "4.0"};
constexpr const char* kSqlExpressNames[] = {"2005",     "2005 SP1", "2005 SP2", "2005 SP3",
                                            "2005 SP4", "2008",     "2008 SP1", "2008 R2"};

// One runtime the package may require: its [Setup] keys (their defaults
// come from the one table of SetupConfig), its detector, its message. A
// runtime detected as a code (an index into `names`) fails below the
// required code; one detected as a version text fails below the required
// text.
struct RuntimeCheck {
  SetupKey switchKey;
  SetupKey versionKey;
  SetupKey linkKey;
  std::int32_t (*detectCode)(IRegistry&);
  std::string (*detectText)(IRegistry&);
  const char* const* names;
  std::uint8_t nameCount;
  std::uint8_t message;
};
constexpr RuntimeCheck kRuntimeChecks[] = {
    {SetupKey::dotNET, SetupKey::dotNETVersion, SetupKey::LinkDN, GetDotNetVersion, nullptr,  //
     kDotNetNames, std::size(kDotNetNames), 7},
    {SetupKey::IE, SetupKey::IEVersion, SetupKey::LinkIE, nullptr, GetIEVersion, nullptr, 0, 8},
    {SetupKey::AR, SetupKey::ARVersion, SetupKey::LinkAR, nullptr, GetAcrobatReaderVersion, nullptr, 0, 9},
    {SetupKey::Java, SetupKey::JavaVersion, SetupKey::LinkJR, nullptr, GetJavaVersion, nullptr, 0, 10},
    {SetupKey::SQL, SetupKey::SQLVersion, SetupKey::LinkSQL, GetSqlCompactVersion, nullptr,  //
     kSqlCompactNames, std::size(kSqlCompactNames), 24},
    {SetupKey::SQLE, SetupKey::SQLEVersion, SetupKey::LinkSQLE, GetSqlExpressVersion, nullptr,  //
     kSqlExpressNames, std::size(kSqlExpressNames), 26},
};

// The runtimes' names for the log, in the order of kRuntimeChecks.
constexpr const char* kRuntimeNames[] = {".NET Framework", "Internet Explorer", "Acrobat Reader",
                                         "Java", "SQL Server Compact", "SQL Server Express"};
static_assert(std::size(kRuntimeNames) == std::size(kRuntimeChecks));

// A code outside its table has no name; the message shows its number.
std::string VersionName(const RuntimeCheck& check, std::int32_t code) {
  return code >= 0 && code < check.nameCount ? check.names[code] : DecimalText(code);
}

// The families the package allows, "XP/Server 2003/Vista/7" say.
std::string AllowedFamilies(const SetupConfig& config) {
  static constexpr const char* kFamilies[][2] = {
      {os_name::kWin9x, "95/98/ME/"},         {os_name::kWinNT, "NT/"},          {os_name::kWin2000, "2000/"},
      {os_name::kWinXP, "XP/"},               {os_name::kWinSrv2003, "Server 2003/"}, {os_name::kWinVista, "Vista/"},
      {os_name::kWin7, "7/"}};
  std::string list;
  for (const auto& family : kFamilies)
    if (config.WindowsFamilyAllowed(family[0])) list += family[1];
  if (!list.empty()) list.pop_back();
  return list;
}

int ShowWarning(const PrerequisiteParts& parts, const std::string& text, unsigned buttons) {
  return parts.platform.dialogs.MessageBox(nullptr, text, "Setup - " + parts.appTitle, buttons | mb::kIconWarning);
}

enum class Round { Passed, Again, End };

// One pass over the checks; every pass asks the system afresh.
class PrerequisiteRound {
 public:
  explicit PrerequisiteRound(const PrerequisiteParts& parts)
      : parts_(parts), os_(parts.platform), config_(parts.config) {}

  Round Run() {
    if (config_.x64() && !Met("64-bit Windows", TOSInfo::IsWow64(os_.processes))) return Fatal(message::kNeeds64Bit);
    if (!Met("Windows family", config_.WindowsFamilyAllowed(GetOSName(os_.system, os_.processes))))
      return Fatal(message::kNeedsWindows, AllowedFamilies(config_));
    if (config_.Admin() && !Met("administrator", IsAdmin(os_.system, os_.security))) return Fatal(message::kNeedsAdmin);
    if (config_.Internet() && !Met("Internet connection", IsInternetConnected(os_.internet)))
      return Fatal(message::kNeedsInternet);
    if (config_.CloseApp() &&
        !Met("program closed", !IsProcessRunning(os_.system, os_.processes, Setting(SetupKey::CloseAppFile)))) {
      const int answer = Ask(message::kCloseApplication, Setting(SetupKey::CloseAppText), mb::kRetryCancel);
      return answer == mb::kIdRetry ? Round::Again : Round::End;
    }
    for (const RuntimeCheck& check : kRuntimeChecks) {
      if (!config_.Flag(check.switchKey)) continue;
      std::string required;
      if (check.detectCode) {
        const std::int32_t code = config_.Number(check.versionKey);
        required = VersionName(check, code);
        if (Met(RuntimeName(check, required), check.detectCode(os_.registry) >= code)) continue;
      } else {
        required = config_.Text(check.versionKey);
        if (Met(RuntimeName(check, required), RuntimeVersionAtLeast(check.detectText(os_.registry), required)))
          continue;
      }
      return Offer(check.message, required, check.linkKey);
    }
    return Round::Passed;
  }

 private:
  // Writes a check's result to the log; returns it.
  bool Met(std::string_view what, bool met) {
    os_.log.Write({"Prerequisite ", what, met ? ": met" : ": not met"});
    return met;
  }

  static std::string RuntimeName(const RuntimeCheck& check, const std::string& required) {
    return Concat({kRuntimeNames[&check - kRuntimeChecks], " ", required});
  }

  // A text setting, expanded.
  std::string Setting(SetupKey key) { return parts_.macros.Expand(config_.Text(key)); }

  int Ask(int number, std::string_view argument, unsigned buttons) {
    const std::string text = parts_.language.ReadString("Messages", number);
    return ShowWarning(parts_, FormatLanguageText(text, argument), buttons);
  }

  Round Fatal(int number, std::string_view argument = {}) {
    Ask(number, argument, mb::kOk);
    return Round::End;
  }

  // The runtime is missing: Yes opens its link; a local installer that was
  // run and waited for sends the checks round again, anything else ends.
  Round Offer(int number, const std::string& argument, SetupKey linkKey) {
    if (Ask(number, argument, mb::kYesNo) != mb::kIdYes) return Round::End;
    const std::string link = Setting(linkKey);
    // Nothing to open: the shell would be handed an empty name.
    if (link.empty()) return Round::End;
    return OpenFileOrAddress(os_, link, true) ? Round::Again : Round::End;
  }


  const PrerequisiteParts& parts_;
  Platform& os_;
  const SetupConfig& config_;
};

}  // namespace

PrerequisiteOutcome RunPrerequisiteChecks(const PrerequisiteParts& parts) {
  for (;;) {
    Round round;
    try {
      round = PrerequisiteRound(parts).Run();
    } catch (const Error& failure) {
      // A question the system could not answer (IsWow64Process failing):
      // say what failed rather than guess.
      ShowWarning(parts, failure.what(), mb::kOk);
      return PrerequisiteOutcome::EndSetup;
    }
    if (round == Round::Passed) return PrerequisiteOutcome::Passed;
    if (round == Round::End) return PrerequisiteOutcome::EndSetup;
  }
}

}  // namespace qz
