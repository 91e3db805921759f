// Any bytes as a position text for the game screen and the board editor, stored or pasted:
// the readers never crash and agree, what they read holds only piece letters on the 64
// squares and writes back (as the editor writes it too) to the same board, a paste is taken
// only as a text the editor reads, and every move the touch board then accepts for either
// side applies and gets its notation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "editor/edit_fen.h"
#include "editor/edit_paste.h"
#include "game/coord_move.h"
#include "game/notation.h"
#include "game/position.h"
#include "game/rules.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void playEveryAcceptedMove(const game::FenPosition& pos, bool white) {
    for (const std::string& move :
         game::acceptedMoves(pos.board, pos.castling, pos.enPassant, white)) {
        check(game::readCoordMove(move).has_value());
        game::Board board = pos.board;
        game::CastlingRights rights = pos.castling;
        std::string enPassant = pos.enPassant;
        const game::MoveEffect effect = game::applyMove(board, rights, enPassant, move);
        check(!game::kingAttacked(board, white));
        const std::string record = game::moveRecord(effect, game::kingAttacked(board, !white));
        check(record.size() == 8);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<game::FenPosition> pos = game::readFen(text);
    const std::optional<editor::EditFen> edit = editor::readEditFen(text);
    check(pos.has_value() == edit.has_value());
    // A paste is taken only as a position text the editor reads, or refused with a reason.
    const editor::Pasted pasted = editor::readPastedFen(text);
    check(pasted.fen.empty() != pasted.problemKey.empty());
    check(pasted.fen.empty() || editor::readEditFen(pasted.fen).has_value());
    if (!pos) return 0;
    check(edit->board == pos->board && edit->whiteToMove == pos->whiteToMove);
    for (int file = 0; file <= 8; ++file)
        for (int rank = 0; rank <= 8; ++rank) {
            const char c = pos->board[file][rank];
            if (file == 0 || rank == 0)
                check(c == 0);
            else
                check(c == 0 || std::strchr("KQRBNPkqrbnp", c) != nullptr);
        }
    check(!pos->moveNumber || *pos->moveNumber >= 1);
    ChessBoard setup;
    setup.castleWhiteKing = pos->castling.whiteKing;
    setup.castleWhiteQueen = pos->castling.whiteQueen;
    setup.castleBlackKing = pos->castling.blackKing;
    setup.castleBlackQueen = pos->castling.blackQueen;
    setup.halfMoveClock = pos->halfMoveClock;
    setup.fullMoveNumber = edit->fullMoveNumber;
    const int enPassantFile =
        pos->enPassant.empty() ? editor::kNoEnPassant : pos->enPassant[0] - 'a' + 1;
    const std::string written =
        editor::writeEditFen(pos->board, pos->whiteToMove, enPassantFile, setup);
    const std::optional<game::FenPosition> reread = game::readFen(written);
    check(reread && reread->board == pos->board && reread->whiteToMove == pos->whiteToMove);
    playEveryAcceptedMove(*pos, true);
    playEveryAcceptedMove(*pos, false);
    return 0;
}
