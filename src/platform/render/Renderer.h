#pragma once
// The forward renderer: draws the active scene into the current GL context's bound framebuffer
// in the render phase of the frame. The front end makes the context current and binds its
// target before the frame, and presents it afterwards.
//
// A frame, in order: the sky gradient; opaque meshes, one instanced draw for every mesh and
// material in use; then, blended over them, transparent meshes from far to near, the
// interface's world quads, lines and particles; last, the interface's screen quads in list
// order over everything. The viewport is the screen size the front end reported to Input.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Gl.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlState.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScenePicture.h"

namespace engine {

class Overlay;
class PendingPixels;
class ParticleSystem;
class RenderLists;
class PictureStore;
struct ScreenQuad;

// What the last frame cost; read it after RunFrame.
struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;  // mesh renderers drawn
  int quads = 0;          // lines, particles and interface quads
};

class Renderer final : public EngineSystem {
 public:
  Renderer();
  // Needs the context it drew with to be current still.
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void OnRender(Engine& engine) override;
  // The CPU side of a frame, no GL: finds the camera, the light and what is drawn, and sorts
  // and batches it for a screen of the given size. OnRender runs it before drawing; benchmarks
  // run it alone.
  void Prepare(Engine& engine, int width, int height);
  // Draws the scene from `view` into a framebuffer of its own at once and queues its read back
  // (ScenePicture.h); the GL target, the viewport and Stats() of the frame are kept. `ready`
  // gets the picture in the render phase of a later frame, once the GPU has it done.
  bool DrawPicture(Engine& engine, const PictureView& view, int width, int height,
                   PictureReady ready, std::string& why);
  const RenderStats& Stats() const { return _stats; }
  // False once the GL resources could not be made; the reason was logged and nothing is drawn.
  bool Usable() const { return !_failed; }
  // The GL resources are otherwise made in the first frame drawn. A front end with a loading
  // screen starts the shaders' compiles as soon as its context is current, does other work
  // (loading the first scene) while the driver compiles, and then makes the rest.
  void StartShaders();
  bool Initialise();
  // The GL context went, and everything made in it with it (a browser loses a WebGL context
  // when its GPU is needed elsewhere): forgets every GL object without deleting it. The next
  // frame, in the context made anew, makes them again: the programs, buffers and textures, the
  // pictures uploaded from the overlay's store as they are met, and the pictures of the scene
  // that were still on the GPU, drawn again from their views.
  void ForgetContext();

 private:
  struct View {
    Mat4 viewProjection{1.0f};
    Vec3 position{0.0f};
    Vec3 forward{0.0f};
    Vec3 right{0.0f};
    Vec3 up{0.0f};
  };
  // Opaque meshes, lit or unlit, batch by their mesh alone (each instance says its material);
  // see-through ones, drawn with blending, apart.
  static constexpr int kBatchKeys = 2 * kPrimitiveCount;
  struct MeshItem {
    std::uint32_t key;  // mesh, and whether see-through: what makes a batch
    float depth;
    std::uint32_t order;  // creation order, which keeps the order within a batch steady
    const MeshRenderer* renderer;
  };
  struct Instance {
    Mat4 model;
    Vec4 colour;
    float material;  // the Material's number
  };
  struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 colour;
    float shape;
  };
  // Consecutive quads drawn together: those that show a picture show the same one, and those
  // that show glyphs the same glyphs. Each is kAnyPicture while no quad of the run shows one.
  static constexpr std::uint32_t kAnyPicture = 0xFFFFFFFFu;
  struct SpriteRun {
    std::uint32_t picture;  // in the overlay's store, on texture unit 0
    std::uint32_t glyphs;   // the same, on unit 1
    std::size_t firstQuad;
    std::size_t quads;
  };
  struct SpriteBatch {
    std::vector<SpriteVertex> vertices;
    std::vector<SpriteRun> runs;
  };
  struct PictureTexture {
    GLuint texture = 0;
    std::uint32_t revision = 0;
  };
  struct MeshUniforms {
    Uniform viewProjection, cameraPosition, toLight, lightColour, ambientColour, fogColour,
        fogRange;
  };
  struct SkyUniforms {
    Uniform inverseViewProjection, hasCamera, fullHeight, topColour, horizonColour;
  };
  struct SpriteUniforms {
    Uniform viewProjection, cameraPosition, picture, glyphs, fogColour, fogRange;
  };

  static View ViewFrom(Vec3 position, Quat rotation, const Mat4& projection);
  // The scene seen from `view`, or only the sky without one; the screen's quads are apart.
  void PrepareScene(Engine& engine, const View* view);
  void PrepareMeshes(const RenderLists& lists);
  // Hands over the pictures whose pixels the GPU has finished.
  void DeliverPictures();
  void PrepareWorldSprites(const RenderLists& lists, const ParticleSystem* particles);
  void PrepareScreenQuads();
  void AddQuad(SpriteBatch& batch, const Vec3 (&corners)[4], Vec2 uvMin, Vec2 uvMax,
               const Vec4& colour, float shape, std::uint32_t picture);
  // Everything prepared, into the bound target of the given size.
  void Draw(int width, int height);
  void DrawSky();
  void DrawMeshes();
  void DrawMeshRange(std::size_t begin, std::size_t end);
  void DrawSprites(const SpriteBatch& batch, const PictureStore* pictures,
                   const Mat4& viewProjection, const Vec3& cameraPosition, Vec2 fogRange,
                   const Vec3& fogColour);
  // Binds a picture's texture (white for kAnyPicture) on a texture unit.
  void BindPicture(GLuint unit, const PictureStore* pictures, std::uint32_t id);
  GLuint Texture(GLuint unit, const PictureStore* pictures, std::uint32_t id);
  // With the sprites' vertex array bound.
  void CoverSpriteIndices(std::size_t quads);
  void CountDraw() { ++_stats.drawCalls; }

  bool _initialised = false;
  bool _failed = false;
  RenderStats _stats;
  GlState _gl;

  // The GL objects, each forgotten by ForgetContext.
  bool _shadersStarted = false;
  PendingProgram _pendingPrograms[3];  // mesh, sky, sprite
  GLuint _meshProgram = 0;
  GLuint _skyProgram = 0;
  GLuint _spriteProgram = 0;
  MeshUniforms _meshUniforms{};
  SkyUniforms _skyUniforms{};
  SpriteUniforms _spriteUniforms{};
  GLuint _meshBuffers[kPrimitiveCount] = {};
  GLsizei _meshVertexCounts[kPrimitiveCount] = {};
  // A vertex array and an instance buffer for each batch key (material and mesh), its instance
  // attributes set once to the start of its buffer: a batch is drawn after one upload, with no
  // attribute to point anew.
  GLuint _batchVertexArrays[kBatchKeys] = {};
  GLuint _instanceBuffers[kBatchKeys] = {};
  GLuint _skyVertexArray = 0;
  GLuint _spriteVertexArray = 0;
  GLuint _spriteBuffer = 0;
  // Two triangles of four corners for each quad, made for as many quads as a batch has held.
  GLuint _spriteIndexBuffer = 0;
  std::size_t _spriteIndexQuads = 0;
  GLuint _whiteTexture = 0;
  std::vector<PictureTexture> _pictures;        // by picture id
  std::vector<std::uint32_t> _missingPictures;  // reported once each

  // What Prepare found for this frame.
  SceneLighting _lighting;
  bool _hasCamera = false;
  View _view;
  Overlay* _overlay = nullptr;
  std::size_t _opaqueCount = 0;  // _items holds the opaque ones first

  struct PendingPicture {
    std::unique_ptr<PendingPixels> pixels;  // none while it waits to be drawn again
    PictureReady ready;
    PictureView view;
    int width;
    int height;
  };
  // Draws again the pictures whose pixels went with a lost context.
  void RedrawPictures(Engine& engine);
  std::vector<PendingPicture> _pendingPictures;

  // Reused every frame, so a steady frame does not allocate.
  std::vector<MeshItem> _items;
  std::vector<MeshItem> _gathered;  // in creation order, before the batches are sorted
  std::vector<Instance> _instances;
  SpriteBatch _worldSprites;
  SpriteBatch _screenSprites;
};

}  // namespace engine
