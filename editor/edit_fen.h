#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/chess_board.h"
#include "game/position.h"

// The board editor's own position text: the writer that turns the edit into the text the
// game starts from, and the reader of a stored edit.
namespace editor {

// En passant choice for no file.
inline constexpr int kNoEnPassant = 9;

// Clears the castling rights of `setup` that the pieces do not allow (a right without its
// king on e1/e8 or its rook on the corner) and sets `noCastling` when none is left.
void dropUnsupportedCastling(const game::Board& board, ChessBoard& setup);

// The text of the edited position. First the castling rights of `setup` follow the
// pieces (a right without its king on e1/e8 or its rook on the corner is cleared) and
// `noCastling` is set when none is left. The en passant file (1..8, or kNoEnPassant)
// is written only when an enemy pawn stands on it beside a pawn of the side to move on
// that side's fifth rank; else "-". The counters are `setup`'s half-move clock and
// full-move number.
std::string writeEditFen(const game::Board& board, bool whiteToMove, int enPassantChoice,
                         ChessBoard& setup);

// What the editor takes from a position text.
struct EditFen {
    game::Board board{};
    bool whiteToMove = true;        // field 2 is "w"
    game::CastlingRights castling;  // letters of field 3
    std::string enPassant = "-";    // field 4 as it stands
    int halfMoveClock = 0;          // field 5, unless it is "-"
    int fullMoveNumber = 0;         // 1 when the field after it is there and not "-"
};

// Reads a stored edit; nothing when its placement is not eight ranks of eight squares
// of piece letters and digits, or the side and castling fields are missing.
[[nodiscard]] std::optional<EditFen> readEditFen(std::string_view text);

}  // namespace editor
