#pragma once
// The recorded games generator's command line: the set to start from, the
// settings of one more search round, and where the set goes.

#include <string>

#include "tools/recorded_games_search.h"

namespace rowstack::recorded {

// How many games the recorded set holds.
inline constexpr int kSetGames = 455;

struct GeneratorCall {
  std::string from;       // the set to start from (--from); empty: make one
  std::string from_text;  // that file's contents
  std::string out;        // where the set goes; empty: standard output
  bool figures = false;   // print the search's figures instead of searching
  SearchRound trial{.start_temperature = 3.0};
};

// Reads the generator's arguments (argv[0] is the program) and the --from
// file; throws tool::ArgumentError naming the first argument that cannot be
// taken, an OUT that is there and no regular file included.
GeneratorCall read_generator_call(int argc, char* const* argv);

}  // namespace rowstack::recorded
