#pragma once
// The game drawn offscreen, for the tools that make the project's pictures from its own data:
// an offscreen GL context and an engine with the game's components and the renderer, on a
// screen of the context's size.

#include <memory>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/render/OffscreenContext.h"

struct OffscreenGame {
  // Member order matters: the engine (and the renderer's GL objects) goes before the context.
  std::unique_ptr<engine::OffscreenContext> context;
  std::unique_ptr<engine::Engine> engine;

  // Draws one frame of the given length and returns it.
  engine::Picture DrawFrame(float frameTime);
};

// Plays `frames` undrawn frames of 1/60 s, as a picture tool lets a scene settle.
void RunFrames(engine::Engine& engine, int frames);

// nullopt, with the reason logged, where offscreen GL is not available.
std::optional<OffscreenGame> StartOffscreenGame(int width, int height);

// Frames of one size side by side in one picture: a sheet of `columns` tiles, transparent until
// each tile is placed in its column (from 0, left to right).
engine::Picture EmptySheet(int tileWidth, int tileHeight, int columns);
void PlaceTile(engine::Picture& sheet, const engine::Picture& tile, int column);
