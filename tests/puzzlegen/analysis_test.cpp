// Reading a MultiPV search from its info lines.
#include "tools/puzzlegen/analysis.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzlegen;

// Each call has a fresh reader, so no line of an earlier search counts in the result.
Analysis readAll(const std::vector<std::string>& lines) {
    AnalysisReader reader;
    for (const std::string& l : lines) reader.read(l);
    return reader.result();
}

TEST(Analysis, KeepsTheLastFullLineOfEachRankAndWhenTheBestMoveSettled) {
    Analysis a = readAll({
        "info string NNUE evaluation enabled",
        "info depth 1 seldepth 1 multipv 1 score cp 20 nodes 20 pv e2e4",
        "info depth 1 seldepth 1 multipv 2 score cp 10 nodes 20 pv d2d4",
        "info depth 2 seldepth 2 multipv 1 score cp 30 nodes 90 pv d2d4 d7d5",
        "info depth 2 seldepth 2 multipv 2 score cp 25 nodes 90 pv e2e4 e7e5",
        "info depth 3 seldepth 4 multipv 1 score cp 90 lowerbound nodes 200 pv g1f3",
        "info depth 3 seldepth 4 multipv 1 score cp 35 nodes 300 pv d2d4 g8f6 c2c4",
        "info depth 3 seldepth 4 multipv 2 score cp -5 nodes 300 pv e2e4",
        "info depth 4 currmove e2e4 currmovenumber 1",
    });
    // The depth 4 line carries neither score nor moves, so depth 3 remains the last one taken.
    EXPECT_EQ(a.best.depth, 3);
    // 35 replaces the 30 of depth 2; the 90 in between is a lower bound and is passed over.
    EXPECT_EQ(a.best.cp, 35);
    EXPECT_EQ(a.best.pv, (std::vector<std::string>{"d2d4", "g8f6", "c2c4"}));
    EXPECT_EQ(a.second.cp, -5);
    EXPECT_EQ(a.stableDepth, 2);  // d2d4 from depth 2 on; the bound line does not count
}

TEST(Analysis, MateScoresRankAboveEveryCentipawnScoreAndShorterMatesHigher) {
    Analysis a = readAll({
        "info depth 9 multipv 1 score mate 2 pv h5f7 e8e7 d1e2",
        "info depth 9 multipv 2 score mate -3 pv a2a3",
    });
    // Mate counts are in moves: positive when the side to move mates, negative when it gets mated.
    EXPECT_EQ(a.best.mate, 2);
    EXPECT_EQ(a.second.mate, -3);
    PvLine m1, m3, cp, mated;
    m1.mate = 1;
    m3.mate = 3;
    cp.cp = 5000;
    mated.mate = -1;
    // value() puts both kinds on one scale: mate in 1, then mate in 3, then 5000 centipawns, with
    // being mated in 1 below even -5000.
    EXPECT_GT(m1.value(), m3.value());
    EXPECT_GT(m3.value(), cp.value());
    EXPECT_LT(mated.value(), -cp.value());
}

TEST(Analysis, OneLegalMoveLeavesTheSecondLineEmpty) {
    Analysis a = readAll({"info depth 20 multipv 1 score cp -300 pv g8h8"});
    EXPECT_TRUE(a.best.found());
    // found() is what tells a line that was not reported from one with a score of 0.
    EXPECT_FALSE(a.second.found());
    // A score without a pv is not enough: a line counts as found by its moves.
    EXPECT_FALSE(readAll({"info depth 5 multipv 1 score cp 3"}).best.found());
}

}  // namespace
