#pragma once
// What the interface hands to the renderer each frame: textured quads on the screen (drawn last,
// in list order, over the 3D scene) and quads placed in the world (drawn with the scene), plus
// the pictures they use. No GL here: the renderer uploads pictures when it first meets them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace engine {

// An RGBA picture, 8 bits a channel, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Pictures by id; id 0 is "no picture" (a plain white one, so quads show their colour).
class PictureStore {
 public:
  std::uint32_t Add(std::string name, Picture picture);
  // 0 when no picture has that name.
  std::uint32_t Find(const std::string& name) const;
  const Picture* Get(std::uint32_t id) const;
  // Replaces a picture's pixels (a font atlas that grew); its revision tells the renderer.
  void Replace(std::uint32_t id, Picture picture);
  std::uint32_t Revision(std::uint32_t id) const;

 private:
  struct Entry {
    std::string name;
    Picture picture;
    std::uint32_t revision = 1;
  };
  std::vector<Entry> _entries;
};

// A quad on the screen, in pixels with the origin at the bottom left.
struct ScreenQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f, 0.0f};  // uv (0,0) is the picture's top left
  Vec2 uvMax{1.0f, 1.0f};
  Vec4 colour{1.0f};
  std::uint32_t picture = 0;
  float glyphEdge = 0;  // see WorldQuad
};

// A quad in the world: the unit square from (-0.5, -0.5) to (0.5, 0.5) in the xy plane of
// `transform`, facing -z of it.
struct WorldQuad {
  Mat4 transform{1.0f};
  Vec2 uvMin{0.0f, 0.0f};
  Vec2 uvMax{1.0f, 1.0f};
  Vec4 colour{1.0f};
  std::uint32_t picture = 0;
  // Above 0: the picture's alpha is the distance field of glyphs (the interface font's atlas),
  // and the quad is filled where the field is above this level, its edge smoothed over a pixel.
  float glyphEdge = 0;
};

// The engine's overlay: the interface fills it in the late phase of the frame, the renderer
// draws it in the render phase.
class Overlay final : public EngineSystem {
 public:
  // The engine's overlay, added on first use.
  static Overlay& Of(Engine& engine);
  Overlay();

  PictureStore& Pictures() { return _pictures; }
  std::vector<ScreenQuad>& ScreenQuads() { return _screenQuads; }
  std::vector<WorldQuad>& WorldQuads() { return _worldQuads; }

  // Cleared at the start of every frame; the interface adds what it shows this frame.
  void OnInput(Engine& engine) override;

  // Whether anything draws the overlay. A front end without a screen turns it off, and the
  // interface then lays nothing out for drawing (pointer routing and element boxes still work).
  bool Shown() const { return _shown; }
  void SetShown(bool shown) { _shown = shown; }

 private:
  PictureStore _pictures;
  std::vector<ScreenQuad> _screenQuads;
  std::vector<WorldQuad> _worldQuads;
  bool _shown = true;
};

}  // namespace engine
