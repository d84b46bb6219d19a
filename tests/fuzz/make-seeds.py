#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets (corpus/) and the inputs of the
faults that fuzzing found (findings/), each a regression case of the test
run. The package inputs start at the first-guess offset (FuzzSupport.h).
Run from anywhere; qzpack seeds need out/bin/qzpack (scripts/build)."""
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIRST_GUESS = 253440


def put(kind, target, name, data):
    folder = os.path.join(HERE, kind, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def fake_cabinet(entries, next_name=""):
    """The tests' own cabinet format (tests/unit/doubles/FakeCabinetLibrary)."""
    text = b"QZFAKECAB\n" + next_name.encode() + b"\n"
    for name, data, attributes, kind in entries:
        data = data if isinstance(data, bytes) else data.encode("latin-1")
        text += f"{kind}|{name}|{attributes}|23180|24576|{len(data)}\n".encode("latin-1") + data
    return text


def package_tail(support, payload=b""):
    """Size field, support cabinet, payload, trailer: the bytes after a stub
    of exactly the first-guess length."""
    return b"%010d" % len(support) + support + payload + b"%010d" % FIRST_GUESS


def support_files(setup_ini, language, extra=()):
    return fake_cabinet([("setup.ini", setup_ini, 32, 0), ("English.lng", language, 32, 0),
                         ("qzwizard.bmp", "BM wizard", 32, 0), ("qzheader.bmp", "BM header", 32, 0)] + list(extra))


GOOD_INI = "[Setup]\r\nAppName=Demo\r\nAppVersion=1.0\r\nDisableUpdate=0\r\n[Variables]\r\n0=<Tool>*?x\r\n"
GOOD_LNG = "[Info]\r\nid=1033\r\n[Title]\r\n0=<AppName> <AppVersion> Setup\r\n[Buttons]\r\n0=< Back\r\n1=Next >\r\n2=Cancel\r\n"
# Each built-in value is expanded again by the tokens after it.
CHAIN_INI = ("[Setup]\r\nAppName=" + "<AppVersion>" * 170 + "\r\nAppVersion=" + "<CompanyName>" * 157 +
             "\r\nCompanyName=" + "x" * 2047 + "\r\n")

# Package layout and extraction.
put("corpus", "PackageLayout", "good", package_tail(support_files(GOOD_INI, GOOD_LNG)))
put("corpus", "PackageLayout", "set-of-two",
    package_tail(fake_cabinet([("a.txt", "1", 32, 0), ("big.bin", "spanning", 32, 1)], "part2.cab")))
put("corpus", "PackageLayout", "trailer-only", b"MMMMMMMMMM" + b"%010d" % FIRST_GUESS)
put("findings", "PackageLayout", "slash-entry-two-levels-deep",
    package_tail(fake_cabinet([("a/b/c.lng", "[Info]\r\nid=1033\r\n", 32, 0)])))
put("corpus", "PackageLayout", "run-after-extraction-mark",
    package_tail(fake_cabinet([("run.exe", "MZ", 32 | 64, 0)])))

# Start-up.
put("corpus", "Startup", "good", package_tail(support_files(GOOD_INI, GOOD_LNG)))
put("findings", "Startup", "chained-expansion-in-the-title",
    package_tail(support_files(CHAIN_INI, "[Title]\r\n0=" + "<AppName>" * 227 + "\r\n")))
put("findings", "Startup", "wide-conversion-in-a-text",
    package_tail(support_files(GOOD_INI, "[Title]\r\n0=%5555555555s\r\n[Language]\r\n0=%9999999999999999999s\r\n")))

# Text services: text NUL setup.ini-or-argument NUL user variables NUL language NUL control text.
put("corpus", "Text", "message", "File %s exists.<#>\0C:\\a.txt")
put("corpus", "Text", "variables", "<InstallDir>\\<Tool> on <AppName>\0" + GOOD_INI + "\0<Tool>?t.exe\n\xC4?A\0" +
    GOOD_LNG + "\0C:\\Program Files\\Demo\\")
put("corpus", "Text", "fields", "a*?b*?*?d?e?f")
put("findings", "Text", "width-of-ten-digits", "%5555555555s\0x")
put("findings", "Text", "width-beyond-every-integer", "%9999999999999999999s\0x")
put("findings", "Text", "precision-beyond-every-integer", "%.99999999999999999999s\0x")
put("findings", "Text", "chained-expansion", "<AppName>" * 227 + "\0" + CHAIN_INI)
put("findings", "Text", "user-variables-feeding-each-other", "x" * 2047 + "\0\0" + "x?xxxxxxxxxx\n" * 8)

# qzpack inspect: a real package built by qzpack from a tiny project.
qzpack = os.path.join(HERE, "..", "..", "out", "bin", "qzpack")
if os.path.exists(qzpack):
    with tempfile.TemporaryDirectory() as work:
        project = os.path.join(work, "project")
        os.makedirs(project)
        for name, data in {"setup.ini": "[Setup]\r\nDisableUpdate=0\r\n[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n",
                           "English.lng": GOOD_LNG, "qzwizard.bmp": "BM", "qzheader.bmp": "BM", "a.txt": "hello"}.items():
            with open(os.path.join(project, name), "w", newline="") as f:
                f.write(data)
        with open(os.path.join(work, "stub.exe"), "wb") as f:
            f.write(b"MZ")
        subprocess.run([qzpack, "build", project, "-o", os.path.join(work, "setup.exe"), "--stub",
                        os.path.join(work, "stub.exe")], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(work, "setup.exe"), "rb") as f:
            put("corpus", "Inspect", "tiny-package", f.read()[FIRST_GUESS:])
put("corpus", "Inspect", "not-a-package", b"0000000010" + b"no cabinet" + b"%010d" % FIRST_GUESS)
