// The evaluation network: incremental updates agree with a fresh sum, and colours are symmetric.
#include "uci/nnue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <vector>

#include "engine_harness.h"
#include "tests/fixtures/random_moves.h"
#include "uci/evaluate.h"

namespace {

using namespace eng;

nnue::Accumulator fresh(const Position& pos) {
    nnue::Accumulator acc;
    nnue::refresh(pos, acc);
    return acc;
}

// The same position with colours swapped and the board turned over.
std::string mirrored(const std::string& fen) {
    std::string placement = fen.substr(0, fen.find(' ')), rest = fen.substr(fen.find(' ') + 1);
    std::string out;
    // Takes the ranks from last to first, which turns the board over but keeps the order of files.
    // end is the slash that closes the current rank; once no slash is left before it, npos ends
    // the loop.
    for (size_t end = placement.size(); end != std::string::npos;) {
        size_t start = placement.rfind('/', end - 1);
        std::string rank = placement.substr(start == std::string::npos ? 0 : start + 1,
                                            end - (start == std::string::npos ? 0 : start + 1));
        for (char& c : rank)
            c = std::isalpha(c) ? (std::isupper(c) ? std::tolower(c) : std::toupper(c)) : c;
        out += (out.empty() ? "" : "/") + rank;
        end = start == std::string::npos ? std::string::npos : start;
    }
    char side = rest[0] == 'w' ? 'b' : 'w';
    // Castling rights and the en passant square are dropped, not mirrored, so the result matches
    // the input only when the input has neither.
    return out + " " + side + " - - 0 1";
}

// A network file of `width` hidden neurons with random weights: first-layer ones within
// +-firstLimit, output ones within +-outLimit.
std::vector<unsigned char> randomImage(int width, int firstLimit, int outLimit, unsigned seed) {
    std::vector<unsigned char> image(nnue::fileSize(width));
    std::memcpy(image.data(), nnue::MAGIC, 4);
    const int32_t w = width;
    std::memcpy(image.data() + 4, &w, 4);
    std::mt19937 rng(seed);
    const size_t firstCount = size_t(nnue::INPUTS) * size_t(width) + size_t(width);
    for (size_t i = 0; i < firstCount + 2 * size_t(width); ++i) {
        const int limit = i < firstCount ? firstLimit : outLimit;
        const int16_t v = int16_t(int(rng() % unsigned(2 * limit + 1)) - limit);
        std::memcpy(image.data() + 8 + 2 * i, &v, 2);
    }
    const int32_t bias = 1234;
    std::memcpy(image.data() + image.size() - 4, &bias, 4);
    return image;
}

// The columns in use of both sides.
bool sameColumns(const nnue::Accumulator& a, const nnue::Accumulator& b) {
    for (int side = 0; side < 2; ++side)
        if (std::memcmp(a.values[side], b.values[side], sizeof(int16_t) * size_t(nnue::hidden())))
            return false;
    return true;
}

TEST(Network, BuiltInNetworkLoads) { EXPECT_EQ(nnue::loadError(), ""); }

TEST(Network, ImagesOfAnotherLayoutAreRefusedWithTheReason) {
    const std::vector<unsigned char> good = randomImage(128, 1, 1, 1),
                                     wide = randomImage(256, 1, 1, 1);
    EXPECT_EQ(nnue::checkImage(good.data(), good.size()), "");
    EXPECT_EQ(nnue::checkImage(wide.data(), wide.size()), "");

    auto withWidth = [&good](int32_t width) {
        std::vector<unsigned char> image = good;
        std::memcpy(image.data() + 4, &width, 4);
        return image;
    };
    std::vector<unsigned char> otherMagic = good;
    otherMagic[3] = '2';
    const std::vector<unsigned char> odd = withWidth(48), tooWide = withWidth(2048),
                                     negative = withWidth(-128), wider = withWidth(256);
    struct Case {
        const char* name;
        const std::vector<unsigned char>& image;
        size_t size;
        const char* reason;
    } cases[] = {
        {"no bytes", good, 0, "bytes"},
        {"one byte short", good, good.size() - 1, "bytes"},
        {"other magic", otherMagic, good.size(), "QNN1"},
        {"a width of no vector's multiple", odd, good.size(), "hidden"},
        {"too wide", tooWide, good.size(), "hidden"},
        {"a negative width", negative, good.size(), "hidden"},
        {"the bytes of a narrower network", wider, good.size(), "bytes"},
    };
    for (const Case& c : cases) {
        std::string why = nnue::checkImage(c.image.data(), c.size);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

TEST(Network, IncrementalUpdatesMatchAFreshSum) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2P5/8/8/8/8/5kp1/K7 w - - 0 1",  // promotions on both sides
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",  // en passant
    };
    std::mt19937 rng(5);
    // One stack for every game, as a search keeps it: cleared, it must not mistake the new
    // game's states for the old one's.
    AccumulatorStack accumulators;
    for (const char* fen : starts) {
        for (int game = 0; game < 20; ++game) {
            Position pos;
            ASSERT_TRUE(pos.setFen(fen));
            accumulators.clear();
            std::vector<Move> played;
            for (int ply = 0; ply < 60; ++ply) {
                Move m = playRandomMove(pos, rng);
                if (m == MOVE_NONE) break;
                played.push_back(m);
                // Evaluate only now and then, so updates also run several moves at once.
                if (rng() % 3) continue;
                ASSERT_TRUE(sameColumns(fresh(pos), accumulators.current(pos))) << pos.fen();
            }
            // Unmaking returns to accumulators that must still be right.
            while (!played.empty()) {
                pos.unmakeMove(played.back());
                played.pop_back();
                ASSERT_TRUE(sameColumns(fresh(pos), accumulators.current(pos))) << pos.fen();
            }
        }
    }
}

// Each instruction set's loops against the plain ones: fresh sums, updates along random games
// and outputs, for the built-in network, a wider one, one whose first layer wraps its int16
// sums and clips at both ends, and one whose output weights are past the vector loops' range.
TEST(Network, EveryInstructionSetGivesThePlainNumbers) {
    const std::vector<std::string> names = nnue::kernelNames();
    ASSERT_EQ(names.front(), "plain");
#if defined(__x86_64__)
    EXPECT_NE(std::find(names.begin(), names.end(), "sse2"), names.end());
#elif defined(__aarch64__)
    EXPECT_NE(std::find(names.begin(), names.end(), "neon"), names.end());
#endif
    EXPECT_FALSE(nnue::useKernels("none of them"));
    struct Net {
        const char* name;
        std::vector<unsigned char> image;  // empty: the built-in one
    } nets[] = {
        {"built-in", {}},
        {"256 wide", randomImage(256, 60, 127, 2)},
        {"1024 wide", randomImage(1024, 40, 127, 3)},
        {"wrapping", randomImage(96, 12000, 128, 4)},
        {"large output weights", randomImage(128, 60, 3000, 5)},
    };
    for (const Net& n : nets) {
        if (n.image.empty())
            nnue::loadBuiltIn();
        else
            nnue::load(n.image.data(), n.image.size());
        ASSERT_EQ(nnue::loadError(), "") << n.name;
        // Positions along random games, each with the plain loops' evaluations.
        std::vector<std::string> fens;
        std::mt19937 rng(9);
        for (int game = 0; game < 8; ++game) {
            Position pos;
            for (int ply = 0; ply < 80 && playRandomMove(pos, rng) != MOVE_NONE; ++ply)
                fens.push_back(pos.fen());
        }
        auto evaluations = [&fens](const std::string& kernels) {
            EXPECT_TRUE(nnue::useKernels(kernels));
            std::vector<int> out;
            AccumulatorStack accumulators;  // brought along each game's moves
            for (const std::string& fen : fens) {
                Position pos;
                EXPECT_TRUE(pos.setFen(fen));
                const nnue::Accumulator& acc = fresh(pos);
                out.push_back(nnue::output(acc, WHITE));
                out.push_back(nnue::output(acc, BLACK));
            }
            std::mt19937 moves(11);
            for (int game = 0; game < 4; ++game) {
                Position pos;
                accumulators.clear();
                for (int ply = 0; ply < 80 && playRandomMove(pos, moves) != MOVE_NONE; ++ply)
                    out.push_back(evaluate(pos, accumulators));
            }
            return out;
        };
        const std::vector<int> plain = evaluations("plain");
        EXPECT_NE(std::count(plain.begin(), plain.end(), 0), ptrdiff_t(plain.size())) << n.name;
        for (const std::string& kernels : names)
            EXPECT_EQ(evaluations(kernels), plain) << n.name << ", " << kernels;
    }
    nnue::useKernels(names.back());
    nnue::loadBuiltIn();
}

// A network that does not load leaves every evaluation at 0 and the engine says why at "uci".
TEST(Network, AnImageThatDoesNotLoadIsSaid) {
    std::vector<unsigned char> image = randomImage(256, 60, 127, 6);
    image.pop_back();
    nnue::load(image.data(), image.size());
    EXPECT_NE(nnue::loadError().find("not loaded"), std::string::npos) << nnue::loadError();
    Position pos;
    AccumulatorStack accumulators;
    ASSERT_TRUE(pos.setFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    EXPECT_EQ(evaluate(pos, accumulators), 0);
    {
        EngineHarness h;
        h.send("uci");
        const std::vector<std::string> out = h.output();
        EXPECT_NE(std::find(out.begin(), out.end(), "info string " + nnue::loadError()), out.end());
    }
    nnue::loadBuiltIn();
    EXPECT_EQ(nnue::loadError(), "");
    accumulators.clear();
    EXPECT_NE(evaluate(pos, accumulators), 0);
}

TEST(Network, ColoursAreSymmetric) {
    // None of these has castling rights or an en passant square, because mirrored writes "- -" for
    // both. The second has Black to move, so the swap is tried in both directions.
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w - - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1",
        "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w - - 0 4",
    };
    for (const char* fen : fens) {
        Position a, b;
        ASSERT_TRUE(a.setFen(fen));
        ASSERT_TRUE(b.setFen(mirrored(fen))) << mirrored(fen);
        // Separate stacks, so that the score of b cannot come from values worked out for a.
        AccumulatorStack forA, forB;
        // Equal rather than opposite, because the side to move is swapped along with the colours.
        EXPECT_EQ(evaluate(a, forA), evaluate(b, forB)) << fen;
    }
}

TEST(Network, NullMoveKeepsTheAccumulator) {
    Position pos;
    AccumulatorStack accumulators;
    // There is no setFen here: the test relies on a default Position being one where e2e4 can be
    // played.
    pos.makeMove(pos.parseMove("e2e4"));
    // Both readings take White's view. The null move changes the side to move but no piece, so
    // with a fixed view the output must not change.
    int before = nnue::output(accumulators.current(pos), WHITE);
    pos.makeNullMove();
    EXPECT_EQ(before, nnue::output(accumulators.current(pos), WHITE));
    pos.unmakeNullMove();
}

}  // namespace
