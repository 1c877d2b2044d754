/*
 * Runs the engine against an offscreen context and turns its frames into pictures.
 * StartOffscreenGame hands the caller both context and engine, DrawFrame reads back one picture
 * per call, and PlaceTile copies such pictures into a sheet from EmptySheet.
 */
#include "OffscreenGame.h"

#include <cstring>

#include <string>

#include "GameComponents.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

std::optional<OffscreenGame> StartOffscreenGame(int width, int height) {
  std::string error;
  OffscreenGame game;
  game.context = engine::OffscreenContext::Create(width, height, error);
  if (!game.context) {
    engine::Log::Error(error + "; no picture drawn");
    return std::nullopt;
  }
  RegisterGameComponents();
  game.engine = std::make_unique<engine::Engine>(engine::EngineSettings{GAME_DATA_DIR, 1});
  game.engine->AddSystem(std::make_unique<engine::Renderer>());
  game.engine->GetInput().SetScreen(width, height,
                                    {0, 0, static_cast<float>(width), static_cast<float>(height)});
  return game;
}

engine::Picture OffscreenGame::DrawFrame(float frameTime) {
  context->BeginFrame();
  engine->RunFrame(frameTime);
  // The pixels are read only after the frame has been run and ended.
  context->EndFrame();
  return context->ReadPixels();
}

void RunFrames(engine::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60.0f);
}

engine::Picture EmptySheet(int tileWidth, int tileHeight, int columns) {
  engine::Picture sheet;
  sheet.width = tileWidth * columns;
  sheet.height = tileHeight;
  // resize zero-fills the bytes, which gives the transparent start; widening first keeps the
  // product out of int.
  sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * tileHeight * 4);
  return sheet;
}

void PlaceTile(engine::Picture& sheet, const engine::Picture& tile, int column) {
  const std::size_t tileRow = static_cast<std::size_t>(tile.width) * 4;
  const std::size_t sheetRow = static_cast<std::size_t>(sheet.width) * 4;
  // Rows past the sheet's height are dropped, but column must be within the sheet. The offset uses
  // the tile's own width, so tiles must share one width: at 420 pixels, column 2 starts 3360 bytes
  // into each row.
  for (int y = 0; y < tile.height && y < sheet.height; ++y) {
    std::memcpy(sheet.rgba.data() + static_cast<std::size_t>(y) * sheetRow +
                    static_cast<std::size_t>(column) * tileRow,
                tile.rgba.data() + static_cast<std::size_t>(y) * tileRow, tileRow);
  }
}
