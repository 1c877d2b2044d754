#pragma once
// Reads a whole file into memory through C stdio: the engine's one way of reading data files,
// which keeps iostreams (a large part of the web download) out of the build.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The file's bytes; false with what the system said in `error` (the caller names the file), and
// `bytes` left as it was.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error);
bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                   std::string& error);

}  // namespace engine
