// Any bytes as the engine's output, cut into pieces as the pollers read it: the scans never
// crash or read past the text, and a move the game takes names two squares of the board,
// applies to it and has a notation.
//
// The first byte chooses the piece length and whether a ponder hit is awaited; the rest
// is the output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/coord_move.h"
#include "game/engine_reply.h"
#include "game/notation.h"
#include "game/position.h"
#include "game/rules.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// What the turn poller does with an answer's move: the board it plays it on holds a
// piece on every square, so any origin moves something.
void play(const std::string& move) {
    const std::optional<game::FenPosition> start = game::readFen(
        "rnbqkbnr/pppppppp/pppppppp/PPPPPPPP/pppppppp/PPPPPPPP/PPPPPPPP/RNBQKBNR "
        "w KQkq - 0 1");
    game::Board board = start->board;
    game::CastlingRights rights = start->castling;
    std::string enPassant = "e6";
    const game::MoveEffect effect = game::applyMove(board, rights, enPassant, move);
    check(game::moveRecord(effect, false).size() == 8);
}

void takeAnswer(const game::EngineReply& reply) {
    if (!reply.complete) return;
    check(reply.ponder.size() <= 5);
    if (game::readCoordMove(reply.move)) {
        check(game::parseSquare(reply.move) && game::parseSquare(reply.move.substr(2)));
        play(reply.move);
    }
    // The hint button draws a stored expected reply.
    if (reply.ponder.size() >= 4 && game::parseSquare(reply.ponder) &&
        game::parseSquare(reply.ponder.substr(2)))
        play(reply.ponder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] % 64;
    const bool ponderHit = data[0] & 0x80;
    const std::string_view output(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string collected;
    for (size_t at = 0; at < output.size(); at += piece) {
        collected.append(output.substr(at, piece));
        takeAnswer(game::scanReply(collected, ponderHit));
        const game::Printout printout = game::scanPrintout(collected);
        check(printout.complete || (!printout.stalemate && !printout.hasLegalMoves));
    }
    return 0;
}
