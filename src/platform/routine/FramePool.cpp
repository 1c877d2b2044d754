#include "platform/routine/FramePool.h"

#include <new>

namespace engine {

namespace {

constexpr std::size_t kSmallestClass = 64;
constexpr int kClassCount = 7;  // 64 .. 4096 bytes
constexpr std::size_t kSmallestRefill = 8;
constexpr std::size_t kReadyFrames = 32;  // every class's first block: about 260 KB in all

struct FreeFrame {
  FreeFrame* next;
};

struct SizeClass {
  FreeFrame* free = nullptr;
  std::size_t frames = 0;  // every frame of the class, handed out or free
};

SizeClass gClasses[kClassCount];
std::size_t gHeapAllocations = 0;
bool gReady = false;

int ClassOf(std::size_t size) {
  std::size_t classSize = kSmallestClass;
  for (int index = 0; index < kClassCount; ++index, classSize *= 2) {
    if (size <= classSize) return index;
  }
  return -1;
}

// An empty class doubles in one heap block. Routines of different lengths that share a class
// drift in and out of phase, so the number alive at once creeps up for a long time after
// warm-up; growing by frames one at a time would touch the heap at every new peak. Blocks are
// never given back: frames only move between the class's free list and its routines.
void Refill(SizeClass& sizeClass, std::size_t frameBytes, std::size_t atLeast = kSmallestRefill) {
  const std::size_t count = sizeClass.frames < atLeast ? atLeast : sizeClass.frames;
  auto* block = static_cast<std::byte*>(::operator new(count* frameBytes));
  ++gHeapAllocations;
  for (std::size_t i = 0; i < count; ++i) {
    auto* frame = reinterpret_cast<FreeFrame*>(block + i * frameBytes);
    frame->next = sizeClass.free;
    sizeClass.free = frame;
  }
  sizeClass.frames += count;
}

}  // namespace

// The first frame taken readies every class, so that the first routine of a size not seen
// before (a camera move at the first upgrade, a compiler that lays frames out otherwise) finds
// its class warm in play too.
void* FramePool::Allocate(std::size_t size) {
  if (!gReady) {
    gReady = true;
    for (int index = 0; index < kClassCount; ++index) {
      if (gClasses[index].free == nullptr) {
        Refill(gClasses[index], kSmallestClass << index, kReadyFrames);
      }
    }
  }
  const int index = ClassOf(size);
  if (index < 0) {
    ++gHeapAllocations;
    return ::operator new(size);
  }
  SizeClass& sizeClass = gClasses[index];
  if (sizeClass.free == nullptr) Refill(sizeClass, kSmallestClass << index);
  FreeFrame* frame = sizeClass.free;
  sizeClass.free = frame->next;
  return frame;
}

void FramePool::Release(void* frame, std::size_t size) {
  const int index = ClassOf(size);
  if (index < 0) {
    ::operator delete(frame);
    return;
  }
  auto* free = static_cast<FreeFrame*>(frame);
  free->next = gClasses[index].free;
  gClasses[index].free = free;
}

std::size_t FramePool::HeapAllocations() {
  return gHeapAllocations;
}

}  // namespace engine
