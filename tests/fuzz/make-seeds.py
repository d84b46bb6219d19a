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

# Action lines: setup.ini sections NUL lines, each led by a character that
# picks its action (0 [Shortcuts], 1 [Registry], 2 [INI], 3 [Extensions],
# 4 [Environments], 5 [Others], 6 [Commands] at the end of the run, 7 at
# start-up, 8 [Variables]).
put("corpus", "ActionLines", "one-of-each", "\0".join([
    "[Files]\r\n0=<InstallDir>\\a.exe?100?Overwrite?Yes\r\n",
    "0<ProgramsMenu>\\Demo\\Demo.lnk*?<InstallDir>\\a.exe*?-v*?<InstallDir>*?Demo*?0*?Normal*?Yes",
    "1HKEY_LOCAL_MACHINE*?Software\\Demo\\\\*?Bytes*?REG_BINARY*?01,02,ff*?Yes*?Yes",
    "1HKEY_USERS*?.DEFAULT\\Software\\Demo*?Count*?REG_DWORD*?$7F*?Yes*?Yes",
    "2<InstallDir>\\demo.ini*?Main*?Path*?<InstallDir>*?Yes*?Yes",
    "3.dmo*?<InstallDir>\\a.exe*?Demo document*?<InstallDir>\\a.exe*?0",
    "4DEMO_HOME*?<InstallDir>*?Overwrite*?Yes",
    "4Path*?<InstallDir>*?Append*?Yes",
    "5Font*?<InstallDir>\\demo.ttf*?No",
    "5Wallpaper*?<InstallDir>\\demo.bmp*?No",
    "6<InstallDir>\\a.exe*?/setup*?Before Uninstall*?Normal*?Yes*?All",
    "7<InstallDir>\\a.exe*?/check*?Before Installation*?Normal*?Yes*?x86",
    "8Tool*?HKEY_CURRENT_USER*?Software\\Demo*?Tool",
]))
put("corpus", "ActionLines", "wow64-call-fails", "\x01\0" + "7C:\\a.exe*?*?Before Installation*?Normal*?Yes*?x64")
# Binary data with a last digit that has no pair: written as two bytes, the
# "3" lost, until such data failed the value.
put("findings", "ActionLines", "binary-data-with-a-lone-last-digit",
    "\0" + "1HKEY_CURRENT_USER*?Software\\Demo*?Bytes*?REG_BINARY*?01,02,3*?Yes*?Yes")
put("findings", "ActionLines", "binary-data-with-a-digit-for-a-separator",
    "\0" + "1HKEY_CURRENT_USER*?Software\\Demo*?Bytes*?REG_BINARY*?0A1B2C*?Yes*?Yes")

# The record merge: earlier record NUL entries, each led by a character that
# picks its list (0 Files, 1 Folders, 2 RegistryKeys, 3 RegistryValues, 4 INIValues).
put("corpus", "RecordMerge", "dense", "[General]\r\nAppName=Demo\r\n[Files]\r\n0=C:\\a.txt\r\n1=C:\\b.txt\r\n"
    "[Folders]\r\n0=C:\\Demo\r\n\0" + "0C:\\c.txt\0" + "0C:\\a.txt\0" + "1C:\\Demo\\sub\0" + "2HKEY_CURRENT_USER*?Software\\Demo")
# Only key 1: the next entry was numbered by the count of keys and written
# over C:\keep.txt.
put("findings", "RecordMerge", "gap-in-a-list", "[Files]\r\n1=C:\\keep.txt\r\n\0" + "0C:\\new.txt")
# More keys than the first key-list buffer holds: the last ones were not
# seen, so new entries were written over them.
put("findings", "RecordMerge", "list-longer-than-the-key-buffer",
    "[Files]\r\n" + "".join("%d=C:\\f%d\r\n" % (i, i) for i in range(3800)) + "\0" + "0C:\\new.txt\0" + "0C:\\f3799")

# The whole run: setup.ini NUL earlier Uninstall.ini NUL flags ("r": the
# earlier record is read-only). The package holds a.txt and b.txt, each in a
# cabinet of its own.
CAB_A = fake_cabinet([("a.txt", "alpha", 32, 0)])
CAB_B = fake_cabinet([("b.txt", "bravo", 32, 0)])
RUN_INI = ("[Setup]\r\nAppName=Demo\r\nAppVersion=1.0\r\nUninstall=1\r\nShowAddRemove=1\r\nFilesCount=2\r\n"
           "[Files]\r\n0=<InstallDir>\\a.txt?%d?Overwrite?Yes\r\n1=<InstallDir>\\b.txt?%d?Overwrite?Yes\r\n"
           % (len(CAB_A), len(CAB_B)))
RUN_ACTIONS = ("[Registry]\r\n0=HKEY_CURRENT_USER*?Software\\Demo*?Path*?REG_SZ*?<InstallDir>*?Yes*?Yes\r\n"
               "[INI]\r\n0=<InstallDir>\\demo.ini*?Main*?Path*?<InstallDir>*?Yes*?Yes\r\n"
               "[Environments]\r\n0=DEMO_HOME*?<InstallDir>*?Overwrite*?Yes\r\n")
EARLIER = "[General]\r\nAppName=Demo\r\n[Files]\r\n0=C:\\Program Files\\Demo\\old.txt\r\n[Folders]\r\n0=C:\\Program Files\\Demo\r\n"
put("corpus", "InstallRun", "two-files-and-actions", RUN_INI + RUN_ACTIONS)
put("corpus", "InstallRun", "over-an-earlier-installation", RUN_INI + "\0" + EARLIER)
put("corpus", "InstallRun", "every-section", RUN_INI + RUN_ACTIONS +
    "[Shortcuts]\r\n0=<ProgramsMenu>\\Demo\\Demo.lnk*?<InstallDir>\\a.txt*?*?<InstallDir>*?Demo*?0*?Normal*?Yes\r\n"
    "[Extensions]\r\n0=.dmo*?<InstallDir>\\a.txt*?Demo document*?<InstallDir>\\a.txt*?0\r\n"
    "[Others]\r\n0=Font*?<InstallDir>\\a.txt*?No\r\n"
    "[Commands]\r\n0=<InstallDir>\\a.txt*?/setup*?Before Uninstall*?Normal*?Yes*?All\r\n"
    "1=<InstallDir>\\b.txt*?*?After Installation*?Normal*?No*?x64\r\n" + "\0" + EARLIER)
# A FilesCount far above the lines there are: the run asked for every number
# below it and went on for ever.
put("findings", "InstallRun", "files-count-far-above-the-lines",
    RUN_INI.replace("FilesCount=2", "FilesCount=2000000000"))
# The earlier record is read-only: its copy back failed without a word, and
# the record there missed everything this run installed.
put("findings", "InstallRun", "read-only-earlier-record", RUN_INI + "\0" + EARLIER + "\0r")
put("findings", "InstallRun", "earlier-record-with-a-gap",
    RUN_INI + "\0[Files]\r\n1=C:\\Program Files\\Demo\\keep.txt\r\n")

# Version texts and the detectors: version NUL version NUL registry lines
# (view|key|value|type|data, view|key|sub-key or view|key; a key or value
# "a", "b", ... picks one the detectors read).
put("corpus", "Versions", "dotnet-and-java",
    "1.2.3.4\x001.2.10.0\x00" + "0|b|a|d|1\n0|c|a|d|1\n1|d|a|d|1\n1|e|a|d|1\n1|e|b|d|1\n0|i|a|d|1\n"
    "1|s|1.6.0_31\n0|s|1.8\n0|r|9.1\n0|q|f|s|9.11.9600.16384\n0|j|c|s|3.5.8080.0\n0|j|d|s|2\n0|n|e|s|10.0.1600\n")
put("corpus", "Versions", "versions-only", "9.0.30729\x009.00.21022\x00")

# Start-up meeting an earlier installation: [Setup] lines NUL UninstallString
# NUL its Uninstall.ini NUL the user's programs menu NUL answers.
put("corpus", "EarlierInstallation", "keeps-the-group",
    "PromptUninstall=0\0\0[General]\r\nProgramGroupDir=C:\\Users\\ann\\Start Menu\\Programs\\Old Tools\r\n\0\0")
put("corpus", "EarlierInstallation", "asks-first", "PromptUninstall=1\0\0\0\0\x01\x00")
put("corpus", "EarlierInstallation", "all-users-menu",
    "PromptUninstall=0\r\nAllUsersMenu=1\0\0[General]\r\nProgramGroupDir=C:\\ProgramData\\Start Menu\\Programs\\T\r\n\0\0")
# A group of ".." steps led the Start-menu group out of the menu.
put("findings", "EarlierInstallation", "group-out-of-the-menu",
    "PromptUninstall=0\0\0[General]\r\nProgramGroupDir=C:\\Users\\ann\\Start Menu\\Programs\\..\\..\\..\\..\\Windows\\System32\r\n\0\0")
# The menu's path compared with A to Z folded only: the same record in
# capitals no longer lay in a menu named with an accented letter.
put("findings", "EarlierInstallation", "accented-menu-in-capitals",
    "PromptUninstall=0\0\0[General]\r\nProgramGroupDir=C:\\Users\\Zo\xeb\\Start Menu\\Programs\\Old Tools\r\n\0"
    "C:\\Users\\Zo\xeb\\Start Menu\\Programs\0")

# qzpack's project reading: setup.ini NUL file names, one a line NUL the
# bytes of the language files.
put("corpus", "Project", "tiny", "[Setup]\r\nAppName=Demo\r\nDisableUpdate=0\r\nFilesCount=1\r\n"
    "[Files]\r\n0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes\r\n\0a.txt\nGerman.lng\nLicense.rtf\0" + GOOD_LNG)
# Two sections whose names differ in an accented letter's case are one for
# the setup program; qzpack took them for two.
put("findings", "Project", "sections-differing-in-an-accented-capital",
    "[Setup]\r\nDisableUpdate=0\r\n[S\xe4]\r\na=1\r\n[S\xc4]\r\nb=2\r\n\0\0")
# Two language files whose names differ in an accented letter's case are
# one file on Windows.
put("findings", "Project", "language-files-differing-in-an-accented-capital",
    "[Setup]\r\nDisableUpdate=0\r\n\0\xe4.lng\n\xc4.lng\0" + GOOD_LNG)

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
