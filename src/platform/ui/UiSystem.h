#pragma once
// The interface's part of the frame.
//
// Input phase: the pointer goes to the topmost element under it, in drawing order, whose Image
// catches pointer events (`_pointerTarget` on); images with the flag off let it pass to what lies
// below. Going down calls OnPointerDown of the enabled components on that element's object. The
// release calls OnPointerUp on the object that was pressed, wherever the finger is by then, and
// OnPointerClick too when the release is over that same object. Only screen canvases take input.
//
// Late phase, after the animations have posed everything: objects with a FaceCamera turn to the
// camera, then every canvas lays out its elements and hands their quads to the overlay, unless
// nothing shows the overlay (headless).

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/UiLayout.h"

namespace engine {

class CanvasBase;
class FaceCamera;
class Font;
class Announcement;
class Image;
class KeyFocus;
class Overlay;
class UiGraphic;
class UiGroup;
class UiPart;
class UiRect;

// An element the keyboard can press now, and where a tap on it lands.
struct FocusTarget {
  const KeyFocus* focus = nullptr;
  SceneObject* object = nullptr;
  Vec2 centre{0.0f};  // pixels, origin at the bottom left
};

class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(Overlay& overlay);
  ~UiSystem() override;
  // The engine's interface, added on first use (after the animation system and the overlay).
  static UiSystem& Of(Engine& engine);

  // Called by canvases and FaceCamera when they are enabled; they drop out once destroyed.
  void AddCanvas(CanvasBase& canvas);
  void AddFaceCamera(FaceCamera& faceCamera);
  // Called by every interface part when it is created and when it is destroyed.
  void AddPart(UiPart& part);
  void RemovePart(UiPart& part);

  // What makes an object an interface element; the first of each kind, as GetComponent finds.
  struct ElementParts {
    const UiRect* rect = nullptr;
    const UiGroup* group = nullptr;
    const CanvasBase* canvas = nullptr;
    const Image* image = nullptr;
    std::vector<UiGraphic*> graphics;  // every one, in the object's order of creation
  };
  // nullptr for an object with no interface part.
  const ElementParts* PartsOf(const SceneObject& object) const;

  // The object of the topmost element at a screen position whose image catches the pointer.
  SceneObject* ElementAt(Vec2 pixels) const;
  // Where an element of a screen canvas lies on the screen now, in pixels; nothing when it is not
  // shown on one (inactive, in a world canvas, or no interface element at all).
  std::optional<UiBox> ScreenBoxOf(const SceneObject& element) const;
  // The elements with a KeyFocus that a tap at their centre reaches now (shown, the centre on
  // the screen, catching the pointer, not covered), in focus order; among equals the frontmost
  // first.
  void FocusTargets(std::vector<FocusTarget>& out) const;
  // The first of them that Space or Enter press; none when there is none.
  std::optional<FocusTarget> KeyTapTarget() const;
  // The Announcements of the elements shown on screen canvases now, in drawing order.
  void ShownAnnouncements(std::vector<const Announcement*>& out) const;
  // The interface font, loaded on first use; nullptr, reported once, when none can be read.
  const Font* GetFont(Engine& engine);

  void OnInput(Engine& engine) override;
  void OnLateFrame(Engine& engine) override;

 private:
  Overlay& _overlay;
  std::vector<Ref<CanvasBase>> _canvases;  // in drawing order: by sort order, then first enable
  std::vector<Ref<FaceCamera>> _faceCameras;
  // Each element's parts, found by its object's slot among the engine's objects, so that a walk
  // finds them in two reads. A deque never moves them: a walk holds an element's parts while
  // drawing may add parts to others.
  ElementParts& PartsFor(const SceneObject& object);
  std::deque<ElementParts> _elements;
  std::vector<std::uint32_t> _elementOfSlot;  // 1 + the element's place in _elements; 0: none
  std::vector<std::uint32_t> _freeElements;   // places in _elements to use again
  Ref<SceneObject> _pressed;
  std::unique_ptr<Font> _font;
  bool _fontLoaded = false;
};

}  // namespace engine
