#pragma once
// Answers for one board without indexing the whole file: a fast search for
// the board's text picks out the few lines that can hold it, and only those
// are read as records. The file's last whole record is found by reading it
// from its end. Both give exactly what reading every line would give.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/game_state.h"
#include "board/packed_board.h"
#include "platform/file_bytes.h"

namespace rowstack {

// Adds to `sums` (wrapping) the weights of the whole records in the bytes
// [0, to) of the file whose board is `board`, reading `chunk_size` bytes at a
// time. False on a read error or when the file is shorter than `to`.
bool scan_learning_board(const platform::FileBytesReader& reader, std::uint64_t to, const PackedBoard& board,
                         std::size_t chunk_size, MoveScoreTable& sums);

// The line of the last whole record in the bytes [0, to) of the file, or an
// empty text when there is none; nothing on a read error.
std::optional<std::string> last_learning_record_line(const platform::FileBytesReader& reader,
                                                     std::uint64_t to);

}  // namespace rowstack
