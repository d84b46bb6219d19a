#pragma once
#include <cstdint>

namespace qz::package_format {

// Where the stub first looks for the size field: a stub image of exactly
// this many bytes is followed directly by it.
inline constexpr std::int32_t kFirstGuessOffset = 253440;
// Width of the size field and of the trailer, in ASCII digits.
inline constexpr int kFieldWidth = 10;
// All copying out of the program file goes through one buffer of this size.
inline constexpr int kCopyBlock = 2048;

inline constexpr const char* kSupportCabinet = "setup.cab";
inline constexpr const char* kPayloadCabinet = "file.cab";
inline constexpr const char* kWizardBitmap = "qzwizard.bmp";
inline constexpr const char* kHeaderBitmap = "qzheader.bmp";
inline constexpr const char* kSetupIni = "setup.ini";

}  // namespace qz::package_format
