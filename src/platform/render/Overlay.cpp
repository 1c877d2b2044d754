/*
 * Holds the interface's pictures and the quads of the current frame. Pictures are only ever
 * appended, so an id is the entry's index plus one and stays valid as long as the store, while the
 * quads last from one OnInput to the next.
 */
#include "platform/render/Overlay.h"

namespace engine {

std::uint32_t PictureStore::Add(std::string name, Picture picture) {
  _entries.push_back({std::move(name), std::move(picture), nullptr, 1});
  return static_cast<std::uint32_t>(_entries.size());
}

std::uint32_t PictureStore::AddUnpainted(std::string name, std::function<Picture()> paint) {
  _entries.push_back({std::move(name), Picture{}, std::move(paint), 1});
  return static_cast<std::uint32_t>(_entries.size());
}

std::uint32_t PictureStore::Find(const std::string& name) const {
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    if (_entries[i].name == name) return static_cast<std::uint32_t>(i + 1);
  }
  return 0;
}

const Picture* PictureStore::Get(std::uint32_t id) const {
  if (id < 1 || id > _entries.size()) return nullptr;
  const Entry& entry = _entries[id - 1];
  // A picture added unpainted is painted by the first Get, and the function is then dropped so
  // that it runs once.
  if (entry.paint) {
    entry.picture = entry.paint();
    entry.paint = nullptr;
  }
  return &entry.picture;
}

void PictureStore::Replace(std::uint32_t id, Picture picture) {
  if (id < 1 || id > _entries.size()) return;
  _entries[id - 1].picture = std::move(picture);
  _entries[id - 1].paint = nullptr;
  // Renderer::Texture compares this with the revision it uploaded, so without the step the old
  // pixels would stay on screen.
  ++_entries[id - 1].revision;
}

std::uint32_t PictureStore::Revision(std::uint32_t id) const {
  return id >= 1 && id <= _entries.size() ? _entries[id - 1].revision : 0;
}

// Room for a busy screen, so that an interface that shows more quads than ever before (a bar
// filling up in the world) does not grow the lists during play.
Overlay::Overlay() {
  _screenQuads.reserve(512);
  _worldQuads.reserve(128);
}

Overlay& Overlay::Of(Engine& engine) {
  if (Overlay* overlay = engine.GetSystem<Overlay>()) return *overlay;
  auto overlay = std::make_unique<Overlay>();
  // Taken before the move: the object stays where it is when its ownership passes on.
  Overlay& added = *overlay;
  engine.AddSystem(std::move(overlay));
  return added;
}

void Overlay::OnInput(Engine& /*engine*/) {
  _screenQuads.clear();
  _worldQuads.clear();
}

}  // namespace engine
