#include "game/state/older_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "chess/movegen.h"
#include "chess/san.h"

namespace game {

namespace {

// Positions visited beyond the list's own, at most, in trying the open moves each way: a
// real game has a handful of them, and a hostile list gives up within a fraction of a
// second.
constexpr size_t kMaxDetours = 1 << 16;

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The list's moves without their numbers ("12.", "12...").
std::vector<std::string> moveWords(std::string_view list) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && std::isspace(static_cast<unsigned char>(list[at]))) ++at;
        size_t end = at;
        while (end < list.size() && !std::isspace(static_cast<unsigned char>(list[end]))) ++end;
        std::string_view word = list.substr(at, end - at);
        at = end;
        size_t digits = 0;
        while (digits < word.size() && isDigit(word[digits])) ++digits;
        if (digits > 0 && digits < word.size() && word[digits] == '.') {
            word.remove_prefix(digits);
            while (!word.empty() && word.front() == '.') word.remove_prefix(1);
        }
        if (!word.empty()) words.emplace_back(word);
    }
    return words;
}

// A move's text as both forms can be compared: no check mark, castling with letters, a
// promotion without its "=".
std::string plain(std::string s) {
    while (!s.empty() && std::strchr("+#!?", s.back())) s.pop_back();
    std::string out;
    for (char c : s)
        if (c != '=') out += c == '0' ? 'O' : c;
    return out;
}

// A piece move without what tells it from a like piece: "Nbd2" as "Nd2".
std::string loose(const std::string& s) {
    if (s.size() < 3 || !std::strchr("NBRQK", s[0])) return s;
    const size_t target = s.size() - 2;
    return s.substr(0, 1) + (s[target - 1] == 'x' ? "x" : "") + s.substr(target);
}

// The legal moves a word may name: those whose SAN it is, else those it names in the
// short form.
std::vector<chess::Move> movesNamed(chess::Position& pos, const std::string& word) {
    const std::string want = plain(word);
    chess::MoveList list;
    chess::generateLegal<chess::GEN_ALL>(pos, list);
    std::vector<chess::Move> exact, open;
    for (chess::Move m : list) {
        // Only a castling or a move to the square the word names can be it.
        if (chess::kindOf(m) != chess::CASTLING &&
            want.find(chess::squareName(chess::toSq(m))) == std::string::npos)
            continue;
        const std::string san = plain(chess::toSan(pos, m));
        if (san == want)
            exact.push_back(m);
        else if (loose(san) == loose(want))
            open.push_back(m);
    }
    return exact.empty() ? open : exact;
}

// The placement of the pieces, the first field of a position text.
std::string_view placement(std::string_view fen) { return fen.substr(0, fen.find(' ')); }

std::string coordinates(const std::vector<chess::Move>& moves) {
    std::string text;
    for (chess::Move m : moves) {
        if (!text.empty()) text += ' ';
        text += chess::moveToUci(m);
    }
    return text;
}

}  // namespace

std::optional<GameState> resumeFromList(std::string_view list, std::string_view storedFen,
                                        std::string* why) {
    auto fail = [why](const std::string& reason) -> std::optional<GameState> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const std::vector<std::string> words = moveWords(list);
    if (words.empty()) return fail("the list names no move");
    if (words.size() > kMaxStoredMoves) return fail("more moves than a game keeps");

    // Depth first through the readings: one frame a move, holding the moves its word may
    // name and the next to try.
    struct Frame {
        std::vector<chess::Move> options;
        size_t next = 0;
    };
    chess::Position pos;
    if (!pos.setFen(chess::START_FEN)) return fail("no start position");
    std::vector<Frame> frames;
    std::vector<chess::Move> chosen;
    std::string reason;  // why the last whole reading failed
    size_t readings = 0, visits = 0, stuckAt = 0;
    const size_t maxVisits = words.size() + kMaxDetours;
    frames.push_back({movesNamed(pos, words[0])});
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next > 0) {
            pos.unmakeMove(chosen.back());
            chosen.pop_back();
        }
        if (frame.next == frame.options.size()) {
            if (frame.options.empty()) stuckAt = std::max(stuckAt, frames.size());
            frames.pop_back();
            continue;
        }
        const chess::Move m = frame.options[frame.next++];
        pos.makeMove(m);
        chosen.push_back(m);
        if (chosen.size() == words.size()) {
            ++readings;
            // Only a reading that ends on the stored board is played again as a game.
            reason = "the moves lead elsewhere than the stored position";
            if (placement(pos.fen()) != placement(storedFen)) continue;
            if (auto g =
                    GameState::resume(chess::START_FEN, coordinates(chosen), storedFen, &reason))
                return g;
            continue;
        }
        if (++visits > maxVisits) return fail("too many ways to read the list");
        frames.push_back({movesNamed(pos, words[chosen.size()])});
    }
    if (readings == 0) return fail("move " + std::to_string(stuckAt) + " is no legal move there");
    return fail(reason);
}

}  // namespace game
