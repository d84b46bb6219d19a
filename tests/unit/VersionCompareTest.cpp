#include <gtest/gtest.h>

#include "install/VersionCompare.h"

namespace qz {
namespace {

TEST(VersionCompare, TheFirstDifferingPositionDecides) {
  using V = VersionVerdict;
  struct Case {
    const char* packaged;
    const char* installed;
    VersionVerdict verdict;
  } cases[] = {
      {"1.2.0.16", "1.2.0.15", V::Newer},
      {"1.2.0.15", "1.2.0.16", V::Older},
      {"2.0.0.0", "1.9.9.9", V::Newer},
      {"1.9.9.9", "2.0.0.0", V::Older},  // a later greater position cannot make an older file newer
      {"1.10", "1.9", V::Newer},         // numbers, not texts
      {"3.0.0.1", "3.0.0.1", V::Undecided},
      {"1.0.5", "1.0", V::Undecided},  // an empty position counts as 0 on both sides
      {"1.0", "1.0.5", V::Undecided},  // only as far as the packaged text goes
      {"1, 0, 0, 2", "1, 0, 0, 1", V::Newer},  // commas and blanks dropped: 1002 against 1001
      {"6.1.7601.17514 (win7sp1_rtm.101119-1850)", "6.1.7600.16385 (win7_rtm.090713-1255)", V::Newer},
      {"1.99999999999", "1.5", V::Undecided},  // out of range counts as 0 on both sides
      {"beta", "1.0", V::NoVersion},
      {"1.0", "release", V::NoVersion},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareVersionTexts(c.packaged, c.installed), c.verdict) << c.packaged << " / " << c.installed;
}

}  // namespace
}  // namespace qz
