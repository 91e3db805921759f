// Move generation against perft counts: the project's own positions always, the public suites
// of the shared test data as extra cases when that folder is beside the project.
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

// Lines "FEN ;D1 n ;D2 n ..." or "FEN; D1 n; ..."; false when the file cannot be read.
bool loadSuite(const std::string& path, std::vector<PerftCase>& cases) {
    std::ifstream in(path);
    if (!in) return false;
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
    return true;
}

// Checks every count up to maxCount leaves; returns how many it checked.
int checkCounts(const PerftCase& c, uint64_t maxCount) {
    chess::Position pos;
    EXPECT_TRUE(pos.setFen(c.fen)) << c.fen;
    const std::string before = pos.fen();
    EXPECT_EQ(before.substr(0, before.find(' ')), c.fen.substr(0, c.fen.find(' ')));
    int checked = 0;
    for (auto [depth, expected] : c.counts) {
        if (expected > maxCount) continue;
        EXPECT_EQ(chess::perft(pos, depth), expected) << c.fen << " depth " << depth;
        ++checked;
    }
    EXPECT_EQ(pos.fen(), before) << "the tree walk leaves the position as it found it";
    return checked;
}

TEST(Perft, OwnPositionsAtEveryListedDepth) {
    std::vector<PerftCase> cases;
    ASSERT_TRUE(loadSuite(CHESS_FIXTURE_DIR "/perft.epd", cases));
    ASSERT_EQ(cases.size(), 7u);
    for (const auto& c : cases) EXPECT_EQ(checkCounts(c, UINT64_MAX), int(c.counts.size()));
}

std::string sharedSuite(const std::string& name) { return CHESS_TESTDATA_DIR "/" + name; }

class PerftSuite : public ::testing::TestWithParam<const char*> {};

// Every position of the suite at each depth with a small tree.
TEST_P(PerftSuite, ShallowDepthsMatch) {
    std::vector<PerftCase> cases;
    if (!loadSuite(sharedSuite(GetParam()), cases))
        GTEST_SKIP() << "no " << sharedSuite(GetParam()) << ": the shared test data is not there";
    ASSERT_FALSE(cases.empty());
    int checked = 0;
    for (const auto& c : cases) checked += checkCounts(c, 200000);
    EXPECT_GT(checked, int(cases.size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Suites, PerftSuite,
                         ::testing::Values("perftsuite.epd", "perft-cw.epd",
                                           "perft-ferdy-double-checks.epd"));

// The deepest listed count of a few positions rich in castling, en passant and promotion.
TEST(Perft, FullDepthOfSelectedSuitePositions) {
    struct Pick {
        const char* file;
        int index;
    };
    for (Pick p : {Pick{"perftsuite.epd", 2}, Pick{"perftsuite.epd", 3}, Pick{"perft-cw.epd", 0},
                   Pick{"perft-cw.epd", 2}, Pick{"perft-ferdy-double-checks.epd", 0}}) {
        std::vector<PerftCase> cases;
        if (!loadSuite(sharedSuite(p.file), cases))
            GTEST_SKIP() << "no " << sharedSuite(p.file) << ": the shared test data is not there";
        ASSERT_GT(int(cases.size()), p.index);
        const auto& c = cases[p.index];
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen));
        auto [depth, expected] = c.counts.back();
        EXPECT_EQ(chess::perft(pos, depth), expected) << c.fen << " depth " << depth;
    }
}

}  // namespace
