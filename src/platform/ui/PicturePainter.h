#pragma once
// Pictures drawn by code: a painter registered under a name draws its picture the first time an
// image asks for that name, so the game ships no picture files for its buttons and icons.
//
//   engine::RegisterPicturePainter("disc", [] { return DrawDisc(64); });

#include <functional>
#include <string>

#include "platform/render/Overlay.h"

namespace engine {

using PicturePainter = std::function<Picture()>;

// A second painter under a name replaces the first.
void RegisterPicturePainter(std::string name, PicturePainter painter);
// The painter registered under the name, or nullptr.
const PicturePainter* FindPicturePainter(const std::string& name);

}  // namespace engine
