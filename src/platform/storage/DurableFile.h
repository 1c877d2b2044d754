#pragma once
// Small files that must survive a kill or a flat battery: read whole and bounded, replaced whole
// and atomically.

#include <cstddef>
#include <filesystem>
#include <functional>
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

// The file a path names once the symbolic links in its place are followed (the path itself when
// it is none): saving through a link replaces its target and keeps the link.
std::filesystem::path FollowLinks(const std::filesystem::path& file);

// Replaces the file, as ReplaceFileAtomically does, with what `compose` makes of the file as it
// is now (read as ReadSmallRegularFile reads it, Missing or Unusable when there is nothing to
// build on). Other processes updating the same file this way wait meanwhile (a lock on its
// folder), so that two copies of a program saving at once each build on the other's save. A
// file that is there but cannot be read is not replaced. Returns what went wrong, or nothing.
using ComposeFile = std::function<std::string(const FileRead& current)>;
std::string UpdateFileAtomically(const std::filesystem::path& file, std::size_t maxBytes,
                                 const ComposeFile& compose);

// Removes the temporary files ReplaceFileAtomically leaves behind when killed mid-write; returns
// how many it removed. Only call it while no replace of this file is under way.
int RemoveTemporaryLeftovers(const std::filesystem::path& file);

}  // namespace engine
