#pragma once
// A data file's document (a scene, a template, an animation, the physics layers) from either of
// its forms: the JSON text of the source, or the packed form the web build downloads, CBOR, the
// binary form of the same JSON (tools/pack-scenes.mjs). A JSON text never starts with a byte of
// 0x80 or more, a CBOR map always does. The web build defines GAME_PACKED_DATA_ONLY: its data is
// packed, so it reads only the packed form, and the JSON text parser stays out of its download.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// How deep arrays and objects may nest: every walk over a document recurses once a level.
inline constexpr int kMaxJsonDepth = 512;

// The document of `bytes`; false with the fault in `error`, after the file's name ("scenes/a.json:
// malformed JSON: ..."): bad syntax, a number beyond double range, nesting past kMaxJsonDepth.
bool ParseDataDocument(const std::string& bytes, const std::string& file, nlohmann::json& document,
                       std::string& error);

}  // namespace engine
