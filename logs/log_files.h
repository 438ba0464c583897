#pragma once
// The names of the two logs and the separator lines that close each game.

#include <string>
#include <string_view>

namespace rowstack {

inline constexpr std::string_view kGamesLogFile = "LASTGAMESSAVED.TXT";
inline constexpr std::string_view kBoardsLogFile = "LASTBOARDSSAVED.TXT";
inline const std::string GAME_LOG_END_LINE = " " + std::string(96, '-');
inline const std::string BOARD_LOG_END_LINE = " " + std::string(69, '-');

// The number of the file that every writer of the game opens.
inline constexpr int kWriteFileNumber = 1;

}  // namespace rowstack
