/*
 * Runs the shared registry contract against the FakeRegistry test double, so it must answer as
 * Windows does. It then checks two features only the double has: the two views of 64-bit Windows,
 * switched on through sixtyFourBit, and keys whose writes are refused. Each contract call takes
 * the registry and a scratch key path to work under.
 */
#include <gtest/gtest.h>

#include "contract/RegistryContract.h"
#include "doubles/FakeRegistry.h"

namespace qz {
namespace {

TEST(RegistryDouble, BehavesAsWindows) {
  test::FakeRegistry registry;
  contract::RegistryBehavesAsWindows(registry, "Software\\qzsetup-tests\\Contract");
}

// The double's own extras: the two views of 64-bit Windows and denied writes.
TEST(RegistryDouble, ViewsAndDeniedWrites) {
  test::FakeRegistry registry;
  const RegistryRoot hklm = RegistryRoot::LocalMachine;
  // The Wide64 view exists only once sixtyFourBit is set, so the flag must come before the first
  // Set into that view.
  registry.sixtyFourBit = true;
  registry.Set(hklm, "SOFTWARE\\Vendor", "V", "wide", RegistryView::Wide64);
  // The value went only into the Wide64 view, so the plain read misses it. The existence check
  // finds the key although its name differs in letter case.
  EXPECT_EQ(registry.ReadString(hklm, "Software\\Vendor", "V"), std::nullopt);
  EXPECT_TRUE(registry.KeyExistsIn(hklm, "Software\\Vendor", RegistryView::Wide64));
  // A Set without a view is read back through the Wide64 view as well.
  registry.Set(hklm, "SYSTEM\\Shared", "V", "both");
  EXPECT_EQ(AsString(*registry.ReadValue(hklm, "System\\Shared", "V", RegistryView::Wide64)), "both");

  // Creating a key below the denied one fails, and so does writing a value into it once it exists.
  // Software\LockedNot starts with the same text but is a different key and stays writable.
  registry.DenyWrites(hklm, "SOFTWARE\\Locked");
  EXPECT_FALSE(registry.CreateKey(hklm, "Software\\Locked\\Inner"));
  registry.MakeKey(hklm, "Software\\Locked");
  EXPECT_FALSE(registry.WriteValue(hklm, "Software\\Locked", "V", StringValue("x")));
  EXPECT_TRUE(registry.CreateKey(hklm, "Software\\LockedNot"));
}

TEST(RegistryDouble, DeletesKeysAsWindows) {
  test::FakeRegistry registry;
  contract::RegistryDeletesKeysAsWindows(registry, "Software\\qzsetup-tests\\Contract");
}

}  // namespace
}  // namespace qz
