/*
 * Turns the generator's command line into one GeneratorCall. Most options are found in two tables
 * that map a name to a member of SearchRound, the rest have branches of their own, and what is no
 * option is taken as the set's destination. Arguments are handled from left to right, so a
 * repeated setting keeps its last value, while each --follow adds one more follower.
 */
#include "tools/recorded_games_arguments.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string_view>

#include "tools/tool_arguments.h"
#include "tools/tool_output.h"

namespace rowstack::recorded {

namespace {

// A weight far above any round's keeps the weighted distance well inside a long.
constexpr long kMostWeight = 1000000;

// GAME:FULL:MOVES[:EXCHANGE], places counted from 1.
Follower read_follower(std::string_view option, std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    // Without a further colon, npos - start is a huge count that substr cuts to what is left, so
    // the last part comes out whole. 3:7:20 gives 3, 7 and 20; a closing colon gives an empty last
    // part.
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  // A missing part reads as no value, just like one that is refused, so a single test below covers
  // both.
  const auto part = [&](std::size_t i, int lowest, int highest) {
    return i < parts.size() ? tool::whole_number(parts[i], lowest, highest) : std::nullopt;
  };
  const auto game = part(0, 1, kSetGames);
  const auto full_board = part(1, 1, kSetGames);
  const auto moves = part(2, 5, 41);
  // The upper limit depends on MOVES: with 20 moves, EXCHANGE may be -1 to 17. Left out, it is -1.
  // The test of moves comes first because *moves needs a value.
  const auto exchange = parts.size() == 4 && moves ? part(3, -1, *moves - 3) : std::optional<int>(-1);
  if (parts.size() < 3 || parts.size() > 4 || !game || !full_board || !moves || !exchange) {
    tool::reject(std::string(option) + " " + std::string(text),
                 "wants GAME:FULL:MOVES[:EXCHANGE]: games 1 to 455, MOVES 5 to 41, EXCHANGE -1 to MOVES - 3");
  }
  // Games are counted from 0 inside the program, so 1:455:20 becomes game 0 and full board 454.
  return {.game = *game - 1, .full_board = *full_board - 1, .moves = *moves, .exchange = *exchange};
}

}  // namespace

GeneratorCall read_generator_call(int argc, char* const* argv) {
  // The round's switches and whole-number settings, by option.
  const std::map<std::string_view, bool SearchRound::*> switches = {
      {"--openings", &SearchRound::openings_first},
      {"--crowding", &SearchRound::openings_crowding},
      {"--transpositions", &SearchRound::transpositions},
      {"--covers", &SearchRound::covers},
      {"--fewer-directions", &SearchRound::fewer_directions},
      {"--agreements", &SearchRound::agreements_first},
      {"--guard", &SearchRound::guard_four_entry_board},
  };
  struct Setting {
    long SearchRound::*field;
    // The highest value the option takes; the lowest is 0 for all of them.
    long most;
  };
  const std::map<std::string_view, Setting> numbers = {
      {"--steps", {&SearchRound::steps, std::numeric_limits<long>::max()}},
      {"--emphasis", {&SearchRound::emphasis, kMostWeight}},
      {"--pairs-weight", {&SearchRound::pairs_weight, kMostWeight}},
      {"--patterns-weight", {&SearchRound::patterns_weight, kMostWeight}},
      {"--shared-weight", {&SearchRound::shared_weight, kMostWeight}},
      {"--agreements-weight", {&SearchRound::agreements_weight, kMostWeight}},
      {"--net-zero-weight", {&SearchRound::net_zero_weight, kMostWeight}},
  };
  GeneratorCall call;
  SearchRound& trial = call.trial;
  tool::Arguments arguments(argc, argv);
  while (arguments.more()) {
    if (!arguments.switch_next()) {
      const std::string_view out = arguments.take();
      // Only one destination is taken, and a filled call.out is the sign that it has been given.
      if (!call.out.empty()) tool::reject(out, "an argument too many (the set goes to " + call.out + ")");
      call.out = out;
      tool::check_output({}, call.out);
      continue;
    }
    const std::string_view arg = arguments.take();
    if (const auto s = switches.find(arg); s != switches.end()) {
      trial.*(s->second) = true;
    } else if (const auto n = numbers.find(arg); n != numbers.end()) {
      trial.*(n->second.field) = arguments.whole(arg, 0L, n->second.most);
    } else if (arg == "--from") {
      call.from = arguments.value(arg);
      call.from_text = tool::read_named_file(arg, call.from);
    } else if (arg == "--seed") {
      trial.seed = arguments.whole(arg, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max());
    } else if (arg == "--temperature") {
      trial.start_temperature = arguments.above_zero(arg);
    } else if (arg == "--recolour") {
      // Recolouring switches on fewer_directions as well, so --fewer-directions need not be given
      // with it.
      trial.fewer_directions = true;
      trial.recolour_for_fewer_directions = true;
    } else if (arg == "--follow") {
      trial.followers.push_back(read_follower(arg, arguments.value(arg)));
    } else if (arg == "--figures") {
      call.figures = true;
    } else {
      tool::reject(arg, "unknown argument");
    }
  }
  return call;
}

}  // namespace rowstack::recorded
