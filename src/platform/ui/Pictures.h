#pragma once
// Pictures for the interface by name: one already in the overlay's store (a picture that code
// generated, or one loaded before), else one a registered painter draws (PicturePainter.h), else
// the PNG file assets/pictures/<name>.png of the data folder, read once.

#include <cstdint>
#include <string>

namespace engine {

class Engine;

// The picture's id in the overlay's store; 0 with `error` set when there is none by that name.
std::uint32_t LoadPicture(Engine& engine, const std::string& name, std::string& error);

}  // namespace engine
