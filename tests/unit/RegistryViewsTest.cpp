/*
 * Runs the registry views contract once as 32-bit and once as 64-bit Windows. A callback plants
 * keys and string values below HKEY_LOCAL_MACHINE in the requested view, and the contract then
 * checks how the views read them back.
 */
#include <gtest/gtest.h>

#include "contract/RegistryViewsContract.h"
#include "doubles/FakeRegistry.h"

namespace qz {
namespace {

TEST(FakeRegistryViews, BehaveAsTheContractSays) {
  for (bool sixtyFourBit : {false, true}) {
    SCOPED_TRACE(sixtyFourBit ? "64-bit Windows" : "32-bit Windows");
    test::FakeRegistry registry;
    registry.sixtyFourBit = sixtyFourBit;
    contract::RegistryViewsBehaveAsWindows(
        registry,
        [&](const std::string& key, const char* value, const std::string& text, RegistryView view) {
          // A null value name means the contract wants the key alone, with no value in it.
          if (value)
            registry.SetValue(RegistryRoot::LocalMachine, key, value, StringValue(text), view);
          else
            registry.MakeKey(RegistryRoot::LocalMachine, key, view);
        },
        sixtyFourBit, "Software\\qzsetup-tests\\Views");
  }
}

}  // namespace
}  // namespace qz
