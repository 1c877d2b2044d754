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

// Paints, ahead of need, every picture a registered painter draws that the store lacks: a front
// end that starts in steps paints them in a step of their own rather than inside the creation of
// the first scene's images, which would find them painted.
void PaintRegisteredPictures(Engine& engine);

}  // namespace engine
