// The strips' zlib stream: workers filter and compress strips ahead of the writer in a bounded
// window; every strip but the last loses its final-block flag and gains an aligning stored block.
#include "image/zlib_strips.h"

#include "image/deflate_blocks.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

namespace glintara {
namespace {

// A strip's compressed bytes, with room before them for the stream's header and after them
// for the join and the check. Its storage is left uninitialised: only the pages written count.
class PackedBytes {
 public:
  static constexpr std::size_t kRoomBefore = 2, kRoomAfter = 16;

  // Makes room for `size` bytes at Data() and forgets what was there.
  void Reset(std::size_t size) {
    if (capacity_ < kRoomBefore + size + kRoomAfter) {
      capacity_ = kRoomBefore + size + kRoomAfter;
      storage_.reset(new std::uint8_t[capacity_]);
    }
    begin_ = end_ = kRoomBefore;
  }
  std::uint8_t* Data() { return storage_.get() + begin_; }
  std::size_t Size() const { return end_ - begin_; }
  void Resize(std::size_t size) {
    assert(begin_ + size <= capacity_);
    end_ = begin_ + size;
  }
  void PushBack(std::uint8_t byte) {
    assert(end_ < capacity_);
    storage_[end_++] = byte;
  }
  void PushFront(std::uint8_t first, std::uint8_t second) {
    assert(begin_ >= 2);
    begin_ -= 2;
    storage_[begin_] = first;
    storage_[begin_ + 1] = second;
  }

 private:
  std::unique_ptr<std::uint8_t[]> storage_;
  std::size_t capacity_ = 0, begin_ = 0, end_ = 0;
};

struct Slot {
  std::vector<std::uint8_t> raw;
  PackedBytes packed;
  std::uint32_t adler = 1;
  std::size_t rawSize = 0;
  bool ready = false;  // under the mutex: packed, and not yet written
};

struct CompressorRelease {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorRelease>;

// Turns the complete raw deflate stream in `bytes` into a piece that other pieces may follow:
// the final-block flag of its last block cleared, then an empty stored block that ends on a
// byte boundary. False when the bytes are no complete deflate stream (never, from libdeflate).
bool MakeJoinable(PackedBytes& bytes) {
  TLastBlock last;
  if (!FindLastBlock(bytes.Data(), bytes.Size(), last)) return false;
  bytes.Data()[last.header / 8] &= static_cast<std::uint8_t>(~(1u << (last.header % 8)));
  const std::uint64_t padding = bytes.Size() * 8 - last.end;  // bits after the end in its byte
  if (padding > 0) bytes.Data()[bytes.Size() - 1] &= static_cast<std::uint8_t>((1u << (8 - padding)) - 1);
  if (padding < 3) bytes.PushBack(0);  // room for the stored block's 3 header bits
  for (const std::uint8_t b : {0x00, 0x00, 0xFF, 0xFF}) bytes.PushBack(b);  // length 0, and its complement
  return true;
}

// Makes and compresses one strip into its slot; a strip that others follow is made joinable.
class StripPacker {
 public:
  explicit StripPacker(int level) : compressor_(libdeflate_alloc_compressor(level)) {
    if (!compressor_) throw std::bad_alloc();
  }

  void Pack(const StripMaker& makeStrip, int index, bool last, Slot& slot) {
    makeStrip(index, slot.raw);
    slot.rawSize = slot.raw.size();
    slot.adler = static_cast<std::uint32_t>(libdeflate_adler32(1, slot.raw.data(), slot.raw.size()));
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor_.get(), slot.raw.size());
    slot.packed.Reset(bound);
    const std::size_t size =
        libdeflate_deflate_compress(compressor_.get(), slot.raw.data(), slot.raw.size(), slot.packed.Data(), bound);
    assert(size > 0);
    slot.packed.Resize(size);
    if (!last && !MakeJoinable(slot.packed)) throw std::logic_error("a compressed strip could not be joined");
  }

 private:
  Compressor compressor_;
};

// Hands one strip's bytes to emit, the zlib header before the first and the check after the last.
class StreamWriter {
 public:
  explicit StreamWriter(const StreamPiece& emit) : emit_(emit) {}

  void Write(Slot& slot, bool first, bool last) {
    if (first) {
      const std::uint8_t header[2] = {0x78, 0x5E};  // deflate, 32 KiB window, check bits
      slot.packed.PushFront(header[0], header[1]);
    }
    adler_ = static_cast<std::uint32_t>(adler32_combine(adler_, slot.adler, static_cast<z_off_t>(slot.rawSize)));
    if (last) {
      for (const int shift : {24, 16, 8, 0}) slot.packed.PushBack(static_cast<std::uint8_t>(adler_ >> shift));
    }
    emit_(slot.packed.Data(), slot.packed.Size());
  }

 private:
  const StreamPiece& emit_;
  std::uint32_t adler_ = 1;
};

}  // namespace

void CompressStrips(int count, int level, const StripMaker& makeStrip, const StreamPiece& emit) {
  assert(count >= 1 && level >= 1 && level <= 12);
  StreamWriter writer(emit);
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(count, 16));
  if (threads == 1) {
    StripPacker packer(level);
    Slot slot;
    for (int index = 0; index < count; ++index) {
      packer.Pack(makeStrip, index, index + 1 == count, slot);
      writer.Write(slot, index == 0, index + 1 == count);
    }
    return;
  }

  const int window = threads + 2;  // strips made but not yet written
  std::vector<Slot> slots(static_cast<std::size_t>(window));
  std::mutex mutex;
  std::condition_variable changed;
  int written = 0;                // strips handed to emit, under mutex
  std::atomic<int> next{0};       // the next strip a worker takes
  bool stop = false;              // under mutex
  std::exception_ptr failure;     // a worker's, under mutex

  const auto work = [&] {
    try {
      StripPacker packer(level);
      for (int index; (index = next++) < count;) {
        Slot& slot = slots[static_cast<std::size_t>(index % window)];
        {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return stop || index < written + window; });
          if (stop) return;
        }
        packer.Pack(makeStrip, index, index + 1 == count, slot);
        std::lock_guard lock(mutex);
        slot.ready = true;
        changed.notify_all();
      }
    } catch (...) {
      std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      stop = true;
      changed.notify_all();
    }
  };

  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) workers.emplace_back(work);
  std::exception_ptr emitFailure;
  try {
    for (int index = 0; index < count; ++index) {
      Slot& slot = slots[static_cast<std::size_t>(index % window)];
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return slot.ready || failure; });
        if (!slot.ready) break;
      }
      writer.Write(slot, index == 0, index + 1 == count);
      std::lock_guard lock(mutex);
      slot.ready = false;
      ++written;
      changed.notify_all();
    }
  } catch (...) {
    emitFailure = std::current_exception();
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
    changed.notify_all();
  }
  for (std::thread& worker : workers) worker.join();
  if (emitFailure) std::rethrow_exception(emitFailure);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace glintara
