#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Whole-file reads and writes that report failures instead of throwing.

// The bytes of a file (or of a pipe, read to its end); nullopt when it is
// missing, a folder or cannot be read, and `why` then says which in words.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& file,
                                                       std::string* why = nullptr);

// Writes to a temporary name beside `file`, checks every write, the flush to
// disk and the close, then renames it over `file`: the file is either whole
// or untouched. False (with `why`) on any failure; the temporary is removed.
bool WriteFileAtomically(const std::string& file, const void* data, std::size_t size,
                         std::string* why = nullptr);

}  // namespace eng
