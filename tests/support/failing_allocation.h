#pragma once
// One allocation made to fail on purpose. The test programs that link
// failing_allocation.cpp have its global operator new, which counts every
// allocation and throws at the one it is told of; untold, it allocates as
// the standard one does. The shipped programs never link it.

#include <cstdint>

namespace rowstack::testing {

// What the failing allocation throws: the allocator's own failure, or what
// other code could throw in the middle of the game.
enum class Thrown { bad_alloc, length_error, system_error, not_an_exception };

// The allocation after the next `skipped` throws `thrown`, once. With
// `other_threads`, only allocations on threads other than the caller's are
// counted: the failure strikes a helper thread.
void fail_allocation(std::uint64_t skipped, Thrown thrown = Thrown::bad_alloc, bool other_threads = false);
// No failure any more, if one is still waiting.
void cancel_failing_allocation();
// Whether the failure asked for has struck.
bool allocation_failed();
// Every allocation through operator new so far.
std::uint64_t allocations();

}  // namespace rowstack::testing
