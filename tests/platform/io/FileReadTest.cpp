/*
 * Checks ReadWholeFile against real files in a temporary-style data folder, into both a string and
 * a byte vector: success must replace the target with exactly the file's bytes, and failure must
 * return false with a reason and leave the target as it was.
 */
#include "platform/io/FileRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DataFolder.h"

namespace {

TEST(FileRead, ReadsEveryByteOfAFileLongerThanOneChunk) {
  test::DataFolder folder;
  std::string written(40000, 'x');
  written[0] = '\0';  // binary bytes survive, as a font's do
  written[20000] = '\xff';
  written.back() = '\n';
  folder.Write("data.bin", written);

  std::string text, error;
  ASSERT_TRUE(engine::ReadWholeFile(folder.Root() / "data.bin", text, error)) << error;
  EXPECT_EQ(text, written);
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(engine::ReadWholeFile(folder.Root() / "data.bin", bytes, error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), written);

  // The string still holds the 40000 bytes read above, so an empty result shows that reading
  // replaces old contents rather than appending.
  folder.Write("empty.txt", "");
  ASSERT_TRUE(engine::ReadWholeFile(folder.Root() / "empty.txt", text, error)) << error;
  EXPECT_EQ(text, "");
}

TEST(FileRead, AMissingFileOrAFolderGivesTheSystemsReasonAndLeavesTheBytesAlone) {
  test::DataFolder folder;
  // This test writes neither name: "scenes" must already be a folder inside DataFolder.
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"missing.json", "No such file"}, {"scenes", "Is a directory"}};
  for (const auto& c : cases) {
    std::string text = "kept", error;
    EXPECT_FALSE(engine::ReadWholeFile(folder.Root() / c.name, text, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(text, "kept") << c.name;
  }
}

}  // namespace
