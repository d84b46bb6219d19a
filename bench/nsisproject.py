#!/usr/bin/env python3
"""Writes the script of an installer of the peer builder that installs the
same files as a qzpack project of installproject.py, with the builder's
defaults (zlib, not solid) and no page.

    nsisproject.py PROJECT SCRIPT OUTFILE INSTALLDIR

PROJECT is the qzpack project (its files/ and expected.list); the installer
writes every expected destination below INSTALLDIR.
"""
import os
import sys


def quoted(text):
    # The builder's string syntax: "$" starts a variable, "$\"" is a quote.
    return '"%s"' % text.replace("$", "$$").replace('"', '$\\"')


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: nsisproject.py PROJECT SCRIPT OUTFILE INSTALLDIR")
    project, script, outfile, installdir = sys.argv[1:]
    files = os.path.realpath(os.path.join(project, "files"))
    by_folder = {}
    with open(os.path.join(project, "expected.list")) as f:
        for line in f:
            dest, source = line.rstrip("\n").split("|")
            folder, _, name = dest.rpartition("/")
            by_folder.setdefault(folder, []).append((name, os.path.join(files, source)))
    with open(script, "w") as out:
        out.write("Name Bench\nOutFile %s\nInstallDir %s\nRequestExecutionLevel admin\n" %
                  (quoted(outfile), quoted(installdir)))
        out.write("SilentInstall silent\nSection\n")
        for folder in sorted(by_folder):
            out.write("  SetOutPath %s\n" % quoted("$INSTDIR" + ("\\" + folder.replace("/", "\\") if folder else "")
                                                   ).replace("$$INSTDIR", "$INSTDIR"))
            for name, source in by_folder[folder]:
                out.write("  File %s %s\n" % (quoted("/oname=" + name), quoted(source)))
        out.write("SectionEnd\n")


if __name__ == "__main__":
    main()
