# shellcheck shell=bash
# Signed packages: the basic fixture signed by osslsigncode with a throwaway
# certificate, either by qzpack build --sign or afterwards by hand. The
# signature verifies, qzpack inspect finds the package before the
# certificate table, and the signed setup.exe installs silently. Signing
# works because the setup program finds its size field at the first-guess
# offset: a package found through the trailer (a stub longer than that)
# is hidden by the certificate after it, and inspect says so.

# throwaway_certificate: E2E_DIR/keys/key.pem and cert.pem; sets SIGN to an
# osslsigncode command that takes -in and -out.
throwaway_certificate() {
  local keys=$E2E_DIR/keys
  mkdir -p "$keys"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=qzsetup e2e signer' \
    -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null || fail "openssl cannot make a certificate"
  SIGN="osslsigncode sign -certs '$keys/cert.pem' -key '$keys/key.pem' -n 'E2E Basic'"
}

# signed_install HOW: HOW is "sign-option" (qzpack build --sign) or "after"
# (osslsigncode run on the finished package).
signed_install() {
  local signed=$E2E_DIR/signed.exe keys=$E2E_DIR/keys
  throwaway_certificate
  local sign=$SIGN
  case $1 in
    sign-option)
      "$QZ_PACK" build "$E2E_FIXTURES/basic" -o "$signed" --stub "$QZ_STUB" --uninstaller "$QZ_UNINSTALLER" \
        --sign "$sign -in {} -out {}.signed && mv {}.signed {}" || fail "qzpack build --sign failed"
      ;;
    after)
      e2e_pack "$E2E_FIXTURES/basic" "$E2E_DIR/unsigned.exe"
      eval "$sign -in '$E2E_DIR/unsigned.exe' -out '$signed'" || fail "osslsigncode sign failed"
      ;;
    *) fail "unknown way of signing $1" ;;
  esac

  osslsigncode verify -CAfile "$keys/cert.pem" "$signed" | tee "$E2E_DIR/verify.txt"
  grep -q '^Signature verification: ok' "$E2E_DIR/verify.txt" || fail "the signature does not verify"
  "$QZ_PACK" inspect "$signed" | tee "$E2E_DIR/inspect.txt" || fail "qzpack inspect calls the signed package damaged"
  grep -q '^signed: a certificate table of [0-9]* bytes' "$E2E_DIR/inspect.txt" || fail "inspect does not say it is signed"
  grep -q '^package is consistent' "$E2E_DIR/inspect.txt" || fail "inspect does not call it consistent"

  e2e_place "$signed"
  e2e_start /s
  expect_exit 0
  expect_eq "work folders left" "$(work_folders)" ""
  cmp -s "$WINEPREFIX/drive_c/Program Files/E2E Basic/basic.txt" "$E2E_FIXTURES/basic/files/basic.txt" ||
    fail "basic.txt is not installed byte for byte"
  echo "ok: the signed package installed basic.txt"
}

# A package whose stub is longer than the first-guess offset, signed: the
# setup program reads the certificate's last bytes as its trailer and stops
# with the corrupted-file message; inspect calls it inconsistent first.
signed_long_stub() {
  local signed=$E2E_DIR/signed.exe
  throwaway_certificate
  eval "$SIGN -in '$(e2e_package basic-trailer)' -out '$signed'" || fail "osslsigncode sign failed"
  if "$QZ_PACK" inspect "$signed" >"$E2E_DIR/inspect.txt" 2>&1; then
    cat "$E2E_DIR/inspect.txt"
    fail "inspect calls a package hidden by its signature consistent"
  fi
  cat "$E2E_DIR/inspect.txt"
  grep -q 'the file is signed, but no size field stands at 253440' "$E2E_DIR/inspect.txt" ||
    fail "inspect does not say why"
  e2e_place "$signed"
  e2e_start
  drive 'wait-msgbox 30000' 'expect-text MsgText "The setup file is corrupted."' 'click IDOK' 'wait-gone 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
}

e2e_scenario signed-by-sign-option signed_install sign-option
e2e_scenario signed-after-the-build signed_install after
e2e_scenario signed-long-stub signed_long_stub
