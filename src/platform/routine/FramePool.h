#pragma once
// Recycled memory for coroutine frames, so that starting a routine during play never touches
// the heap once the pool has warmed up. Frames are grouped in power-of-two size classes; a
// released frame goes back to the free list of its class, and an empty class grows by as many
// frames as it has, in one block. Frames larger than the biggest class come from the heap.

#include <cstddef>

namespace engine {

class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Release(void* frame, std::size_t size);

  // Heap allocations made for frames so far (a class's blocks, oversized frames), for the
  // benchmarks.
  static std::size_t HeapAllocations();
};

}  // namespace engine
