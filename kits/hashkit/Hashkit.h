#pragma once
// Hashkit: a keyed scrambler for saved return files.
//
// This is obfuscation, not encryption. It keeps casual readers and text tools
// away from the bytes of a saved file; it offers no secrecy against anyone who
// has this program or its source, and no integrity check. Do not rely on it to
// protect personal data.
//
// The transform XORs the buffer with a pseudo-random stream derived from the
// key, starting afresh at byte 0 on every call, so applying it twice with the
// same key gives the original bytes back, and it never changes the length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ld {

// The key saved files are scrambled with: the process-wide setting when one was
// made (setHashkitFileKey), else $CORVANE_FILE_KEY (or the former $LEDGERDESK_FILE_KEY)
// when set and not empty, else the built-in default.
std::string hashkitFileKey();

// Sets (or, with nullopt, clears) the process-wide key setting.
void setHashkitFileKey(std::optional<std::string> key);

// Answers a handle for the key; the same key always gives the same handle.
int32_t initHashkit(std::string_view key);

// Scrambles (or unscrambles) buffer[0, length) in place with the key behind
// handle. An unknown handle throws std::invalid_argument and leaves the buffer.
void HashAll(unsigned char* buffer, std::size_t length, int32_t handle);
inline void HashAll(char* buffer, std::size_t length, int32_t handle) {
  HashAll(reinterpret_cast<unsigned char*>(buffer), length, handle);
}

}  // namespace ld
