#!/bin/sh
# Checks the default assets and the example projects:
#  - assets/English.lng reads as an INI file (ANSI, no byte-order mark) and holds every
#    section and key listed in the table of assets/README.md, none of them empty;
#  - formatted texts hold at most one "%s" and no other "%" conversion;
#  - every language file of examples/*/ has the same sections and keys as English.lng,
#    a numeric [Info] id and a "%s" wherever English has one;
#  - the bitmaps are uncompressed BMP files of the expected size, 24-bit (the page
#    icons 4-bit);
#  - the RTF files are plain ANSI RTF;
#  - each example's setup.ini names payload files that exist and a default language
#    that the project carries.
# Usage: assets/check-assets.sh [repository root]. Exit status 0 when all is well.
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
command -v python3 >/dev/null 2>&1 || { echo "check-assets: python3 is required" >&2; exit 2; }
exec python3 - "$root" <<'EOF'
import os, re, struct, subprocess, shutil, sys, glob

root = sys.argv[1]
faults = []
def fault(msg):
    faults.append(msg)
    print("FAULT: " + msg)

def read_ini(path):
    """Parses an INI file the way the profile functions see it.
    Returns {section_lower: (name, {key_lower: (key, value)})} or None."""
    try:
        data = open(path, "rb").read()
    except OSError as e:
        fault(f"{path}: cannot read ({e})"); return None
    if data.startswith(b"\xef\xbb\xbf") or data.startswith(b"\xff\xfe") or data.startswith(b"\xfe\xff"):
        fault(f"{path}: starts with a byte-order mark; the file must be ANSI")
    if b"\0" in data:
        fault(f"{path}: contains NUL bytes (not an ANSI text)")
    try:
        text = data.decode("cp1252")
    except UnicodeDecodeError as e:
        fault(f"{path}: not Windows-1252 text ({e})"); return None
    sections, current = {}, None
    for no, raw in enumerate(text.split("\n"), 1):
        line = raw.rstrip("\r").strip()
        if not line or line.startswith(";"):
            if line.startswith(";") and current is not None:
                fault(f"{path}:{no}: comment inside section [{current[0]}]; keep comments before the first section")
            continue
        m = re.fullmatch(r"\[([^\]]+)\]", line)
        if m:
            name = m.group(1).strip()
            if name.lower() in sections:
                fault(f"{path}:{no}: section [{name}] appears twice")
            current = (name, {})
            sections[name.lower()] = current
            continue
        if "=" not in line:
            fault(f"{path}:{no}: line is neither a section, a key=value pair nor a comment: {line!r}"); continue
        if current is None:
            fault(f"{path}:{no}: key outside any section"); continue
        key, value = line.split("=", 1)
        key, value = key.strip(), value.strip()
        if key.lower() in current[1]:
            fault(f"{path}:{no}: key {key} appears twice in [{current[0]}]")
        if len(value) > 2047:
            fault(f"{path}:{no}: value longer than 2047 characters")
        if len(value) >= 2 and value[0] == value[-1] and value[0] in "\"'":
            fault(f"{path}:{no}: value is enclosed in quotes, which the profile functions remove")
        current[1][key.lower()] = (key, value)
    return sections

def readme_table(path):
    """Rows of the key table of assets/README.md: (section, key, treatment)."""
    rows = []
    for line in open(path, encoding="utf-8"):
        m = re.match(r"\|\s*`\[([^\]]+)\]`\s*\|\s*`([^`]+)`\s*\|\s*([A-Za-z+]+)\s*\|", line)
        if m:
            rows.append((m.group(1), m.group(2), m.group(3)))
    return rows

CONV = re.compile(r"%(.)")
def check_format(path, section, key, value, formatted):
    count = value.count("%s")
    if section.lower() == "messages" or formatted:
        if count > 1:
            fault(f"{path}: [{section}] {key} holds {count} \"%s\"; at most one is allowed")
    if formatted:
        for m in CONV.finditer(value.replace("%%", "")):
            if m.group(1) != "s":
                fault(f"{path}: [{section}] {key} holds \"%{m.group(1)}\"; a formatted text may only hold \"%s\" (and \"%%\")")

# ---- English.lng against the table -------------------------------------------------
readme = os.path.join(root, "assets", "README.md")
english_path = os.path.join(root, "assets", "English.lng")
rows = readme_table(readme)
if len(rows) < 50:
    fault(f"{readme}: the key table has only {len(rows)} rows; it was not found or not read")
treat = {(s.lower(), k.lower()): t for s, k, t in rows}
english = read_ini(english_path)
if english is not None:
    for s, k, t in rows:
        sec = english.get(s.lower())
        if sec is None or k.lower() not in sec[1]:
            fault(f"{english_path}: [{s}] {k} is missing")
        elif sec[1][k.lower()][1] == "":
            fault(f"{english_path}: [{s}] {k} is empty")
    for sl, (sname, keys) in english.items():
        for kl, (kname, value) in keys.items():
            if (sl, kl) not in treat:
                fault(f"{english_path}: [{sname}] {kname} is not listed in assets/README.md")
            check_format(english_path, sname, kname, value, "F" in treat.get((sl, kl), ""))
    info = english.get("info")
    if info and info[1].get("id", ("", ""))[1] != "1033":
        fault(f"{english_path}: [Info] id must be 1033")

# ---- language files of the example projects -----------------------------------------
for path in sorted(glob.glob(os.path.join(root, "examples", "*", "*.lng"))):
    lang = read_ini(path)
    if lang is None or english is None:
        continue
    eng_keys = {(s, k) for s, (_, ks) in english.items() for k in ks}
    lng_keys = {(s, k) for s, (_, ks) in lang.items() for k in ks}
    for s, k in sorted(eng_keys - lng_keys):
        fault(f"{path}: [{english[s][0]}] {english[s][1][k][0]} is missing (English.lng has it)")
    for s, k in sorted(lng_keys - eng_keys):
        fault(f"{path}: [{lang[s][0]}] {lang[s][1][k][0]} is not in English.lng")
    for s, k in sorted(eng_keys & lng_keys):
        sname, kname, value = lang[s][0], lang[s][1][k][0], lang[s][1][k][1]
        if value == "":
            fault(f"{path}: [{sname}] {kname} is empty")
        check_format(path, sname, kname, value, "F" in treat.get((s, k), ""))
        if english[s][1][k][1].count("%s") != value.count("%s"):
            fault(f"{path}: [{sname}] {kname} has {value.count('%s')} \"%s\", English.lng has {english[s][1][k][1].count('%s')}")
    ident = lang.get("info", ("", {}))[1].get("id", ("", ""))[1]
    if not ident.isdigit():
        fault(f"{path}: [Info] id must be a decimal Windows language identifier, not {ident!r}")

# ---- bitmaps -----------------------------------------------------------------------
SIZES = {"qzwizard.bmp": [(500, 314), (164, 314)], "qzheader.bmp": [(498, 55)],
         "page-destination.bmp": [(37, 37)], "page-startmenu.bmp": [(45, 39)]}
# Bits per pixel: the page icons are built into the program and kept small.
DEPTH = {"page-destination.bmp": 4, "page-startmenu.bmp": 4}
identify = shutil.which("identify")
if not identify:
    print("note: ImageMagick 'identify' not found; checking the BMP headers only")
bitmaps = [os.path.join(root, "assets", n) for n in SIZES]
bitmaps += [p for n in SIZES for p in glob.glob(os.path.join(root, "examples", "*", n))]
for path in bitmaps:
    name = os.path.basename(path)
    try:
        data = open(path, "rb").read()
    except OSError as e:
        fault(f"{path}: cannot read ({e})"); continue
    if len(data) < 54 or data[:2] != b"BM":
        fault(f"{path}: not a BMP file"); continue
    offset, hsize = struct.unpack_from("<II", data, 10)
    width, height, planes, bpp, compression = struct.unpack_from("<iiHHI", data, 18)
    if hsize != 40:
        fault(f"{path}: info header of {hsize} bytes; a plain 40-byte BITMAPINFOHEADER (BMP3) is expected")
    if bpp != DEPTH.get(name, 24):
        fault(f"{path}: {bpp} bits per pixel; {DEPTH.get(name, 24)} expected")
    if compression != 0:
        fault(f"{path}: compressed (method {compression}); uncompressed expected")
    if (width, abs(height)) not in SIZES[name]:
        fault(f"{path}: {width} x {abs(height)}; expected " + " or ".join(f"{w} x {h}" for w, h in SIZES[name]))
    stride = (width * bpp + 31) // 32 * 4
    if len(data) < offset + stride * abs(height):
        fault(f"{path}: pixel data is cut short")
    if identify:
        out = subprocess.run([identify, "-format", "%m %w %h %[type]\n", path],
                             capture_output=True, text=True)
        fields = out.stdout.split()
        if out.returncode != 0 or not fields or fields[0] not in ("BMP3", "BMP"):
            fault(f"{path}: identify does not read it as a BMP ({out.stdout.strip()} {out.stderr.strip()})")
        elif (int(fields[1]), int(fields[2])) != (width, abs(height)):
            fault(f"{path}: identify reports {fields[1]} x {fields[2]}, the header {width} x {abs(height)}")

# ---- RTF files -----------------------------------------------------------------------
rtfs = glob.glob(os.path.join(root, "assets", "*.rtf")) + glob.glob(os.path.join(root, "examples", "*", "*.rtf"))
for path in sorted(rtfs):
    data = open(path, "rb").read()
    if not data.startswith(b"{\\rtf1\\ansi"):
        fault(f"{path}: does not begin with {{\\rtf1\\ansi")
    if any(b > 127 for b in data):
        fault(f"{path}: holds bytes above 127; write other characters as \\'xx escapes")
    depth, i = 0, 0
    while i < len(data) and depth >= 0:
        b = data[i]
        if b == ord("\\"):
            i += 2          # a control symbol or an escaped brace or backslash
            continue
        depth += (b == ord("{")) - (b == ord("}"))
        i += 1
    if depth != 0:
        fault(f"{path}: braces do not balance")

# ---- example projects -----------------------------------------------------------------
for project in sorted(glob.glob(os.path.join(root, "examples", "*", "setup.ini"))):
    folder = os.path.dirname(project)
    cfg = read_ini(project)
    if cfg is None:
        continue
    setup = cfg.get("setup", ("", {}))[1]
    default = setup.get("defaultlanguage", ("", "English"))[1]
    if not os.path.isfile(os.path.join(folder, default + ".lng")):
        fault(f"{project}: DefaultLanguage {default} has no file {default}.lng in the project")
    for k in ("filescount", "filessize"):
        if k in setup:
            fault(f"{project}: [Setup] {setup[k][0]} is set by the builder; leave it out")
    for key, value in cfg.get("files", ("", {}))[1].values():
        fields = value.split("?")
        if len(fields) < 4 or fields[3] == "":
            fault(f"{project}: [Files] {key} needs four fields destination?source?mode?remove")
            continue
        src = os.path.join(folder, fields[1].strip())
        if not os.path.isfile(src):
            fault(f"{project}: [Files] {key}: source {fields[1]} does not exist")
    counts = {"shortcuts": 8, "registry": 7, "ini": 6, "extensions": 5, "environments": 4, "others": 3}
    for sec, n in counts.items():
        for key, value in cfg.get(sec, ("", {}))[1].values():
            fields = value.split("*?")
            if fields and fields[-1] == "":
                fields.pop()
            if len(fields) != n and not (sec == "extensions" and len(fields) == 4):
                fault(f"{project}: [{sec}] {key} has {len(fields)} fields; {n} expected")

if faults:
    print(f"check-assets: {len(faults)} fault(s)")
    sys.exit(1)
print("check-assets: all assets are well formed")
EOF
