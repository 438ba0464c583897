/*
 * Backs the global operator new and delete with malloc and free, so that a test can make a chosen
 * allocation throw. Each operator new here goes through one function, which counts the call and,
 * while a countdown is armed, takes one off it. The call that finds the countdown at 0 throws
 * instead of allocating. The state is shared by all threads.
 */
#include "tests/support/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace rowstack::testing {

namespace {

std::atomic<std::uint64_t> made{0};
// Allocations to let through before the failing one; -1 when none is asked.
std::atomic<std::int64_t> left{-1};
std::atomic<bool> struck{false};
Thrown what = Thrown::bad_alloc;
bool others_only = false;
std::thread::id asker;

// The countdown is already -1 here, so memory taken for an exception's text cannot strike again.
void strike() {
  struct NotAnException {};
  switch (what) {
    case Thrown::bad_alloc:
      throw std::bad_alloc();
    case Thrown::length_error:
      throw std::length_error("a length beyond the limit");
    case Thrown::system_error:
      throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    case Thrown::not_an_exception:
      throw NotAnException{};
  }
}

void* allocate(std::size_t size) {
  made.fetch_add(1, std::memory_order_relaxed);
  if (left.load(std::memory_order_acquire) >= 0 && !(others_only && std::this_thread::get_id() == asker)) {
    // With 2 skipped, left goes 2, 1, 0 and the third call throws, leaving -1. A failed exchange
    // reloads now, so only one thread can take the 0.
    for (std::int64_t now = left.load(); now >= 0;) {
      if (!left.compare_exchange_weak(now, now - 1)) continue;
      if (now == 0) {
        struck = true;
        strike();
      }
      break;
    }
  }
  // malloc(0) may return null, which would pass for a failure.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void fail_allocation(std::uint64_t skipped, Thrown thrown, bool other_threads) {
  what = thrown;
  others_only = other_threads;
  asker = std::this_thread::get_id();
  struck = false;
  // Stored last: a thread that sees the countdown armed also sees the plain variables set above.
  left.store(static_cast<std::int64_t>(skipped), std::memory_order_release);
}

// Leaves struck as it is, so allocation_failed() still answers afterwards.
void cancel_failing_allocation() { left.store(-1, std::memory_order_release); }

bool allocation_failed() { return struck; }

std::uint64_t allocations() { return made.load(std::memory_order_relaxed); }

}  // namespace rowstack::testing

// Every form that a sanitizer's runtime would otherwise pair with its own:
// what these allocate, they free.
void* operator new(std::size_t size) { return rowstack::testing::allocate(size); }
void* operator new[](std::size_t size) { return rowstack::testing::allocate(size); }
// Whatever was asked to be thrown, the caller sees only a null pointer.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return rowstack::testing::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return rowstack::testing::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
