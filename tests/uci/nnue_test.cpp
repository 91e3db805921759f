// The evaluation network: incremental updates agree with a fresh sum, and colours are symmetric.
#include "uci/nnue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <vector>

#include "tests/chess/random_moves.h"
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

TEST(Network, BuiltInNetworkLoads) { EXPECT_EQ(nnue::loadError(), ""); }

TEST(Network, ImagesOfAnotherLayoutAreRefusedWithTheReason) {
    // Zeroes everywhere but in the magic at offset 0 and the hidden size at offset 4. checkImage
    // must accept this image, so that each case below is refused for the one thing it changes.
    std::vector<unsigned char> good(nnue::FILE_SIZE);
    std::memcpy(good.data(), nnue::MAGIC, 4);
    const int32_t hidden = nnue::HIDDEN;
    std::memcpy(good.data() + 4, &hidden, 4);
    EXPECT_EQ(nnue::checkImage(good.data(), good.size()), "");

    // Byte 3 is the last of the magic and byte 4 the first of the hidden size, so each copy
    // differs in one field.
    std::vector<unsigned char> otherMagic = good, otherHidden = good;
    otherMagic[3] = '2';
    otherHidden[4] = 64;
    struct Case {
        const char* name;
        // A reference: the vectors above must outlive the table.
        const std::vector<unsigned char>& image;
        // Given apart from the vector's own size, so one image can also stand for a shorter one.
        size_t size;
        const char* reason;
    } cases[] = {
        {"no bytes", good, 0, "bytes"},
        {"one byte short", good, good.size() - 1, "bytes"},
        {"other magic", otherMagic, good.size(), "QNN1"},
        {"other hidden size", otherHidden, good.size(), "hidden"},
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
    // One generator with a fixed seed serves all the games, so they differ from each other but
    // repeat from run to run.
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
                nnue::Accumulator expected = fresh(pos);
                // Compared byte for byte, so an error too small to change the score still fails.
                ASSERT_EQ(0, std::memcmp(expected.values, accumulators.current(pos).values,
                                         sizeof expected.values))
                    << pos.fen();
            }
            // Unmaking returns to accumulators that must still be right.
            while (!played.empty()) {
                // Moves have to be unmade in reverse order. Each position on the way back is
                // checked, including those skipped on the way forward.
                pos.unmakeMove(played.back());
                played.pop_back();
                nnue::Accumulator expected = fresh(pos);
                ASSERT_EQ(0, std::memcmp(expected.values, accumulators.current(pos).values,
                                         sizeof expected.values));
            }
        }
    }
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
