#pragma once
// The names of the two logs and the separator lines that close each game.

#include <array>
#include <cstddef>
#include <string_view>

namespace rowstack {

inline constexpr std::string_view kGamesLogFile = "LASTGAMESSAVED.TXT";
inline constexpr std::string_view kBoardsLogFile = "LASTBOARDSSAVED.TXT";

// A space and `Dashes` dashes, made by the compiler: nothing is allocated
// before the program starts.
template <std::size_t Dashes>
inline constexpr std::array<char, Dashes + 1> kEndLine = [] {
  std::array<char, Dashes + 1> line{};
  line[0] = ' ';
  for (std::size_t i = 1; i <= Dashes; ++i) line[i] = '-';
  return line;
}();
inline constexpr std::string_view GAME_LOG_END_LINE{kEndLine<96>.data(), kEndLine<96>.size()};
inline constexpr std::string_view BOARD_LOG_END_LINE{kEndLine<69>.data(), kEndLine<69>.size()};

// The number of the file that every writer of the game opens.
inline constexpr int kWriteFileNumber = 1;

}  // namespace rowstack
