/*
 * Turns the C run-time open flags that the cabinet library gives its open callback into an
 * OpenMode for IFileSystem::Open. The low two bits choose the access, kCreate with kExclusive or
 * kTruncate chooses the disposition, and the other bits add the system's access hints and
 * temporary-file attributes. For example, 0x8302 (binary, truncate, create, read-write) gives read
 * and write access, kCreateAlways and kNormal.
 */
#pragma once
#include <cstdint>

#include "platform/FileSystem.h"

namespace qz {

// The C run-time open flags that the cabinet library passes to its open
// callback.
namespace fdi_oflag {
inline constexpr int kWriteOnly = 0x0001;
inline constexpr int kReadWrite = 0x0002;
inline constexpr int kAppend = 0x0008;
inline constexpr int kRandom = 0x0010;
inline constexpr int kSequential = 0x0020;
inline constexpr int kTemporary = 0x0040;
inline constexpr int kCreate = 0x0100;
inline constexpr int kTruncate = 0x0200;
inline constexpr int kExclusive = 0x0400;
inline constexpr int kShortLived = 0x1000;
inline constexpr int kBinary = 0x8000;
}  // namespace fdi_oflag

// How an open callback's flags become an open of the system's file API.
inline OpenMode MapFdiOpenFlags(int oflag) {
  using namespace fdi_oflag;
  OpenMode mode;
  // A value of 2 or 3 in the low bits gives both read and write access.
  switch (oflag & 3) {
    case 0: mode.access = file_access::kRead; break;
    case 1: mode.access = file_access::kWrite; break;
    default: mode.access = file_access::kRead | file_access::kWrite; break;
  }
  mode.share = file_share::kRead;
  const bool create = oflag & kCreate;
  // kExclusive counts only together with kCreate.
  if (create && (oflag & kExclusive))
    mode.disposition = file_disposition::kCreateNew;
  else if (oflag & kTruncate)
    mode.disposition = create ? file_disposition::kCreateAlways : file_disposition::kTruncateExisting;
  else
    mode.disposition = create ? file_disposition::kOpenAlways : file_disposition::kOpenExisting;
  mode.flagsAndAttributes = (create && (oflag & kShortLived)) ? file_attr::kTemporary : file_attr::kNormal;
  if (oflag & kRandom) mode.flagsAndAttributes |= file_attr::kFlagRandomAccess;
  if (oflag & kSequential) mode.flagsAndAttributes |= file_attr::kFlagSequentialScan;
  if (create && (oflag & kTemporary)) mode.flagsAndAttributes |= file_attr::kFlagDeleteOnClose;
  return mode;
}

}  // namespace qz
