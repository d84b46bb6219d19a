// The proof that the uninstaller's copy and helper were started by the
// original: a handle to it, inherited, and what the system tells of the
// process behind a handle value.
#include <gtest/gtest.h>
#include <windows.h>

#include "ChildSupport.h"
#include "TestSupport.h"
#include "platform/win32/Win32System.h"

namespace {

std::uint32_t Value(HANDLE handle) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle)); }

class ProcessIdentityTest : public qzt::SandboxTest {
 protected:
  // "id|image|elevated" of what the value names in the child, or "none";
  // then "|the child's elevation|its parent's id".
  std::string Identify(bool limited, std::uint32_t handle) {
    return qzt::Lower(qzt::RunIdentifyChild(limited, "identify " + std::to_string(handle), Path("report.txt")));
  }
  std::string Self() const {
    return qzt::Lower(std::to_string(GetCurrentProcessId()) + "|" + qzt::Config().exePath);
  }
  const std::string parent_ = std::to_string(GetCurrentProcessId());
};

TEST_F(ProcessIdentityTest, AChildKnowsItsStarterByTheInheritedHandle) {
  qz::Win32ProcessProof process;
  // Wine gives every program an elevated token.
  ASSERT_TRUE(process.Elevated());
  const std::uint32_t handle = process.InheritableSelfHandle();
  ASSERT_NE(handle, 0u);
  // Here, too, the handle names this process.
  const std::optional<qz::ProcessIdentity> self = process.IdentifyProcessHandle(handle);
  ASSERT_TRUE(self);
  EXPECT_EQ(self->id, GetCurrentProcessId());
  EXPECT_EQ(qzt::Lower(self->image), qzt::Lower(qzt::Config().exePath));
  EXPECT_TRUE(self->elevated);

  EXPECT_EQ(Identify(false, handle), Self() + "|1|1|" + parent_);
  // A child with the limited token (an unelevated one) still sees that its
  // starter is elevated.
  EXPECT_EQ(Identify(true, handle), Self() + "|1|0|" + parent_);
}

// What the copy refuses: an original that is not elevated when it is.
TEST_F(ProcessIdentityTest, AProcessWithTheLimitedTokenIsNotElevated) {
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(qzt::StartChild(qzt::IdentifyChildLine("identify 0 \"" + Path("report.txt") + "\""), true, started));
  ASSERT_EQ(WaitForSingleObject(started.hProcess, 60000), WAIT_OBJECT_0);
  qz::Win32ProcessProof process;
  const std::optional<qz::ProcessIdentity> child = process.IdentifyProcessHandle(Value(started.hProcess));
  ASSERT_TRUE(child);
  EXPECT_EQ(child->id, started.dwProcessId);
  EXPECT_EQ(qzt::Lower(child->image).substr(child->image.size() - 15), "\\qzidentify.exe");
  EXPECT_FALSE(child->elevated);
  EXPECT_EQ(qzt::Lower(qzt::ReadBytes(Path("report.txt"))), "none|0|" + parent_);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
}

TEST_F(ProcessIdentityTest, AValueThatNamesNoProcessHandleIsNone) {
  qz::Win32ProcessProof process;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE event = CreateEventA(&inherit, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  // An event handed on; nothing; a value no handle has; the pseudo handle
  // of the current process.
  for (const std::uint32_t value : {Value(event), 0u, 0x7FF0u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(process.IdentifyProcessHandle(value));
    EXPECT_EQ(Identify(false, value), "none|1|" + parent_);
  }
  // A handle of this process that was not handed on is not the child's.
  const HANDLE own = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(process.IdentifyProcessHandle(Value(own)));
  EXPECT_EQ(Identify(false, Value(own)), "none|1|" + parent_);
  CloseHandle(own);
  CloseHandle(event);
}

// The helper may look at the original only after it has ended: the handle
// still tells who it was.
TEST_F(ProcessIdentityTest, AProcessThatHasEndedIsStillKnownByItsHandle) {
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  const std::string cmd = std::string(system) + "\\cmd.exe";
  std::string line = "\"" + cmd + "\" /c exit 0";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &startup, &started));
  ASSERT_EQ(WaitForSingleObject(started.hProcess, 30000), WAIT_OBJECT_0);
  qz::Win32ProcessProof process;
  const std::optional<qz::ProcessIdentity> ended = process.IdentifyProcessHandle(Value(started.hProcess));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->id, started.dwProcessId);
  EXPECT_EQ(qzt::Lower(ended->image), qzt::Lower(cmd));
  EXPECT_TRUE(ended->elevated);
  EXPECT_TRUE(process.WaitForProcessHandle(Value(started.hProcess), 0));
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
}

TEST_F(ProcessIdentityTest, WaitsForAProcessThroughItsHandle) {
  qz::Win32ProcessProof process;
  EXPECT_FALSE(process.WaitForProcessHandle(process.InheritableSelfHandle(), 50)) << "this process runs";
  EXPECT_FALSE(process.WaitForProcessHandle(0, 50));
}

}  // namespace
