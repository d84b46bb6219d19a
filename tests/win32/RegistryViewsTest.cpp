/*
 * Runs the registry-views contract against Win32Registry, handing it a writer that creates keys
 * and string values directly in a chosen view, whether this process runs under WOW64, and the
 * sandbox key. The sandbox is removed from both views before and after, so each run starts empty.
 * The writer reports failures through gtest assertions, so a key it cannot create ends that write
 * with a failure.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "contract/RegistryViewsContract.h"
#include "platform/win32/Win32Registry.h"

namespace {

constexpr const char* kSandbox = "Software\\qzsetup-tests\\Views";

// Wide64 selects the 64-bit view; every other view, Own included, the 32-bit one.
REGSAM ViewFlag(qz::RegistryView view) {
  return view == qz::RegistryView::Wide64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}

void RemoveSandbox() {
  for (qz::RegistryView view : {qz::RegistryView::Own, qz::RegistryView::Wide64}) {
    HKEY parent = nullptr;
    // A view whose parent key cannot be opened is skipped, so removal is quiet when nothing is
    // there.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\qzsetup-tests", 0, KEY_ALL_ACCESS | ViewFlag(view), &parent) ==
        ERROR_SUCCESS) {
      RegDeleteTreeA(parent, "Views");
      RegCloseKey(parent);
    }
  }
}

BOOL IsWow64() {
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  return wow64;
}

// In a 64-bit prefix (tests/e2e: prereq-runtimes-64bit runs this test there)
// the views are two; in the 32-bit prefix of scripts/test-win32, one.
TEST(Win32RegistryViews, BehaveAsTheContractSays) {
  RemoveSandbox();
  qz::Win32Registry registry;
  qz::contract::RegistryViewsBehaveAsWindows(
      registry,
      [](const std::string& key, const char* value, const std::string& text, qz::RegistryView view) {
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | ViewFlag(view),
                                  nullptr, &created, nullptr),
                  ERROR_SUCCESS)
            << key;
        // A null value name creates the key alone; the size counts the string's terminator.
        if (value) {
          EXPECT_EQ(RegSetValueExA(created, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>(text.size() + 1)),
                    ERROR_SUCCESS);
        }
        RegCloseKey(created);
      },
      IsWow64(), kSandbox);
  RemoveSandbox();
}

}  // namespace
