/*
 * Computes SHA-256 of a byte range through the CryptoAPI, using a throwaway verify-only provider
 * context and a hash object, each released by its own wrapper when Sha256 returns. Any failure,
 * from acquiring the provider to a digest of the wrong size, gives nullopt.
 */
#include "platform/win32/Win32Digest.h"

#include "platform/win32/WinApi.h"
// After <windows.h>, which it needs.
#include <wincrypt.h>

namespace qz {

namespace {

// The provider and the hash, released in reverse order.
class Provider {
 public:
  Provider() {
    if (!CryptAcquireContextA(&provider_, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
      provider_ = 0;
  }
  ~Provider() {
    if (provider_) CryptReleaseContext(provider_, 0);
  }
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;
  HCRYPTPROV Get() const { return provider_; }

 private:
  HCRYPTPROV provider_ = 0;
};

class Hash {
 public:
  explicit Hash(HCRYPTPROV provider) {
    // A provider of zero from a failed acquire yields no hash, so Sha256 needs only the one check
    // on the hash.
    if (!provider || !CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash_)) hash_ = 0;
  }
  ~Hash() {
    if (hash_) CryptDestroyHash(hash_);
  }
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;
  HCRYPTHASH Get() const { return hash_; }

 private:
  HCRYPTHASH hash_ = 0;
};

}  // namespace

std::optional<Sha256Digest> Win32Digest::Sha256(std::string_view bytes) {
  const Provider provider;
  const Hash hash(provider.Get());
  if (!hash.Get()) return std::nullopt;
  if (!CryptHashData(hash.Get(), reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), 0))
    return std::nullopt;
  Sha256Digest digest{};
  DWORD size = static_cast<DWORD>(digest.size());
  // size goes in as the buffer's room and comes back as the number of bytes written; anything
  // short of the digest's full size is refused.
  if (!CryptGetHashParam(hash.Get(), HP_HASHVAL, digest.data(), &size, 0) || size != digest.size())
    return std::nullopt;
  return digest;
}

}  // namespace qz
