// The search finds the tactics of the project's own positions at a small fixed depth.
#include "uci/search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "chess/san.h"

namespace {

using namespace eng;

struct Tactic {
    std::string fen, id, bm;
    int mateIn = 0;  // moves; 0 when the best move wins material rather than mates
};

// EPD lines: four FEN fields, then "bm SAN; dm N; id \"name\";".
std::vector<Tactic> loadTactics(const std::string& path) {
    std::ifstream in(path);
    std::vector<Tactic> tactics;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Tactic t;
        for (int i = 0; i < 4; ++i) {
            std::string f;
            fields >> f;
            t.fen += (i ? " " : "") + f;
        }
        for (std::string op; std::getline(fields >> std::ws, op, ';');) {
            std::istringstream words(op);
            std::string code, value;
            words >> code >> std::ws;
            std::getline(words, value);
            if (code == "bm") t.bm = value;
            if (code == "dm") t.mateIn = std::stoi(value);
            if (code == "id") t.id = value;
        }
        tactics.push_back(t);
    }
    return tactics;
}

TEST(Search, FindsTheTacticsOfOurPositions) {
    const auto tactics = loadTactics(CHESS_FIXTURE_DIR "/tactics.epd");
    ASSERT_EQ(tactics.size(), 5u);
    TranspositionTable tt(16);
    SearchSignals signals;
    Searcher searcher(tt, signals);
    for (const Tactic& t : tactics) {
        Position pos;
        ASSERT_TRUE(pos.setFen(t.fen)) << t.id;
        const Move expected = parseSan(pos, t.bm);
        ASSERT_NE(expected, MOVE_NONE) << t.id << ": " << t.bm;
        tt.clear();
        searcher.clearHistory();
        Limits limits;
        limits.depth = 6;
        SearchResult r = searcher.run(
            pos, limits, [](const std::string&) {}, Searcher::Clock::now());
        EXPECT_EQ(moveToUci(r.best), moveToUci(expected)) << t.id;
        // Mates are found at their shortest; a won piece shows in the score.
        if (t.mateIn) {
            EXPECT_EQ(r.score, VALUE_MATE - (2 * t.mateIn - 1)) << t.id;
        } else {
            EXPECT_GT(r.score, PIECE_VALUE[ROOK]) << t.id;
        }
    }
}

}  // namespace
