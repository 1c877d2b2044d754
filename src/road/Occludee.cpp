/*
 * Switches the listed components, renderers and objects together, and keeps itself registered with
 * the manager while enabled. The manager decides by distance and drives the switching.
 */
#include "road/Occludee.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "road/OccludeeManager.h"

void Occludee::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_sceneObjects", _sceneObjects);
  fields.Field("_behaviours", _behaviours);
  fields.Field("_renderers", _renderers);
}

engine::Vec3 Occludee::Position() const {
  return Object().Position();
}

void Occludee::EnableRender() {
  SetComponentsActivity(true);
  _rendered = true;
}

void Occludee::DisableRender() {
  SetComponentsActivity(false);
  _rendered = false;
}

// Leaves the rendered flag untouched: a direct caller must also call SetRendered, or the manager
// compares against a stale state.
void Occludee::SetComponentsActivity(bool value) {
  for (const auto& behaviour : _behaviours) {
    if (behaviour) behaviour->SetEnabled(value);
  }
  for (const auto& renderer : _renderers) {
    if (renderer) renderer->SetEnabled(value);
  }
  for (const auto& object : _sceneObjects) {
    if (object) object->SetActive(value);
  }
}

// On a scene's start an occludee may be enabled before the manager exists; its first frame
// registers it then.
void Occludee::OnEnable() {
  if (OccludeeManager::Instance) OccludeeManager::Instance->AddOccludee(*this);
}

void Occludee::OnFirstFrame() {
  // A second registration does nothing, since the manager ignores an entry it already holds.
  if (OccludeeManager::Instance) OccludeeManager::Instance->AddOccludee(*this);
}

void Occludee::OnDisable() {
  // The switched state stays as it is, so an occludee removed while off remains off until
  // something switches it on.
  if (OccludeeManager::Instance) OccludeeManager::Instance->RemoveOccludee(*this);
}
