#pragma once
// A fixture for physics tests: an engine with its own physics world (one "Default" layer, so
// that the project's layer file does not matter), boxes made in one line, and a component that
// writes every contact report into the journal as "<object> <hook> <other object>".

#include <algorithm>
#include <functional>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/RigidBody.h"
#include "support/Journal.h"

namespace test {

class ContactLog : public engine::Component {
 public:
  explicit ContactLog(Journal* journal) : _journal(journal) {}

  void OnCollision(engine::SceneObject& other) override { Note("collision", other); }
  void OnTriggerEnter(engine::SceneObject& other) override { Note("trigger", other); }

  // Runs after the report is written, to act from inside the hook.
  std::function<void(engine::SceneObject& other)> _then;

 private:
  void Note(const char* hook, engine::SceneObject& other) {
    _journal->push_back(Object().Name() + " " + hook + " " + other.Name());
    if (_then) _then(other);
  }

  Journal* _journal;
};

enum class BodyKind { Static, Kinematic, Dynamic };

class PhysicsScene : public EngineTest {
 protected:
  static constexpr float kStep = engine::Time::kDefaultPhysicsStep;
  using Kind = BodyKind;

  explicit PhysicsScene(engine::PhysicsLayers layers = {}) {
    engine::RegisterPhysicsComponents();
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>(std::move(layers)));
  }

  // A unit box (unless sized) with a contact log; dynamic boxes fall unless told otherwise.
  engine::SceneObject& Box(const std::string& name, engine::Vec3 position, Kind kind,
                           bool trigger = false, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = engine.CreateObject(name, parent);
    object.SetPosition(position);
    object.AddComponent<engine::BoxCollider>().SetIsTrigger(trigger);
    if (kind != Kind::Static) {
      object.AddComponent<engine::RigidBody>().SetIsKinematic(kind == Kind::Kinematic);
    }
    object.AddComponent<ContactLog>(&journal);
    return object;
  }

  // A static slab whose top is at y = 0.
  engine::SceneObject& Ground(const std::string& name = "ground") {
    engine::SceneObject& ground = Box(name, {0, -0.5f, 0}, Kind::Static);
    ground.GetComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    return ground;
  }

  static engine::RigidBody& Body(engine::SceneObject& object) {
    return *object.GetComponent<engine::RigidBody>();
  }

  void Steps(int count) { Frames(count, kStep); }

  // The journal's lines that mention the object, sorted: the order of the reports within a
  // step is not part of the contract.
  Journal About(const std::string& name) const {
    Journal lines;
    for (const std::string& line : journal) {
      if (line.starts_with(name + " ") || line.ends_with(" " + name)) lines.push_back(line);
    }
    return Sorted(std::move(lines));
  }
  static Journal Sorted(Journal lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

}  // namespace test
