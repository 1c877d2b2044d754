#pragma once
// Recycled memory for coroutine frames, so that starting a routine during play never touches
// the heap once the pool has warmed up. Frames are grouped in power-of-two size classes; a
// released frame goes back to the free list of its class. Frames larger than the biggest class
// come from the heap.

#include <cstddef>

namespace engine {

class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Release(void* frame, std::size_t size);

  // Frames handed out from the heap so far (warm-up and oversized ones), for the benchmarks.
  static std::size_t HeapAllocations();
};

}  // namespace engine
