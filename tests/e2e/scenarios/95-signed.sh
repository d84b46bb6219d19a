# shellcheck shell=bash
# Signed packages: the basic fixture signed by osslsigncode with a throwaway
# certificate, either by qzpack build --sign or afterwards by hand, with the
# stub as built or with one longer than the first-guess offset (whose size
# field the setup program finds through the trailer, which then stands in
# front of the certificate table). The signature verifies, qzpack inspect
# finds the package before the certificate table, and the signed setup.exe
# installs silently. The longer stub's package unsigned installs as well;
# a signed package cut inside its certificate table is damaged.

# throwaway_certificate: E2E_DIR/keys/key.pem and cert.pem; sets SIGN to an
# osslsigncode command that takes -in and -out.
throwaway_certificate() {
  local keys=$E2E_DIR/keys
  mkdir -p "$keys"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=qzsetup e2e signer' \
    -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null || fail "openssl cannot make a certificate"
  SIGN="osslsigncode sign -certs '$keys/cert.pem' -key '$keys/key.pem' -n 'E2E Basic'"
}

# long_stub FILE: the built stub with zeros appended up to 4 KiB beyond the
# first-guess offset (or beyond its end, when longer): no number stands at
# 253440, so the setup program reads the trailer.
long_stub() {
  cp "$QZ_STUB" "$1"
  local size
  size=$(stat -c %s "$1")
  truncate -s $((size > 253440 ? size + 4096 : 253440 + 4096)) "$1"
}

# package_install HOW STUB: HOW is "unsigned", "sign-option" (qzpack build
# --sign) or "after" (osslsigncode run on the finished package); STUB is
# "built" or "long".
package_install() {
  local package=$E2E_DIR/package.exe keys=$E2E_DIR/keys stub=$QZ_STUB
  if [ "$2" = long ]; then
    stub=$E2E_DIR/long-stub.exe
    long_stub "$stub"
    [ "$(stat -c %s "$stub")" -gt 253440 ] || fail "the long stub is not longer than 253440 bytes"
  fi
  case $1 in
    unsigned) e2e_pack "$E2E_FIXTURES/basic" "$package" "$stub" ;;
    sign-option)
      throwaway_certificate
      "$QZ_PACK" build "$E2E_FIXTURES/basic" -o "$package" --stub "$stub" --uninstaller "$QZ_UNINSTALLER" \
        --sign "$SIGN -in {} -out {}.signed && mv {}.signed {}" || fail "qzpack build --sign failed"
      ;;
    after)
      throwaway_certificate
      e2e_pack "$E2E_FIXTURES/basic" "$E2E_DIR/unsigned.exe" "$stub"
      eval "$SIGN -in '$E2E_DIR/unsigned.exe' -out '$package'" || fail "osslsigncode sign failed"
      ;;
    *) fail "unknown way of signing $1" ;;
  esac

  if [ "$1" != unsigned ]; then
    osslsigncode verify -CAfile "$keys/cert.pem" "$package" | tee "$E2E_DIR/verify.txt"
    grep -q '^Signature verification: ok' "$E2E_DIR/verify.txt" || fail "the signature does not verify"
  fi
  "$QZ_PACK" inspect "$package" | tee "$E2E_DIR/inspect.txt" || fail "qzpack inspect calls the package damaged"
  if [ "$1" != unsigned ]; then
    grep -q '^signed: a certificate table of [0-9]* bytes' "$E2E_DIR/inspect.txt" || fail "inspect does not say it is signed"
  fi
  if [ "$2" = long ]; then
    grep -q '^size field: at [0-9]* (via the trailer)' "$E2E_DIR/inspect.txt" || fail "inspect does not find it via the trailer"
  fi
  grep -q '^package is consistent' "$E2E_DIR/inspect.txt" || fail "inspect does not call it consistent"

  e2e_place "$package"
  e2e_start /s
  expect_exit 0
  expect_eq "work folders left" "$(work_folders)" ""
  cmp -s "$WINEPREFIX/drive_c/Program Files/E2E Basic/basic.txt" "$E2E_FIXTURES/basic/files/basic.txt" ||
    fail "basic.txt is not installed byte for byte"
  echo "ok: the package ($1, $2 stub) installed basic.txt"
}

# A signed package whose download stopped inside the certificate table: the
# directory names a table that runs past the file; the setup program stops
# with the corrupted-file message, and inspect says why.
signed_cut_in_certificate() {
  local signed=$E2E_DIR/signed.exe
  throwaway_certificate
  long_stub "$E2E_DIR/long-stub.exe"
  e2e_pack "$E2E_FIXTURES/basic" "$E2E_DIR/unsigned.exe" "$E2E_DIR/long-stub.exe"
  eval "$SIGN -in '$E2E_DIR/unsigned.exe' -out '$signed'" || fail "osslsigncode sign failed"
  truncate -s -100 "$signed"
  if "$QZ_PACK" inspect "$signed" >"$E2E_DIR/inspect.txt" 2>&1; then
    cat "$E2E_DIR/inspect.txt"
    fail "inspect calls a package cut inside its certificate table consistent"
  fi
  cat "$E2E_DIR/inspect.txt"
  grep -q 'which runs past the end of the file' "$E2E_DIR/inspect.txt" || fail "inspect does not say why"
  e2e_place "$signed"
  e2e_start
  drive 'wait-msgbox 30000' 'expect-text MsgText "The setup file is corrupted."' 'click IDOK' 'wait-gone 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
  expect_eq "installation folder" "$([ -e "$WINEPREFIX/drive_c/Program Files/E2E Basic" ] && echo made || echo none)" "none"
}

e2e_scenario signed-by-sign-option package_install sign-option built
e2e_scenario signed-after-the-build package_install after built
e2e_scenario signed-long-stub-by-sign-option package_install sign-option long
e2e_scenario signed-long-stub-after-the-build package_install after long
e2e_scenario unsigned-long-stub package_install unsigned long
e2e_scenario signed-cut-in-certificate signed_cut_in_certificate
