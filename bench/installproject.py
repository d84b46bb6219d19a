#!/usr/bin/env python3
"""Writes a qzpack project that installs benchmark data silently, and
checks an installation of it.

    installproject.py DATA PROJECT KIND
    installproject.py --verify PROJECT INSTALLED

KIND is "full" (every file of DATA once), "small" (the smallest files until
they hold at least 10 MiB), "large" (every file of DATA five times, in the
folders copy1 to copy5: about 1 GiB) or "removable" (as "full"). The
"removable", "small" and "large" ones keep an uninstall record that lists
every file, and bring the uninstaller. The project's files/ is a symbolic
link to DATA; setup.ini installs below C:\\bench\\install and shows no page.
"""
import hashlib
import os
import sys

MIB = 1 << 20


def data_files(data):
    files = []
    for base, _dirs, names in os.walk(data):
        for name in names:
            path = os.path.join(base, name)
            files.append((os.path.relpath(path, data).replace(os.sep, "/"), os.path.getsize(path)))
    return sorted(files)


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("full", "small", "large", "removable"):
        sys.exit("usage: installproject.py DATA PROJECT full|small|large|removable")
    data, project, kind = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    files = data_files(data)
    if kind == "small":
        chosen, total = [], 0
        for rel, size in sorted(files, key=lambda f: (f[1], f[0])):
            chosen.append((rel, size))
            total += size
            if total >= 10 * MIB:
                break
        lines = [(rel, rel) for rel, _ in sorted(chosen)]
    elif kind == "large":
        lines = [("copy%d/%s" % (n, rel), rel) for n in range(1, 6) for rel, _ in files]
    else:
        lines = [(rel, rel) for rel, _ in files]

    os.makedirs(project, exist_ok=True)
    link = os.path.join(project, "files")
    if os.path.islink(link):
        os.remove(link)
    os.symlink(data, link)
    removable = kind in ("removable", "small", "large")
    with open(os.path.join(project, "setup.ini"), "w", newline="\r\n") as f:
        f.write("[Setup]\nAppName=Bench\nAppVersion=1.0\nInstallationPath=C:\\bench\\install\n")
        f.write("DisableUpdate=0\nUninstall=%d\nFilesCount=%d\n[Files]\n" % (removable, len(lines)))
        for i, (dest, source) in enumerate(lines):
            f.write("%d=<InstallDir>\\%s?files/%s?Overwrite?%s\n" % (i, dest.replace("/", "\\"), source,
                                                                     "Yes" if removable else "No"))
    # What a correct installation holds: each destination and its source.
    with open(os.path.join(project, "expected.list"), "w") as f:
        for dest, source in lines:
            f.write("%s|%s\n" % (dest, source))


def digest(path):
    h = hashlib.md5()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(MIB), b""):
            h.update(block)
    return h.hexdigest()


def verify(project, installed):
    """Exit 0 when INSTALLED holds exactly the expected files, byte for byte."""
    sources = {}
    expected = {}
    with open(os.path.join(project, "expected.list")) as f:
        for line in f:
            dest, source = line.rstrip("\n").split("|")
            if source not in sources:
                sources[source] = digest(os.path.join(project, "files", source))
            expected[dest] = sources[source]
    found = {rel: size for rel, size in data_files(installed)}
    # The record and the uninstaller of a project that keeps a record.
    with open(os.path.join(project, "setup.ini")) as f:
        if "Uninstall=1" in f.read().split():
            for name in ("Uninstall.ini", "Uninstall.exe"):
                found.pop(name, None)
    if set(found) != set(expected):
        missing, extra = set(expected) - set(found), set(found) - set(expected)
        sys.exit("verify: %d missing, %d unexpected (e.g. %s)" % (len(missing), len(extra), sorted(missing | extra)[:3]))
    for rel, md5 in expected.items():
        if digest(os.path.join(installed, rel)) != md5:
            sys.exit("verify: %s differs from its source" % rel)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--verify":
        verify(sys.argv[2], sys.argv[3])
    else:
        main()
