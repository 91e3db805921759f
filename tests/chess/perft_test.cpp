// Move generation against the published perft counts of the shared suites.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chess/movegen.h"

namespace {

struct PerftCase {
    std::string fen;
    std::vector<std::pair<int, uint64_t>> counts;  // depth, leaf count
};

std::vector<PerftCase> loadSuite(const std::string& name) {
    std::ifstream in(std::string(CHESS_TESTDATA_DIR) + "/" + name);
    std::vector<PerftCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto semi = line.find(';');
        if (line.empty() || line[0] == '#' || semi == std::string::npos) continue;
        PerftCase c{line.substr(0, semi), {}};
        std::istringstream rest(line.substr(semi));
        for (std::string tok; rest >> tok;) {
            if (tok[0] == ';') tok.erase(0, 1);
            if (tok.size() < 2 || tok[0] != 'D') continue;
            uint64_t n = 0;
            rest >> n;
            c.counts.push_back({std::stoi(tok.substr(1)), n});
        }
        cases.push_back(c);
    }
    return cases;
}

class PerftSuite : public ::testing::TestWithParam<const char*> {};

// Every position of the suite at each depth with a small tree.
TEST_P(PerftSuite, ShallowDepthsMatch) {
    auto cases = loadSuite(GetParam());
    ASSERT_FALSE(cases.empty());
    int checked = 0;
    for (const auto& c : cases) {
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.fen;
        for (auto [depth, expected] : c.counts) {
            if (expected > 200000) continue;
            EXPECT_EQ(chess::perft(pos, depth), expected) << c.fen << " depth " << depth;
            ++checked;
        }
        EXPECT_EQ(pos.fen().substr(0, pos.fen().find(' ')), c.fen.substr(0, c.fen.find(' ')));
    }
    EXPECT_GT(checked, int(cases.size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Suites, PerftSuite,
                         ::testing::Values("perftsuite.epd", "perft-cw.epd",
                                           "perft-ferdy-double-checks.epd"));

// The deepest listed count of a few positions rich in castling, en passant and promotion.
TEST(Perft, FullDepthOfSelectedPositions) {
    struct Pick {
        const char* file;
        int index;
    };
    for (Pick p : {Pick{"perftsuite.epd", 2}, Pick{"perftsuite.epd", 3}, Pick{"perft-cw.epd", 0},
                   Pick{"perft-cw.epd", 2}, Pick{"perft-ferdy-double-checks.epd", 0}}) {
        auto cases = loadSuite(p.file);
        ASSERT_GT(int(cases.size()), p.index);
        const auto& c = cases[p.index];
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen));
        auto [depth, expected] = c.counts.back();
        EXPECT_EQ(chess::perft(pos, depth), expected) << c.fen << " depth " << depth;
    }
}

}  // namespace
