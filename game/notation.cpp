/*
 * Turns an applied move into fixed-width text and trims an overlong move list at a space.
 */
#include "game/notation.h"

namespace game {

std::string moveRecord(const MoveEffect& e, bool check) {
    std::string record;
    record += e.moved;
    record += squareName(e.from);
    record += squareName(e.to);
    record += e.captured ? e.captured : ' ';
    record += e.mark;
    record += check ? '+' : ' ';
    return record;
}

std::string moveListTail(const std::string& text) {
    if (text.size() <= kMoveListCap) return text;
    // The space found stays at the front; a tail without one gives an empty string.
    const size_t from = text.find(' ', text.size() - kMoveListCap);
    return from == std::string::npos ? std::string() : text.substr(from);
}

}  // namespace game
