#include "platform/routine/FramePool.h"

#include <new>

namespace engine {

namespace {

constexpr std::size_t kSmallestClass = 64;
constexpr int kClassCount = 7;  // 64 .. 4096 bytes

struct FreeFrame {
  FreeFrame* next;
};

FreeFrame* gFreeLists[kClassCount] = {};
std::size_t gHeapAllocations = 0;

int ClassOf(std::size_t size) {
  std::size_t classSize = kSmallestClass;
  for (int index = 0; index < kClassCount; ++index, classSize *= 2) {
    if (size <= classSize) return index;
  }
  return -1;
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
  const int sizeClass = ClassOf(size);
  if (sizeClass >= 0 && gFreeLists[sizeClass] != nullptr) {
    FreeFrame* frame = gFreeLists[sizeClass];
    gFreeLists[sizeClass] = frame->next;
    return frame;
  }
  ++gHeapAllocations;
  const std::size_t bytes = sizeClass >= 0 ? kSmallestClass << sizeClass : size;
  return ::operator new(bytes);
}

void FramePool::Release(void* frame, std::size_t size) {
  const int sizeClass = ClassOf(size);
  if (sizeClass < 0) {
    ::operator delete(frame);
    return;
  }
  auto* free = static_cast<FreeFrame*>(frame);
  free->next = gFreeLists[sizeClass];
  gFreeLists[sizeClass] = free;
}

std::size_t FramePool::HeapAllocations() {
  return gHeapAllocations;
}

}  // namespace engine
