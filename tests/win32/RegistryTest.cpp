/*
 * Runs the registry contracts against the real Win32Registry in a key of its own under
 * HKEY_CURRENT_USER. Each test deletes that key beforehand so nothing from an earlier run counts,
 * and the closing delete must succeed, which it does only while the key still exists.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "contract/RegistryContract.h"
#include "platform/win32/Win32Registry.h"

namespace {

TEST(Win32Registry, BehavesAsTheContractSays) {
  const char* sandbox = "Software\\qzsetup-tests\\Contract";
  RegDeleteTreeA(HKEY_CURRENT_USER, sandbox);
  qz::Win32Registry registry;
  qz::contract::RegistryBehavesAsWindows(registry, sandbox);
  EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, sandbox), ERROR_SUCCESS);
}

TEST(Win32Registry, DeletesKeysAsTheContractSays) {
  const char* sandbox = "Software\\qzsetup-tests\\Contract";
  RegDeleteTreeA(HKEY_CURRENT_USER, sandbox);
  qz::Win32Registry registry;
  qz::contract::RegistryDeletesKeysAsWindows(registry, sandbox);
  EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, sandbox), ERROR_SUCCESS);
}

}  // namespace
