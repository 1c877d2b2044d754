/*
 * Checks how a pool of child components picks a free one at random. The fixture builds a spawner,
 * keeps the token of each child that has one and lets the pool collect them; each test then takes
 * tokens out of play and compares a pick with a copy of the engine's generator.
 */
#include "core/ChildPool.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "support/DataFolder.h"

using namespace engine;

namespace {

struct Token : Component {
  bool free = true;
};

// A spawner whose children are "0", "1", "plain" (no token), "2", "3".
class ChildPools : public ::testing::Test {
 protected:
  ChildPools() {
    SceneObject& spawner = engine.CreateObject("Spawner");
    for (const char* name : {"0", "1", "plain", "2", "3"}) {
      SceneObject& child = engine.CreateObject(name, &spawner);
      if (std::string(name) != "plain") tokens.push_back(&child.AddComponent<Token>());
    }
    pool.Collect(spawner);
  }
  Token* Pick() {
    return pool.PickFree(engine.GetRandom(), [](const Token& t) { return t.free; });
  }

  test::DataFolder data;
  // Members are built in declaration order, so the data folder must stay above the engine, whose
  // settings read its root.
  Engine engine{EngineSettings{data.Root(), 3}};
  std::vector<Token*> tokens;
  ChildPool<Token> pool;
};

TEST_F(ChildPools, APickDrawsOnceAmongTheFreeMembersInChildOrder) {
  tokens[1]->free = false;
  engine.Destroy(*tokens[3]);
  engine.RunFrame(0.02f);  // the destroyed one is gone
  const Token* const freeOnes[] = {tokens[0], tokens[2]};
  for (int pick = 0; pick < 20; ++pick) {
    // A copy, so drawing from it leaves the engine's generator alone. With "1" taken and "3"
    // destroyed, a draw of 0 means "0" and 1 means "2".
    Random expected = engine.GetRandom();
    EXPECT_EQ(Pick(), freeOnes[expected.Range(0, 2)]);
    EXPECT_EQ(engine.GetRandom().Range(0, 1000000), expected.Range(0, 1000000))
        << "exactly one draw";
  }
}

TEST_F(ChildPools, WithNoneFreeNothingIsPickedAndNothingDrawn) {
  for (Token* token : tokens) token->free = false;
  Random expected = engine.GetRandom();
  EXPECT_EQ(Pick(), nullptr);
  EXPECT_EQ(engine.GetRandom().Range(0, 1000000), expected.Range(0, 1000000));
}

}  // namespace
