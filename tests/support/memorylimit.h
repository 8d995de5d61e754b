// Whether a test may limit a process's memory (RLIMIT_AS) to show that it stays small.
#pragma once

namespace support {

// What the address sanitizer reserves for itself is far beyond any limit on memory.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryCanBeLimited = false;
#else
inline constexpr bool kMemoryCanBeLimited = true;
#endif

}  // namespace support
