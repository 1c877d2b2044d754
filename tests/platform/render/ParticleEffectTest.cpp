/*
 * Plays particle effects frame by frame and checks when they emit, when they finish and how their
 * particles move and change. Each test hands its fields to Load, which puts them into a scene with
 * one object, and then lets frames pass before reading the live particles and the playing state.
 * Expected counts and times follow from sixty frames to the second.
 */
#include "platform/particles/ParticleEffect.h"

#include "support/Journal.h"

using namespace engine;

namespace {

class Particles : public test::EngineTest {
 protected:
  // The fields are pasted in after the type, so they must be key and value pairs with no comma at
  // either end. The object is raised to y = 1 and turned 90 degrees because the cone test relies
  // on both. After a second Load, use only the new reference.
  ParticleEffect& Load(const std::string& fields) {
    EXPECT_TRUE(engine.LoadSceneFromText(R"({"objects": [{"name": "Effect",
        "position": [0, 1, 0], "rotation": [0, 90, 0],
        "components": [{"type": "ParticleEffect", )" +
                                             fields + "}]}]}",
                                         "particles"));
    return *engine.FindComponent<ParticleEffect>();
  }
};

TEST_F(Particles, AnEffectFinishesWhenItsTimeIsOverAndItsLastParticleHasDied) {
  // Emission lasts 0.1 s and a particle 0.3 s. After 12 frames (0.2 s) the effect has stopped but
  // its burst lives; after 20 (0.33 s) both are over and the object may switch off.
  ParticleEffect& effect = Load(R"("_duration": 0.1, "_burstCount": 5, "_lifetime": 0.3,
      "_deactivateWhenFinished": true)");
  Frames(1);
  EXPECT_EQ(effect.Particles().size(), 5u) << "the burst leaves on the first frame";
  Frames(11);  // 0.2 s
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_TRUE(effect.Object().ActiveSelf()) << "its particles are still alive";
  EXPECT_EQ(effect.Particles().size(), 5u);
  Frames(8);
  EXPECT_TRUE(effect.Particles().empty());
  EXPECT_FALSE(effect.Object().ActiveSelf());

  effect.Object().SetActive(true);
  EXPECT_TRUE(effect.IsPlaying()) << "activated again, it plays again";
  Frames(1);
  EXPECT_EQ(effect.Particles().size(), 5u);
}

TEST_F(Particles, EffectsThatLoopOrAreNotToldToStayActive) {
  // Particles outlive a loop, 0.15 s against 0.1 s, so one burst is still out when the next leaves
  // and the list is never empty between them.
  ParticleEffect& looping = Load(R"("_duration": 0.1, "_looping": true, "_burstCount": 2,
      "_lifetime": 0.15, "_deactivateWhenFinished": true)");
  Frames(60);
  EXPECT_TRUE(looping.Object().ActiveSelf());
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_FALSE(looping.Particles().empty()) << "every loop bursts again";

  ParticleEffect& kept = Load(R"("_duration": 0.1, "_burstCount": 2, "_lifetime": 0.05)");
  Frames(60);
  EXPECT_TRUE(kept.Object().ActiveSelf());
  EXPECT_FALSE(kept.IsPlaying());
}

TEST_F(Particles, ARateEmitsOverTimeUntilStoppedAndTheCapHolds) {
  ParticleEffect& effect = Load(R"("_duration": 10, "_rateOverTime": 30, "_lifetime": 5,
      "_maxParticles": 40)");
  Frames(30);
  // 30 a second for half a second is 15, give or take one for rounding to frames. The lifetime of
  // 5 s outlasts the whole test, so no death disturbs the counts.
  EXPECT_NEAR(static_cast<double>(effect.Particles().size()), 15.0, 1.0);
  effect.Stop();
  Frames(30);
  EXPECT_NEAR(static_cast<double>(effect.Particles().size()), 15.0, 1.0)
      << "a stopped effect emits no more, and what is out lives on";

  effect.Play();
  // Two more seconds would add 60 to the 15 already out; the cap stops the total at 40.
  Frames(120);
  EXPECT_EQ(effect.Particles().size(), 40u);
}

TEST_F(Particles, ParticlesLeaveAlongTheConeFallAndChangeOverTheirLife) {
  ParticleEffect& effect = Load(R"("_burstCount": 20, "_lifetime": 1, "_startSpeed": [2, 4],
      "_spreadAngle": 0, "_gravityModifier": 1, "_startSize": 1, "_endSize": 0,
      "_startColour": "#FFFFFF", "_endColour": "#00000000")");
  Frames(1);
  for (const Particle& particle : effect.Particles()) {
    EXPECT_EQ(particle.position, Vec3(0, 1, 0)) << "they start at the object";
    EXPECT_NEAR(particle.velocity.y, 0.0f, 1e-5f);
    EXPECT_NEAR(particle.velocity.z, 0.0f, 1e-5f);
    EXPECT_GE(particle.velocity.x, 2.0f - 1e-5f) << "the object's forward, turned to +x";
    EXPECT_LE(particle.velocity.x, 4.0f + 1e-5f);
  }
  Frames(30);
  for (const Particle& particle : effect.Particles()) {
    // They leave level, so after 30 frames the downward speed is 9.81 * 0.5, about 4.9. With a
    // lifetime of 1 s they are still alive.
    EXPECT_NEAR(particle.velocity.y, -9.81f * 0.5f, 0.05f) << "half a second of gravity";
  }
  // A quarter of the way from 1 to 0 is 0.75. The colour fades in the same way, its alpha
  // included.
  EXPECT_FLOAT_EQ(effect.SizeAt(0.25f), 0.75f);
  EXPECT_EQ(effect.ColourAt(0.5f), Vec4(0.5f));
}

TEST_F(Particles, EveryWayMeansEveryWay) {
  ParticleEffect& effect = Load(R"("_burstCount": 100, "_spreadAngle": 180)");
  Frames(1);
  Vec3 low(1e9f), high(-1e9f);
  for (const Particle& particle : effect.Particles()) {
    const Vec3 direction = glm::normalize(particle.velocity);
    low = glm::min(low, direction);
    high = glm::max(high, direction);
  }
  // The largest of the three lowest values is below -0.8, so on each axis some particle flies
  // almost straight the negative way; the next line asks the same of the positive ways.
  EXPECT_LT(glm::max(low.x, glm::max(low.y, low.z)), -0.8f);
  EXPECT_GT(glm::min(high.x, glm::min(high.y, high.z)), 0.8f);
}

}  // namespace
