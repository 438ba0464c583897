#pragma once
// A fixed-size array of plain values that starts as all zero bytes, taken
// straight from the system as fresh pages; large ones are asked to use huge
// pages, which makes building and probing a big index much cheaper.

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace rowstack {

// Zeroed memory of at least `bytes`; `mapped` tells release how it was taken
// (0 for the heap). Nothing when there is no memory.
void* allocate_zeroed_pages(std::size_t bytes, std::size_t& mapped);
void release_zeroed_pages(void* pages, std::size_t mapped);

template <typename T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  ZeroedArray() = default;
  explicit ZeroedArray(std::size_t size) { reset(size); }
  ~ZeroedArray() { release(); }
  ZeroedArray(const ZeroedArray&) = delete;
  ZeroedArray& operator=(const ZeroedArray&) = delete;
  ZeroedArray(ZeroedArray&& other) noexcept { swap(other); }
  ZeroedArray& operator=(ZeroedArray&& other) noexcept {
    ZeroedArray gone(std::move(other));
    swap(gone);
    return *this;
  }

  // `size` zeroed entries in place of the old ones (none when it fails).
  void reset(std::size_t size) {
    release();
    if (size == 0) return;
    data_ = static_cast<T*>(allocate_zeroed_pages(size * sizeof(T), mapped_));
    size_ = data_ != nullptr ? size : 0;
  }
  // Keeps the first `keep` entries and zeroes the rest up to `size`.
  void resize_keeping(std::size_t size, std::size_t keep) {
    ZeroedArray bigger(size);
    if (bigger.size_ < size) return;
    if (keep > 0) std::memcpy(bigger.data_, data_, keep * sizeof(T));
    swap(bigger);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_; }

 private:
  void release() {
    if (data_ != nullptr) release_zeroed_pages(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
  }
  void swap(ZeroedArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;
};

}  // namespace rowstack
