/*
 * Reads a file chunk by chunk into a string or a byte vector through one shared template. An empty
 * file is a success with no bytes.
 */
#include "platform/io/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

struct FileCloser {
  // unique_ptr calls this only for a non-null pointer, so a failed open does not reach fclose.
  void operator()(std::FILE* file) const { std::fclose(file); }
};

template <class Bytes>
bool ReadInto(const std::filesystem::path& path, Bytes& bytes, std::string& error) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  Bytes read;
  char chunk[16384];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    read.insert(read.end(), chunk, chunk + count);
  }
  // A count of zero ends the loop both at the end of the file and on a fault; ferror tells the two
  // apart.
  if (std::ferror(file.get())) {
    error = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  bytes = std::move(read);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
  return ReadInto(path, bytes, error);
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                   std::string& error) {
  return ReadInto(path, bytes, error);
}

}  // namespace engine
