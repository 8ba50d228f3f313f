// Small helpers shared by the core unit tests.
#pragma once
#include <cstdint>
#include <string>

// The address mask of a target with this many bytes per address.
inline uint64_t mask_of(int bytes) {
  return bytes >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * bytes)) - 1;
}

inline bool contains(const std::string &text, const char *part) {
  return text.find(part) != std::string::npos;
}
