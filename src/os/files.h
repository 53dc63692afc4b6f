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

// True when the game may replace what is at `path`: nothing, or a regular
// file. A device, FIFO, socket, folder or symbolic link (even one that points
// at a regular file) is refused, and `why` then names what is there, for
// example "is a symbolic link, not a regular file". The link itself is
// looked at, never followed.
bool IsReplaceableFile(const std::string& path, std::string* why = nullptr);

// Writes to a temporary name beside `file`, checks every write, the flush to
// disk and the close, then renames it over `file`: the file is either whole
// or untouched. Refused, with nothing written, when `file` is not
// replaceable (IsReplaceableFile). False (with `why`) on any failure; the
// temporary is removed.
bool WriteFileAtomically(const std::string& file, const void* data, std::size_t size,
                         std::string* why = nullptr);

}  // namespace eng
