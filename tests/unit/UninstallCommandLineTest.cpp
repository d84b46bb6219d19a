// The uninstaller's command line: the switches a user gives, and the roles
// the original, its copy and the helper pass to each other.
#include <gtest/gtest.h>

#include "uninstall/CommandLine.h"

namespace qz {
namespace {

using Role = UninstallCommand::Role;

TEST(UninstallCommandLine, ReadsSwitchesAnywhere) {
  struct Case {
    std::vector<std::string> arguments;
    Role role;
    bool silent;
  } cases[] = {
      {{}, Role::Original, false},
      {{"/s"}, Role::Original, true},
      {{"/x", "other", "/s"}, Role::Original, true},
      {{"/S"}, Role::Original, false},  // the switch is written in lower case, as the setup program's
      {{"/silent"}, Role::Original, false},
      {{"/original=C:\\App\\Uninstall.exe", "/pid=12", "/s"}, Role::Copy, true},
      {{"/s", "/original=C:\\App\\Uninstall.exe", "/pid=12"}, Role::Copy, true},
      {{"/original="}, Role::Original, false},  // a copy without an original is none
      {{"/original=C:\\App\\Uninstall.exe", "/pid=12", "/helper", "C:\\App\\Uninstall.exe"}, Role::Helper, false},
  };
  for (const Case& c : cases) {
    const UninstallCommand command = ReadUninstallCommand(c.arguments);
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    EXPECT_EQ(command.role, c.role) << shown;
    EXPECT_EQ(command.silent, c.silent) << shown;
  }
}

// A command line split into arguments as the C runtime splits it: quotes
// group, and backslashes count as escapes only before a quote (2n of them
// give n and a quote that groups, 2n+1 give n and a quote character).
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    std::size_t slashes = 0;
    while (i < line.size() && line[i] == '\\') {
      ++slashes;
      ++i;
    }
    if (i < line.size() && line[i] == '"') {
      current.append(slashes / 2, '\\');
      if (slashes % 2) current += '"';
      else quoted = !quoted;
      any = true;
      continue;
    }
    current.append(slashes, '\\');
    any = any || slashes > 0;
    if (i >= line.size()) break;
    if (line[i] == ' ' && !quoted) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += line[i];
      any = true;
    }
  }
  if (any) arguments.push_back(current);
  return arguments;
}

TEST(UninstallCommandLine, TheCopyAndTheHelperReadBackWhatTheyWereGiven) {
  UninstallCommand copy;
  copy.role = Role::Copy;
  copy.silent = true;
  copy.original = "C:\\Program Files\\My App\\Uninstall.exe";
  copy.originalId = 4242;
  copy.originalHandle = 0x1F4;
  const std::string line = UninstallCommandLine("C:\\Temp dir\\QZUninstall.exe", copy);
  std::vector<std::string> arguments = Split(line);
  ASSERT_FALSE(arguments.empty());
  EXPECT_EQ(arguments.front(), "C:\\Temp dir\\QZUninstall.exe");
  arguments.erase(arguments.begin());
  const UninstallCommand back = ReadUninstallCommand(arguments);
  EXPECT_EQ(back.role, Role::Copy) << line;
  EXPECT_TRUE(back.silent);
  EXPECT_EQ(back.original, copy.original);
  EXPECT_EQ(back.originalId, 4242u);
  EXPECT_EQ(back.originalHandle, 0x1F4u);

  UninstallCommand helper = copy;
  helper.role = Role::Helper;
  helper.silent = false;
  const std::string helperLine = UninstallCommandLine("C:\\Temp\\QZUninstall.exe", helper);
  EXPECT_EQ(helperLine, "\"C:\\Temp\\QZUninstall.exe\" \"/original=C:\\Program Files\\My App\\Uninstall.exe\" "
                        "/pid=4242 /handle=500 /helper")
      << "the helper is given no paths but the original's";
  arguments = Split(helperLine);
  arguments.erase(arguments.begin());
  const UninstallCommand helperBack = ReadUninstallCommand(arguments);
  EXPECT_EQ(helperBack.role, Role::Helper);
  EXPECT_EQ(helperBack.original, copy.original);
  EXPECT_EQ(helperBack.originalId, 4242u);
  EXPECT_EQ(helperBack.originalHandle, 0x1F4u);
}

TEST(UninstallCommandLine, ANumberThatIsNoneReadsAsZero) {
  for (const char* value : {"", "x", "-4", "12x"}) {
    const UninstallCommand command =
        ReadUninstallCommand({"/original=C:\\App\\Uninstall.exe", std::string("/pid=") + value,
                              std::string("/handle=") + value});
    EXPECT_EQ(command.originalId, 0u) << value;
    EXPECT_EQ(command.originalHandle, 0u) << value;
  }
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

// The log switch in any position; the copy and the helper are handed the
// file the original started, so that one log holds the whole uninstallation.
TEST(UninstallCommandLine, TheLogSwitchIsReadAnywhereAndPassedOn) {
  struct Case {
    std::vector<std::string> arguments;
    bool wanted;
    std::string path;
  } cases[] = {
      {{"/log"}, true, ""},
      {{"/s", "/LOG=C:\\logs\\u.txt"}, true, "C:\\logs\\u.txt"},
      {{"/log=C:\\a b\\u.txt", "/s"}, true, "C:\\a b\\u.txt"},
      {{"/logfile"}, false, ""},
      {{"/s"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const UninstallCommand command = ReadUninstallCommand(c.arguments);
    EXPECT_EQ(command.log.wanted, c.wanted);
    EXPECT_EQ(command.log.path, c.path);
  }

  for (const Role role : {Role::Copy, Role::Helper}) {
    UninstallCommand next;
    next.role = role;
    next.original = "C:\\App\\Uninstall.exe";
    next.originalId = 7;
    next.log = LogRequest{true, "C:\\My Logs\\Uninstall Log 2024-05-01 #001.txt"};
    std::vector<std::string> arguments = Split(UninstallCommandLine("C:\\Temp\\QZUninstall.exe", next));
    arguments.erase(arguments.begin());
    const UninstallCommand back = ReadUninstallCommand(arguments);
    EXPECT_EQ(back.role, role);
    EXPECT_TRUE(back.log.wanted);
    EXPECT_EQ(back.log.path, next.log.path);
  }
}

}  // namespace
}  // namespace qz
