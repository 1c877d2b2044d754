#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {

// Bodies slower than this for a while fall asleep.
constexpr float kSleepSpeed = 0.25f;         // m/s
constexpr float kSleepAngularSpeed = 0.25f;  // rad/s

int LayerBit(int layer) {
  return static_cast<int>(1u << layer);
}

const Participant* ParticipantOf(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return static_cast<const Participant*>(object->getUserPointer());
}

// A body meets another object as one, with the layers of all its solids; this keeps apart the
// children of its compound shape whose own layers do not meet.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* p = static_cast<const ColliderProxy*>(a->getUserPointer());
  const auto* q = static_cast<const ColliderProxy*>(b->getUserPointer());
  return p == nullptr || q == nullptr || (p->meets >> q->layer & 1u) != 0;
}

// A pose that is not a number would spread through the simulation to everything it touches;
// Bullet keeps the last sound pose instead. Reported once until the pose is sound again.
bool IsSound(const btTransform& pose, const Component& owner, bool& reported) {
  const bool sound =
      std::isfinite(pose.getOrigin().length2()) && std::isfinite(pose.getRotation().length2());
  if (!sound && !reported) {
    Log::Error(Where(owner) +
               ": its object's pose is not a number; the physics world keeps the "
               "last sound one");
  }
  reported = !sound;
  return sound;
}

}  // namespace

std::string Where(const Component& component) {
  return std::string(component.TypeName()) + " on \"" + component.Object().Path() + "\"";
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
      (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
    return false;
  }
  const Participant* p = ParticipantOf(a);
  const Participant* q = ParticipantOf(b);
  if (p == nullptr || q == nullptr) return true;
  if (p->body != nullptr && p->body == q->body) return false;
  if (p->trigger || q->trigger) return p->body != nullptr || q->body != nullptr;
  return (p->body != nullptr && p->body->dynamic) || (q->body != nullptr && q->body->dynamic);
}

PhysicsWorld::State::State(PhysicsLayers layerList)
    : layers(std::move(layerList)),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
  world.setGravity(ToBt(kGravity));
  // Only awake objects get their bounds refreshed; this world refreshes the ones it moves.
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  gCompoundChildShapePairCallback = &ChildShapesMeet;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
}

// Everything leaves the Bullet world before the proxies that own it are freed.
PhysicsWorld::State::~State() {
  for (auto& joint : joints) RemoveConstraint(*joint);
  for (auto& body : bodies) LeaveWorld(*body);
  for (auto& collider : colliders) {
    if (collider->object) world.removeCollisionObject(collider->object.get());
  }
}

// ---------------------------------------------------------------------------------------------
// Membership

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* world = engine.GetSystem<PhysicsWorld>()) return *world;
  auto world = std::make_unique<PhysicsWorld>(PhysicsLayers::Load(engine.Settings().dataDir));
  PhysicsWorld& added = *world;
  engine.AddSystem(std::move(world));
  return added;
}

PhysicsWorld::PhysicsWorld(PhysicsLayers layers)
    : _state(std::make_unique<State>(std::move(layers))) {}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsLayers& PhysicsWorld::Layers() const {
  return _state->layers;
}

void PhysicsWorld::Add(Collider& collider) {
  collider._roleChanged = false;
  collider._shapeChanged = false;
  _state->colliders.push_back(_state->TakeProxy(collider));
  collider._proxy = _state->colliders.back().get();
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider._proxy == nullptr) return;
  collider._proxy->collider = nullptr;
  collider._proxy = nullptr;
  _state->departures = true;
}

// The colliders below a new body may now belong to it.
void PhysicsWorld::Add(RigidBody& body) {
  body._propertiesChanged = false;
  _state->bodies.push_back(_state->TakeProxy(body));
  body._proxy = _state->bodies.back().get();
  std::vector<Collider*>& below = _state->below;
  below.clear();
  body.Object().GetComponentsInChildren(below);
  for (Collider* collider : below) {
    if (collider->_proxy != nullptr) collider->_proxy->needsAttach = true;
  }
}

void PhysicsWorld::Remove(RigidBody& body) {
  if (body._proxy == nullptr) return;
  body._proxy->body = nullptr;
  body._proxy = nullptr;
  _state->departures = true;
}

void PhysicsWorld::Add(HingeJoint& joint) {
  _state->joints.push_back(std::make_unique<JointProxy>(joint));
  joint._proxy = _state->joints.back().get();
}

void PhysicsWorld::Remove(HingeJoint& joint) {
  if (joint._proxy == nullptr) return;
  joint._proxy->joint = nullptr;
  joint._proxy = nullptr;
  _state->departures = true;
}

// Proxies of components that left are kept and handed to the next ones that join, so that
// objects switched on and off in play (pieces, detectors, culled traffic) cost no allocation
// once the world has seen as many at once.
std::unique_ptr<ColliderProxy> PhysicsWorld::State::TakeProxy(Collider& collider) {
  if (spareColliders.empty()) return std::make_unique<ColliderProxy>(collider);
  std::unique_ptr<ColliderProxy> proxy = std::move(spareColliders.back());
  spareColliders.pop_back();
  *proxy = ColliderProxy(collider);
  return proxy;
}

std::unique_ptr<BodyProxy> PhysicsWorld::State::TakeProxy(RigidBody& body) {
  if (spareBodies.empty()) {
    // Room for the usual one or two colliders, which a reused proxy keeps.
    auto proxy = std::make_unique<BodyProxy>(body);
    proxy->solids.reserve(2);
    proxy->triggers.reserve(2);
    return proxy;
  }
  std::unique_ptr<BodyProxy> proxy = std::move(spareBodies.back());
  spareBodies.pop_back();
  // The lists keep their room.
  std::vector<ColliderProxy*> solids = std::move(proxy->solids);
  std::vector<ColliderProxy*> triggers = std::move(proxy->triggers);
  *proxy = BodyProxy(body);
  solids.clear();
  triggers.clear();
  proxy->solids = std::move(solids);
  proxy->triggers = std::move(triggers);
  return proxy;
}

template <class Proxy, class Departed>
void PhysicsWorld::State::KeepSpares(std::vector<std::unique_ptr<Proxy>>& live,
                                     std::vector<std::unique_ptr<Proxy>>& spares,
                                     Departed departed) {
  auto kept = live.begin();
  for (auto& proxy : live) {
    if (departed(proxy)) {
      spares.push_back(std::move(proxy));
    } else {
      *kept++ = std::move(proxy);
    }
  }
  live.erase(kept, live.end());
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::OnSimulate(Engine& /*engine*/, float step) {
  State& state = *_state;
  state.DropDeparted();
  state.AttachColliders();
  state.BuildBodies();
  state.BuildJoints();
  state.FollowTransforms();
  state.ApplyRequests();
  state.DriveSprings(step);
  state.world.stepSimulation(step, 0, step);  // no substeps: exactly one step of `step`
  state.WriteBack();
  state.ReadAngles();
  state.contacts.Collect(state.dispatcher);
  state.contacts.Deliver();
}

// The nearest enabled body at or above the object.
BodyProxy* PhysicsWorld::State::FindBody(const SceneObject& object) {
  for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
    for (const auto& component : at->Components()) {
      const auto* body = dynamic_cast<const RigidBody*>(component.get());
      if (body != nullptr && body->_proxy != nullptr) return body->_proxy;
    }
  }
  return nullptr;
}

void PhysicsWorld::State::DropDeparted() {
  if (!departures) return;
  departures = false;
  // Joints first: a body cannot go while a constraint holds it.
  for (auto& joint : joints) {
    const bool bodyLeft = (joint->self != nullptr && joint->self->body == nullptr) ||
                          (joint->connected != nullptr && joint->connected->body == nullptr);
    if (joint->joint == nullptr || bodyLeft) RemoveConstraint(*joint);
  }
  std::erase_if(joints, [](const auto& joint) { return joint->joint == nullptr; });

  for (auto& body : bodies) {
    if (body->body != nullptr) continue;
    if (body->inWorld) WakeTouching(*body->rigid);
    LeaveWorld(*body);
    for (auto* group : {&body->solids, &body->triggers}) {
      for (ColliderProxy* collider : *group) {
        collider->body = nullptr;
        collider->participant.body = nullptr;
        collider->needsAttach = true;
      }
    }
  }
  KeepSpares(bodies, spareBodies, [](const auto& body) { return body->body == nullptr; });
  for (auto& collider : colliders) {
    if (collider->collider == nullptr) Detach(*collider);
  }
  // Last, once no body's compound holds their shapes any more (see Detach).
  KeepSpares(colliders, spareColliders,
             [](const auto& collider) { return collider->collider == nullptr; });
}

void PhysicsWorld::State::AttachColliders() {
  for (auto& proxy : colliders) {
    Collider& collider = *proxy->collider;
    if (!proxy->needsAttach && !collider._roleChanged) continue;
    Detach(*proxy);
    Attach(*proxy);
  }
}

// A body whose solids change leaves the Bullet world at once and comes back with its new
// compound before the next step, so that nothing reads a compound with a freed child.
void PhysicsWorld::State::Detach(ColliderProxy& proxy) {
  if (proxy.object) {
    if (!proxy.isTrigger) WakeTouching(*proxy.object);
    world.removeCollisionObject(proxy.object.get());
    proxy.object.reset();
  }
  if (BodyProxy* body = proxy.body) {
    if (std::erase(body->solids, &proxy) > 0) {
      body->shapeDirty = true;
      LeaveWorld(*body);
    }
    std::erase(body->triggers, &proxy);
  }
  proxy.body = nullptr;
  proxy.needsAttach = true;
}

void PhysicsWorld::State::Attach(ColliderProxy& proxy) {
  Collider& collider = *proxy.collider;
  const SceneObject& object = collider.Object();
  proxy.needsAttach = false;
  collider._roleChanged = false;
  collider._shapeChanged = false;
  if (const char* problem = collider.ShapeProblem()) Log::Error(Where(collider) + ": " + problem);

  proxy.layer = layers.Find(collider.Layer());
  if (proxy.layer < 0) {
    Log::Error(Where(collider) + ": layer \"" + collider.Layer() + "\" is not listed in " +
               PhysicsLayers::kFile + "; the collider is on \"Default\"");
    proxy.layer = layers.Find(PhysicsLayers::kDefault);
  }
  proxy.meets = layers.MeetMask(proxy.layer);
  proxy.isTrigger = collider.IsTrigger();
  proxy.body = FindBody(object);
  proxy.serial = nextSerial++;

  if (proxy.body != nullptr && !proxy.isTrigger) {
    // The compound is built in BuildBodies, which sizes and poses the shape.
    proxy.dims = collider.ScaledShape(Vec3(1.0f));
    proxy.shape = MakeShape(proxy.dims);
    proxy.shape->setUserPointer(&proxy);
    proxy.body->solids.push_back(&proxy);
    proxy.body->shapeDirty = true;
    LeaveWorld(*proxy.body);
    return;
  }

  proxy.dims = collider.ScaledShape(object.LossyScale());
  proxy.shape = MakeShape(proxy.dims);
  proxy.shape->setUserPointer(&proxy);
  proxy.participant = {proxy.body, &proxy, proxy.isTrigger};
  if (proxy.body != nullptr) proxy.body->triggers.push_back(&proxy);

  proxy.object = std::make_unique<btCollisionObject>();
  btCollisionObject& bulletObject = *proxy.object;
  bulletObject.setCollisionShape(proxy.shape.get());
  bulletObject.setUserPointer(&proxy.participant);
  proxy.followedWorld = Mat4(0.0f);  // never followed: the next FollowTransforms poses it
  if (proxy.isTrigger) {
    // A trigger must see sleeping and static colliders too, so it never sleeps itself.
    bulletObject.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    bulletObject.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    bulletObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  world.addCollisionObject(&bulletObject, LayerBit(proxy.layer), static_cast<int>(proxy.meets));
}

void PhysicsWorld::State::BuildBodies() {
  for (auto& proxy : bodies) {
    BodyProxy& body = *proxy;
    RigidBody& component = *body.body;
    if (!body.rigid) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape);
      body.rigid = std::make_unique<btRigidBody>(info);
      body.rigid->setUserPointer(&body.participant);
      body.rigid->setSleepingThresholds(kSleepSpeed, kSleepAngularSpeed);
      body.participant = {&body, nullptr, false};
      const SceneObject& object = component.Object();
      body.followedWorld = object.LocalToWorld();
      const btTransform pose = ToBt(object.Position(), object.Rotation());
      if (IsSound(pose, component, body.reportedPose)) {
        body.rigid->setWorldTransform(pose);
        body.rigid->setInterpolationWorldTransform(pose);
      }
      body.shapeDirty = true;
    }
    const bool kinematicChanged = component.IsKinematic() == body.dynamic;
    if (!body.shapeDirty && !kinematicChanged && !component._propertiesChanged) continue;
    // Bullet wants a body out of the world while its shape or kind changes.
    LeaveWorld(body);
    if (body.shapeDirty) RebuildShape(body);
    ApplyProperties(body);
    EnterWorld(body);
  }
}

// One collider right on the body's origin is the body's shape itself; anything else is a
// compound of the colliders, posed in the body's frame.
void PhysicsWorld::State::RebuildShape(BodyProxy& body) {
  body.shapeDirty = false;
  const SceneObject& bodyObject = body.body->Object();
  for (ColliderProxy* solid : body.solids) {
    const std::optional<BodyPose> pose = PoseInBody(*solid->collider, bodyObject);
    if (!pose) {
      solid->needsAttach = true;  // it has left the body's hierarchy; the next step rebuilds it
      continue;
    }
    solid->pose = *pose;
    solid->dims = solid->collider->ScaledShape(pose->scale);
    Resize(*solid->shape, solid->dims);
  }
  const std::unique_ptr<btCompoundShape> old = std::move(body.compound);
  if (body.solids.empty()) {
    body.rigid->setCollisionShape(&emptyShape);
  } else if (body.solids.size() == 1 && body.solids.front()->pose.IsOrigin()) {
    body.rigid->setCollisionShape(body.solids.front()->shape.get());
  } else {
    body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
    for (const ColliderProxy* solid : body.solids) {
      body.compound->addChildShape(ToBt(solid->pose.offset, solid->pose.turn), solid->shape.get());
    }
    body.rigid->setCollisionShape(body.compound.get());
  }
}

void PhysicsWorld::State::ApplyProperties(BodyProxy& body) {
  RigidBody& component = *body.body;
  component._propertiesChanged = false;
  btRigidBody& rigid = *body.rigid;
  body.dynamic = !component.IsKinematic();
  if (body.dynamic) {
    float mass = component.Mass();
    if (!std::isfinite(mass) || mass <= 0.0f) {
      Log::Error(Where(component) + ": _mass must be a positive number; the body weighs 1");
      mass = 1.0f;
    }
    // A body without solids turns like a small ball.
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    if (!body.solids.empty()) rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setMassProps(mass, inertia);
    if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
    rigid.activate(true);
  } else {
    // Kinematic bodies are moved by their transform and stay awake to push what they meet.
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  }
  rigid.updateInertiaTensor();
  rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(component.UseGravity() && body.dynamic ? ToBt(kGravity) : btVector3(0, 0, 0));
  auto free = [](AxisLocks locks) {
    return btVector3(locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f);
  };
  rigid.setLinearFactor(free(component.FrozenPosition()));
  rigid.setAngularFactor(free(component.FrozenRotation()));
  rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
  rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
}

void PhysicsWorld::State::EnterWorld(BodyProxy& body) {
  int group = 0;
  std::uint32_t meets = 0;
  for (const ColliderProxy* solid : body.solids) {
    group |= LayerBit(solid->layer);
    meets |= solid->meets;
  }
  world.addRigidBody(body.rigid.get(), group, static_cast<int>(meets));
  body.inWorld = true;
}

void PhysicsWorld::State::LeaveWorld(BodyProxy& body) {
  if (!body.inWorld) return;
  world.removeRigidBody(body.rigid.get());
  body.inWorld = false;
}

// Bodies resting on something that goes away must not hang in the air asleep.
void PhysicsWorld::State::WakeTouching(const btCollisionObject& object) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = manifold.getBody0() == &object   ? manifold.getBody1()
                                     : manifold.getBody1() == &object ? manifold.getBody0()
                                                                      : nullptr;
    if (other == nullptr) continue;
    const auto* participant = static_cast<const Participant*>(other->getUserPointer());
    if (participant != nullptr && participant->collider == nullptr && participant->body->dynamic) {
      participant->body->rigid->activate(true);
    }
  }
}

// Pushes into Bullet the pose of everything that moved by its transform since the last step.
void PhysicsWorld::State::FollowTransforms() {
  for (auto& proxy : colliders) {
    if (!proxy->object) continue;
    Collider& collider = *proxy->collider;
    const SceneObject& object = collider.Object();
    const Mat4& world = object.LocalToWorld();
    const bool moved = world != proxy->followedWorld || collider._shapeChanged;
    // A static collider sleeps while it stands still, so that sleeping bodies on it cost
    // nothing; awake, it meets the sleeping bodies it moves into.
    if (!proxy->isTrigger) proxy->object->setActivationState(moved ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (!moved) continue;
    proxy->followedWorld = world;
    collider._shapeChanged = false;
    const ColliderShape dims = collider.ScaledShape(object.LossyScale());
    if (dims != proxy->dims) {
      proxy->dims = dims;
      Resize(*proxy->shape, dims);
    }
    const btTransform pose = ToBt(Vec3(world * Vec4(collider.Center(), 1.0f)), object.Rotation());
    if (IsSound(pose, collider, proxy->reportedPose)) proxy->object->setWorldTransform(pose);
  }

  for (auto& proxy : bodies) {
    BodyProxy& body = *proxy;
    const SceneObject& object = body.body->Object();
    const Mat4& world = object.LocalToWorld();
    if (world != body.followedWorld) {
      body.followedWorld = world;
      const btTransform pose = ToBt(object.Position(), object.Rotation());
      if (!IsSound(pose, *body.body, body.reportedPose)) continue;
      body.rigid->setWorldTransform(pose);
      // A kinematic body keeps its last pose there, so that Bullet reads the move as motion.
      if (body.dynamic) {
        body.rigid->setInterpolationWorldTransform(pose);
        body.rigid->activate(true);
      } else {
        WakeJoined(*body.rigid);
      }
    }
    FollowSolids(body);
  }
}

// Bullet does not wake a body asleep on a joint when the kinematic body at its other end moves:
// it would hang where it fell asleep.
void PhysicsWorld::State::WakeJoined(const btRigidBody& mover) {
  for (const auto& joint : joints) {
    if (!joint->constraint) continue;
    btRigidBody& a = joint->constraint->getRigidBodyA();
    btRigidBody& b = joint->constraint->getRigidBodyB();
    if (&a == &mover) b.activate(true);
    if (&b == &mover) a.activate(true);
  }
}

// Solids that moved or changed size relative to their body.
void PhysicsWorld::State::FollowSolids(BodyProxy& body) {
  bool changed = false;
  bool resized = false;
  const SceneObject& bodyObject = body.body->Object();
  for (std::size_t i = 0; i < body.solids.size(); ++i) {
    ColliderProxy& solid = *body.solids[i];
    Collider& collider = *solid.collider;
    collider._shapeChanged = false;
    const std::optional<BodyPose> pose = PoseInBody(collider, bodyObject);
    if (!pose) {
      solid.needsAttach = true;
      continue;
    }
    const ColliderShape dims = collider.ScaledShape(pose->scale);
    if (dims != solid.dims) {
      solid.dims = dims;
      Resize(*solid.shape, dims);
      changed = resized = true;
    }
    if (pose->offset == solid.pose.offset && pose->turn == solid.pose.turn) continue;
    solid.pose = *pose;
    changed = true;
    if (!body.compound) {
      // The body's own shape has moved off its origin: it needs a compound now.
      LeaveWorld(body);
      RebuildShape(body);
      ApplyProperties(body);
      EnterWorld(body);
      return;
    }
    body.compound->updateChildTransform(static_cast<int>(i), ToBt(pose->offset, pose->turn), false);
  }
  if (!changed) return;
  if (body.compound) body.compound->recalculateLocalAabb();
  if (resized && body.dynamic) ApplyProperties(body);
  world.updateSingleAabb(body.rigid.get());
}

void PhysicsWorld::State::ApplyRequests() {
  for (auto& proxy : bodies) {
    RigidBody& component = *proxy->body;
    btRigidBody& rigid = *proxy->rigid;
    if (component._velocityChanged) {
      component._velocityChanged = false;
      // Bullet leaves a velocity set outright unchecked by the frozen axes.
      rigid.setLinearVelocity(ToBt(component.Velocity()) * rigid.getLinearFactor());
      rigid.setAngularVelocity(ToBt(glm::radians(component.AngularVelocity())) *
                               rigid.getAngularFactor());
      if (proxy->dynamic && (rigid.getLinearVelocity().length2() > 0.0f ||
                             rigid.getAngularVelocity().length2() > 0.0f)) {
        rigid.activate(true);
      }
    }
    if (proxy->dynamic && component._sleepRequest == RigidBody::SleepRequest::Sleep) {
      rigid.setActivationState(ISLAND_SLEEPING);
      rigid.setLinearVelocity(btVector3(0, 0, 0));
      rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else if (component._sleepRequest == RigidBody::SleepRequest::Wake) {
      rigid.activate(true);
    }
    component._sleepRequest = RigidBody::SleepRequest::None;
    proxy->wasActive = rigid.isActive();
  }
}

void PhysicsWorld::State::WriteBack() {
  for (auto& proxy : bodies) {
    BodyProxy& body = *proxy;
    RigidBody& component = *body.body;
    const btRigidBody& rigid = *body.rigid;
    // A body that fell asleep during the step still moved in it.
    if (body.dynamic && (body.wasActive || rigid.isActive())) {
      SceneObject& object = component.Object();
      const btTransform& pose = rigid.getWorldTransform();
      object.SetPose(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      body.followedWorld = object.LocalToWorld();
    }
    component._velocity = FromBt(rigid.getLinearVelocity());
    component._angularVelocity = glm::degrees(FromBt(rigid.getAngularVelocity()));
    component._sleeping = body.dynamic && rigid.getActivationState() == ISLAND_SLEEPING;
  }
}

}  // namespace engine
