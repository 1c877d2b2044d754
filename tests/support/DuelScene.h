#pragma once
// The boss fight as the first level sets it up, on its own: the game's machine, the arena with
// its boss and the duel's bar, around a BossFightSegment named as asked. The segment's set-up
// fields can be changed; the references are the level's. For the boss fight's tests, and for
// any test that needs a complete final segment.

#include <string>

namespace test {

// Damages for the machine's six upgrade levels; the boss's tick, then the tap.
inline constexpr const char* kDuelDamages =
    R"("_tickDamages": [0.1, 0.1, 0.1, 0.1, 0.1, 0.1], "_tapDamages": [0.1, 0.1, 0.1, 0.1, 0.1, 0.1])";

// The scene's root objects (without the enclosing array), the segment active or not. The machine
// stands at the origin and the segment 20 units ahead of it, so its entry is not reached until a
// test moves it there.
inline std::string DuelObjects(const std::string& segment = "Final Segment",
                               const std::string& segmentFields = kDuelDamages,
                               bool segmentActive = true) {
  const std::string arena = segment + "/Arena";
  return R"({"template": "scenes/templates/machine.json", "name": "Player"},
  {"name": ")" +
         segment + R"(", "position": [0, 0, 20], "active": )" + (segmentActive ? "true" : "false") +
         R"(, "components": [
    {"type": "BossFightSegment", )" +
         segmentFields + R"(,
     "_bossController": ")" +
         arena + R"(/Boss", "_playerCombatManager": "Player",
     "_bossCombatManager": ")" +
         arena + R"(/Boss", "_playerMovement": "Player/Machine",
     "_playerLookPoint": ")" +
         arena + R"(/Player Look Point", "_absorbPoint": ")" + arena + R"(/Absorb Point",
     "_playerLazerSource": "Player/Suspension/Body/Model/Hit/Base/Beam Source",
     "_bossLazerSource": ")" +
         arena + R"(/Boss/Lazer Source", "_contactEffect": ")" + arena + R"(/Contact Sparks",
     "_progressBar": "Canvas/Boss Bar", "_playerUpgrades": "Player/Suspension/Body"},
    {"type": "BossFightHandler"}],
   "children": [{"template": "scenes/templates/final_arena.json", "name": "Arena",
     "overrides": [{"object": "Entry", "component": "BossFightSegmentDetector",
                    "fields": {"_bossFightSegment": ")" +
         segment + R"("}}],
     "children": [{"template": "scenes/templates/boss.json", "name": "Boss",
                   "position": [0, 0.1, 15], "rotation": [0, 180, 0]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "_referenceSize": [1080, 1920]}],
   "children": [{"template": "scenes/templates/boss_bar.json", "name": "Boss Bar"}]})";
}

}  // namespace test
