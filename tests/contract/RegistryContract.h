#pragma once
// What the program relies on from the registry, as one table that runs
// against the in-memory registry (natively) and the real one (under Wine),
// so that the double cannot drift from the system. Every case works below
// a sandbox key of HKEY_CURRENT_USER that the runner removes afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace qz::contract {

inline void RegistryBehavesAsWindows(IRegistry& registry, const std::string& sandbox) {
  const RegistryRoot hkcu = RegistryRoot::CurrentUser;
  const std::string a = sandbox + "\\Alpha", deep = a + "\\Beta\\Gamma";

  // Creating a key makes its missing parents; names ignore case.
  EXPECT_FALSE(registry.KeyExists(hkcu, a));
  EXPECT_TRUE(registry.CreateKey(hkcu, deep));
  EXPECT_TRUE(registry.KeyExists(hkcu, a));
  EXPECT_TRUE(registry.KeyExists(hkcu, sandbox + "\\ALPHA\\beta"));
  EXPECT_TRUE(registry.CreateKey(hkcu, deep)) << "creating an existing key succeeds";
  EXPECT_TRUE(registry.KeyExistsIn(hkcu, deep, RegistryView::Wide64)) << "HKCU is shared by both views";

  // A value is written into an existing key only.
  EXPECT_FALSE(registry.WriteValue(hkcu, sandbox + "\\Missing", "V", StringValue("x")));
  EXPECT_EQ(registry.LastError(), 2u) << "the code the registry gave: ERROR_FILE_NOT_FOUND";
  EXPECT_FALSE(registry.KeyExists(hkcu, sandbox + "\\Missing")) << "a write does not create the key";

  struct Case {
    const char* name;
    RegistryValue data;
    std::optional<std::string> asText;
  } cases[] = {
      {"Text", StringValue("Ann Example"), "Ann Example"},
      {"Expand", StringValue("%SystemRoot%\\x", reg_type::kExpandString), "%SystemRoot%\\x"},
      {"Empty", StringValue(""), ""},
      {"Number", DwordValue(0xFFFFFFFEu), std::nullopt},
      {"Bytes", RegistryValue{reg_type::kBinary, std::string("\x00\x01\xFF", 3)}, std::nullopt},
      {"NoBytes", RegistryValue{reg_type::kBinary, ""}, std::nullopt},
      {"", StringValue("default value"), "default value"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(registry.WriteValue(hkcu, a, c.name, c.data)) << c.name;
    const std::optional<RegistryValue> back = registry.ReadValue(hkcu, a, c.name, RegistryView::Own);
    ASSERT_TRUE(back.has_value()) << c.name;
    EXPECT_EQ(back->type, c.data.type) << c.name;
    EXPECT_EQ(back->data, c.data.data) << c.name;
    EXPECT_EQ(registry.ReadString(hkcu, a, c.name), c.asText) << c.name;
  }
  EXPECT_EQ(AsDword(*registry.ReadValue(hkcu, a, "number", RegistryView::Own)), 0xFFFFFFFEu)
      << "value names ignore case";
  EXPECT_EQ(registry.ReadValue(hkcu, a, "Missing", RegistryView::Own), std::nullopt);
  EXPECT_EQ(registry.ReadValue(hkcu, sandbox + "\\Missing", "Text", RegistryView::Own), std::nullopt);

  // Writing again under another spelling replaces the one value.
  ASSERT_TRUE(registry.WriteValue(hkcu, a, "TEXT", StringValue("second")));
  EXPECT_EQ(registry.ReadString(hkcu, a, "Text"), "second");

  // Deleting: an existing value once; a missing value or key is a failure.
  EXPECT_TRUE(registry.DeleteValue(hkcu, a, "text"));
  EXPECT_FALSE(registry.DeleteValue(hkcu, a, "Text"));
  EXPECT_EQ(registry.LastError(), 2u) << "a missing value: ERROR_FILE_NOT_FOUND";
  EXPECT_FALSE(registry.DeleteValue(hkcu, sandbox + "\\Missing", "Text"));
  EXPECT_EQ(registry.LastError(), 2u) << "a missing key: ERROR_FILE_NOT_FOUND";
  EXPECT_EQ(registry.ReadString(hkcu, a, "Text"), std::nullopt);

  // Sub-keys come in the order of their names without regard to case,
  // whatever the order of creation; a missing key has no list.
  for (const char* name : {"b", "C", "a10", "A2", "a1"}) ASSERT_TRUE(registry.CreateKey(hkcu, sandbox + "\\List\\" + name));
  EXPECT_EQ(registry.SubKeys(hkcu, sandbox + "\\List", RegistryView::Own),
            (std::vector<std::string>{"a1", "a10", "A2", "b", "C"}));
  EXPECT_EQ(registry.SubKeys(hkcu, sandbox + "\\List\\b", RegistryView::Own), std::vector<std::string>{});
  EXPECT_EQ(registry.SubKeys(hkcu, sandbox + "\\Missing", RegistryView::Own), std::nullopt);
}

// Deleting keys as the uninstaller does: a key goes with every key below it,
// its parent and siblings stay; a missing key is a failure. The names of a
// key's values, in any order.
inline void RegistryDeletesKeysAsWindows(IRegistry& registry, const std::string& sandbox) {
  const RegistryRoot hkcu = RegistryRoot::CurrentUser;
  const std::string a = sandbox + "\\Delete", deep = a + "\\One\\Two";
  ASSERT_TRUE(registry.CreateKey(hkcu, deep));
  ASSERT_TRUE(registry.CreateKey(hkcu, a + "\\Sibling"));
  ASSERT_TRUE(registry.WriteValue(hkcu, deep, "V", StringValue("x")));
  ASSERT_TRUE(registry.WriteValue(hkcu, a + "\\One", "W", StringValue("y")));
  ASSERT_TRUE(registry.WriteValue(hkcu, a + "\\One", "", StringValue("default")));

  std::optional<std::vector<std::string>> names = registry.ValueNames(hkcu, a + "\\One");
  ASSERT_TRUE(names.has_value());
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"", "W"}));
  EXPECT_EQ(registry.ValueNames(hkcu, a + "\\Missing"), std::nullopt);
  EXPECT_EQ(registry.ValueNames(hkcu, deep), std::vector<std::string>{"V"});

  EXPECT_TRUE(registry.DeleteKey(hkcu, a + "\\ONE"));
  EXPECT_FALSE(registry.KeyExists(hkcu, deep));
  EXPECT_FALSE(registry.KeyExists(hkcu, a + "\\One"));
  EXPECT_TRUE(registry.KeyExists(hkcu, a));
  EXPECT_TRUE(registry.KeyExists(hkcu, a + "\\Sibling"));
  EXPECT_FALSE(registry.DeleteKey(hkcu, a + "\\One"));
  EXPECT_FALSE(registry.DeleteKey(hkcu, a + "\\Missing\\Deeper"));
}

}  // namespace qz::contract
