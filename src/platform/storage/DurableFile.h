#pragma once
// Small files that must survive a kill or a flat battery: read whole and bounded, replaced whole
// and atomically.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileRead {
  enum class Outcome {
    Missing,     // no file, or not even its folder
    Unreadable,  // there, but opening or reading it failed (permission, I/O): leave it be
    Unusable,    // read, or readable, but not what such a file can be: not regular, too large
    Read,
  };
  Outcome outcome = Outcome::Missing;
  std::string text;     // when Read
  std::string problem;  // when Unreadable or Unusable, as "cannot be read: Permission denied"
};

// Reads a regular file of at most maxBytes. Never blocks on a FIFO or a device in its place.
FileRead ReadSmallRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces the file with text through a temporary file in the same folder, flushed to disk and
// renamed into place, so that the file is always either the old or the new one. Returns what
// went wrong, or nothing once the file is replaced.
std::string ReplaceFileAtomically(const std::filesystem::path& file, std::string_view text);

// Removes the temporary files ReplaceFileAtomically leaves behind when killed mid-write; returns
// how many it removed. Only call it while no replace of this file is under way.
int RemoveTemporaryLeftovers(const std::filesystem::path& file);

}  // namespace engine
