#pragma once
// How the two registry views answer reads, as one table for the in-memory
// registry (natively) and the real one (under Wine, in a 32-bit and a
// 64-bit prefix): on 64-bit Windows the keys below HKLM\Software exist once
// in the program's own (32-bit) view and once in the 64-bit view; on 32-bit
// Windows both views are the one registry. The runtime detectors rely on it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace qz::contract {

// Makes a key below HKEY_LOCAL_MACHINE in a view, and writes a REG_SZ value
// into it when the value's name is not null.
using PlantInView = std::function<void(const std::string& key, const char* value, const std::string& text,
                                       RegistryView view)>;

// sandbox: a key below HKLM\Software that the runner removes afterwards,
// in both views.
inline void RegistryViewsBehaveAsWindows(IRegistry& registry, const PlantInView& plant, bool sixtyFourBit,
                                         const std::string& sandbox) {
  const RegistryRoot hklm = RegistryRoot::LocalMachine;
  const RegistryView own = RegistryView::Own, wide = RegistryView::Wide64;
  plant(sandbox + "\\Own\\1.6", "Version", "own", own);
  plant(sandbox + "\\Wide\\1.8", "Version", "wide", wide);
  plant(sandbox + "\\Both\\a", nullptr, "", own);
  plant(sandbox + "\\Both\\b", nullptr, "", wide);

  // What the own view planted, the own view reads; the other view only on 32-bit Windows.
  EXPECT_TRUE(registry.KeyExistsIn(hklm, sandbox + "\\Own", own));
  EXPECT_EQ(registry.KeyExistsIn(hklm, sandbox + "\\Own", wide), !sixtyFourBit);
  EXPECT_TRUE(registry.KeyExistsIn(hklm, sandbox + "\\Wide", wide));
  EXPECT_EQ(registry.KeyExistsIn(hklm, sandbox + "\\Wide", own), !sixtyFourBit);

  const std::optional<RegistryValue> ownValue = registry.ReadValue(hklm, sandbox + "\\Own\\1.6", "Version", own);
  ASSERT_TRUE(ownValue.has_value());
  EXPECT_EQ(AsString(*ownValue), "own");
  EXPECT_EQ(registry.ReadValue(hklm, sandbox + "\\Own\\1.6", "Version", wide).has_value(), !sixtyFourBit);
  EXPECT_EQ(registry.ReadValue(hklm, sandbox + "\\Wide\\1.8", "Version", own).has_value(), !sixtyFourBit);
  EXPECT_EQ(registry.ReadString(hklm, sandbox + "\\Wide\\1.8", "Version"),
            sixtyFourBit ? std::nullopt : std::optional<std::string>("wide"))
      << "plain reads are the own view's";

  // Sub-keys are listed per view.
  using Names = std::vector<std::string>;
  EXPECT_EQ(registry.SubKeys(hklm, sandbox + "\\Both", own), sixtyFourBit ? Names{"a"} : Names({"a", "b"}));
  EXPECT_EQ(registry.SubKeys(hklm, sandbox + "\\Both", wide), sixtyFourBit ? Names{"b"} : Names({"a", "b"}));
  EXPECT_EQ(registry.SubKeys(hklm, sandbox + "\\Wide", own), sixtyFourBit ? std::nullopt : std::optional(Names{"1.8"}));
}

}  // namespace qz::contract
