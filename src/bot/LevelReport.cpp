/*
 * Turns a level's record into one JSON line and appends text to the report file, opening and
 * closing it within each write.
 */
#include "bot/LevelReport.h"

#include <cstdio>

namespace bot {

namespace {

// Seconds to a tenth, or null for a moment that never came.
std::string Moment(double seconds) {
  if (seconds < 0) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

}  // namespace

std::string ToJsonLine(const LevelRecord& record) {
  char text[320];
  // The strings from Moment are temporaries that live until the call ends, so their c_str pointers
  // hold throughout.
  std::snprintf(text, sizeof text,
                "{\"level\":%d,\"scene\":%d,\"result\":\"%s\",\"seconds\":%.1f,\"road\":%.1f,"
                "\"top\":%s,\"duel\":%s,\"upgrade\":%d,\"pieces\":%d,\"hits\":%d}",
                record.level, record.scene, record.won ? "win" : "lose", record.seconds,
                record.road, Moment(record.topAt).c_str(), Moment(record.duel).c_str(),
                record.upgrade, record.pieces, record.hits);
  return text;
}

bool ReportFile::Open(std::string& error) const {
  // Append mode creates a missing file, and writing nothing leaves the text of an existing one as
  // it was.
  return Write("", error);
}

bool ReportFile::AppendLine(const std::string& line, std::string& error) const {
  return Write(line + "\n", error);
}

bool ReportFile::Write(const std::string& text, std::string& error) const {
  std::FILE* file = std::fopen(_file.string().c_str(), "a");
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first so that the file is closed even after a short write; its own failure
  // counts too, since buffered text may be written out only there.
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  if (!written) error = "--report: cannot write to " + _file.string();
  return written;
}

}  // namespace bot
