/*
 * Draws the scene and the interface with GL in two stages: it gathers meshes and sprites into
 * lists on the CPU, then draws the sky, the meshes, the world's sprites and the screen's quads
 * from those lists. OnRender does this for each frame, after dealing with the pictures that
 * DrawPicture has queued. DrawPicture takes the same path into a framebuffer of its own, so it
 * overwrites the shared lists, view and lighting, and has to put the frame's target and statistics
 * back. GL objects are made once by Initialise, and ForgetContext clears their names so that they
 * are made again.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderLists.h"
#include "platform/render/Shaders.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {

// Each sprite vertex carries one of these as a float, so quads of different shapes can share a
// draw. AddQuad also compares them by size: whatever is at or above kShapeGlyph is a glyph quad.
constexpr float kShapePlain = -1;
constexpr float kShapePicture = 0;
constexpr float kShapeLine = 1;
constexpr float kShapeParticle = 2;
// A glyph's distance field: 3 plus the level of the field at the glyph's edge.
constexpr float kShapeGlyph = 3;
// Screen quads are never fogged: the fog starts beyond anything on the screen.
constexpr Vec2 kNoFog{1e9f, 2e9f};

// Sines of the lowest and highest angles above the horizon at which the sky is fully blue.
constexpr float kMinSkyHeight = 0.05f;
// This is the sine of about 35 degrees, and the lower bound of about 3 degrees. DrawSky clamps to
// the pair.
constexpr float kMaxSkyHeight = 0.57f;

// Quads the sprites' index buffer is first made for: more than a busy screen shows.
constexpr std::size_t kFirstSpriteIndexQuads = 2048;

// Locations 0 and 1 hold the mesh's position and normal. Initialise sets the divisors in one loop
// from this location to kInstanceMaterial, so the instance attributes must stay next to each
// other.
constexpr GLuint kInstanceModel = 2;  // four columns, 2 to 5
constexpr GLuint kInstanceColour = 6;
constexpr GLuint kInstanceMaterial = 7;

// The shape of an overlay quad: its picture, or the glyphs of its distance field.
float PictureShape(float glyphEdge) {
  // An edge level of 0.5 gives 3.5. A level of 0 or below means an ordinary picture.
  return glyphEdge > 0 ? kShapeGlyph + glyphEdge : kShapePicture;
}

// With a buffer bound, GL takes its pointer arguments as byte offsets into that buffer.
const void* ByteOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// GL records the attribute in the vertex array bound now, together with the buffer bound to
// GL_ARRAY_BUFFER now, so both must be bound before the call. T is the whole vertex or instance,
// and its size is the stride.
template <class T>
void SetVertexAttribute(GLuint index, int components, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(T), ByteOffset(offset));
}

// A new store for the buffer each time, so the GPU never waits on what it still draws from the
// old one. With the buffer bound to GL_ARRAY_BUFFER.
template <class T>
void Upload(const T* data, std::size_t count) {
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(T)), data, GL_STREAM_DRAW);
}

// Kept to a size GL ES 3 always offers.
constexpr int kMaxPictureSide = 2048;
// The browser's frame at its usual quality (multisampled, no alpha, no stencil): a software
// rasterizer (the browser's, without a GPU) builds its pipelines for each format and sample
// count, which cost the first picture 35 ms more in another format than in this one.
constexpr FramebufferFormat kPictureFormat{4, false, false};

// What a picture drawn inside a frame changes and gives back: the frame's target and viewport.
// Everything else the renderer sets afresh before each of its draws.
struct SavedTarget {
  // The draw and read targets are kept apart because GL ES 3 lets them differ.
  GLint drawFramebuffer = 0;
  GLint readFramebuffer = 0;
  GLint renderbuffer = 0;
  GLint pixelPackBuffer = 0;
  GLint viewport[4] = {};

  static SavedTarget Read() {
    SavedTarget saved;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &saved.drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &saved.readFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &saved.renderbuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &saved.pixelPackBuffer);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    return saved;
  }
  // The viewport goes back too, since Draw sets it to the size of the picture.
  void Restore() const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(pixelPackBuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  }
};

}  // namespace

// No GL is called here, so a renderer can be made before a context is current. A quad takes four
// vertices, so each sprite list has room for 512 quads before it grows.
Renderer::Renderer() {
  _items.reserve(1024);
  _gathered.reserve(1024);
  _instances.reserve(1024);
  _worldSprites.vertices.reserve(4 * 512);
  _worldSprites.runs.reserve(64);
  _screenSprites.vertices.reserve(4 * 512);
  _screenSprites.runs.reserve(64);
}

// The context must be current if any GL object was made. Before Initialise has run, the only
// objects there can be are the shaders and programs of StartShaders.
Renderer::~Renderer() {
  if (!_initialised) {
    for (const PendingProgram& pending : _pendingPrograms) {
      if (!_shadersStarted) break;  // nothing was made
      glDeleteShader(pending.vertex);
      glDeleteShader(pending.fragment);
      glDeleteProgram(pending.program);
    }
    return;
  }
  glDeleteProgram(_meshProgram);
  glDeleteProgram(_skyProgram);
  glDeleteProgram(_spriteProgram);
  glDeleteBuffers(kPrimitiveCount, _meshBuffers);
  glDeleteVertexArrays(kBatchKeys, _batchVertexArrays);
  glDeleteBuffers(kBatchKeys, _instanceBuffers);
  glDeleteVertexArrays(1, &_skyVertexArray);
  glDeleteVertexArrays(1, &_spriteVertexArray);
  glDeleteBuffers(1, &_spriteBuffer);
  glDeleteBuffers(1, &_spriteIndexBuffer);
  glDeleteTextures(1, &_whiteTexture);
  // The list is indexed by picture id, so ids that were never drawn leave a 0 in it, which GL
  // ignores.
  for (const PictureTexture& picture : _pictures) glDeleteTextures(1, &picture.texture);
  _pendingPictures.clear();  // while the context is current
}

// Calling it again does nothing, so Initialise may call it whether or not a front end did so
// earlier. Initialise finishes the programs by their place here: mesh, sky, sprite.
void Renderer::StartShaders() {
  if (_shadersStarted) return;
  _shadersStarted = true;
  _pendingPrograms[0] = StartProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
  _pendingPrograms[1] = StartProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  _pendingPrograms[2] = StartProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
}

// Unless the front end asked earlier, GL objects are made on the first frame, when its context
// is surely current.
bool Renderer::Initialise() {
  if (_initialised) return !_failed;
  // Set before the work, so it means tried rather than succeeded. A failure is then remembered in
  // _failed and not repeated, with its messages, on every frame.
  _initialised = true;
  StartShaders();
  _meshProgram = FinishProgram(_pendingPrograms[0]);
  _skyProgram = FinishProgram(_pendingPrograms[1]);
  _spriteProgram = FinishProgram(_pendingPrograms[2]);
  if (_meshProgram == 0 || _skyProgram == 0 || _spriteProgram == 0) {
    Log::Error("renderer: a shader program could not be built; nothing will be drawn");
    _failed = true;
    return false;
  }
  // GL gives -1 for a name the linked program does not use, and ignores values set at that
  // location.
  auto uniform = [](GLuint program, const char* name) {
    return Uniform(glGetUniformLocation(program, name));
  };
  // The uniforms are matched by place, not by name, so this order must follow the members of the
  // struct. The same holds for the two lists below.
  _meshUniforms = {
      uniform(_meshProgram, "u_viewProjection"), uniform(_meshProgram, "u_cameraPosition"),
      uniform(_meshProgram, "u_toLight"),        uniform(_meshProgram, "u_lightColour"),
      uniform(_meshProgram, "u_ambientColour"),  uniform(_meshProgram, "u_fogColour"),
      uniform(_meshProgram, "u_fogRange")};
  _skyUniforms = {uniform(_skyProgram, "u_inverseViewProjection"),
                  uniform(_skyProgram, "u_hasCamera"), uniform(_skyProgram, "u_fullHeight"),
                  uniform(_skyProgram, "u_topColour"), uniform(_skyProgram, "u_horizonColour")};
  _spriteUniforms = {
      uniform(_spriteProgram, "u_viewProjection"), uniform(_spriteProgram, "u_cameraPosition"),
      uniform(_spriteProgram, "u_picture"),        uniform(_spriteProgram, "u_glyphs"),
      uniform(_spriteProgram, "u_fogColour"),      uniform(_spriteProgram, "u_fogRange")};

  glGenBuffers(kPrimitiveCount, _meshBuffers);
  for (int i = 0; i < kPrimitiveCount; ++i) {
    const std::vector<MeshVertex> vertices = BuildPrimitive(static_cast<Primitive>(i));
    // DrawMeshRange needs the count later, and the vertices themselves are kept only by GL.
    _meshVertexCounts[i] = static_cast<GLsizei>(vertices.size());
    glBindBuffer(GL_ARRAY_BUFFER, _meshBuffers[i]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
  }
  glGenVertexArrays(kBatchKeys, _batchVertexArrays);
  glGenBuffers(kBatchKeys, _instanceBuffers);
  // A key is the primitive for opaque meshes and the primitive plus kPrimitiveCount for
  // see-through ones. A see-through sphere is 2 + 5 = 7, and 7 % 5 = 2 finds the sphere's vertices
  // again. Each key has its own instance buffer, recorded in its vertex array along with the mesh.
  for (int key = 0; key < kBatchKeys; ++key) {
    glBindVertexArray(_batchVertexArrays[key]);
    glBindBuffer(GL_ARRAY_BUFFER, _meshBuffers[key % kPrimitiveCount]);
    SetVertexAttribute<MeshVertex>(0, 3, offsetof(MeshVertex, position));
    SetVertexAttribute<MeshVertex>(1, 3, offsetof(MeshVertex, normal));
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffers[key]);
    // A matrix attribute takes one location for each column: column 2 goes to location 4 and
    // starts 32 bytes into the matrix.
    for (GLuint column = 0; column < 4; ++column) {
      SetVertexAttribute<Instance>(kInstanceModel + column, 4,
                                   offsetof(Instance, model) + column * sizeof(Vec4));
    }
    SetVertexAttribute<Instance>(kInstanceColour, 4, offsetof(Instance, colour));
    SetVertexAttribute<Instance>(kInstanceMaterial, 1, offsetof(Instance, material));
    // A divisor of 1 moves these attributes on once for each instance instead of once for each
    // vertex.
    for (GLuint attribute = kInstanceModel; attribute <= kInstanceMaterial; ++attribute) {
      glVertexAttribDivisor(attribute, 1);
    }
  }

  // It never gets any attributes. DrawSky draws three vertices with no buffer behind them, so the
  // shader has to place them by their number.
  glGenVertexArrays(1, &_skyVertexArray);

  glGenVertexArrays(1, &_spriteVertexArray);
  glGenBuffers(1, &_spriteBuffer);
  glGenBuffers(1, &_spriteIndexBuffer);
  glBindVertexArray(_spriteVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, _spriteBuffer);
  SetVertexAttribute<SpriteVertex>(0, 3, offsetof(SpriteVertex, position));
  SetVertexAttribute<SpriteVertex>(1, 2, offsetof(SpriteVertex, uv));
  SetVertexAttribute<SpriteVertex>(2, 4, offsetof(SpriteVertex, colour));
  SetVertexAttribute<SpriteVertex>(3, 1, offsetof(SpriteVertex, shape));
  // Unbound so that later attribute or index buffer calls do not change the sprites' vertex array
  // by accident.
  glBindVertexArray(0);

  // Set once: nothing else changes them.
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // outward triangles turn clockwise on screen in a left-handed view

  // This one white pixel is what Texture returns for id 0 and for pictures it cannot upload.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &_whiteTexture);
  glBindTexture(GL_TEXTURE_2D, _whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // GL holds on to an error until it is asked for, so one check at the end covers all the calls
  // above.
  if (glGetError() != GL_NO_ERROR) {
    Log::Error("renderer: GL reported an error while making its buffers; nothing will be drawn");
    _failed = true;
  }
  return !_failed;
}

// The names are set to 0 without being deleted: they mean nothing in a new context, where the same
// numbers may belong to other objects. Pending pictures stay in the list with their view and
// handler but without pixels, which is the mark RedrawPictures looks for. The next OnRender or
// DrawPicture initialises again.
void Renderer::ForgetContext() {
  for (PendingPicture& pending : _pendingPictures) {
    if (pending.pixels) pending.pixels->Forget();
    pending.pixels.reset();
  }
  _initialised = false;
  _failed = false;
  _shadersStarted = false;
  std::fill(std::begin(_pendingPrograms), std::end(_pendingPrograms), PendingProgram{});
  _meshProgram = _skyProgram = _spriteProgram = 0;
  std::fill(std::begin(_meshBuffers), std::end(_meshBuffers), 0u);
  std::fill(std::begin(_batchVertexArrays), std::end(_batchVertexArrays), 0u);
  std::fill(std::begin(_instanceBuffers), std::end(_instanceBuffers), 0u);
  _skyVertexArray = _spriteVertexArray = _spriteBuffer = _spriteIndexBuffer = _whiteTexture = 0;
  // Makes CoverSpriteIndices fill the new, empty index buffer. With the old count kept, it would
  // take the indices as already uploaded.
  _spriteIndexQuads = 0;
  _pictures.clear();
}

void Renderer::OnRender(Engine& engine) {
  _stats = {};
  if (_failed || (!_initialised && !Initialise())) return;
  // This comes first because DeliverPictures uses the pixels of the front entry without a null
  // check, and here every entry without pixels is either drawn again or dropped. Both run before
  // the size is checked, so pictures are delivered even while the screen has no size.
  RedrawPictures(engine);
  DeliverPictures();
  const int width = engine.GetInput().ScreenWidth();
  const int height = engine.GetInput().ScreenHeight();
  if (width <= 0 || height <= 0) return;
  Prepare(engine, width, height);
  Draw(width, height);
}

// The handler is not called from here: the copy of the pixels is queued, and a later
// DeliverPictures hands it over. When the result is false, `why` holds the reason and the handler
// is dropped without being called.
bool Renderer::DrawPicture(Engine& engine, const PictureView& view, int width, int height,
                           PictureReady ready, std::string& why) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    why = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
          " pixels cannot be drawn (at most " + std::to_string(kMaxPictureSide) + " a side)";
    return false;
  }
  if (_failed || (!_initialised && !Initialise())) {
    why = "the renderer could not make its GL resources";
    return false;
  }
  const SavedTarget frame = SavedTarget::Read();
  // PrepareScene resets the statistics and Draw adds to them, so the frame's own numbers are set
  // aside here.
  const RenderStats frameStats = _stats;
  // Not checked: asking GL waits for the GPU to catch up with the frames before (10 ms in the
  // browser), and this format at this size is one GL ES 3 must offer.
  Framebuffer target;
  target.Make(width, height, kPictureFormat);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const View eye =
      ViewFrom(view.position, view.rotation,
               PerspectiveMatrix(view.fieldOfView, aspect, view.nearPlane, view.farPlane));
  PrepareScene(engine, &eye);
  // After PrepareScene, which fills _lighting from the scene and would overwrite the caller's
  // choice.
  if (view.lighting) _lighting = *view.lighting;
  _screenSprites.vertices.clear();  // the screen's interface is not part of the scene
  _screenSprites.runs.clear();
  target.Bind();
  Draw(width, height);
  // GL cannot read pixels straight from a multisampled framebuffer, so the samples are merged
  // before the copy is queued.
  target.Resolve();
  // The view and size are stored with the pixels so that RedrawPictures can repeat the request if
  // the context is lost.
  _pendingPictures.push_back(
      {std::make_unique<PendingPixels>(target), std::move(ready), view, width, height});
  target.Free();  // GL keeps what the queued copy needs
  frame.Restore();
  _stats = frameStats;
  return true;
}

void Renderer::RedrawPictures(Engine& engine) {
  // The lost entries are moved out and erased before any is redrawn, because DrawPicture appends
  // to _pendingPictures and would upset a loop over it. A redrawn picture shows the scene as it is
  // now and joins the end of the list.
  std::vector<PendingPicture> lost;
  for (PendingPicture& pending : _pendingPictures) {
    if (!pending.pixels) lost.push_back(std::move(pending));
  }
  if (lost.empty()) return;
  std::erase_if(_pendingPictures, [](const PendingPicture& pending) { return !pending.pixels; });
  for (PendingPicture& picture : lost) {
    std::string why;
    if (!DrawPicture(engine, picture.view, picture.width, picture.height, std::move(picture.ready),
                     why)) {
      Log::Error(
          "renderer: a picture of the scene lost with the GL context cannot be drawn again: " +
          why);
    }
  }
}

// In order, and each taken off the list before it is handed over: a handler may ask for another.
void Renderer::DeliverPictures() {
  // Stops at the first picture that is not ready, even when a later one is, so the handlers run in
  // the order of the list.
  while (!_pendingPictures.empty() && _pendingPictures.front().pixels->Ready()) {
    PendingPicture done = std::move(_pendingPictures.front());
    _pendingPictures.erase(_pendingPictures.begin());
    Picture picture;
    if (!done.pixels->Take(picture)) {
      Log::Error("renderer: GL did not hand a picture of the scene back; it is not delivered");
      continue;
    }
    done.pixels.reset();
    done.ready(std::move(picture));
  }
}

// ---------------------------------------------------------------------------------------------
// Gathering, on the CPU

void Renderer::Prepare(Engine& engine, int width, int height) {
  const RenderLists* lists = RenderLists::Find(engine);
  const Camera* camera = lists != nullptr ? lists->MainCamera() : nullptr;
  if (camera != nullptr) {
    // The cast makes this a float division: 1920 by 1080 gives about 1.78, where whole numbers
    // would give 1.
    const View view = ViewFrom(camera->Object().Position(), camera->Object().Rotation(),
                               camera->ProjectionMatrix(static_cast<float>(width) / height));
    PrepareScene(engine, &view);
  } else {
    PrepareScene(engine, nullptr);
  }
  PrepareScreenQuads();
}

// Points pass through the view matrix first and the projection second. The axes are kept in world
// space: forward measures the depth of see-through meshes, and right and up turn particles towards
// the camera.
Renderer::View Renderer::ViewFrom(Vec3 position, Quat rotation, const Mat4& projection) {
  View view;
  view.viewProjection = projection * ViewMatrix(position, rotation);
  view.position = position;
  view.forward = rotation * kForward;
  view.right = rotation * kRight;
  view.up = rotation * kWorldUp;
  return view;
}

// Clears what the last gathering left even when there is no view, so Draw then shows only the sky
// and the screen's quads. Without a camera _view keeps its old values, so _hasCamera must be
// checked before it is used.
void Renderer::PrepareScene(Engine& engine, const View* view) {
  _stats = {};
  const RenderLists* lists = RenderLists::Find(engine);
  const RenderSettings* settings = lists != nullptr ? lists->Settings() : nullptr;
  _lighting = settings != nullptr ? settings->Values() : SceneLighting{};
  _overlay = engine.GetSystem<Overlay>();
  _hasCamera = view != nullptr && lists != nullptr;
  _items.clear();
  _instances.clear();
  _opaqueCount = 0;
  _worldSprites.vertices.clear();
  _worldSprites.runs.clear();
  if (!_hasCamera) return;
  _view = *view;
  PrepareMeshes(*lists);
  PrepareWorldSprites(*lists, engine.GetSystem<ParticleSystem>());
}

void Renderer::PrepareMeshes(const RenderLists& lists) {
  _gathered.clear();
  // Opaque items of each mesh, then the see-through ones.
  constexpr int kSeeThrough = kPrimitiveCount;
  // One count for each opaque primitive, 0 to 4, and a single one at index 5 shared by all
  // see-through meshes.
  std::size_t perKey[kSeeThrough + 1] = {};
  lists.Meshes().ForEach([&](const MeshRenderer& renderer) {
    if (!renderer.Drawable()) return;
    const bool seeThrough = renderer.GetMaterial() == Material::Transparent;
    const std::uint32_t key =
        (seeThrough ? kPrimitiveCount : 0) + static_cast<std::uint32_t>(renderer.GetPrimitive());
    // Only see-through meshes are drawn by their distance.
    const float depth =
        seeThrough ? glm::dot(renderer.Object().Position() - _view.position, _view.forward) : 0.0f;
    ++perKey[seeThrough ? kSeeThrough : key];
    // The third value is the mesh's place in creation order, which settles equal depths in the
    // sort below.
    _gathered.push_back({key, depth, static_cast<std::uint32_t>(_gathered.size()), &renderer});
  });
  // Opaque batches first, by mesh, each in creation order (a counting sort, as the meshes come
  // in that order); transparent ones last, from far to near so that each blends over what lies
  // behind it. Runs of one mesh still share a draw.
  std::size_t next[kSeeThrough + 1];
  std::size_t at = 0;
  // Turns the counts into the first place of each group. With 3 boxes, 2 spheres and 1 see-through
  // mesh, the groups start at 0, 3, 3, 5, 5 and 5.
  for (int key = 0; key <= kSeeThrough; ++key) {
    next[key] = at;
    at += perKey[key];
  }
  _items.resize(_gathered.size());
  for (const MeshItem& item : _gathered) {
    // The minimum folds the see-through keys, 5 and up, into the last group. The increment moves
    // the group's place on for its next item.
    _items[next[std::min<std::uint32_t>(item.key, kSeeThrough)]++] = item;
  }
  const auto transparent = _items.end() - static_cast<std::ptrdiff_t>(perKey[kSeeThrough]);
  // std::sort does not keep equal items in order, so without the second comparison meshes of equal
  // depth could swap places from frame to frame.
  std::sort(transparent, _items.end(), [](const MeshItem& a, const MeshItem& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  _opaqueCount = static_cast<std::size_t>(transparent - _items.begin());
  // Filled only now that the order is final: DrawMeshRange uses one index for both an item and its
  // instance.
  for (const MeshItem& item : _items) {
    _instances.push_back({item.renderer->Object().LocalToWorld(), item.renderer->Colour(),
                          static_cast<float>(item.renderer->GetMaterial())});
  }
  _stats.meshInstances = static_cast<int>(_instances.size());
}

// Adds a quad to the last run if their textures agree, and otherwise starts a new run. A run has
// one place for a picture and one for a glyph atlas, each open until a quad needs it. Picture 3, a
// plain quad, glyphs from atlas 7 and picture 3 again make one run, and picture 4 then starts
// another. Earlier runs are never reopened, which keeps the quads in the order they were added.
void Renderer::AddQuad(SpriteBatch& batch, const Vec3 (&corners)[4], Vec2 uvMin, Vec2 uvMax,
                       const Vec4& colour, float shape, std::uint32_t picture) {
  // The plain white picture is the quad's colour alone, which needs no texture.
  if (shape == kShapePicture && picture == 0) shape = kShapePlain;
  const std::uint32_t shown = shape == kShapePicture ? picture : kAnyPicture;
  const std::uint32_t glyphs = shape >= kShapeGlyph ? picture : kAnyPicture;
  auto fits = [](std::uint32_t held, std::uint32_t wanted) {
    return wanted == kAnyPicture || held == kAnyPicture || held == wanted;
  };
  if (batch.runs.empty() || !fits(batch.runs.back().picture, shown) ||
      !fits(batch.runs.back().glyphs, glyphs)) {
    // The vertices of this quad are not added yet, so the division gives its own index as the
    // run's first quad.
    batch.runs.push_back({kAnyPicture, kAnyPicture, batch.vertices.size() / 4, 0});
  }
  SpriteRun& run = batch.runs.back();
  if (shown != kAnyPicture) run.picture = shown;
  if (glyphs != kAnyPicture) run.glyphs = glyphs;
  // Corners go around the quad from the one at uvMin (top left) through the one at
  // (uvMax.x, uvMin.y).
  const std::size_t at = batch.vertices.size();
  batch.vertices.resize(at + 4);
  SpriteVertex* vertex = &batch.vertices[at];
  vertex[0] = {corners[0], uvMin, colour, shape};
  vertex[1] = {corners[1], {uvMax.x, uvMin.y}, colour, shape};
  vertex[2] = {corners[2], uvMax, colour, shape};
  vertex[3] = {corners[3], {uvMin.x, uvMax.y}, colour, shape};
  ++run.quads;
  ++_stats.quads;
}

// Overlay quads come first, then lines, then particles. They are not sorted by distance and are
// drawn without writing depth, so where they overlap the later one blends over the earlier.
void Renderer::PrepareWorldSprites(const RenderLists& lists, const ParticleSystem* particles) {
  if (_overlay != nullptr) {
    for (const WorldQuad& quad : _overlay->WorldQuads()) {
      const Mat4& m = quad.transform;
      const Vec3 corners[4] = {Vec3(m * Vec4(-0.5f, 0.5f, 0, 1)), Vec3(m * Vec4(0.5f, 0.5f, 0, 1)),
                               Vec3(m * Vec4(0.5f, -0.5f, 0, 1)),
                               Vec3(m * Vec4(-0.5f, -0.5f, 0, 1))};
      AddQuad(_worldSprites, corners, quad.uvMin, quad.uvMax, quad.colour,
              PictureShape(quad.glyphEdge), quad.picture);
    }
  }

  // A line is a strip across its length, turned about the line to face the camera.
  lists.Lines().ForEach([&](const LineRenderer& line) {
    if (!line.Visible()) return;
    const Vec3 along = line.End() - line.Start();
    // Perpendicular both to the line and to the direction from its middle to the camera, so the
    // strip shows its full width.
    const Vec3 across = glm::cross(along, _view.position - (line.Start() + line.End()) * 0.5f);
    const float length = glm::length(across);
    // Written as a negated comparison so that a length that is not a number is skipped as well.
    if (!(length > 1e-6f)) return;  // no length, or seen end on
    // Dividing by the length leaves a vector of half the width: 0.25 wide gives 0.125 to either
    // side.
    const Vec3 side = across * (0.5f * line.Width() / length);
    const Vec3 corners[4] = {line.Start() - side, line.End() - side, line.End() + side,
                             line.Start() + side};
    AddQuad(_worldSprites, corners, Vec2(0.0f), Vec2(1.0f), line.Colour(), kShapeLine, 0);
  });

  if (particles == nullptr) return;
  particles->Effects().ForEach([&](const ParticleEffect& effect) {
    for (const Particle& particle : effect.Particles()) {
      const float half = 0.5f * effect.SizeAt(particle.age);
      // Built on the camera's own axes, so each square lies parallel to the screen. A size of 0.4
      // puts its edges 0.2 from the particle's position.
      const Vec3 right = _view.right * half, up = _view.up * half;
      const Vec3 corners[4] = {particle.position - right + up, particle.position + right + up,
                               particle.position + right - up, particle.position - right - up};
      AddQuad(_worldSprites, corners, Vec2(0.0f), Vec2(1.0f), effect.ColourAt(particle.age),
              kShapeParticle, 0);
    }
  });
}

// Must follow PrepareScene, which finds the overlay and resets the quad count that AddQuad raises.
void Renderer::PrepareScreenQuads() {
  _screenSprites.vertices.clear();
  _screenSprites.runs.clear();
  if (_overlay == nullptr) return;
  for (const ScreenQuad& quad : _overlay->ScreenQuads()) {
    // Screen y goes up, so the top left corner, where uvMin belongs, has the smallest x and the
    // largest y. A quad from (10, 20) to (110, 60) starts at (10, 60).
    const Vec3 corners[4] = {{quad.min.x, quad.max.y, 0},
                             {quad.max.x, quad.max.y, 0},
                             {quad.max.x, quad.min.y, 0},
                             {quad.min.x, quad.min.y, 0}};
    AddQuad(_screenSprites, corners, quad.uvMin, quad.uvMax, quad.colour,
            PictureShape(quad.glyphEdge), quad.picture);
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Renderer::Draw(int width, int height) {
  // Initialise and others bind objects without telling _gl, so what it remembers may no longer be
  // true.
  _gl.Forget();
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask: with writing off, the depth of the last frame would stay.
  _gl.DepthMask(true);
  glClearColor(_lighting.skyHorizonColour.x, _lighting.skyHorizonColour.y,
               _lighting.skyHorizonColour.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawSky();
  const PictureStore* pictures = _overlay != nullptr ? &_overlay->Pictures() : nullptr;
  if (_hasCamera) {
    DrawMeshes();
    // DrawMeshes returns early when there are no meshes, so the test is switched on here too.
    // Meshes then hide the sprites behind them, while sprites, which write no depth, do not cut
    // holes in each other.
    _gl.Set(GlState::kDepthTest, true);
    _gl.DepthMask(false);
    DrawSprites(_worldSprites, pictures, _view.viewProjection, _view.position,
                Vec2(_lighting.fogStart, _lighting.fogEnd), Vec3(_lighting.fogColour));
    _gl.DepthMask(true);
  }
  _gl.Set(GlState::kDepthTest, false);
  // Maps pixels to GL's range of -1 to 1 with the origin at the bottom left: on a screen of 800 by
  // 600, (400, 300) lands in the middle.
  const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
  DrawSprites(_screenSprites, pictures, pixels, Vec3(0.0f), kNoFog, Vec3(0.0f));
  _gl.BindVertexArray(0);
}

// Drawn first, and with the depth test off GL writes no depth either, so everything drawn later
// can cover the sky.
void Renderer::DrawSky() {
  _gl.Set(GlState::kDepthTest, false);
  _gl.Set(GlState::kBlend, false);
  _gl.Set(GlState::kCullFace, false);
  _gl.UseProgram(_skyProgram);
  const Mat4 inverse = _hasCamera ? glm::inverse(_view.viewProjection) : Mat4(1.0f);
  _skyUniforms.inverseViewProjection.Set(inverse);
  _skyUniforms.hasCamera.Set(_hasCamera ? 1 : 0);
  // The height of the ray through the top middle of the screen.
  const Vec4 topNear = inverse * Vec4(0, 1, -1, 1), topFar = inverse * Vec4(0, 1, 1, 1);
  // The points on the near and far planes are divided by w before they are subtracted, which gives
  // the ray in world space. Without a camera the identity matrix gives (0, 0, 2), whose height of
  // 0 is clamped to 0.05 below.
  const Vec3 topRay = Vec3(topFar) / topFar.w - Vec3(topNear) / topNear.w;
  const float topHeight = glm::length(topRay) > 0 ? glm::normalize(topRay).y : 1.0f;
  _skyUniforms.fullHeight.Set(std::clamp(topHeight, kMinSkyHeight, kMaxSkyHeight));
  _skyUniforms.topColour.Set(Vec3(_lighting.skyTopColour));
  _skyUniforms.horizonColour.Set(Vec3(_lighting.skyHorizonColour));
  _gl.BindVertexArray(_skyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  CountDraw();
}

void Renderer::DrawMeshes() {
  if (_items.empty()) return;
  _gl.UseProgram(_meshProgram);
  _meshUniforms.viewProjection.Set(_view.viewProjection);
  _meshUniforms.cameraPosition.Set(_view.position);
  // Normalising a direction of zero length would give values that are not numbers, so a zero
  // vector is passed instead.
  const Vec3 toLight = glm::length(_lighting.lightDirection) > 0
                           ? -glm::normalize(_lighting.lightDirection)
                           : Vec3(0.0f);
  _meshUniforms.toLight.Set(toLight);
  _meshUniforms.lightColour.Set(Vec3(_lighting.lightColour * _lighting.lightIntensity));
  _meshUniforms.ambientColour.Set(Vec3(_lighting.ambientColour * _lighting.ambientIntensity));
  _meshUniforms.fogColour.Set(Vec3(_lighting.fogColour));
  _meshUniforms.fogRange.Set(Vec2(_lighting.fogStart, _lighting.fogEnd));

  _gl.Set(GlState::kDepthTest, true);
  _gl.Set(GlState::kCullFace, true);
  _gl.DepthMask(true);
  _gl.Set(GlState::kBlend, false);
  DrawMeshRange(0, _opaqueCount);

  // See-through meshes are still tested against the opaque ones but leave the depth alone, so one
  // does not remove another that it should blend with.
  _gl.DepthMask(false);
  _gl.Set(GlState::kBlend, true);
  _gl.BlendOver();
  DrawMeshRange(_opaqueCount, _items.size());
}

// Draws the items in [begin, end), whose instances have the same places, one draw per run of
// the same key.
void Renderer::DrawMeshRange(std::size_t begin, std::size_t end) {
  // Keys 0 0 0 2 2 take two draws, of 3 and 2 instances. See-through items are ordered by depth,
  // so their keys may alternate: 5 7 5 takes three.
  for (std::size_t run = begin; run < end;) {
    std::size_t runEnd = run + 1;
    while (runEnd < end && _items[runEnd].key == _items[run].key) ++runEnd;
    const std::uint32_t key = _items[run].key;
    _gl.BindVertexArray(_batchVertexArrays[key]);
    // The vertex array remembers which buffer its attributes read, but not the GL_ARRAY_BUFFER
    // binding that Upload writes through, so the buffer is bound separately.
    _gl.BindArrayBuffer(_instanceBuffers[key]);
    Upload(&_instances[run], runEnd - run);
    glDrawArraysInstanced(GL_TRIANGLES, 0, _meshVertexCounts[key % kPrimitiveCount],
                          static_cast<GLsizei>(runEnd - run));
    CountDraw();
    run = runEnd;
  }
}

void Renderer::DrawSprites(const SpriteBatch& batch, const PictureStore* pictures,
                           const Mat4& viewProjection, const Vec3& cameraPosition, Vec2 fogRange,
                           const Vec3& fogColour) {
  if (batch.vertices.empty()) return;
  _gl.Set(GlState::kCullFace, false);
  _gl.Set(GlState::kBlend, true);
  _gl.BlendOver();
  _gl.UseProgram(_spriteProgram);
  _spriteUniforms.viewProjection.Set(viewProjection);
  _spriteUniforms.cameraPosition.Set(cameraPosition);
  // These are texture units, not texture names, and must match the units given to BindPicture
  // below.
  _spriteUniforms.picture.Set(0);
  _spriteUniforms.glyphs.Set(1);
  _spriteUniforms.fogColour.Set(fogColour);
  _spriteUniforms.fogRange.Set(fogRange);
  _gl.BindVertexArray(_spriteVertexArray);
  _gl.BindArrayBuffer(_spriteBuffer);
  Upload(batch.vertices.data(), batch.vertices.size());
  // Only after the sprites' vertex array is bound, because an index buffer is attached to
  // whichever vertex array is bound at the time.
  CoverSpriteIndices(batch.vertices.size() / 4);
  // A unit no quad of a run reads keeps what it holds; the first run gives each unit a texture.
  for (const SpriteRun& run : batch.runs) {
    const bool first = &run == batch.runs.data();
    if (run.picture != kAnyPicture || first) BindPicture(0, pictures, run.picture);
    if (run.glyphs != kAnyPicture || first) BindPicture(1, pictures, run.glyphs);
    // Two triangles take six indices, so a run that starts at quad 10 begins at index 60, which is
    // byte 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                   ByteOffset(run.firstQuad * 6 * sizeof(GLuint)));
    CountDraw();
  }
}

void Renderer::CoverSpriteIndices(std::size_t quads) {
  if (quads <= _spriteIndexQuads) return;
  // At least doubling keeps a slowly growing count from rebuilding the buffer each time. The first
  // call makes room for 2048 quads, 3000 quads then raise it to 4096, and 10000 raise it to
  // exactly 10000.
  _spriteIndexQuads = std::max({quads, 2 * _spriteIndexQuads, kFirstSpriteIndexQuads});
  std::vector<GLuint> indices;
  indices.reserve(_spriteIndexQuads * 6);
  for (std::size_t quad = 0; quad < _spriteIndexQuads; ++quad) {
    // Quad 2 owns vertices 8 to 11 and gets the indices 8, 9, 10 and 8, 10, 11. The pattern does
    // not depend on what is drawn, so one buffer serves both sprite batches.
    const auto first = static_cast<GLuint>(quad * 4);
    for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + corner);
  }
  // The vertex array keeps the index buffer it was bound with.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _spriteIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
               indices.data(), GL_STATIC_DRAW);
}

void Renderer::BindPicture(GLuint unit, const PictureStore* pictures, std::uint32_t id) {
  // Texture runs first and may upload on this same unit, which leaves the other unit's texture in
  // place for the run.
  _gl.BindTexture(unit, Texture(unit, pictures, id));
}

// A picture's texture, uploaded (on the given unit) when first met and again whenever its
// revision changes.
GLuint Renderer::Texture(GLuint unit, const PictureStore* pictures, std::uint32_t id) {
  if (id == 0 || id == kAnyPicture) return _whiteTexture;
  const Picture* picture = pictures != nullptr ? pictures->Get(id) : nullptr;
  // GL reads width * height * 4 bytes from the pointer it is given, so a shorter list would be
  // read past its end. A picture of 2 by 3 needs 24 bytes.
  const bool sound = picture != nullptr && picture->width > 0 && picture->height > 0 &&
                     picture->rgba.size() == static_cast<std::size_t>(picture->width) *
                                                 static_cast<std::size_t>(picture->height) * 4;
  if (!sound) {
    // Each id is reported once, not on every frame. The picture itself is checked each time, so it
    // is drawn as soon as its pixels fit its size.
    if (std::find(_missingPictures.begin(), _missingPictures.end(), id) == _missingPictures.end()) {
      _missingPictures.push_back(id);
      Log::Error("renderer: picture " + std::to_string(id) +
                 (picture == nullptr ? " is not in the overlay's picture store"
                                     : " has a size that does not match its pixels") +
                 "; its quads are drawn plain");
    }
    return _whiteTexture;
  }
  if (_pictures.size() <= id) _pictures.resize(id + 1);
  // Taken after the resize, which may move the entries.
  PictureTexture& entry = _pictures[id];
  const std::uint32_t revision = pictures->Revision(id);
  if (entry.texture != 0 && entry.revision == revision) return entry.texture;
  if (entry.texture == 0) glGenTextures(1, &entry.texture);
  entry.revision = revision;
  _gl.EditTexture(unit, entry.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up from the top, so uv (0, 0) lands on the picture's top left as the overlay says.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture->width, picture->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture->rgba.data());
  // GL's default filter reads smaller mipmap levels, and only level 0 is uploaded, so a larger
  // picture would count as incomplete and not show.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // With GL's default of repeating, linear filtering would mix colours from the opposite side into
  // the picture's edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return entry.texture;
}

}  // namespace engine
