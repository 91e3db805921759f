// Any bytes as a stored game: the game takes it only as a legal position free of control
// characters, and then its board agrees with the rules library's, its text reads back as
// the same game, and every legal move of the side to move applies and keeps them agreed.
// Split at the first line break, the bytes are a stored position and its stored moves, or
// the move list an older build stored in their place: a game resumed from either keeps the
// same agreement, with the user to move.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/state/game_state.h"
#include "game/state/older_list.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const size_t cut = text.find('\n'); cut != std::string_view::npos) {
        for (const std::optional<game::GameState>& resumed :
             {game::GameState::resume(chess::START_FEN, text.substr(cut + 1), text.substr(0, cut)),
              game::resumeFromList(text.substr(cut + 1), text.substr(0, cut))}) {
            if (!resumed) continue;
            check(resumed->brokenInvariant().empty());
            check(resumed->userToMove() || resumed->phase() == game::Phase::ResultShown);
        }
    }
    for (bool userWhite : {true, false}) {
        std::optional<game::GameState> g = game::GameState::begin(text, userWhite);
        if (!g) continue;
        for (char c : text) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        check(g->brokenInvariant().empty());
        const std::optional<game::GameState> again = game::GameState::begin(g->fen(), userWhite);
        check(again && again->fen() == g->fen());
        for (const game::CoordMove& m : g->legalMoves()) {
            game::GameState next = *g;
            const bool applied = next.userToMove()
                                     ? next.userMove(m) == game::GameState::Outcome::Applied ||
                                           next.phase() == game::Phase::PromotionPending
                                     : next.engineMove(m);
            check(applied);
            check(next.brokenInvariant().empty());
        }
    }
    return 0;
}
