#include "platform/ui/Pictures.h"

#include "platform/engine/Engine.h"
#include "platform/render/Overlay.h"
#include "platform/ui/PicturePainter.h"

// Kept private to this file, so that another part of the engine may use the same library.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

std::uint32_t LoadPicture(Engine& engine, const std::string& name, std::string& error) {
  PictureStore& store = Overlay::Of(engine).Pictures();
  if (const std::uint32_t id = store.Find(name)) return id;
  if (const PicturePainter* painter = FindPicturePainter(name))
    return store.Add(name, (*painter)());

  const std::string file = "assets/pictures/" + name + ".png";
  std::string bytes;
  if (!ReadDataFile(engine.Settings().dataDir, file, bytes, error)) return 0;
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    error = file + ": not a PNG picture (" + stbi_failure_reason() + ")";
    return 0;
  }
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return store.Add(name, std::move(picture));
}

void PaintRegisteredPictures(Engine& engine) {
  std::string unused;  // a painter always paints
  for (const std::string& name : PicturePainterNames()) LoadPicture(engine, name, unused);
}

}  // namespace engine
