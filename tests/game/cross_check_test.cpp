// The moves the touch board accepts, and the castling rights each leaves, against the proven
// legal move generation of the rules library, over a fixture, random playouts from it, and the
// shared perft suites when they are there.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

#include "chess/movegen.h"
#include "game/rules.h"

namespace {

using StringSet = std::set<std::string>;

// Written as UCI text so that the set compares directly with the strings the touch board's rules
// return.
StringSet legalMoves(const chess::Position& pos) {
    chess::MoveList list;
    chess::generateLegal<chess::GEN_ALL>(pos, list);
    StringSet out;
    for (chess::Move m : list) out.insert(chess::moveToUci(m));
    return out;
}

// Checks one position; returns the number of failures so that a playout stops early.
int crossCheck(const std::string& fen) {
    auto screen = game::readFen(fen);
    chess::Position pos;
    if (!screen || !pos.setFen(fen)) {
        ADD_FAILURE() << "unreadable " << fen;
        return 1;
    }
    const std::vector<std::string> accepted = game::acceptedMoves(
        screen->board, screen->castling, screen->enPassant, screen->whiteToMove);
    const StringSet acceptedSet(accepted.begin(), accepted.end());
    const StringSet legal = legalMoves(pos);
    int failures = 0;
    // The sets alone would hide a move accepted twice: 21 accepted moves with one repeated still
    // make the same set as 20 legal ones, so the counts are compared too. In that case both lists
    // in the message come out empty.
    if (acceptedSet != legal || accepted.size() != legal.size()) {
        std::string extra, missing;
        for (auto& m : acceptedSet)
            if (!legal.count(m)) extra += " " + m;
        for (auto& m : legal)
            if (!acceptedSet.count(m)) missing += " " + m;
        ADD_FAILURE() << fen << "\n  accepted, not legal:" << extra
                      << "\n  legal, refused:" << missing;
        ++failures;
    }
    chess::MoveList list;
    chess::generateLegal<chess::GEN_ALL>(pos, list);
    for (chess::Move m : list) {
        const std::string move = chess::moveToUci(m);
        // Fresh copies for each move, since applyMove changes all three in place and every move
        // must start from the same position.
        game::Board board = screen->board;
        game::CastlingRights rights = screen->castling;
        std::string enPassant = screen->enPassant;
        game::applyMove(board, rights, enPassant, move);
        // The rights the touch board keeps after the move, which its later moves hang on.
        pos.makeMove(m);
        // The FEN is taken before the move is unmade; pos must be back at the start position when
        // the next move in the list is made.
        const std::string after = pos.fen();
        pos.unmakeMove(m);
        const auto field = game::readFen(after);
        if (!field ||
            game::castlingText(rights, false) != game::castlingText(field->castling, false)) {
            ADD_FAILURE() << fen << " " << move << ": castling "
                          << game::castlingText(rights, false) << " for " << after;
            ++failures;
        }
    }
    return failures;
}

// A file that cannot be opened gives an empty list, which the fixture test treats as a failure and
// the perft test as a reason to skip.
std::vector<std::string> readFens(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> fens;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Keeps what precedes the first semicolon, so "<fen> ;D1 20" leaves the FEN and a space,
        // trimmed next. With no semicolon, find gives npos and the whole line stays.
        line = line.substr(0, line.find(';'));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty() && line[0] != '#') fens.push_back(line);
    }
    return fens;
}

// Plays random legal moves from `fen`, checking every position on the way.
int playout(const std::string& fen, int plies, std::mt19937& rng, int& positions) {
    chess::Position pos;
    if (!pos.setFen(fen)) return 0;
    int failures = 0;
    for (int ply = 0; ply < plies && failures == 0; ++ply) {
        failures += crossCheck(pos.fen());
        ++positions;
        chess::MoveList list;
        chess::generateLegal<chess::GEN_ALL>(pos, list);
        // Mate or stalemate ends the playout; the distribution below would otherwise get the
        // invalid range 0 to -1.
        if (list.size == 0) break;
        pos.makeMove(list.moves[std::uniform_int_distribution<int>(0, list.size - 1)(rng)]);
    }
    return failures;
}

}  // namespace

TEST(CrossCheck, FixturePositionsAndRandomPlayouts) {
    const auto fens = readFens(std::string(GAME_FIXTURES) + "/positions.fen");
    ASSERT_GT(fens.size(), 10u);
    // One fixed seed, with the generator passed by reference through all playouts, so each
    // continues the sequence and differs from the one before.
    std::mt19937 rng(20261224);
    int positions = 0;
    for (const std::string& fen : fens) {
        crossCheck(fen);
        ++positions;
        for (int i = 0; i < 3; ++i) playout(fen, 40, rng, positions);
    }
    // Catches playouts that end too soon: 11 fixtures give 11 * (1 + 3 * 40) = 1331 positions at
    // full length, but only 44 if each playout stops after one.
    EXPECT_GT(positions, 300);
    RecordProperty("positions", positions);
}

TEST(CrossCheck, SharedPerftSuites) {
    int positions = 0;
    for (const char* suite : {"perftsuite.epd", "perft-cw.epd", "perft-ferdy-double-checks.epd"}) {
        for (const std::string& fen : readFens(std::string(CHESS_TESTDATA_DIR) + "/" + suite)) {
            crossCheck(fen);
            ++positions;
        }
    }
    if (positions == 0) GTEST_SKIP() << "no perft suites beside the project";
    RecordProperty("positions", positions);
}
