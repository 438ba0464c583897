// The failing allocation of a whole program, asked for in its environment:
//   ROWSTACK_FAIL_ALLOCATION=N      the Nth allocation from the program's
//                                   start (after its static set-up) fails
//   ROWSTACK_FAIL_ON_OTHER_THREADS=1 only allocations on threads other than
//                                   the main one count (the window
//                                   program's game thread)
//   ROWSTACK_COUNT_ALLOCATIONS=FILE the number made is written to FILE at
//                                   the program's exit

#include <cstdio>
#include <cstdlib>

#include "tests/support/failing_allocation.h"

namespace {

const char* count_file = nullptr;
std::uint64_t at_start = 0;

void write_count() {
  if (std::FILE* out = std::fopen(count_file, "w")) {
    std::fprintf(out, "%llu\n", static_cast<unsigned long long>(rowstack::testing::allocations() - at_start));
    std::fclose(out);
  }
}

struct FromEnvironment {
  FromEnvironment() {
    at_start = rowstack::testing::allocations();
    if (const char* n = std::getenv("ROWSTACK_FAIL_ALLOCATION")) {
      const unsigned long long nth = std::strtoull(n, nullptr, 10);
      const char* others = std::getenv("ROWSTACK_FAIL_ON_OTHER_THREADS");
      if (nth > 0) {
        rowstack::testing::fail_allocation(nth - 1, rowstack::testing::Thrown::bad_alloc,
                                           others != nullptr && others[0] == '1');
      }
    }
    count_file = std::getenv("ROWSTACK_COUNT_ALLOCATIONS");
    if (count_file != nullptr) std::atexit(write_count);
  }
} from_environment;

}  // namespace
