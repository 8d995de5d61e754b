// A replace record as anyone who may write to a class folder can plant one: under the name
// records have had since before they took a tag of their own, naming any files at all.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "tests/support/files.h"

namespace support {

// The untagged name of a record of the test `testName` (without folder).
inline std::string PlainRecordName(const std::string& testName) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (const char c : testName) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = ".testpair-replace-";
  for (int shift = 60; shift >= 0; shift -= 4) name.push_back(kHex[(hash >> shift) & 0xFU]);
  return name;
}

// The inode of `name` itself, 0 when nothing has the name.
inline std::uint64_t Inode(const std::string& name) {
  struct stat info = {};
  return lstat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Writes a record in `folder` ("" or ending in '/') for the test `testName` that names
// `staged` as the new questions file with the two identities, and `target` as the test.
inline bool PlantRecord(const std::string& folder, const std::string& testName,
                        const std::string& staged, std::uint64_t questions, std::uint64_t keys,
                        const std::string& target) {
  return WriteWholeFile(
      folder + PlainRecordName(testName),
      staged + "\n" + std::to_string(questions) + "\n" + std::to_string(keys) + "\n" + target);
}

}  // namespace support
