/*
 * Ties a uniquely named temporary folder to an object's lifetime: the constructor makes it, Write
 * fills it and the destructor removes it with its contents.
 */
#pragma once
// A throw-away data folder with scene and template files written by a test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace test {

class DataFolder {
 public:
  DataFolder() {
    std::random_device seed;
    _root = std::filesystem::temp_directory_path() /
            ("rayrunner-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(_root / "scenes");
  }
  ~DataFolder() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& Root() const { return _root; }

  void Write(const std::string& file, const std::string& text) const {
    const std::filesystem::path path = _root / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

 private:
  std::filesystem::path _root;
};

}  // namespace test
