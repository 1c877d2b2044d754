#include "platform/ui/Pictures.h"

#include "platform/engine/Engine.h"
#include "platform/render/Overlay.h"
#include "platform/ui/PicturePainter.h"

#ifndef GAME_NO_PICTURE_FILES
// Kept private to this file, so that another part of the engine may use the same library.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#endif

namespace engine {

std::uint32_t LoadPicture(Engine& engine, const std::string& name, std::string& error) {
  Overlay& overlay = Overlay::Of(engine);
  PictureStore& store = overlay.Pictures();
  if (const std::uint32_t id = store.Find(name)) return id;
  // Painted with the scene's load where it is drawn, so that it costs no frame of play; where
  // nothing is drawn (headless), only if its pixels are ever asked for.
  if (const PicturePainter* painter = FindPicturePainter(name)) {
    return overlay.Shown() ? store.Add(name, (*painter)()) : store.AddUnpainted(name, *painter);
  }

  const std::string file = "assets/pictures/" + name + ".png";
  std::string bytes;
  if (!ReadDataFile(engine.Settings().dataDir, file, bytes, error)) return 0;
#ifdef GAME_NO_PICTURE_FILES
  // A build whose data carries no picture files reads none.
  error = file + ": this build reads no picture files";
  return 0;
#else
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
#endif
}

void PaintRegisteredPictures(Engine& engine) {
  std::string unused;  // a painter always paints
  for (const std::string& name : PicturePainterNames()) LoadPicture(engine, name, unused);
}

}  // namespace engine
