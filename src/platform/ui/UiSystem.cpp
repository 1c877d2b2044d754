/*
 * Indexes the interface parts of each object and runs pointer input, key focus, announcements and
 * drawing on one shared walk over the elements below a canvas. Parts enter and leave the index
 * through UiPart's create and destroy hooks. The walk visits a parent before its children and
 * hands box, transform and alpha down, so a visitor that overwrites its result ends with the
 * topmost match. OnInput remembers a pressed object until the release, and OnLateFrame turns the
 * objects that face the camera before it draws the canvases.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Overlay.h"
#include "platform/ui/Announcement.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FaceCamera.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiPart.h"
#include "platform/ui/UiRect.h"

namespace engine {

namespace {

// Visits every element below a canvas in drawing order with its box (in layout units), the
// transform from those units to the canvas's output, and its alpha. A canvas below a canvas is
// drawn on its own, not as part of the outer one.
using ElementParts = UiSystem::ElementParts;

// Like GetComponent, a part marked for destruction no longer counts.
template <class Part>
const Part* Live(const Part* part) {
  // A marked part can still be in the index, because it leaves only when its OnDestroy calls
  // RemovePart.
  return part != nullptr && !part->MarkedForDestruction() ? part : nullptr;
}

// Declared ahead because WalkElement and WalkChildren call each other.
template <class Visit>
void WalkChildren(const UiSystem& ui, const SceneObject& parent, const UiBox& box,
                  const UiTransform& transform, float alpha, Visit& visit);

template <class Visit>
void WalkElement(const UiSystem& ui, SceneObject& object, const ElementParts* parts,
                 const UiBox& parentBox, const UiTransform& parentTransform, float parentAlpha,
                 Visit& visit) {
  const UiRect* rect = parts != nullptr ? Live(parts->rect) : nullptr;
  // Without a rectangle the element takes over its parent's box, and scales about the middle of
  // it.
  const UiBox box = rect != nullptr ? LayoutBox(parentBox, rect->Layout()) : parentBox;
  const Vec2 pivot = rect != nullptr ? rect->Pivot() : Vec2(0.5f);
  // The element's transform acts inside its parent's, while the box stays in layout units. Under a
  // parent scaled by 2, a local x of 10 moves the drawn element by 20.
  const UiTransform transform = parentTransform.Then(ElementTransform(
      box.min + pivot * box.Size(), Vec2(object.LocalPosition()), Vec2(object.LocalScale())));
  float alpha = parentAlpha;
  if (const UiGroup* group = parts != nullptr ? Live(parts->group) : nullptr;
      group && group->IsActiveAndEnabled()) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A disabled group leaves the alpha as it
    // came.
    alpha *= group->Alpha();
  }
  visit(object, parts, box, transform, alpha);
  WalkChildren(ui, object, box, transform, alpha, visit);
}

template <class Visit>
void WalkChildren(const UiSystem& ui, const SceneObject& parent, const UiBox& box,
                  const UiTransform& transform, float alpha, Visit& visit) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    SceneObject& child = parent.Child(i);
    // An inactive child takes its whole branch out of the walk.
    if (!child.ActiveInHierarchy()) continue;
    const ElementParts* parts = ui.PartsOf(child);
    // This asks only whether a canvas is there, not whether it is enabled, so the branch below a
    // disabled nested canvas is left out as well.
    if (parts != nullptr && Live(parts->canvas) != nullptr) continue;
    WalkElement(ui, child, parts, box, transform, alpha, visit);
  }
}

template <class Visit>
void WalkCanvas(const UiSystem& ui, const CanvasBase& canvas, Visit& visit) {
  // The canvas's own object is not visited; the walk starts at its children, with full alpha.
  WalkChildren(ui, canvas.Object(), canvas.RootBox(), canvas.RootTransform(), 1.0f, visit);
}

// Calls a pointer hook on every enabled component of the object; hooks may add components.
template <class Hook>
void SendPointer(SceneObject& object, Hook hook, const PointerEvent& event) {
  // The count is read again on each pass and components are fetched by index, since a hook that
  // adds one may move the list. The components themselves are held by pointer and stay where they
  // are.
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    Component& component = *object.Components()[i];
    if (component.IsActiveAndEnabled()) (component.*hook)(event);
  }
}

struct DrawVisit {
  UiDrawList& list;

  void operator()(SceneObject& /*object*/, const ElementParts* parts, const UiBox& box,
                  const UiTransform& transform, float alpha) const {
    if (parts == nullptr) return;
    // By index: drawing may add parts.
    for (std::size_t i = 0; i < parts->graphics.size(); ++i) {
      UiGraphic* graphic = parts->graphics[i];
      if (graphic->IsActiveAndEnabled()) graphic->Draw(box, transform, alpha, list);
    }
  }
};

}  // namespace

UiSystem::UiSystem(Overlay& overlay) : _overlay(overlay) {
  _canvases.reserve(16);
  _faceCameras.reserve(16);
}

// Defined here, where Font is a complete type, as the unique_ptr to it needs for its deletion.
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Engine& engine) {
  if (UiSystem* system = engine.GetSystem<UiSystem>()) return *system;
  // Systems run in the order they were added: animations must pose the interface first.
  AnimationSystem::Of(engine);
  auto system = std::make_unique<UiSystem>(Overlay::Of(engine));
  // Taken before the move, which hands over ownership but leaves the system at its address.
  UiSystem& added = *system;
  engine.AddSystem(std::move(system));
  return added;
}

void UiSystem::AddCanvas(CanvasBase& canvas) {
  // Destroyed canvases go first, because the search for the place below reads the sort order
  // through every entry.
  std::erase_if(_canvases, [](const Ref<CanvasBase>& entry) { return !entry; });
  // A canvas that is enabled again keeps the place it had.
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) != _canvases.end()) return;
  // The new canvas goes before the first one with a greater order, so equals stay in the order
  // they were enabled: into 0, 1, 2 a second 1 goes just before the 2.
  const auto after = std::find_if(_canvases.begin(), _canvases.end(), [&](const auto& entry) {
    return entry->SortOrder() > canvas.SortOrder();
  });
  _canvases.insert(after, Ref<CanvasBase>(canvas));
}

void UiSystem::AddFaceCamera(FaceCamera& faceCamera) {
  std::erase_if(_faceCameras, [](const Ref<FaceCamera>& entry) { return !entry; });
  if (std::find(_faceCameras.begin(), _faceCameras.end(), &faceCamera) != _faceCameras.end()) {
    return;
  }
  _faceCameras.emplace_back(faceCamera);
}

UiSystem::ElementParts& UiSystem::PartsFor(const SceneObject& object) {
  const std::uint32_t slot = object.Id().index;
  // New slots are filled with 0, which means no element; that is why places are stored with 1
  // added.
  if (slot >= _elementOfSlot.size()) _elementOfSlot.resize(slot + 1, 0);
  std::uint32_t& element = _elementOfSlot[slot];
  if (element == 0) {
    if (_freeElements.empty()) {
      // With three elements and no free place, the new one gets place 3 and the slot stores 4.
      _elements.emplace_back();
      element = static_cast<std::uint32_t>(_elements.size());
    } else {
      // A place taken from the free list is already empty, since RemovePart gives it back only
      // after its last part has left.
      element = _freeElements.back() + 1;
      _freeElements.pop_back();
    }
  }
  return _elements[element - 1];
}

void UiSystem::AddPart(UiPart& part) {
  ElementParts& parts = PartsFor(part.Object());
  // The first part of a kind keeps its place, and later ones are passed over until it leaves.
  if (auto* rect = dynamic_cast<UiRect*>(&part); rect && !parts.rect) parts.rect = rect;
  if (auto* group = dynamic_cast<UiGroup*>(&part); group && !parts.group) parts.group = group;
  if (auto* canvas = dynamic_cast<CanvasBase*>(&part); canvas && !parts.canvas) {
    parts.canvas = canvas;
  }
  if (auto* graphic = dynamic_cast<UiGraphic*>(&part)) {
    // Every graphic is kept because an object may show several; only the first image is also noted
    // for pointer hits.
    parts.graphics.push_back(graphic);
    if (auto* image = dynamic_cast<Image*>(graphic); image && !parts.image) parts.image = image;
  }
}

namespace {

// The object's first part of the type other than `leaving`, for the place that one leaves.
template <class Part>
const Part* NextPart(const SceneObject& object, const UiPart& leaving) {
  for (const auto& component : object.Components()) {
    // The leaving part may still be in the object's list, so it must be skipped or it would
    // replace itself.
    if (component.get() == &leaving || component->MarkedForDestruction()) continue;
    if (const auto* match = dynamic_cast<const Part*>(component.get())) return match;
  }
  return nullptr;
}

template <class Part>
void Leave(const Part*& kept, const SceneObject& object, const UiPart& leaving) {
  // Nothing changes when a part other than the kept one leaves. When the kept one does, the next
  // of its type moves up.
  if (kept == &leaving) kept = NextPart<Part>(object, leaving);
}

}  // namespace

void UiSystem::RemovePart(UiPart& part) {
  const SceneObject& object = part.Object();
  const std::uint32_t slot = object.Id().index;
  if (slot >= _elementOfSlot.size() || _elementOfSlot[slot] == 0) return;
  const std::uint32_t place = _elementOfSlot[slot] - 1;
  ElementParts& parts = _elements[place];
  Leave(parts.rect, object, part);
  Leave(parts.group, object, part);
  Leave(parts.canvas, object, part);
  Leave(parts.image, object, part);
  std::erase(parts.graphics, &part);
  // The image needs no test of its own, because AddPart takes it from among the graphics.
  if (!parts.rect && !parts.group && !parts.canvas && parts.graphics.empty()) {
    _elementOfSlot[slot] = 0;
    _freeElements.push_back(place);
  }
}

// Unlike PartsFor this never makes an entry. The bounds test is needed because the table grows
// only when a part is added, so an object's slot may lie beyond its end.
const UiSystem::ElementParts* UiSystem::PartsOf(const SceneObject& object) const {
  const std::uint32_t slot = object.Id().index;
  if (slot >= _elementOfSlot.size() || _elementOfSlot[slot] == 0) return nullptr;
  return &_elements[_elementOfSlot[slot] - 1];
}

void UiPart::OnCreate() {
  UiSystem::Of(GetEngine()).AddPart(*this);
}

// Looks the system up without Of, which would add a new one; if the system is already gone there
// is no index to leave.
void UiPart::OnDestroy() {
  if (UiSystem* ui = GetEngine().GetSystem<UiSystem>()) ui->RemovePart(*this);
}

SceneObject* UiSystem::ElementAt(Vec2 pixels) const {
  SceneObject* topmost = nullptr;
  auto hit = [&](SceneObject& object, const ElementParts* parts, const UiBox& box,
                 const UiTransform& transform, float) {
    // Only the object's first image decides. Alpha plays no part, so an image faded to 0 still
    // catches the pointer.
    const Image* image = parts != nullptr ? Live(parts->image) : nullptr;
    if (image != nullptr && image->IsActiveAndEnabled() && image->PointerTarget() &&
        transform.Apply(box).Contains(pixels)) {
      // Overwritten by each later hit: canvases and elements come in drawing order, so the last
      // one is in front.
      topmost = &object;
    }
  };
  for (const Ref<CanvasBase>& canvas : _canvases) {
    if (canvas && canvas->IsActiveAndEnabled() && dynamic_cast<const Canvas*>(canvas.Get())) {
      WalkCanvas(*this, *canvas, hit);
    }
  }
  return topmost;
}

std::optional<UiBox> UiSystem::ScreenBoxOf(const SceneObject& element) const {
  std::optional<UiBox> found;
  auto find = [&](SceneObject& object, const ElementParts*, const UiBox& box,
                  const UiTransform& transform, float) {
    // The transform already holds those of all elements above, so the box includes running pop-in
    // and press animations.
    if (&object == &element) found = transform.Apply(box);
  };
  for (const Ref<CanvasBase>& canvas : _canvases) {
    if (canvas && canvas->IsActiveAndEnabled() && dynamic_cast<const Canvas*>(canvas.Get())) {
      WalkCanvas(*this, *canvas, find);
    }
  }
  return found;
}

void UiSystem::FocusTargets(std::vector<FocusTarget>& out) const {
  out.clear();
  // A button slid out of sight (the in-game restart before the level starts, or once it ends)
  // cannot be tapped: its centre is off the screen.
  UiBox screen;
  auto collect = [&](SceneObject& object, const ElementParts*, const UiBox& box,
                     const UiTransform& transform, float) {
    const KeyFocus* focus = object.GetComponent<KeyFocus>();
    if (focus == nullptr || !focus->IsActiveAndEnabled()) return;
    const Vec2 centre = transform.Apply(box).Centre();
    if (screen.Contains(centre)) out.push_back({focus, &object, centre});
  };
  for (const Ref<CanvasBase>& canvas : _canvases) {
    if (canvas && canvas->IsActiveAndEnabled() && dynamic_cast<const Canvas*>(canvas.Get())) {
      // Set before each walk, because collect reads it by reference and each canvas has its own
      // area.
      screen = canvas->RootTransform().Apply(canvas->RootBox());
      WalkCanvas(*this, *canvas, collect);
    }
  }
  // The hit must be the very same object: a child's image that catches the pointer over the centre
  // drops its button from the list.
  std::erase_if(
      out, [&](const FocusTarget& target) { return ElementAt(target.centre) != target.object; });
  // Drawing order puts the frontmost last.
  std::reverse(out.begin(), out.end());
  // Then by focus order, the drawing order kept among equals: an insertion sort does for a
  // screen's few buttons, where std::stable_sort would bring 4 KB of merging into the download.
  for (std::size_t i = 1; i < out.size(); ++i) {
    // The strict comparison stops at equals and so keeps their order. A with order 1, then B and C
    // with 0, become B, A, C and then B, C, A.
    for (std::size_t j = i; j > 0 && out[j].focus->Order() < out[j - 1].focus->Order(); --j) {
      std::swap(out[j], out[j - 1]);
    }
  }
}

// Targets arrive sorted, so the first that accepts a key tap is the one to press.
std::optional<FocusTarget> UiSystem::KeyTapTarget() const {
  std::vector<FocusTarget> targets;
  FocusTargets(targets);
  for (const FocusTarget& target : targets) {
    if (target.focus->KeyTap()) return target;
  }
  return std::nullopt;
}

void UiSystem::ShownAnnouncements(std::vector<const Announcement*>& out) const {
  out.clear();
  auto collect = [&](SceneObject& object, const ElementParts*, const UiBox&, const UiTransform&,
                     float alpha) {
    const Announcement* announcement = object.GetComponent<Announcement>();
    // The alpha is the product of the groups above and on the element, so a panel faded to 0
    // counts as not shown. Elements that are covered or off the screen still count.
    if (announcement != nullptr && announcement->IsActiveAndEnabled() && alpha > 0.0f) {
      out.push_back(announcement);
    }
  };
  for (const Ref<CanvasBase>& canvas : _canvases) {
    if (canvas && canvas->IsActiveAndEnabled() && dynamic_cast<const Canvas*>(canvas.Get())) {
      WalkCanvas(*this, *canvas, collect);
    }
  }
}

const Font* UiSystem::GetFont(Engine& engine) {
  if (!_fontLoaded) {
    // Set before loading, so that a failed load is neither tried nor reported again on later
    // calls.
    _fontLoaded = true;
    std::string error;
    _font = LoadInterfaceFont(engine.Settings().dataDir, _overlay.Pictures(), error);
    if (!_font) Log::Error("interface text cannot be drawn: " + error);
  }
  return _font.get();
}

void UiSystem::OnInput(Engine& engine) {
  const PointerState& pointer = engine.GetInput().Pointer();
  const PointerEvent event{pointer.position};
  // Press and release are tested one after the other, so a tap that begins and ends within one
  // frame gets all its events.
  if (pointer.down) {
    SceneObject* target = ElementAt(pointer.position);
    // Stored even when nothing was hit, so a press on empty space clears an older target.
    _pressed = target;
    if (target != nullptr) SendPointer(*target, &Component::OnPointerDown, event);
  }
  if (pointer.released) {
    SceneObject* pressed = _pressed.Get();
    // Cleared before the hooks run, so the press is over whatever they do.
    _pressed.Reset();
    if (pressed == nullptr) return;
    SendPointer(*pressed, &Component::OnPointerUp, event);
    // The hit is looked up afresh after OnPointerUp: if that hook hides the object, or the finger
    // has slid off it, no click follows.
    if (ElementAt(pointer.position) == pressed) {
      SendPointer(*pressed, &Component::OnPointerClick, event);
    }
  }
}

void UiSystem::OnLateFrame(Engine& engine) {
  for (std::size_t i = 0; i < _faceCameras.size(); ++i) {
    FaceCamera* faceCamera = _faceCameras[i].Get();
    if (faceCamera != nullptr && faceCamera->IsActiveAndEnabled()) faceCamera->Face();
  }
  // Tested after the turning, which therefore happens without a shown overlay too.
  if (!_overlay.Shown()) return;
  for (std::size_t i = 0; i < _canvases.size(); ++i) {
    const CanvasBase* canvas = _canvases[i].Get();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) continue;
    if (const auto* world = dynamic_cast<const WorldCanvas*>(canvas)) {
      // The panel's matrix is read after the FaceCamera pass, so a turned panel is drawn in this
      // frame's pose.
      UiDrawList list(_overlay, *this, engine, world->Object().LocalToWorld(), world->UnitSize());
      DrawVisit visit{list};
      WalkCanvas(*this, *canvas, visit);
    } else {
      UiDrawList list(_overlay, *this, engine);
      DrawVisit visit{list};
      WalkCanvas(*this, *canvas, visit);
    }
  }
}

}  // namespace engine
