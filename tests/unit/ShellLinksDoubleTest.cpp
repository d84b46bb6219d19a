/*
 * Runs the shell link contract against the test platform's link double. A folder and a target file
 * are made first, and callbacks let the contract read a saved link back and check that a file
 * exists.
 */
#include <gtest/gtest.h>

#include "contract/ShellLinksContract.h"
#include "doubles/TestPlatform.h"

namespace qz {
namespace {

TEST(ShellLinksDouble, BehavesAsWindows) {
  test::TestPlatform p;
  p.files.AddFolder("C:\\Links");
  p.files.AddFile("C:\\Links\\target.exe", "MZ");
  contract::ShellLinksBehaveAsWindows(
      p.links, "C:\\Links", "C:\\Links\\target.exe", [&](const std::string& path) { return p.links.Read(path); },
      [&](const std::string& path) { return p.files.Has(path); });
}

}  // namespace
}  // namespace qz
