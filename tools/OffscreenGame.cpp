#include "OffscreenGame.h"

#include <string>

#include "core/GameComponents.h"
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
  context->EndFrame();
  return context->ReadPixels();
}
