#include "platform/ui/PicturePainter.h"

#include <map>

namespace engine {

namespace {

// Like the operation registry: filled once, by the game, before any scene is read.
std::map<std::string, PicturePainter, std::less<>>& Painters() {
  static std::map<std::string, PicturePainter, std::less<>> painters;
  return painters;
}

}  // namespace

void RegisterPicturePainter(std::string name, PicturePainter painter) {
  Painters()[std::move(name)] = std::move(painter);
}

const PicturePainter* FindPicturePainter(const std::string& name) {
  const auto found = Painters().find(name);
  return found != Painters().end() ? &found->second : nullptr;
}

}  // namespace engine
