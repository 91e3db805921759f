#include "tools/puzzlegen/sources.h"

#include <sstream>

#include "chess/movegen.h"

namespace puzzlegen {

using namespace chess;

namespace {

// The first plies of a game repeat its opening line; puzzles start later.
constexpr int kSkippedPlies = 4;

}  // namespace

GamePlayers::GamePlayers(const Engines& engines) {
    const std::string commands[2] = {engines.stockfish, engines.ours};
    const char* const names[2] = {"stockfish", "ours"};
    for (int e = 0; e < 2; ++e)
        for (int c = 0; c < 2; ++c)
            players[e][c].config = {names[e], commands[e], {"Threads=1", "Hash=16"}};
}

std::vector<std::string> GamePlayers::play(std::mt19937_64& rng,
                                           const std::vector<std::string>& openings,
                                           const std::vector<int64_t>& budgets) {
    const std::string& opening = openings[rng() % openings.size()];
    int white = int(rng() % 2), black = int(rng() % 2);
    match::Control control;
    control.nodes = budgets[rng() % budgets.size()];
    match::GameResult r =
        match::playGame(players[white][0], players[black][1], opening, control, "puzzles", 1);
    std::vector<std::string> out;
    Position pos;
    if (!pos.setFen(opening)) return out;
    std::istringstream in(r.moves);
    int ply = 0;
    for (std::string word; in >> word; ++ply) {
        if (ply >= kSkippedPlies) out.push_back(pos.fen());
        Move m = pos.parseMove(word);
        if (m == MOVE_NONE) break;
        pos.makeMove(m);
    }
    return out;
}

std::vector<std::string> loneKingPositions(std::mt19937_64& rng, int count) {
    std::vector<std::string> out;
    static const char* const kSets[] = {"Q", "R", "BB"};
    while (int(out.size()) < count) {
        std::string strong = std::string("K") + kSets[rng() % 3];
        bool whiteStrong = rng() % 2;
        char board[64];
        std::fill(board, board + 64, '.');
        std::vector<int> squares;
        auto place = [&](char piece) {
            int sq;
            do sq = int(rng() % 64);
            while (board[sq] != '.');
            board[sq] = piece;
            squares.push_back(sq);
        };
        for (char p : strong) place(whiteStrong ? p : char(std::tolower(p)));
        place(whiteStrong ? 'k' : 'K');
        // Two bishops of one colour of square cannot mate.
        if (strong == "KBB" && ((fileOf(squares[1]) + rankOf(squares[1])) % 2) ==
                                   ((fileOf(squares[2]) + rankOf(squares[2])) % 2))
            continue;
        std::string fen;
        for (int rank = 7; rank >= 0; --rank) {
            int empty = 0;
            for (int file = 0; file < 8; ++file) {
                char c = board[makeSquare(file, rank)];
                if (c == '.') {
                    ++empty;
                    continue;
                }
                if (empty) fen += char('0' + empty);
                empty = 0;
                fen += c;
            }
            if (empty) fen += char('0' + empty);
            if (rank) fen += '/';
        }
        fen += whiteStrong ? " w - - 0 1" : " b - - 0 1";
        Position pos;
        if (!pos.setFen(fen)) continue;
        Color lone = whiteStrong ? BLACK : WHITE;
        if (pos.attacked(pos.kingSquare(lone), ~lone, pos.pieces())) continue;
        out.push_back(fen);
    }
    return out;
}

std::mt19937_64 jobRandom(uint64_t seed, int64_t job) {
    std::seed_seq seq{uint32_t(seed), uint32_t(seed >> 32), uint32_t(job), uint32_t(job >> 32)};
    return std::mt19937_64(seq);
}

}  // namespace puzzlegen
