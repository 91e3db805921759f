/*
 * Finds the engine's verdict in text that may still be growing. Both scans search backwards for
 * the last marker of each kind, so older output ahead of it does not count, and return a result
 * with complete unset until enough has arrived. Callers can therefore append more text and scan
 * again.
 */
#include "game/engine_reply.h"

namespace game {

namespace {

constexpr std::string_view kCheckers = "Checkers:";
constexpr std::string_view kLegal = "Legal moves:";
constexpr std::string_view kBest = "bestmove";
constexpr std::string_view kPonder = "ponder";
constexpr size_t kStaleLimit = 20;

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// At most 3 characters between "Checkers:" and "Legal moves:" and a line break as the
// second character after "Legal moves:".
bool stalemated(std::string_view text, size_t c, size_t l) {
    const size_t first = l + kLegal.size() + 1;
    // The order test comes first because the unsigned subtraction would wrap if "Legal moves:"
    // stood before "Checkers:".
    return l >= c + kCheckers.size() && l - (c + kCheckers.size()) <= 3 && first < text.size() &&
           isLineBreak(text[first]);
}

}  // namespace

EngineReply scanReply(std::string_view text, bool ponderHit) {
    EngineReply reply;
    const size_t c = text.rfind(kCheckers), l = text.rfind(kLegal);
    const size_t b = text.rfind(kBest), p = text.rfind(kPonder);
    const auto npos = std::string_view::npos;
    if (c == npos || l == npos || c == l || b == npos || p == npos || b == p) return reply;
    if (text.empty() || text.back() != '\n') return reply;
    // A final "ponder e7e5" with its newline measures 12 characters and passes; a printout after
    // it pushes the distance past the limit.
    if (!ponderHit && text.size() - p > kStaleLimit) return reply;
    reply.complete = true;
    reply.stalemate = stalemated(text, c, l);
    const size_t moveAt = b + kBest.size() + 1;
    // In "bestmove e2e4 ponder" at offset 0, moveAt is 9 and p is 14, giving 4 characters without
    // the space.
    if (p > moveAt) reply.move = std::string(text.substr(moveAt, p - moveAt - 1));
    const size_t replyAt = p + kPonder.size() + 1;
    if (replyAt < text.size()) {
        // A fifth character is a promotion letter, as in e7e8q; after four-character moves a line
        // break stands there.
        const bool five = replyAt + 4 < text.size() && !isLineBreak(text[replyAt + 4]);
        reply.ponder = std::string(text.substr(replyAt, five ? 5 : 4));
    }
    return reply;
}

Printout scanPrintout(std::string_view text) {
    Printout out;
    const size_t c = text.rfind(kCheckers), l = text.rfind(kLegal);
    // With l before c, a newer printout has begun and its legal moves are still to come.
    if (c == std::string_view::npos || l == std::string_view::npos || l < c) return out;
    // The legal moves line must have ended.
    const size_t end = text.find_first_of("\r\n", l);
    if (end == std::string_view::npos) return out;
    out.complete = true;
    out.stalemate = stalemated(text, c, l);
    const size_t first = l + kLegal.size() + 1;
    out.hasLegalMoves = first < text.size() && !isLineBreak(text[first]);
    return out;
}

}  // namespace game
