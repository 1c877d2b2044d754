/*
 * Keeps a list of occludees without duplicates and, every frame, compares whether each is in range
 * with its recorded state. Creation publishes the instance through which occludees add and remove
 * themselves.
 */
#include "road/OccludeeManager.h"

#include <algorithm>

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "road/Occludee.h"

void OccludeeManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_forwardRenderDistance", _forwardRenderDistance);
  fields.Field("_backwardRenderDistance", _backwardRenderDistance);
  fields.Field("_player", _player, engine::Required);
}

void OccludeeManager::OnCreate() {
  Instance = this;
}

void OccludeeManager::AddOccludee(Occludee& occludee) {
  const engine::Ref<Occludee> entry(occludee);
  if (std::find(_occludees.begin(), _occludees.end(), entry) == _occludees.end()) {
    _occludees.push_back(entry);
  }
}

void OccludeeManager::RemoveOccludee(Occludee& occludee) {
  const engine::Ref<Occludee> entry(occludee);
  auto it = std::find(_occludees.begin(), _occludees.end(), entry);
  if (it != _occludees.end()) _occludees.erase(it);
}

// Switching runs enable and disable hooks inside the pass, and those may add or remove
// occludees: the length is read anew at every step.
void OccludeeManager::OnFrame() {
  const engine::Vec3 player = _player->Position();
  for (std::size_t i = 0; i < _occludees.size(); ++i) {
    Occludee* occludee = _occludees[i].Get();
    // An entry whose target is gone is passed over and stays in the list.
    if (occludee == nullptr) continue;
    const engine::Vec3 position = occludee->Position();
    const float distance = glm::distance(position, player);
    // With the defaults of 35 ahead and 10 behind, an occludee straight ahead at distance 20 is in
    // range, and one straight behind at 20 is not.
    const bool inRange = (player.z < position.z && distance < _forwardRenderDistance) ||
                         (player.z > position.z && distance < _backwardRenderDistance);
    // Acting only when range and state differ keeps the enable and disable hooks from running
    // every frame; they run on a crossing.
    if (inRange && !occludee->IsRendered()) {
      occludee->SetComponentsActivity(true);
      occludee->SetRendered(true);
    } else if (!inRange && occludee->IsRendered()) {
      occludee->SetComponentsActivity(false);
      occludee->SetRendered(false);
    }
  }
}
