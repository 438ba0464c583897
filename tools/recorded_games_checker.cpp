// Prints every figure that the recorded set and its two tables are meant to
// have beside the figure of the set at hand (the embedded set, or the file
// named by the first argument), ends with the number of figures missed, and
// exits with 1 when any figure is missed, with 2 and one line when the file
// or a game in it cannot be taken.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/board_geometry.h"
#include "builtin/builtin_table.h"
#include "builtin/recorded_games.h"
#include "tools/tool_arguments.h"
#include "tools/tool_main.h"

namespace {

using namespace rowstack;

// The tallies that figure() keeps over the whole run; missed also decides the exit code at the end
// of check().
int missed = 0;
int met = 0;

// Compares the two texts character by character, so a figure made of several numbers must be put
// together with the same separators and order as its stated text. A miss is counted and printed,
// and the run goes on.
void figure(const std::string& what, const std::string& stated, const std::string& shipped) {
  const bool ok = stated == shipped;
  (ok ? met : missed) += 1;
  std::printf("%-4s %-62s stated %-28s shipped %s\n", ok ? "ok" : "MISS", what.c_str(), stated.c_str(),
              shipped.c_str());
}
// Whole numbers go through the text form, so that both kinds share one comparison and one tally.
void figure(const std::string& what, long long stated, long long shipped) {
  figure(what, std::to_string(stated), std::to_string(shipped));
}

// Joins the first moves of a game with single spaces. The default is far above the 42 moves a
// board can hold, so it means the whole game. The result serves as a map key for whole lists and
// for openings.
std::string joined(const RecordedGame& game, std::size_t moves = 1000) {
  std::string text;
  for (std::size_t i = 0; i < std::min(moves, game.size()); ++i) {
    text += (i ? " " : "") + game[i];
  }
  return text;
}

// Builds a 42-character board, with a space for each empty cell, from named cells. The lookup's
// result is used without a test, so the names must be real cells.
std::string board_with(std::initializer_list<std::pair<const char*, char>> marks) {
  std::string board(42, ' ');
  for (auto [cell, mark] : marks) {
    board[*cell_index_of(cell)] = mark;
  }
  return board;
}

// What a table holds for one board: entries counts its rows, even those that cancel each other
// out, while cells keeps only their sums.
struct BoardChange {
  int entries = 0;
  std::map<int, long long> cells;  // net change per cell
};

// Writes the row count, a colon and the cells in index order, such as "2: D3-49 D4+48". A cell
// whose changes cancel out is left out, and a board without rows gives "0:". Only the plus sign is
// added here, as to_string writes the minus.
std::string describe(const BoardChange& c) {
  std::string text = std::to_string(c.entries) + ":";
  for (auto [cell, change] : c.cells) {
    if (change != 0) {
      text.append(" ").append(cell_name(cell)).append(change > 0 ? "+" : "").append(std::to_string(change));
    }
  }
  return text;
}

// Whether any mark has four in a row. Four directions are enough, because every line is met from
// one of its ends: a falling diagonal is walked from its upper left cell. Any character but a
// space counts as a mark, so boards of A and B work as well as boards of X and O.
bool has_four(const std::string& board) {
  static constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (int c = 0; c < 7; ++c) {
    for (int r = 1; r <= 6; ++r) {
      const char m = board[cell_index(c, r)];
      if (m == ' ') {
        continue;
      }
      for (const auto& d : kDirections) {
        int k = 1;
        while (k < 4) {
          const int cc = c + k * d[0];
          const int rr = r + k * d[1];
          if (cc < 0 || cc > 6 || rr < 1 || rr > 6 || board[cell_index(cc, rr)] != m) {
            break;
          }
          ++k;
        }
        if (k == 4) {
          return true;
        }
      }
    }
  }
  return false;
}

// Whether some empty, playable cell completes four of `mark`.
bool playable_four(const std::string& board, char mark) {
  // In each column only the lowest empty cell can be played, so the scan stops at the first space;
  // a full column adds nothing. has_four looks at the whole board and at both marks, so the answer
  // is about the tried mark only if the board holds no four beforehand.
  for (int c = 0; c < 7; ++c) {
    for (int r = 1; r <= 6; ++r) {
      const int i = cell_index(c, r);
      if (board[i] == ' ') {
        std::string b = board;
        b[i] = mark;
        if (has_four(b)) {
          return true;
        }
        break;
      }
    }
  }
  return false;
}

// The kinds of line that the last move of a game completes: H, R (rising),
// F (falling), V.
std::string last_lines(const RecordedGame& game) {
  // The last mover is X whoever began: move k is X when k and the game's length are both odd or
  // both even. In a game of 34 moves, X made moves 2, 4 and so on up to 34. The game must not be
  // empty.
  std::string board(42, ' ');
  const int n = static_cast<int>(game.size());
  for (int k = 1; k <= n; ++k) {
    board[*cell_index_of(game[k - 1])] = (k % 2 == n % 2) ? 'X' : 'O';
  }
  const int last = *cell_index_of(game.back());
  std::string kinds;
  const struct {
    int dc, dr;
    char name;
  } dirs[] = {{1, 0, 'H'}, {1, 1, 'R'}, {1, -1, 'F'}, {0, 1, 'V'}};
  // The order of the directions fixes the order of the letters, so a horizontal and a falling line
  // always read "HF".
  for (const auto& d : dirs) {
    // The run starts at 1 for the last cell itself and grows both ways from it, so the last move
    // may lie anywhere in the line. Five or more in a row count as well.
    int run = 1;
    for (int sign : {1, -1}) {
      int c = column_of(last) + sign * d.dc;
      int r = row_of(last) + sign * d.dr;
      while (c >= 0 && c < 7 && r >= 1 && r <= 6 && board[cell_index(c, r)] == 'X') {
        ++run;
        c += sign * d.dc;
        r += sign * d.dr;
      }
    }
    if (run >= 4) {
      kinds += d.name;
    }
  }
  return kinds;
}

// The set to check: the embedded one, or the one in the file that the
// arguments name. A game that is not valid has no figures: the set is refused
// with its number and fault.
std::vector<RecordedGame> set_to_check(int argc, char** argv) {
  tool::Arguments arguments(argc, argv);
  if (!arguments.more()) return recorded_games();
  const std::string path(arguments.operand("FILE"));
  arguments.finish();
  std::vector<RecordedGame> games = parse_recorded_games(tool::read_named_file({}, path));
  // Later sections index into moves and dereference cell lookups, so a faulty file has to stop
  // here, before any figure is worked out.
  if (const std::string fault = recorded_set_fault(games); !fault.empty()) tool::reject(path, fault);
  return games;
}

// Prints the figures section by section and returns 0 only when none is missed. Later sections
// build on earlier ones: the variations use the map of move lists, and side O's table is side X's
// with the colours swapped.
int check(const std::vector<RecordedGame>& games) {
  const int count = static_cast<int>(games.size());
  // Takes a game's number counted from 1. A number outside the set gives an empty game, so a
  // figure about a fixed game becomes a miss in a smaller set instead of a read past the end. The
  // empty game is static because a reference to it is returned.
  auto game = [&](int number) -> const RecordedGame& {
    static const RecordedGame none;
    return number >= 1 && number <= count ? games[number - 1] : none;
  };

  std::puts("== The recorded games");
  int invalid = 0;
  for (const auto& g : games) {
    invalid += !recorded_game_fault(g).empty();
  }
  figure("invalid games", 0, invalid);
  figure("games", 455, count);
  long long moves = 0;
  std::map<int, int> lengths;
  for (const auto& g : games) {
    moves += static_cast<long long>(g.size());
    ++lengths[static_cast<int>(g.size())];
  }
  figure("moves", 15129, moves);
  std::vector<int> sorted;
  for (const auto& g : games) {
    sorted.push_back(static_cast<int>(g.size()));
  }
  std::sort(sorted.begin(), sorted.end());
  // With 455 games this is index 227, the middle one; with an even number it is the upper of the
  // two middle lengths.
  figure("median length", 34, sorted.empty() ? 0 : sorted[sorted.size() / 2]);
  const std::map<int, int> kLengths = {
      {12, 1},  {14, 2},  {15, 1},  {16, 2},  {17, 8},  {18, 3},  {19, 3},  {20, 2},  {21, 4},  {22, 5},
      {23, 8},  {24, 10}, {25, 11}, {26, 5},  {27, 13}, {28, 6},  {29, 4},  {30, 10}, {31, 29}, {32, 13},
      {33, 45}, {34, 45}, {35, 55}, {36, 29}, {37, 18}, {38, 33}, {39, 46}, {40, 23}, {41, 18}, {42, 3}};
  // Seven moves is the shortest possible win, the first mover's fourth mark. A length is printed
  // when it is either stated or found, so an unexpected length shows up as a miss against 0.
  for (int n = 7; n <= 42; ++n) {
    const int stated = kLengths.count(n) ? kLengths.at(n) : 0;
    if (stated || lengths[n]) {
      figure("games of " + std::to_string(n) + " moves", stated, lengths[n]);
    }
  }
  int first_wins = 0;
  for (const auto& g : games) {
    // An odd number of moves means that the first mover also made the last move, the one that wins
    // the game.
    first_wins += g.size() % 2;
  }
  figure("games won by the first mover", 263, first_wins);
  figure("games won by the second mover", 192, count - first_wins);

  std::puts("== Games given in full");
  const std::map<int, std::string> kGiven = {
      {1,
       "F1 B1 D1 E1 E2 E3 C1 E4 E5 C2 C3 C4 B2 A1 E6 C5 F2 F3 C6 F4 F5 F6 B3 B4 B5 B6 A2 A3 A4 G1 G2 D2 D3 "
       "D4"},
      {2, "A1 A2 C1 D1 E1 C2 D2 C3 C4 C5 E2 E3 D3 F1 D4 D5 E4 E5 F2 C6 D6 E6 B1 B2 A3 A4 B3 B4 B5"},
      {9, "G1 G2 C1 D1 D2 E1 E2 C2 E3 E4 D3 C3 C4 F1 D4 D5 F2"},
      {85, "F1 B1 E1 D1 C1 C2 C3 D2 D3 E2 F2 B2"},
      {147,
       "E1 B1 D1 F1 C1 D2 E2 E3 D3 F2 F3 D4 G1 F4 E4 D5 F5 C2 B2 E5 C3 D6 B3 B4 B5 C4 C5 E6 C6 F6 B6 A1 A2 "
       "A3 A4 A5 A6 G2 G3 G4 G5 G6"},
      {155,
       "D1 G1 D2 D3 C1 E1 A1 B1 C2 E2 E3 B2 B3 F1 D4 F2 D5 A2 D6 E4 E5 E6 B4 B5 B6 G2 G3 G4 G5 G6 A3 A4 A5 "
       "C3 C4 C5 C6 A6 F3 F4 F5"},
  };
  for (const auto& [number, moves_text] : kGiven) {
    figure("game " + std::to_string(number) + " as given", "yes",
           joined(game(number)) == moves_text ? "yes" : "no");
  }
  std::string forty_two;
  for (int i = 1; i <= count; ++i) {
    if (game(i).size() == 42) {
      // Each item is the game's number, its last move and the lines it completes: "147:G6H" is
      // game 147, ended by G6 with a horizontal line.
      forty_two +=
          (forty_two.empty() ? "" : ",") + std::to_string(i) + ":" + game(i).back() + last_lines(game(i));
    }
  }
  figure("42-move games: number, last move, lines", "147:G6H,257:B6F,402:C6F", forty_two);

  std::puts("== Repeated move lists");
  // Maps each move list to the numbers of the games that have it. The numbers go in rising order,
  // so places[0] is the first game with that list, which the variations rely on.
  std::map<std::string, std::vector<int>> lists;
  for (int i = 1; i <= count; ++i) {
    lists[joined(game(i))].push_back(i);
  }
  figure("distinct move lists", 436, static_cast<long long>(lists.size()));
  std::map<int, int> repeat_sizes;
  std::set<std::string> groups;
  for (const auto& [text, places] : lists) {
    if (places.size() > 1) {
      ++repeat_sizes[static_cast<int>(places.size())];
      // A group is written as its game numbers, a slash and the length, as in "9,11,425/17", to be
      // looked up as text below.
      std::string g;
      for (int p : places) {
        g.append(g.empty() ? "" : ",").append(std::to_string(p));
      }
      groups.insert(g + "/" + std::to_string(game(places[0]).size()));
    }
  }
  // These sizes account for the repeats: 8 lists held twice, 4 three times and 1 four times make 8
  // + 8 + 3 = 19 surplus games, and 455 - 19 = 436 distinct lists.
  figure("lists held twice, three and four times", "8,4,1",
         std::to_string(repeat_sizes[2]) + "," + std::to_string(repeat_sizes[3]) + "," +
             std::to_string(repeat_sizes[4]));
  for (const char* g : {"9,11,425/17", "133,151/33", "155,234,260,353/41", "161,371/39", "178,228,343/39",
                        "179,320/27", "200,282/37", "215,360/33", "249,269,336/35", "283,294,310/31",
                        "296,368/27", "391,430/23", "431,440/31"}) {
    figure(std::string("same move list: games/moves ") + g, "yes", groups.count(g) ? "yes" : "no");
  }
  std::set<std::string> finals;
  for (const auto& g : games) {
    std::string board(42, ' ');
    for (std::size_t k = 0; k < g.size(); ++k) {
      // Marks stand for the first and second mover here, not for winner and loser. Games that
      // reach the same position by a different order of moves count once.
      board[*cell_index_of(g[k])] = k % 2 ? 'B' : 'A';
    }
    finals.insert(board);
  }
  figure("distinct final positions", 425, static_cast<long long>(finals.size()));

  std::puts("== Openings");
  const char* kFirst[7] = {"A1", "B1", "C1", "D1", "E1", "F1", "G1"};
  // The games add up to 455 and the wins to 263, the first mover's total above, so a change to the
  // set has to keep these rows and the totals in step.
  const int kFirstGames[7] = {60, 66, 75, 74, 60, 59, 61};
  const int kFirstWins[7] = {31, 42, 40, 55, 32, 34, 29};
  for (int f = 0; f < 7; ++f) {
    int n = 0;
    int w = 0;
    for (const auto& g : games) {
      if (g[0] == kFirst[f]) {
        ++n;
        w += g.size() % 2;
      }
    }
    figure(std::string("first move ") + kFirst[f] + ": games, first/second mover wins",
           std::to_string(kFirstGames[f]) + " " + std::to_string(kFirstWins[f]) + "/" +
               std::to_string(kFirstGames[f] - kFirstWins[f]),
           std::to_string(n) + " " + std::to_string(w) + "/" + std::to_string(n - w));
  }
  // Indexed by the number of moves, 1 to 4; each map counts the games that begin with an opening.
  std::map<std::string, int> openings[5];
  int row_one = 0;
  int on_top = 0;
  for (const auto& g : games) {
    for (int d = 1; d <= 4; ++d) {
      ++openings[d][joined(g, d)];
    }
    // A move is a column letter and a row digit. The second move is either in row 1 or on top of
    // the first, so the two counts share out all the games: 390 + 65 = 455.
    row_one += g[1][1] == '1';
    on_top += g[1][0] == g[0][0];
  }
  figure("pairs of first two moves that occur", 49, static_cast<long long>(openings[2].size()));
  figure("second move in row 1", 390, row_one);
  figure("second move on top of the first", 65, on_top);
  auto top = [&](int depth, int n) {
    std::vector<std::pair<int, std::string>> v;
    for (const auto& [o, c] : openings[depth]) {
      // The negated count lets a plain ascending sort put the commonest opening first and order
      // equal counts by their text, so B1 G1 15 comes before D1 C1 15.
      v.push_back({-c, o});
    }
    std::sort(v.begin(), v.end());
    std::string text;
    for (int i = 0; i < n && i < static_cast<int>(v.size()); ++i) {
      text += (i ? ", " : "") + v[i].second + " " + std::to_string(-v[i].first);
    }
    return text;
  };
  figure("commonest openings of two moves", "C1 A1 16, B1 G1 15, D1 C1 15, E1 G1 15, G1 A1 15", top(2, 5));
  figure("commonest openings of four moves",
         "C1 A1 C2 C3 15, D1 C1 E1 F1 15, E1 G1 E2 E3 14, F1 A1 D1 E1 14, B1 G1 D1 C1 13", top(4, 5));
  figure("distinct openings of three moves", 106, static_cast<long long>(openings[3].size()));
  figure("distinct openings of four moves", 134, static_cast<long long>(openings[4].size()));

  std::puts("== Variations");
  // Each distinct list is taken once, since a repeated game would otherwise agree with its copy
  // over its whole length and swamp the figures.
  std::vector<std::pair<std::string, int>> distinct;  // a list and its first place
  for (const auto& [text, places] : lists) {
    distinct.push_back({text, places[0]});
  }
  std::vector<RecordedGame> dl;
  std::vector<int> dplace;
  for (const auto& [text, place] : distinct) {
    dl.push_back(game(place));
    dplace.push_back(place);
  }
  // The number of opening moves two games have in common, up to the first difference or the end of
  // the shorter one.
  auto common = [](const RecordedGame& a, const RecordedGame& b) {
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) {
      ++k;
    }
    return static_cast<int>(k);
  };
  int sharing10 = 0;
  int pairs20 = 0;
  int longest = 0;
  std::string longest_pairs;
  for (std::size_t i = 0; i < dl.size(); ++i) {
    bool shares = false;
    // The inner loop visits every other list, earlier ones too, so that each list learns whether
    // it has a partner. The pair figures are taken only for j > i, which counts each pair once.
    for (std::size_t j = 0; j < dl.size(); ++j) {
      if (i == j) {
        continue;
      }
      const int c = common(dl[i], dl[j]);
      shares = shares || c >= 10;
      if (j > i) {
        pairs20 += c >= 20;
        longest = std::max(longest, c);
      }
    }
    sharing10 += shares;
  }
  // A second pass is needed because the longest agreement is known only after all pairs have been
  // seen. The set puts the pairs in text order, whatever the order of the lists.
  std::set<std::string> longest_set;
  for (std::size_t i = 0; i < dl.size(); ++i) {
    for (std::size_t j = i + 1; j < dl.size(); ++j) {
      if (common(dl[i], dl[j]) == longest) {
        const int a = std::min(dplace[i], dplace[j]);
        const int b = std::max(dplace[i], dplace[j]);
        longest_set.insert(std::to_string(a) + "&" + std::to_string(b));
      }
    }
  }
  for (const auto& s : longest_set) {
    longest_pairs += (longest_pairs.empty() ? "" : " ") + s;
  }
  figure("distinct lists sharing 10+ first moves with another", 191, sharing10);
  figure("pairs of distinct lists agreeing in 20+ first moves", 61, pairs20);
  figure("longest agreement and its pairs", "31: 103&429 133&337 157&364",
         std::to_string(longest) + ": " + longest_pairs);

  std::puts("== Winning lines");
  // One game can count under several kinds. The stated counts 191 + 142 + 154 + 2 make 489, which
  // is 455 games plus the 34 that complete lines in two directions.
  int kinds[4] = {};
  int two = 0;
  int vertical_with_h = 0;
  for (const auto& g : games) {
    const std::string k = last_lines(g);
    kinds[0] += k.find('H') != std::string::npos;
    kinds[1] += k.find('R') != std::string::npos;
    kinds[2] += k.find('F') != std::string::npos;
    kinds[3] += k.find('V') != std::string::npos;
    vertical_with_h += k.find('V') != std::string::npos && k.find('H') != std::string::npos;
    two += k.size() >= 2;
  }
  figure("last move completes a horizontal line", 191, kinds[0]);
  figure("... a rising diagonal", 142, kinds[1]);
  figure("... a falling diagonal", 154, kinds[2]);
  figure("... a vertical line (all with a horizontal one)", "2/2",
         std::to_string(kinds[3]) + "/" + std::to_string(vertical_with_h));
  figure("... lines in two directions", 34, two);
  const std::map<int, std::string> kGivenLines = {{1, "HF"}, {2, "F"}, {9, "F"}, {85, "H"}, {155, "H"}};
  for (const auto& [number, lines] : kGivenLines) {
    // last_lines needs a last move, so a game beyond the end of the set is shown as "-" and never
    // passed to it.
    figure("lines of game " + std::to_string(number), lines,
           number <= count ? last_lines(game(number)) : "-");
  }

  std::puts("== Order");
  int rises = 0;
  int falls = 0;
  int equal = 0;
  int differ_first = 0;
  int share_two = 0;
  // Compares each game with the next, which makes 454 pairs for 455 games: 217 + 199 + 38.
  for (int i = 1; i < count; ++i) {
    const auto& a = game(i);
    const auto& b = game(i + 1);
    rises += b.size() > a.size();
    falls += b.size() < a.size();
    equal += b.size() == a.size();
    differ_first += a[0] != b[0];
    share_two += common(a, b) >= 2;
  }
  figure("neighbouring lengths rise / fall / stay", "217/199/38",
         std::to_string(rises) + "/" + std::to_string(falls) + "/" + std::to_string(equal));
  // Each change of first move begins a new stretch, and the first stretch has no change before it,
  // hence the 1 added.
  figure("stretches of equal first move", 378, differ_first + 1);
  figure("neighbours sharing two or more opening moves", 11, share_two);

  std::puts("== Side X's table");
  // The tables of the set at hand, expanded as the program expands its own.
  std::vector<BuiltInLearningEntry> table;
  for (const auto& g : games) {
    for (auto& e : expand_recorded_game(g)) {
      table.push_back(std::move(e));
    }
  }
  // Side O's rows keep their order, cells and weights; only the marks on the boards change places.
  std::vector<BuiltInLearningEntry> table_o = table;
  for (auto& e : table_o) {
    e.pattern = colour_swap(e.pattern);
  }
  figure("entries", 43384, static_cast<long long>(table.size()));
  // starts[n] is the position, counted from 1, of game n's first row. The extra slot after the
  // last game holds one past the end, so every range ends at starts[n + 1] - 1. Game 1 has 98
  // rows, 1 to 98, and game 2 starts at 99.
  std::vector<long long> starts(count + 2, 0);
  {
    long long at = 1;
    for (int i = 1; i <= count; ++i) {
      starts[i] = at;
      at += static_cast<long long>(expand_recorded_game(game(i)).size());
    }
    starts[count + 1] = at;
  }
  const std::map<int, std::pair<long long, long long>> kPositions = {
      {1, {1, 98}},          {2, {99, 181}},        {9, {770, 816}},       {11, {927, 973}},
      {425, {40608, 40654}}, {85, {8092, 8123}},    {147, {14033, 14093}}, {155, {14807, 14925}},
      {234, {22675, 22793}}, {260, {25174, 25292}}, {353, {33727, 33845}}};
  for (const auto& [number, range] : kPositions) {
    figure("table positions of game " + std::to_string(number),
           std::to_string(range.first) + "-" + std::to_string(range.second),
           number <= count ? std::to_string(starts[number]) + "-" + std::to_string(starts[number + 1] - 1)
                           : "-");
  }
  // One pass over the rows fills all the tallies below. Several stated splits have to add up to
  // the 43384 rows, such as 21995 adds and 21389 subtracts.
  long long adds = 0, subs = 0, add_sum = 0, sub_sum = 0;
  std::map<std::string, BoardChange> boards;
  std::map<std::pair<std::string, int>, std::pair<int, int>> pair_ops;  // adds, subtracts
  std::map<std::pair<std::string, int>, long long> pair_net;
  // Rows are the same entry when board, cell and signed weight agree, so an add and a subtract of
  // equal weight stay apart.
  std::set<std::tuple<std::string, int, int>> distinct_entries;
  std::array<int, 42> per_cell{};
  std::map<std::string, long long> weight_sum;
  int lowest = 0, above = 0, more_x = 0, more_o = 0, equal_xo = 0;
  std::map<int, int> by_marks;
  for (const auto& e : table) {
    const long long w = e.signed_weight();
    (w > 0 ? adds : subs) += 1;
    (w > 0 ? add_sum : sub_sum) += e.weight;
    auto& b = boards[e.pattern];
    ++b.entries;
    b.cells[e.cell] += w;
    auto& ops = pair_ops[{e.pattern, e.cell}];
    (w > 0 ? ops.first : ops.second) += 1;
    pair_net[{e.pattern, e.cell}] += w;
    distinct_entries.insert({e.pattern, e.cell, static_cast<int>(w)});
    ++per_cell[e.cell];
    weight_sum[e.pattern] += e.weight;
    // The index just before a cell is the cell below it in the same column. Row 1 is tested first,
    // as it has no cell below and index 0 would lead to -1.
    const bool bottom = row_of(e.cell) == 1 || e.pattern[e.cell - 1] != ' ';
    (bottom ? lowest : above) += 1;
    const auto xs = std::count(e.pattern.begin(), e.pattern.end(), 'X');
    const auto os = std::count(e.pattern.begin(), e.pattern.end(), 'O');
    (xs > os ? more_x : xs < os ? more_o : equal_xo) += 1;
    ++by_marks[static_cast<int>(xs + os)];
  }
  figure("add entries / weight sum", "21995/564167", std::to_string(adds) + "/" + std::to_string(add_sum));
  figure("subtract entries / weight sum", "21389/531761",
         std::to_string(subs) + "/" + std::to_string(sub_sum));
  figure("distinct patterns", 19874, static_cast<long long>(boards.size()));
  figure("distinct (pattern, cell) pairs", 31053, static_cast<long long>(pair_ops.size()));
  figure("distinct entries", 32559, static_cast<long long>(distinct_entries.size()));
  int one = 0, two_entries = 0, max_other = 0, max_two_marks = 0, max_cells = 0;
  long long max_up = 0, max_down = 0, max_sum = 0;
  for (const auto& [pattern, b] : boards) {
    one += b.entries == 1;
    two_entries += b.entries == 2;
    const auto marks = 42 - std::count(pattern.begin(), pattern.end(), ' ');
    // The empty board has a row from each of the 455 games and would hide every other maximum, so
    // it is left out here.
    if (marks > 0) {
      max_other = std::max(max_other, b.entries);
    }
    if (marks >= 2) {
      max_two_marks = std::max(max_two_marks, b.entries);
    }
    max_cells = std::max(max_cells, static_cast<int>(b.cells.size()));
    for (auto [cell, change] : b.cells) {
      max_up = std::max(max_up, change);
      max_down = std::min(max_down, change);
    }
    // This sum adds the plain weights of adds and subtracts alike, unlike the net changes above,
    // in which they work against each other.
    max_sum = std::max(max_sum, weight_sum[pattern]);
  }
  figure("patterns with one entry / with two", "9086/8777",
         std::to_string(one) + "/" + std::to_string(two_entries));
  figure("entries on the empty board", 455, boards[std::string(42, ' ')].entries);
  figure("most entries on another pattern / with 2+ marks", "75/50",
         std::to_string(max_other) + "/" + std::to_string(max_two_marks));
  figure("most distinct cells on one pattern", 10, max_cells);
  figure("fewest / most entries per cell", "636/1350",
         std::to_string(*std::min_element(per_cell.begin(), per_cell.end())) + "/" +
             std::to_string(*std::max_element(per_cell.begin(), per_cell.end())));
  figure("largest net change of one cell on one pattern, up / down", "390/-350",
         std::to_string(max_up) + "/" + std::to_string(max_down));
  figure("largest weight sum on one pattern", 823, max_sum);
  int multi = 0, both = 0, net_zero = 0, max_pair_other = 0;
  for (const auto& [key, ops] : pair_ops) {
    multi += ops.first + ops.second > 1;
    // Only a pair with both operators is tested for a net of zero, because changes of one sign
    // cannot cancel out.
    if (ops.first && ops.second) {
      ++both;
      net_zero += pair_net[key] == 0;
    }
    if (key.first != std::string(42, ' ')) {
      max_pair_other = std::max(max_pair_other, ops.first + ops.second);
    }
  }
  figure("(pattern, cell) pairs with more than one entry", 3892, multi);
  figure("... with both operators / netting to zero", "977/28",
         std::to_string(both) + "/" + std::to_string(net_zero));
  figure("most entries of one pair off the empty board", 29, max_pair_other);
  figure("cell lowest empty / directly above it", "34481/8903",
         std::to_string(lowest) + "/" + std::to_string(above));
  figure("patterns one X more / as many / one O more (entries)", "7241/28773/7370",
         std::to_string(more_x) + "/" + std::to_string(equal_xo) + "/" + std::to_string(more_o));
  // Rows by number of marks, 0 to 40; their sum is again 43384. The loop below runs on to 42 and
  // takes 0 as stated for 41 and 42, so rows found there are a miss.
  const int kByMarks[41] = {455,  907, 1814, 907, 1814, 907, 1814, 907, 1814, 907, 1814, 906, 1810, 903,
                            1800, 897, 1774, 876, 1740, 865, 1718, 850, 1674, 819, 1596, 782, 1528, 745,
                            1470, 721, 1364, 640, 1164, 492, 784,  308, 522,  210, 262,  62,  42};
  {
    std::string stated, shipped;
    for (int m = 0; m <= 42; ++m) {
      stated += (m ? "," : "") + std::to_string(m <= 40 ? kByMarks[m] : 0);
      shipped += (m ? "," : "") + std::to_string(by_marks[m]);
    }
    // The long lists are printed only when they differ; a match is shortened to "as stated" on
    // both sides.
    figure("entries by marks on the board (0..42)", stated == shipped ? "as stated" : stated,
           stated == shipped ? "as stated" : shipped);
  }
  {
    std::map<int, std::pair<int, int>> firsts;
    for (const auto& g : games) {
      const int n = static_cast<int>(g.size());
      // A winner with m moves of his own has a first weight of 3m - 2, and so has a loser. A game
      // of 17 moves gives the winner 3 * 9 - 2 = 25 and the loser 3 * 8 - 2 = 22. Games of 42
      // moves add no winner's run, so the winners' counts sum to 452 and the losers' to 455.
      if (n <= 41) {
        ++firsts[3 * ((n + 1) / 2) - 2].first;
      }
      ++firsts[3 * (n / 2) - 2].second;
    }
    const int kWinner[16] = {1, 2, 3, 11, 5, 9, 18, 16, 19, 14, 42, 90, 84, 51, 69, 18};
    const int kLoser[16] = {1, 3, 10, 6, 6, 13, 21, 18, 10, 39, 58, 100, 47, 79, 41, 3};
    std::string stated, shipped;
    for (int i = 0; i < 16; ++i) {
      const int w = 16 + 3 * i;
      stated.append(i ? " " : "")
          .append(std::to_string(kWinner[i]))
          .append("/")
          .append(std::to_string(kLoser[i]));
      shipped.append(i ? " " : "")
          .append(std::to_string(firsts[w].first))
          .append("/")
          .append(std::to_string(firsts[w].second));
    }
    figure("runs by first weight 16..61 (winner/loser)", stated == shipped ? "as stated" : stated,
           stated == shipped ? "as stated" : shipped);
  }
  {
    std::set<std::string> o_boards;
    for (const auto& e : table_o) {
      o_boards.insert(e.pattern);
    }
    // Counts the boards whose colour-swapped form is in side X's table as well: 19645 + 229 =
    // 19874 distinct patterns.
    int shared = 0;
    for (const auto& [pattern, b] : boards) {
      shared += o_boards.count(pattern);
    }
    figure("patterns in both sides' tables / in one only", "19645/229",
           std::to_string(shared) + "/" + std::to_string(boards.size() - shared));
  }
  auto change_x = [&](const std::string& board) {
    // The board is looked up with count first, as operator[] alone would add a missing board to
    // the map.
    return describe(boards.count(board) ? boards[board] : BoardChange{});
  };
  figure("empty board", "455: A1+2 B1+18 C1+5 D1+36 E1+4 F1+9 G1-3", change_x(std::string(42, ' ')));
  {
    int single = 0;
    long long entries = 0;
    for (const auto& [pattern, b] : boards) {
      // With seven columns and two marks there can be at most 14 such boards.
      if (42 - std::count(pattern.begin(), pattern.end(), ' ') == 1) {
        ++single;
        entries += b.entries;
      }
    }
    figure("boards with a single mark / their entries", "14/907",
           std::to_string(single) + "/" + std::to_string(entries));
  }
  figure("X alone at D1", "74: A1-8 B1-7 B2-8 C1-18 D2-20 E1-13 F1-11 G1-8",
         change_x(board_with({{"D1", 'X'}})));
  figure("O alone at D1", "73: A1+1 B1+22 B2+4 C1+29 D2+39 E1+28 F1+3 G1+2",
         change_x(board_with({{"D1", 'O'}})));
  // A board's text runs up column A from row 1, then up column B and so on, six characters to a
  // column. "XOXO  " at the start is column A with its two top cells empty.
  figure("board before game 1's last move", "2: D3-49 D4+48",
         change_x("XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO    "));
  figure("board with four entries", "4: B2+9 D4-9", change_x("      X     O     OOX         X           "));
  figure("heaviest board", "30: C5-161 C6-27 D6+390 E5-189",
         change_x("OXOX        OXOX  XXOXO OOOX  X           "));
  figure("its neighbour board", "15: C5-26 D5-350", change_x("OXOX        OXOX  XXOX  OOOX  X           "));
  // Game 155 is held four times and has 41 moves, so its winner's first weight is 3 * 21 - 2 = 61,
  // and 4 * 61 = 244.
  figure("board before move 41 of game 155", "4: F5+244",
         change_x("XOXOXOOOXXOXXXOXOXXXOXXXOOXOXOOOXO  OOXOXO"));
  // One move earlier it is the loser's turn: 3 * 20 - 2 = 58, taken away four times, gives -232.
  figure("board before move 40 of game 155", "4: F4-232",
         change_x("XOXOXOOOXXOXXXOXOXXXOXXXOOXOXOOOX   OOXOXO"));

  std::puts("== Side O's table");
  std::map<std::string, BoardChange> boards_o;
  long long o_turn = 0, few = 0, more_o_marks = 0, threat = 0, threat_o = 0;
  for (const auto& e : table_o) {
    auto& b = boards_o[e.pattern];
    ++b.entries;
    b.cells[e.cell] += e.signed_weight();
    const auto xs = std::count(e.pattern.begin(), e.pattern.end(), 'X');
    const auto os = std::count(e.pattern.begin(), e.pattern.end(), 'O');
    // The order of the tests puts each row in exactly one class: 1362 + 6786 + 3614 + 31622 =
    // 43384. O's four is tried before X's, so a board where both could complete one counts under
    // O, and the 1632 are part of the 3614.
    if (xs + os < 2) {
      ++few;
    } else if (os > xs) {
      ++more_o_marks;
    } else if (playable_four(e.pattern, 'O')) {
      ++threat;
      ++threat_o;
    } else if (playable_four(e.pattern, 'X')) {
      ++threat;
    } else {
      ++o_turn;
    }
  }
  auto change_o = [&](const std::string& board) {
    return describe(boards_o.count(board) ? boards_o[board] : BoardChange{});
  };
  // The same text as for side X, because swapping colours leaves an empty board as it is.
  figure("empty board", "455: A1+2 B1+18 C1+5 D1+36 E1+4 F1+9 G1-3", change_o(std::string(42, ' ')));
  figure("C1 X", "75: B1+38 C2+35 D1+25 E1+5 F1+7 G1+5", change_o(board_with({{"C1", 'X'}})));
  figure("C1 O", "75: A1-16 B1-18 C2-6 C3-2 D1-32 E1-29 F1-5 G1-2", change_o(board_with({{"C1", 'O'}})));
  figure("C1 O, D1 X", "48: C2-3 C3+2 E2+16 F1-15", change_o(board_with({{"C1", 'O'}, {"D1", 'X'}})));
  figure("E1 X, G1 O", "42: C2+2 D1-2 E2+27 E3-20", change_o(board_with({{"E1", 'X'}, {"G1", 'O'}})));
  // Games 9, 11 and 425 have the same 17 moves and win with F2 from this board. Each adds a first
  // weight of 3 * 9 - 2 = 25, which makes 75.
  figure("sixteen-mark board of games 9, 11, 425", "3: F2+75",
         change_o(board_with({{"C1", 'O'},
                              {"C2", 'X'},
                              {"C3", 'X'},
                              {"C4", 'O'},
                              {"D1", 'X'},
                              {"D2", 'O'},
                              {"D3", 'O'},
                              {"D4", 'O'},
                              {"D5", 'X'},
                              {"E1", 'X'},
                              {"E2", 'O'},
                              {"E3", 'O'},
                              {"E4", 'X'},
                              {"F1", 'X'},
                              {"G1", 'O'},
                              {"G2", 'X'}})));
  // A board that is not in the table must come out as "0:", with no change to any cell.
  figure("A1 X, B1 X", "0:", change_o(board_with({{"A1", 'X'}, {"B1", 'X'}})));
  figure("rows on boards computer O's turn can meet", 31622, o_turn);
  figure("rows on boards of fewer than two marks", 1362, few);
  figure("rows on boards of 2+ marks with more O than X", 6786, more_o_marks);
  figure("rows on boards where a playable cell completes four (O)", "3614 (1632)",
         std::to_string(threat) + " (" + std::to_string(threat_o) + ")");

  // Not a figure: how often a side could complete four and played elsewhere.
  std::string missed_wins;
  for (int i = 1; i <= count; ++i) {
    std::string board(42, ' ');
    const auto& g = game(i);
    // The last move is left out, since it does complete four. Before any earlier move a playable
    // four means that the mover passed it up, as the game went on. Only the first such move of a
    // game is noted, as game@move with both counted from 1.
    for (std::size_t k = 0; k + 1 < g.size(); ++k) {
      const char mark = k % 2 ? 'B' : 'A';
      if (playable_four(board, mark)) {
        missed_wins.append(" ").append(std::to_string(i)).append("@").append(std::to_string(k + 1));
        break;
      }
      board[*cell_index_of(g[k])] = mark;
    }
  }
  std::printf("games in which a side could complete four and played elsewhere:%s\n",
              missed_wins.empty() ? " none" : missed_wins.c_str());
  std::printf("\n%d figures met, %d missed\n", met, missed);
  return missed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The set is read inside the callback, so that a refused file or argument is reported by
  // run_tool with its own exit code, apart from the 1 that stands for missed figures.
  return tool::run_tool("recorded_games_checker", tool::kArgumentExit,
                        [&] { return check(set_to_check(argc, argv)); });
}
