/*
 * Turns each points change into a floating number from a pool filled once, on the first frame.
 * Show adds the change to a live number of the same sign or claims a slot, then writes and places
 * it. OnAnimated ages the live numbers, retires the finished ones and places the rest. Both use
 * Place, which works out position, fade and size afresh from the number's state.
 */
#include "ui/GainNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderLists.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "player/UpgradeManager.h"

namespace {

constexpr float kPopIn = 0.25f;

// The overshooting pop of the interface: 0 to 1 over kPopIn seconds, past 1 on the way.
float PopScale(float age) {
  // t runs from -1 to 0. Halfway through the pop it is -0.5 and the scale is already about 1.09;
  // from kPopIn on it stays at 1.
  const float t = std::min(age / kPopIn, 1.0f) - 1.0f;
  constexpr float kBack = 1.70158f;
  return 1.0f + t * t * ((kBack + 1.0f) * t + kBack);
}

}  // namespace

void GainNumbers::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_anchor", _anchor, engine::Required);
  fields.Field("_numbers", _numbers);
  fields.Field("_gainColour", _gainColour);
  fields.Field("_lossColour", _lossColour);
  fields.Field("_rise", _rise, engine::Range{0, 10000});
  fields.Field("_life", _life, engine::Range{0.01, 600});
  fields.Field("_streak", _streak, engine::Range{0, 600});
  fields.Field("_offset", _offset);
}

void GainNumbers::OnFirstFrame() {
  _pool.reserve(_numbers.size());
  for (const engine::Ref<engine::Text>& text : _numbers) {
    if (!text) continue;
    Number number;
    number.text = text;
    number.rect = text->GetComponent<engine::UiRect>();
    number.group = text->GetComponent<engine::UiGroup>();
    // Alpha is what hides an idle number; its object is not disabled.
    if (number.group) number.group->SetAlpha(0);
    _pool.push_back(number);
  }
  if (UpgradeManager* upgrades = GetEngine().FindComponent<UpgradeManager>()) {
    _subscriptions.Subscribe(upgrades->OnPointsChanged, this, &GainNumbers::Show);
  }
}

void GainNumbers::Show(float points) {
  if (_pool.empty() || points == 0) return;
  const bool gain = points > 0;
  Number* chosen = nullptr;
  for (Number& number : _pool) {
    // Mines often come in pairs: two hits a moment apart make one falling "-N", as a streak of
    // gains makes one rising "+N", not two numbers over each other.
    const bool sums = number.live && (number.value > 0) == gain &&
                      number.sinceLastAdded <= _streak && number.age < _life * 0.5f;
    // The age limit is where Place begins the fade, so a fading number takes nothing more. Adding
    // does not reset the age: with a life of 0.6 s, a long streak moves to another number after
    // 0.3 s.
    if (sums) {
      chosen = &number;
      break;
    }
  }
  if (chosen != nullptr) {
    chosen->value += points;
    chosen->sinceLastAdded = 0;
    chosen->grow = 1;
  } else {
    // A fresh number takes a free one, else the oldest.
    chosen = &_pool.front();
    for (Number& number : _pool) {
      if (!number.live) {
        chosen = &number;
        break;
      }
      if (number.age > chosen->age) chosen = &number;
    }
    *chosen = {chosen->text, chosen->rect, chosen->group};
    // The assignment above keeps the three references and returns the rest to defaults, so a
    // reused slot pops in from age zero.
    chosen->value = points;
    chosen->live = true;
    if (chosen->text) chosen->text->SetColour(gain ? _gainColour : _lossColour);
  }
  Write(*chosen);
  Place(*chosen, AnchorOnPanel());
}

// Short texts stay within the string's own buffer: writing one takes nothing from the heap.
void GainNumbers::Write(Number& number) {
  if (!number.text) return;
  char buffer[16];
  // Rounded, but at least 1, so that a small change never reads as zero: 0.3 shows "+1" and -2.6
  // shows "-3".
  const long shown = std::max(1L, std::lround(std::abs(number.value)));
  buffer[0] = number.value > 0 ? '+' : '-';
  const std::to_chars_result end = std::to_chars(buffer + 1, buffer + sizeof buffer, shown);
  number.text->SetText(std::string(buffer, end.ptr));
}

void GainNumbers::OnAnimated() {
  if (std::none_of(_pool.begin(), _pool.end(), [](const Number& number) { return number.live; })) {
    return;
  }
  const float dt = GetTime().DeltaTime();
  const engine::Vec2 anchor = AnchorOnPanel();
  for (Number& number : _pool) {
    if (!number.live) continue;
    number.age += dt;
    number.sinceLastAdded += dt;
    // A full bump fades out in a quarter of a second.
    number.grow = std::max(0.0f, number.grow - 4.0f * dt);
    if (number.age >= _life) {
      // Frees the slot for Show, and skips Place, which would write the alpha again.
      number.live = false;
      if (number.group) number.group->SetAlpha(0);
      continue;
    }
    Place(number, anchor);
  }
}

void GainNumbers::Place(Number& number, engine::Vec2 anchor) {
  const float t = std::clamp(number.age / _life, 0.0f, 1.0f);
  // Fast at first, then slowing: at half its life a number has covered three quarters of the way,
  // 90 of the default 120.
  const float travel = _rise * (1.0f - (1.0f - t) * (1.0f - t)) * (number.value > 0 ? 1.0f : -1.0f);
  if (number.rect) number.rect->SetAnchoredPosition(anchor + _offset + engine::Vec2(0, travel));
  // Opaque for the first half of its life, then fading evenly: 0.5 at three quarters.
  if (number.group) number.group->SetAlpha(t < 0.5f ? 1.0f : 2.0f * (1.0f - t));
  // A change just summed in makes the number 18% larger, on top of the pop.
  const float scale = PopScale(number.age) * (1.0f + 0.18f * number.grow);
  if (number.text) number.text->Object().SetLocalScale(engine::Vec3(scale, scale, 1.0f));
}

engine::Vec2 GainNumbers::AnchorOnPanel() const {
  const engine::RenderLists* lists = engine::RenderLists::Find(GetEngine());
  const engine::Camera* camera = lists != nullptr ? lists->MainCamera() : nullptr;
  const engine::Canvas* canvas = Object().GetComponentInParent<engine::Canvas>();
  const engine::SceneObject* anchor = _anchor.Get();
  // Lacking a camera, canvas or anchor, the numbers start at _offset from zero.
  if (camera == nullptr || canvas == nullptr || anchor == nullptr) return engine::Vec2(0.0f);
  const engine::Input& input = GetEngine().GetInput();
  const engine::Vec2 screen(static_cast<float>(input.ScreenWidth()),
                            static_cast<float>(input.ScreenHeight()));
  // Screen units become panel units: 600 at scale factor 2 is 300.
  return engine::Vec2(camera->WorldToScreenPoint(anchor->Position(), screen)) /
         canvas->ScaleFactor();
}
