// Any bytes as a position text for the game screen: the reader never crashes, what it
// reads holds only piece letters on the 64 squares and writes back to the same board, and
// every move the touch board then accepts for either side applies and gets its notation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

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
        check(game::isCoordinateMove(move));
        game::Board board = pos.board;
        game::CastlingRights rights = pos.castling;
        std::string enPassant = pos.enPassant;
        const game::MoveEffect effect = game::applyMove(board, rights, enPassant, move);
        check(!game::kingAttacked(board, white));
        const std::string record = game::moveRecord(effect, game::kingAttacked(board, !white));
        check(record.size() == 8);
        (void)game::moveListEntry(record, white, pos.moveNumber.value_or(1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<game::FenPosition> pos = game::readFen(text);
    if (!pos) return 0;
    for (int file = 0; file <= 8; ++file)
        for (int rank = 0; rank <= 8; ++rank) {
            const char c = pos->board[file][rank];
            if (file == 0 || rank == 0)
                check(c == 0);
            else
                check(c == 0 || std::strchr("KQRBNPkqrbnp", c) != nullptr);
        }
    check(!pos->moveNumber || *pos->moveNumber >= 1);
    const std::string again = game::placementText(pos->board) + " w -";
    const std::optional<game::FenPosition> reread = game::readFen(again);
    check(reread && reread->board == pos->board);
    playEveryAcceptedMove(*pos, true);
    playEveryAcceptedMove(*pos, false);
    return 0;
}
