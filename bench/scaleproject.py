#!/usr/bin/env python3
"""Writes a qzpack project of COUNT small files, every one removed at
uninstall, and checks an installation of it and the record it left.

    scaleproject.py COUNT PROJECT
    scaleproject.py --verify PROJECT INSTALLED
    scaleproject.py --verify-record PROJECT RECORD

The files (50 to 1,500 bytes, the same bytes on every run) lie 100 to a
folder, as an application's many small files do; setup.ini installs them
below C:\\bench\\scale with the uninstaller and shows no page.
"""
import hashlib
import os
import random
import sys

PER_FOLDER = 100


def relative_names(count):
    return ["d%03d/f%05d.txt" % (i // PER_FOLDER, i) for i in range(count)]


def write_project(count, project):
    rng = random.Random(count)
    files = os.path.join(project, "files")
    os.makedirs(files, exist_ok=True)
    names = relative_names(count)
    for name in names:
        path = os.path.join(files, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        words = " ".join("w%d" % rng.randrange(5000) for _ in range(rng.randint(10, 300)))
        with open(path, "w") as f:
            f.write(words[: rng.randint(50, 1500)])
    with open(os.path.join(project, "setup.ini"), "w", newline="\r\n") as f:
        f.write("[Setup]\nAppName=Scale\nAppVersion=1.0\nInstallationPath=C:\\bench\\scale\n")
        f.write("DisableUpdate=0\nUninstall=1\nFilesCount=%d\n[Files]\n" % count)
        for i, name in enumerate(names):
            f.write("%d=<InstallDir>\\%s?files/%s?Overwrite?Yes\n" % (i, name.replace("/", "\\"), name))


def digest(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def listed(project):
    with open(os.path.join(project, "setup.ini")) as f:
        return [line.split("?")[1][len("files/"):] for line in f.read().splitlines() if line[:1].isdigit()]


def verify(project, installed):
    """Exit 0 when INSTALLED holds the project's files byte for byte and the uninstaller."""
    expected = set(listed(project)) | {"Uninstall.exe", "Uninstall.ini"}
    found = set()
    for base, _dirs, names in os.walk(installed):
        for name in names:
            found.add(os.path.relpath(os.path.join(base, name), installed).replace(os.sep, "/"))
    if found != expected:
        missing, extra = expected - found, found - expected
        sys.exit("verify: %d missing, %d unexpected (e.g. %s)" % (len(missing), len(extra), sorted(missing | extra)[:3]))
    for name in listed(project):
        if digest(os.path.join(installed, name)) != digest(os.path.join(project, "files", name)):
            sys.exit("verify: %s differs from its source" % name)


def verify_record(project, record):
    """Exit 0 when the record's [Files] lists every installed file once, numbered 0 to N-1."""
    section, keys, values = None, [], []
    with open(record, encoding="latin-1") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                section = line.strip()[1:-1].lower()
            elif section == "files" and "=" in line:
                key, value = line.split("=", 1)
                keys.append(key)
                values.append(value.lower())
    expected = {("c:\\bench\\scale\\" + name.replace("/", "\\")).lower() for name in listed(project)}
    expected |= {"c:\\bench\\scale\\uninstall.exe", "c:\\bench\\scale\\uninstall.ini"}
    if len(values) != len(set(values)):
        sys.exit("record: %d entries, %d repeated" % (len(values), len(values) - len(set(values))))
    if set(values) != expected:
        missing, extra = expected - set(values), set(values) - expected
        sys.exit("record: %d entries lost, %d unexpected (e.g. %s)" % (len(missing), len(extra), sorted(missing | extra)[:3]))
    if keys != [str(i) for i in range(len(keys))]:
        sys.exit("record: the keys are not 0 to %d in order" % (len(keys) - 1))
    print(len(values))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--verify":
        verify(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "--verify-record":
        verify_record(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3:
        write_project(int(sys.argv[1]), sys.argv[2])
    else:
        sys.exit(__doc__)
