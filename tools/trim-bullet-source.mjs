// Trims a copy of Bullet's source for the web build: the functions below are reachable only
// through Bullet's virtual tables or through settings the game never makes, so the link keeps
// them although the game never calls them. Each body becomes a call that stops the program with
// the function's name (btLeftOut, added to btScalar.h), and what only they called drops out of
// the download. Nothing the game's simulation runs is touched: its physics stay the same.
//   node tools/trim-bullet-source.mjs BULLET_SOURCE_DIR     (edits the copy in place, once)
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const collision = 'src/BulletCollision';
const dynamics = 'src/BulletDynamics';
const leftOut = [
  // Debug drawing: the game sets no debug drawer.
  // Serialization: the game writes no Bullet files.
  // Ray, sweep and contact queries: the game asks none (a sweep serves only continuous
  // collision, below).
  [
    `${collision}/CollisionDispatch/btCollisionWorld.cpp`,
    [
      'btCollisionWorld::rayTest',
      'btCollisionWorld::convexSweepTest',
      'btCollisionWorld::contactTest',
      'btCollisionWorld::contactPairTest',
      'btCollisionWorld::debugDrawObject',
      'btCollisionWorld::debugDrawWorld',
      'btCollisionWorld::serialize',
    ],
  ],
  [
    `${collision}/BroadphaseCollision/btDbvtBroadphase.cpp`,
    ['btDbvtBroadphase::rayTest', 'btDbvtBroadphase::aabbTest'],
  ],
  [
    `${dynamics}/Dynamics/btDiscreteDynamicsWorld.cpp`,
    [
      'btDiscreteDynamicsWorld::debugDrawWorld',
      'btDiscreteDynamicsWorld::debugDrawConstraint',
      'btDiscreteDynamicsWorld::serialize',
    ],
  ],
  [
    `${collision}/CollisionDispatch/btCollisionObject.cpp`,
    ['btCollisionObject::serialize', 'btCollisionObject::serializeSingleObject'],
  ],
  [
    `${dynamics}/Dynamics/btRigidBody.cpp`,
    ['btRigidBody::serialize', 'btRigidBody::serializeSingleObject'],
  ],
  [
    `${collision}/CollisionShapes/btCollisionShape.cpp`,
    ['btCollisionShape::serialize', 'btCollisionShape::serializeSingleShape'],
  ],
  [`${collision}/CollisionShapes/btCompoundShape.cpp`, ['btCompoundShape::serialize']],
  [`${dynamics}/ConstraintSolver/btTypedConstraint.cpp`, ['btTypedConstraint::serialize']],
  // Convex hulls: a box has polyhedral features (and is clipped against another by them) only
  // once they are asked for, which the game never does.
  [
    `${collision}/CollisionShapes/btPolyhedralConvexShape.cpp`,
    ['btPolyhedralConvexShape::initializePolyhedralFeatures'],
  ],
  [
    `${collision}/NarrowPhaseCollision/btPolyhedralContactClipping.cpp`,
    [
      'btPolyhedralContactClipping::findSeparatingAxis',
      'btPolyhedralContactClipping::clipFaceAgainstHull',
      'btPolyhedralContactClipping::clipHullAgainstHull',
    ],
  ],
  // Shapes the game never makes: planes, triangle meshes, signed-distance fields (its only
  // concave shape is the empty one, which has no triangles).
  [`${collision}/CollisionShapes/btSdfCollisionShape.cpp`, ['btSdfCollisionShape::queryPoint']],
  [
    `${collision}/CollisionDispatch/btConvexConcaveCollisionAlgorithm.cpp`,
    [
      'btConvexTriangleCallback::processTriangle',
      'btConvexConcaveCollisionAlgorithm::calculateTimeOfImpact',
    ],
  ],
  [
    `${collision}/CollisionDispatch/btConvexPlaneCollisionAlgorithm.cpp`,
    [
      'btConvexPlaneCollisionAlgorithm::processCollision',
      'btConvexPlaneCollisionAlgorithm::calculateTimeOfImpact',
    ],
  ],
  [
    `${collision}/CollisionDispatch/btSphereTriangleCollisionAlgorithm.cpp`,
    [
      'btSphereTriangleCollisionAlgorithm::processCollision',
      'btSphereTriangleCollisionAlgorithm::calculateTimeOfImpact',
    ],
  ],
  // What other settings choose: the game's worlds keep the default penetration depth solver
  // (EPA), its hinges the default frame offset, its bodies no rolling friction.
  [
    `${collision}/NarrowPhaseCollision/btMinkowskiPenetrationDepthSolver.cpp`,
    ['btMinkowskiPenetrationDepthSolver::calcPenDepth'],
  ],
  [`${dynamics}/ConstraintSolver/btHingeConstraint.cpp`, ['btHingeConstraint::getInfo2Internal']],
  [
    `${dynamics}/ConstraintSolver/btSequentialImpulseConstraintSolver.cpp`,
    ['btSequentialImpulseConstraintSolver::addTorsionalFrictionConstraint'],
  ],
  // Continuous collision: the game's dispatch is the default discrete one.
  [
    `${collision}/CollisionDispatch/btConvexConvexAlgorithm.cpp`,
    ['btConvexConvexAlgorithm::calculateTimeOfImpact'],
  ],
  [
    `${collision}/CollisionDispatch/btCompoundCollisionAlgorithm.cpp`,
    ['btCompoundCollisionAlgorithm::calculateTimeOfImpact'],
  ],
  [
    `${collision}/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.cpp`,
    ['btCompoundCompoundCollisionAlgorithm::calculateTimeOfImpact'],
  ],
];

const stopper = `
// The web build leaves out functions the game never calls (tools/trim-bullet-source.mjs).
#include <stdio.h>
[[noreturn]] inline void btLeftOut(const char* function)
{
	fprintf(stderr, "Bullet: %s is left out of this build\\n", function);
	abort();
}
`;

// Where the body that opens at `open` closes, past comments, strings and characters.
function closingBrace(text, open) {
  let depth = 0;
  for (let i = open; i < text.length; ++i) {
    const c = text[i];
    if (c === '/' && text[i + 1] === '/') i = text.indexOf('\n', i);
    else if (c === '/' && text[i + 1] === '*') i = text.indexOf('*/', i) + 1;
    else if (c === '"' || c === "'") {
      for (++i; text[i] !== c; ++i) if (text[i] === '\\') ++i;
    } else if (c === '{') ++depth;
    else if (c === '}' && --depth === 0) return i;
  }
  throw new Error('unbalanced braces');
}

function stub(text, name, file) {
  // The definition: the name at the start of a line's declaration, not a call or a mention.
  const escaped = name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const definition = new RegExp(`^[\\w:<>*& ]*\\b${escaped}\\(`, 'm').exec(text);
  if (!definition) throw new Error(`${file}: no definition of ${name}`);
  const open = text.indexOf('{', definition.index);
  if (text.slice(definition.index, open).includes(';')) {
    throw new Error(`${file}: ${name} is declared, not defined, where it is first named`);
  }
  const close = closingBrace(text, open);
  return `${text.slice(0, open)}{\n\tbtLeftOut("${name}");\n}${text.slice(close + 1)}`;
}

const source = process.argv[2];
if (!source) {
  console.error('usage: node tools/trim-bullet-source.mjs BULLET_SOURCE_DIR');
  process.exit(2);
}
try {
  const scalar = path.join(source, 'src/LinearMath/btScalar.h');
  const guardEnd = '#endif  //BT_SCALAR_H';
  const header = readFileSync(scalar, 'utf8');
  if (header.includes('btLeftOut')) throw new Error(`${source} is trimmed already`);
  if (!header.includes(guardEnd)) throw new Error(`${scalar}: no "${guardEnd}"`);
  writeFileSync(scalar, header.replace(guardEnd, `${stopper}\n${guardEnd}`));
  for (const [file, names] of leftOut) {
    const full = path.join(source, file);
    let text = readFileSync(full, 'utf8');
    for (const name of names) text = stub(text, name, file);
    writeFileSync(full, text);
  }
} catch (error) {
  console.error(`trim-bullet-source: ${error.message}`);
  process.exit(1);
}
