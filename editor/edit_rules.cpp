/*
 * Decides whether an edited position may be played and names the text key when not. countPiece
 * keeps two strings of six counters in step with a board, countProblem judges them, and
 * countProblemKey turns its number into a key. The check and pawn rules read the board itself and
 * need no counters.
 */
#include "editor/edit_rules.h"

#include <string_view>

#include "game/rules.h"

namespace editor {

namespace {

// The letters of each counter, in counter order.
constexpr std::string_view kWhiteLetters = "KQRBNP", kBlackLetters = "kqrbnp";
// Most of each kind one side may have, in counter order.
constexpr int kMostOfKind[] = {1, 1, 2, 2, 2, 8};

// Starts at 1, past the king, which countProblem has already required to be exactly one. Nine
// pawns give '9' - '0' = 9, above 8, so true.
bool exceedsLimits(const std::string& count) {
    for (int kind = 1; kind < 6; ++kind)
        if (count[kind] - '0' > kMostOfKind[kind]) return true;
    return false;
}

}  // namespace

// A letter's place in its string is the index of its counter: adding 'n' finds 4 and turns
// blackCount "000000" into "000010".
void countPiece(std::string& whiteCount, std::string& blackCount, char letter, bool added) {
    const int change = added ? 1 : -1;
    if (size_t white = kWhiteLetters.find(letter); white != std::string_view::npos)
        whiteCount[white] = static_cast<char>(whiteCount[white] + change);
    else if (size_t black = kBlackLetters.find(letter); black != std::string_view::npos)
        blackCount[black] = static_cast<char>(blackCount[black] + change);
}

int countProblem(const std::string& whiteCount, const std::string& blackCount) {
    if (blackCount[0] != '1') return 1;
    if (whiteCount[0] != '1') return 2;
    if (exceedsLimits(whiteCount)) return 4;
    if (exceedsLimits(blackCount)) return 3;
    return 0;
}

std::string countProblemKey(int problem) {
    switch (problem) {
        case 1:
            return "b_noking";
        case 2:
            return "w_noking";
        case 3:
            return "b_toomanypiece";
        case 4:
            return "w_toomanypiece";
        default:
            return "";
    }
}

// The negation picks the king of the side not to move: black's when white is to move.
std::string checkProblemKey(const game::Board& board, bool whiteToMove) {
    if (!game::kingAttacked(board, !whiteToMove)) return "";
    return whiteToMove ? "b_incheck" : "w_incheck";
}

std::string pawnRankProblemKey(const game::Board& board) {
    for (int file = 1; file <= 8; ++file)
        for (int rank : {1, 8})
            if (board[file][rank] == 'P' || board[file][rank] == 'p') return "pawn_edge";
    return "";
}

}  // namespace editor
