#pragma once
// What the shortcut action relies on from the shell's link objects, as one
// table that runs against the double (natively) and the real shell (under
// Wine): every field comes back as it was set, an existing link is
// replaced, a link in a missing folder is not saved.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/ShellLinks.h"

namespace qz::contract {

// Reads a saved link back; nullopt when there is none at the path.
using LinkReader = std::function<std::optional<ShellLink>(const std::string& path)>;
using FileCheck = std::function<bool(const std::string& path)>;

// folder: an existing, empty folder; target: an existing file in it.
inline void ShellLinksBehaveAsWindows(IShellLinks& links, const std::string& folder, const std::string& target,
                                      const LinkReader& read, const FileCheck& exists) {
  struct Case {
    const char* name;
    ShellLink link;
  } cases[] = {
      {"full.lnk", {"/a \"b c\"", "A description", target, folder, target, 2, 3}},
      {"minimized.lnk", {"", "", target, folder, "", 0, 2}},
      {"normal.lnk", {"x", "", target, "", "", 0, 1}},
      {"hidden.lnk", {"", "d", target, "", target, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::string path = folder + "\\" + c.name;
    ASSERT_EQ(links.Save(path, c.link), ShellLinkResult::Saved) << c.name;
    EXPECT_TRUE(exists(path)) << c.name;
    const std::optional<ShellLink> back = read(path);
    ASSERT_TRUE(back.has_value()) << c.name;
    EXPECT_EQ(back->target, c.link.target) << c.name;
    EXPECT_EQ(back->arguments, c.link.arguments) << c.name;
    EXPECT_EQ(back->description, c.link.description) << c.name;
    EXPECT_EQ(back->workingFolder, c.link.workingFolder) << c.name;
    EXPECT_EQ(back->iconFile, c.link.iconFile) << c.name;
    EXPECT_EQ(back->iconIndex, c.link.iconIndex) << c.name;
    EXPECT_EQ(back->showCommand, c.link.showCommand) << c.name;
  }

  // Saving at the same path replaces the link.
  ShellLink second{"--second", "", target, "", "", 0, 1};
  ASSERT_EQ(links.Save(folder + "\\full.lnk", second), ShellLinkResult::Saved);
  EXPECT_EQ(read(folder + "\\full.lnk")->arguments, "--second");
  EXPECT_EQ(read(folder + "\\full.lnk")->description, "");

  // No folder is made for a link.
  EXPECT_EQ(links.Save(folder + "\\Missing\\a.lnk", second), ShellLinkResult::SaveFailed);
  EXPECT_FALSE(exists(folder + "\\Missing\\a.lnk"));
  EXPECT_FALSE(exists(folder + "\\Missing"));
}

}  // namespace qz::contract
