// Signed packages: a real signing tool (osslsigncode, with a throwaway
// certificate made by openssl) appends its certificate table after the
// package; qzpack inspect checks the package before it, and qzpack build
// --sign runs the author's signing command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "PackTestSupport.h"
#include "Signature.h"

namespace qzpack::test {
namespace {

namespace fs = std::filesystem;

// Offset where inspect first looks for the package's size field, as the expected listing "size
// field: at 253440 (first guess)" shows; a stub longer than this makes inspect find the field
// through the trailer instead.
constexpr std::size_t kFirstGuess = 253440;

// Writes the low `width` bytes of value at `at`, least significant first, so 0x14C with width 2
// gives 0x4C then 0x01; higher bytes are dropped, and the bytes at through at + width - 1 must
// already exist in the string.
void PutLittle(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The smallest image a signing tool takes: DOS header, PE32 headers with
// sixteen data directories, no sections; `size` bytes in all.
std::string PeStub(std::size_t size) {
  // Every byte not set below stays zero, so all sixteen data directories, the certificate-table
  // entry among them, start empty, and the image has no sections.
  std::string pe(size, '\0');
  pe.replace(0, 2, "MZ");
  // The offset at 0x3C points to the PE signature at 0x40; the 20-byte COFF header follows at
  // 0x44, which puts the optional header at 0x40 + 4 + 20 = 0x58.
  PutLittle(pe, 0x3C, 0x40, 4);
  pe.replace(0x40, 4, std::string("PE\0\0", 4));
  PutLittle(pe, 0x44, 0x14C, 2);        // i386
  PutLittle(pe, 0x54, 224, 2);          // size of the optional header
  PutLittle(pe, 0x56, 0x102, 2);        // executable, 32-bit
  const std::size_t optional = 0x58;
  PutLittle(pe, optional, 0x10B, 2);    // PE32
  // Image base, section alignment and file alignment, at offsets 28, 32 and 36 of the PE32
  // optional header.
  PutLittle(pe, optional + 28, 0x400000, 4);
  PutLittle(pe, optional + 32, 0x1000, 4);
  PutLittle(pe, optional + 36, 0x200, 4);
  // Major operating-system version and major subsystem version, both 4.
  PutLittle(pe, optional + 40, 4, 2);
  PutLittle(pe, optional + 48, 4, 2);
  // Size of the image and size of the headers.
  PutLittle(pe, optional + 56, 0x1000, 4);
  PutLittle(pe, optional + 60, 0x200, 4);
  PutLittle(pe, optional + 68, 2, 2);   // GUI
  // The count of data directories; the eight-byte entries begin at optional + 96, so entry 4, the
  // security directory, sits at optional + 128.
  PutLittle(pe, optional + 92, 16, 4);  // data directories
  return pe;
}

// Single-quotes a path by borrowing SigningCommandLine: with no {} in the command it appends a
// space and the quoted path, so an empty command gives " '/a b'", and substr(1) drops the space to
// leave "'/a b'".
std::string Quoted(const fs::path& path) { return SigningCommandLine("", path).substr(1); }

// std::system hands the command to the shell and returns a wait status; only a normal exit yields
// its status, and a command ended by a signal comes back as -1.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class QzpackSign : public ::testing::Test {
 protected:
  // One throwaway key and self-signed certificate for all the cases.
  static void SetUpTestSuite() {
    // The directory lives from SetUpTestSuite to TearDownTestSuite, so every case of the suite
    // signs with the same key and certificate.
    keys_ = new TempDir;
    // -nodes leaves the key without a passphrase, so osslsigncode can read it unattended; all
    // output is discarded, and only the exit status is checked.
    ASSERT_EQ(Shell("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=qzpack test signer' -keyout " +
                    Quoted(Key()) + " -out " + Quoted(Certificate()) + " >/dev/null 2>&1"),
              0)
        << "openssl (installed by scripts/bootstrap) cannot make a certificate";
  }
  static void TearDownTestSuite() {
    delete keys_;
    keys_ = nullptr;
  }
  static std::string Key() { return (*keys_ / "key.pem").string(); }
  static std::string Certificate() { return (*keys_ / "cert.pem").string(); }

  // The signing command for --sign: osslsigncode writes a new file, which
  // then takes the package's place.
  static std::string SignCommand() {
    return "osslsigncode sign -certs " + Quoted(Certificate()) + " -key " + Quoted(Key()) +
           " -in {} -out {}.signed >/dev/null && mv {}.signed {}";
  }
  // Signs in into out and leaves in as it was; the result is osslsigncode's exit status, 0 on
  // success.
  static int Sign(const fs::path& in, const fs::path& out) {
    return Shell("osslsigncode sign -certs " + Quoted(Certificate()) + " -key " + Quoted(Key()) + " -in " +
                 Quoted(in) + " -out " + Quoted(out) + " >/dev/null");
  }
  // Verifies against the throwaway certificate as its own CA; all output is discarded, so only the
  // status tells.
  static int Verify(const fs::path& file) {
    return Shell("osslsigncode verify -CAfile " + Quoted(Certificate()) + " " + Quoted(file) + " >/dev/null 2>&1");
  }

  // Builds a two-file package with the given stub into dir/setup.exe.
  static void Build(const TempDir& dir, const std::string& stub, const std::vector<std::string>& extra = {}) {
    // CRLF lines with '?'-separated [Files] fields; file 1, two.txt, is the last and smallest
    // payload, which the inspect cases name as "holds two.txt (3 bytes)" and "the cabinet of
    // [Files] 1".
    WriteFile(dir / "project" / "setup.ini",
              "[Setup]\r\nAppName=Signed\r\nDisableUpdate=0\r\n[Files]\r\n"
              "0=<InstallDir>\\one.txt?one.txt?Overwrite?Yes\r\n1=<InstallDir>\\two.txt?two.txt?Overwrite?Yes\r\n");
    WriteFile(dir / "project" / "one.txt", std::string(4000, '1'));
    WriteFile(dir / "project" / "two.txt", "two");
    WriteFile(dir / "stub.exe", stub);
    // Options from extra, such as --sign, follow the fixed ones.
    std::vector<std::string> args = {"build", (dir / "project").string(), "-o", (dir / "setup.exe").string(),
                                     "--stub", (dir / "stub.exe").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult run = RunQzpack(args);
    // An ASSERT in a void helper returns only from Build, so the calling case goes on after a
    // failed build.
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }

  // Set in SetUpTestSuite; deleted and cleared in TearDownTestSuite.
  static TempDir* keys_;
};
TempDir* QzpackSign::keys_ = nullptr;

TEST_F(QzpackSign, InspectChecksThePackageBeforeTheCertificateTable) {
  struct Case {
    const char* what;
    std::size_t stubSize;
    // Makes dir/checked.exe from dir/setup.exe.
    std::function<void(const TempDir&)> make;
    // Expected status of qzpack inspect: 0 when the package is consistent, 1 when it is not.
    int exitCode;
    std::vector<std::string> out;  // each in the listing
    // May hold two placeholders: "X: ", whose X becomes the checked file's path, and "(X bytes)",
    // whose X becomes that file's size after make has run.
    std::string err;               // in the messages, when not empty
  };
  // An ASSERT in the lambda ends only the lambda, so a failed signing is reported and inspect then
  // runs on whatever is there.
  const auto signPackage = [](const TempDir& dir) { ASSERT_EQ(Sign(dir / "setup.exe", dir / "checked.exe"), 0); };
  const std::vector<Case> cases = {
      {"signed after the build", 4096, signPackage, 0,
       {"signed: a certificate table of ", "size field: at 253440 (first guess)", "holds two.txt (3 bytes)",
        "package is consistent"},
       ""},
      {"signed twice (the second signature replaces the first)", 4096,
       [](const TempDir& dir) {
         ASSERT_EQ(Sign(dir / "setup.exe", dir / "once.exe"), 0);
         ASSERT_EQ(Sign(dir / "once.exe", dir / "checked.exe"), 0);
       },
       0, {"signed: a certificate table of ", "package is consistent"}, ""},
      {"signed, then a payload byte changed", 4096,
       [](const TempDir& dir) {
         // The byte 40 from the end lies in the last payload cabinet, that of [Files] 1, since
         // signing comes afterwards; flipping it with 0x55 breaks that cabinet while the signature
         // still holds.
         std::string package = ReadFile(dir / "setup.exe");
         package[package.size() - 40] ^= 0x55;
         WriteFile(dir / "changed.exe", package);
         ASSERT_EQ(Sign(dir / "changed.exe", dir / "checked.exe"), 0);
       },
       1, {"signed: ", "package is NOT consistent"}, "the cabinet of [Files] 1"},
      {"signed, then cut inside the certificate", 4096,
       [](const TempDir& dir) {
         ASSERT_EQ(Sign(dir / "setup.exe", dir / "checked.exe"), 0);
         // Cutting 100 bytes leaves the header naming a table longer than what remains; the "(X
         // bytes)" of the expected error gets the size after this cut.
         fs::resize_file(dir / "checked.exe", fs::file_size(dir / "checked.exe") - 100);
       },
       1, {"package is NOT consistent"},
       "which runs past the end of the file (X bytes): the file is cut short, and the setup program stops as corrupted"},
      // The setup program looks for the trailer in front of the table.
      {"a long stub, found through the trailer, signed", 300000, signPackage, 0,
       {"signed: a certificate table of ", "size field: at 300000 (via the trailer)", "stub size: 300000",
        "holds two.txt (3 bytes)", "package is consistent"},
       ""},
      {"a long stub of an odd length, signed (the table aligned after zeros)", 300001, signPackage, 0,
       {"signed: a certificate table of ", " bytes of padding)", "size field: at 300001 (via the trailer)",
        "package is consistent"},
       ""},
      {"a long stub, signed, then a payload byte changed", 300000,
       [](const TempDir& dir) {
         // The same change as in the short-stub case, so the payload check is also made when the
         // size field is found through the trailer.
         std::string package = ReadFile(dir / "setup.exe");
         package[package.size() - 40] ^= 0x55;
         WriteFile(dir / "changed.exe", package);
         ASSERT_EQ(Sign(dir / "changed.exe", dir / "checked.exe"), 0);
       },
       1, {"size field: at 300000 (via the trailer)", "package is NOT consistent"}, "the cabinet of [Files] 1"},
      {"a stub signed before the package was appended", 4096,
       [](const TempDir& dir) {
         // The signed stub's header names its own certificate table, which the package built onto
         // it lies past; the build succeeds, and inspect warns about that header yet finds the
         // package consistent.
         ASSERT_EQ(Sign(dir / "stub.exe", dir / "signed-stub.exe"), 0);
         const RunResult run =
             RunQzpack({"build", (dir / "project").string(), "-o", (dir / "checked.exe").string(), "--stub",
                        (dir / "signed-stub.exe").string()});
         ASSERT_EQ(run.exitCode, 0) << run.err;
       },
       0, {"package is consistent"},
       "warning: X: the PE header names a certificate table of "},
  };
  // Each case gets its own directory, a fresh build and a trace label naming it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Build(dir, PeStub(c.stubSize));
    c.make(dir);
    const RunResult run = RunQzpack({"inspect", (dir / "checked.exe").string()});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    for (const std::string& expected : c.out) {
      // Substring checks, so the order of the listing's lines is not tested.
      EXPECT_NE(run.out.find(expected), std::string::npos) << "\"" << expected << "\" not in\n" << run.out;
    }
    std::string err = c.err;
    // Only the X before ": " is replaced, giving "<path>: the PE header names ...".
    if (const std::size_t at = err.find("X: "); at != std::string::npos)
      err.replace(at, 1, (dir / "checked.exe").string());
    if (const std::size_t at = err.find("(X bytes)"); at != std::string::npos)
      err.replace(at + 1, 1, std::to_string(fs::file_size(dir / "checked.exe")));
    // An empty err is found at position 0 of any text, so cases without a message check nothing
    // here.
    EXPECT_NE(run.err.find(err), std::string::npos) << "\"" << err << "\" not in: " << run.err;
  }
}

TEST_F(QzpackSign, BuildRunsTheAuthorsSigningCommand) {
  struct Case {
    const char* what;
    std::size_t stubSize;
    std::string command;  // "SIGN": the osslsigncode recipe
    const char* output;   // file name of the package
    int exitCode;
    std::string message;  // in the messages, when not empty
  };
  // A stub of kFirstGuess bytes ends exactly where inspect first looks; the quoted name holds ', $
  // and &, which bad quoting would split or expand; "touch" gets the name appended and changes the
  // file without signing it; "truncate -s -3" cuts three bytes after a good signing.
  const std::vector<Case> cases = {
      {"{} stands for the package", kFirstGuess, "SIGN", "setup.exe", 0, ""},
      {"a name the shell must not split or expand", 4096, "SIGN", "it's $HOME & co.exe", 0, ""},
      {"without {} the name is appended", 4096, "sh ./sign.sh", "setup.exe", 0, ""},
      {"a command that fails", 4096, "false", "setup.exe", 1, "the signing command failed (exit status 1): cd "},
      {"a command that signs nothing", 4096, "touch", "setup.exe", 1,
       "the signing command ended without error but \""},
      {"a command that damages the package", 4096, "SIGN && truncate -s -3 {}", "setup.exe", 1,
       "the signed package is no longer consistent"},
      {"a long stub, whose package the trailer finds in front of the table", 300000, "SIGN", "setup.exe", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // out holds nothing but the package, so a failed build can be seen to leave it empty.
    fs::create_directories(dir / "out");
    // sign.sh takes the package as $1, the form in which a command without {} receives the
    // appended name.
    WriteFile(dir / "sign.sh", "osslsigncode sign -certs " + Quoted(Certificate()) + " -key " + Quoted(Key()) +
                                   " -in \"$1\" -out \"$1.signed\" >/dev/null && mv \"$1.signed\" \"$1\"\n");
    WriteFile(dir / "project" / "setup.ini", "[Setup]\r\nAppName=Signed\r\nDisableUpdate=0\r\n");
    WriteFile(dir / "stub.exe", PeStub(c.stubSize));
    std::string command = c.command;
    // rfind with position 0 tests for the "SIGN" prefix; only those four characters are replaced,
    // so "SIGN && truncate -s -3 {}" keeps its tail.
    if (command.rfind("SIGN", 0) == 0) command.replace(0, 4, SignCommand());
    const fs::path output = dir / "out" / c.output;
    // The cd lets ./sign.sh resolve in the case's directory; it also opens the "failed (exit
    // status 1): cd " message, which shows the command as run.
    const RunResult run = RunQzpack({"build", (dir / "project").string(), "-o", output.string(), "--stub",
                                     (dir / "stub.exe").string(), "--sign", "cd " + Quoted(dir.path()) + " && " + command});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // An empty message is found at position 0, so it passes for any output.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << "\"" << c.message << "\" not in: " << run.err;
    EXPECT_FALSE(fs::exists(dir / "ran")) << "the command ran although the package cannot be signed";
    // A success is checked three ways: qzpack's own ", signed: " report, osslsigncode verify
    // against the test certificate, and inspect.
    if (c.exitCode == 0) {
      EXPECT_NE(run.out.find(", signed: "), std::string::npos) << run.out;
      EXPECT_EQ(Verify(output), 0) << "osslsigncode verify fails";
      EXPECT_EQ(RunQzpack({"inspect", output.string()}).exitCode, 0);
    } else {
      EXPECT_TRUE(fs::is_empty(dir / "out")) << "a package that is not signed as asked is not left behind";
    }
  }
}

TEST(QzpackSignature, FindsTheSecurityDirectoryAndThePaddingBeforeIt) {
  std::string pe = PeStub(1024);
  // The stub's security directory is all zeros, which counts as no table.
  EXPECT_FALSE(CertificateTableOf(pe)) << "no table named";
  // Entry 4 of the data directories, at the optional header 0x58 plus 96 plus 4 × 8; its offset
  // 1032 and size 2000 must be read back unchanged.
  PutLittle(pe, 0x58 + 96 + 4 * 8, 1032, 4);
  PutLittle(pe, 0x58 + 96 + 4 * 8 + 4, 2000, 4);
  const auto table = CertificateTableOf(pe);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->offset, 1032);
  EXPECT_EQ(table->size, 2000);

  struct Case {
    const char* what;
    std::string head;
  };
  // Each variant changes one field of the image that names a table, so that field alone explains
  // the refusal.
  std::string fourDirectories = pe;
  // A directory count of 4 leaves no entry 4.
  PutLittle(fourDirectories, 0x58 + 92, 4, 4);
  std::string farHeader = pe;
  // Points the PE header far past the end of the string.
  PutLittle(farHeader, 0x3C, 0x7FFFFFF0, 4);
  std::string pe64Magic = pe;
  PutLittle(pe64Magic, 0x58, 0x20B, 2);  // PE32+: the directories lie 16 bytes further on
  // The cut at optional + 100 ends before entry 4, which starts at optional + 128.
  for (const Case& c : std::vector<Case>{{"a text file", "just text, not MZ"},
                                         {"MZ without a PE header", "MZ" + std::string(100, '\0')},
                                         {"only four data directories", fourDirectories},
                                         {"a PE header beyond the bytes read", farHeader},
                                         {"the bytes cut inside the header", pe.substr(0, 0x58 + 100)},
                                         {"PE32+, where the entry read is another", pe64Magic}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(CertificateTableOf(c.head));
  }

  // The '\0' bytes at the end of what lies before the table count as padding, at most 7: ten
  // digits give 0, one zero 1, seven zeros 7, nine zeros still 7, an empty string 0.
  for (const auto& [before, padding] : std::vector<std::pair<std::string, int>>{
           {"0000253440", 0},
           {std::string("0000253440\0", 11), 1},
           {std::string("0000253440\0\0\0\0\0\0\0", 17), 7},
           {std::string(9, '\0'), 7},
           {"", 0}}) {
    // The size is printed because the zero bytes do not show in a failure message.
    EXPECT_EQ(AlignmentPadding(before), padding) << before.size();
  }
}

TEST(QzpackSignature, QuotesThePackageForTheShell) {
  // Every {} becomes the single-quoted path, each ' inside written as '\'' (close, escaped quote,
  // reopen); text after {}, such as ".x", stays outside the quotes.
  EXPECT_EQ(SigningCommandLine("sign {} --out {}.x", "/a b/it's.exe"),
            "sign '/a b/it'\\''s.exe' --out '/a b/it'\\''s.exe'.x");
  // Without {} a space and the quoted path are appended.
  EXPECT_EQ(SigningCommandLine("sign --in", "/p/setup.exe"), "sign --in '/p/setup.exe'");
}

}  // namespace
}  // namespace qzpack::test
