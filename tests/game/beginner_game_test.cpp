// Whole games through the game screen against the real engine at its lowest rated level, by
// a plain player: it looks two moves ahead for each side with the captures that follow
// played out, counting material alone, so it plays a mate it sees, takes the most valuable
// piece it can win safely and leaves nothing hanging; else a developing, central move, and
// with a winning margin one that pushes its pawns and presses the lone king to the edge. A
// draw by the rules it avoids. Its choices are fixed by its seed; the engine's are its own.
//
// BEGINNER_GAME_SEED chooses other games (colours alternate).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include "chess/movegen.h"
#include "chess/outcome.h"
#include "chess/san.h"
#include "platform/log.h"
#include "tests/fixtures/game_fixture.h"

namespace {

int envOr(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

constexpr int kMate = 100000;
constexpr int kDraw = 3000;  // what a draw costs a player who means to win
constexpr int kDepth = 4;    // plies looked ahead, then the captures
constexpr int kCaptureDepth = 8;

int material(const chess::Position& pos, chess::Color side) {
    int sum = 0;
    for (int t = chess::PAWN; t < chess::KING; ++t)
        sum += chess::popcount(pos.pieces(side, chess::PieceType(t))) * chess::PIECE_VALUE[t];
    return sum;
}

int pieceMaterial(const chess::Position& pos, chess::Color side) {
    return material(pos, side) -
           chess::popcount(pos.pieces(side, chess::PAWN)) * chess::PIECE_VALUE[chess::PAWN];
}

int kingDistance(int a, int b) {
    return std::max(std::abs(chess::fileOf(a) - chess::fileOf(b)),
                    std::abs(chess::rankOf(a) - chess::rankOf(b)));
}

// 0 on the board's four centre squares, 3 on its edge.
int fromCentre(int sq) {
    auto away = [](int x) { return x < 4 ? 3 - x : x - 4; };
    return std::max(away(chess::fileOf(sq)), away(chess::rankOf(sq)));
}

// Every legal move, the captures first (the most valuable victim, by the least valuable
// piece), so that a bound cuts the search short sooner.
chess::MoveList capturesFirst(const chess::Position& pos) {
    chess::MoveList list;
    chess::generateLegal<chess::GEN_ALL>(pos, list);
    auto order = [&](chess::Move m) {
        if (!pos.isTactical(m)) return 0;
        const chess::Piece victim = pos.pieceOn(chess::toSq(m));
        const int gain =
            chess::PIECE_VALUE[victim == chess::NO_PIECE ? chess::PAWN : chess::typeOf(victim)];
        return 10 * gain - chess::PIECE_VALUE[chess::typeOf(pos.movedPiece(m))] / 100 + 1;
    };
    std::stable_sort(list.moves, list.moves + list.size,
                     [&](chess::Move a, chess::Move b) { return order(a) > order(b); });
    return list;
}

class PlainPlayer {
  public:
    explicit PlainPlayer(unsigned seed) : rng(seed) {}

    chess::Move choose(chess::Position& pos) {
        me = pos.sideToMove();
        const int margin = material(pos, me) - material(pos, ~me);
        std::optional<chess::Move> best;
        int bestScore = -kMate;
        for (chess::Move m : capturesFirst(pos)) {
            if (chess::kindOf(m) == chess::PROMOTION && chess::promoType(m) != chess::QUEEN)
                continue;
            const int noise = static_cast<int>(rng() % kNoise);
            int bonus = shape(pos, m, margin);
            pos.makeMove(m);
            if (margin >= chess::PIECE_VALUE[chess::ROOK]) bonus += pressing(pos);
            // A move that cannot beat the best so far, whatever its noise, needs no exact score.
            const int floor = bestScore - kNoise - bonus;
            const int s = -search(pos, kDepth - 1, -kMate, -floor, 1) + bonus + noise;
            pos.unmakeMove(m);
            if (!best || s > bestScore) best = m, bestScore = s;
        }
        return *best;
    }

  private:
    static constexpr int kNoise = 7;

    int drawFor(const chess::Position& pos) const {
        return pos.sideToMove() == me ? -kDraw : kDraw;
    }

    // The material balance for the side to move, `depth` plies on.
    int search(chess::Position& pos, int depth, int alpha, int beta, int ply) {
        if (pos.repetitions() >= 2 || pos.rule50() >= 100 || pos.insufficientMaterial())
            return drawFor(pos);
        if (depth <= 0) return capturesPlayedOut(pos, alpha, beta, kCaptureDepth, ply);
        const chess::MoveList list = capturesFirst(pos);
        if (list.size == 0) return pos.inCheck() ? -(kMate - ply) : drawFor(pos);
        for (chess::Move m : list) {
            pos.makeMove(m);
            const int s = -search(pos, depth - 1, -beta, -alpha, ply + 1);
            pos.unmakeMove(m);
            if (s >= beta) return s;
            alpha = std::max(alpha, s);
        }
        return alpha;
    }

    // Captures, either side free to stop; in check every way out, and no stopping.
    int capturesPlayedOut(chess::Position& pos, int alpha, int beta, int depth, int ply) {
        chess::MoveList list;
        chess::generateLegal<chess::GEN_TACTICAL>(pos, list);
        const bool check = pos.inCheck();
        if (check && list.size == 0) return -(kMate - ply);
        if (!check || depth == 0) {
            const chess::Color us = pos.sideToMove();
            const int standing = material(pos, us) - material(pos, ~us);
            if (standing >= beta || depth == 0) return standing;
            alpha = std::max(alpha, standing);
        }
        for (chess::Move m : list) {
            if (!check && !pos.isTactical(m)) continue;
            pos.makeMove(m);
            const int s = -capturesPlayedOut(pos, -beta, -alpha, depth - 1, ply + 1);
            pos.unmakeMove(m);
            if (s >= beta) return s;
            alpha = std::max(alpha, s);
        }
        return alpha;
    }

    // What the move does for the position: castling, the minor pieces out and the centre
    // in the opening, the king at home while the other side has pieces to attack it, and
    // the pawns on, faster with a winning margin or the fifty-move count rising.
    static int shape(const chess::Position& pos, chess::Move m, int margin) {
        if (chess::kindOf(m) == chess::CASTLING) return 30;
        const chess::Color us = pos.sideToMove();
        const chess::PieceType piece = chess::typeOf(pos.movedPiece(m));
        const bool opening = pos.gamePly() < 20;
        int s = 0;
        if (piece == chess::KING && pieceMaterial(pos, ~us) > 1300) s -= 25;
        if (piece == chess::PAWN) {
            const int rank = chess::relativeRank(us, chess::toSq(m));
            s += rank * (margin >= chess::PIECE_VALUE[chess::ROOK] ? 6 : opening ? 1 : 2);
            if (pos.rule50() > 40) s += 20;
        }
        if (!opening) return s;
        if ((piece == chess::KNIGHT || piece == chess::BISHOP) &&
            chess::relativeRank(us, chess::fromSq(m)) == 0)
            s += 15;
        if (piece == chess::QUEEN) s -= 10;
        if (piece == chess::ROOK && pos.castlingRights()) s -= 8;
        return s + (3 - fromCentre(chess::toSq(m))) * 3;
    }

    // With a winning margin, after the move: the other king boxed in, on the edge, and our
    // king beside it.
    int pressing(const chess::Position& pos) const {
        const int theirs = pos.kingSquare(~me), ours = pos.kingSquare(me);
        chess::MoveList list;
        chess::generateLegal<chess::GEN_ALL>(pos, list);
        const int kingMoves = static_cast<int>(std::count_if(
            list.begin(), list.end(), [&](chess::Move m) { return chess::fromSq(m) == theirs; }));
        return 8 * fromCentre(theirs) - 6 * kingMoves - 4 * kingDistance(theirs, ours);
    }

    std::mt19937 rng;
    chess::Color me = chess::WHITE;
};

// The game's moves as a player reads them.
std::string moveText(const game::GameState& s) {
    chess::Position pos;
    if (!pos.setFen(s.startFen())) return "?";
    std::string out;
    for (const std::string& played : s.coordMoves()) {
        const chess::Move m = pos.parseMove(played);
        if (pos.sideToMove() == chess::WHITE)
            out += " " + std::to_string(pos.gamePly() / 2 + 1) + ".";
        out += " " + chess::toSan(pos, m);
        pos.makeMove(m);
    }
    return out;
}

class BeginnerGame : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        setLogSink([this](const std::string& line) {
            if (line.starts_with("cmd = setoption") || line == "engine broken")
                told.push_back(line);
        });
        const std::string engineFile = dir.file("files/engine.exe");
        std::filesystem::remove(engineFile);
        std::filesystem::create_symlink(std::string(CHESS_BIN_DIR) + "/engine.exe", engineFile);
        Preferences::shared().setInteger("diffcult", 600);
    }
    void TearDown() override {
        setLogSink({});
        GameScreenTest::TearDown();
    }

    // The engine's answer comes within a few polls; a slow start (a loaded machine, an
    // emulator, where the engine's start takes seconds) gets more real time for each poll,
    // some twenty seconds before the poller gives up on it.
    void awaitTurn() {
        for (int i = 0; i < 2000 && game()->engineBusy(); ++i) {
            usleep(game()->thinkPolls() < 4 ? 2000 : 200000);
            step(0.1f);
        }
    }
    Node* promotionMenu() {
        for (auto& c : game()->children())
            if (c->tag() == GameScene::kPromotionTag && dynamic_cast<Menu*>(c.get()))
                return c.get();
        return nullptr;
    }

    std::vector<std::string> told;  // the options sent and the engine's restarts

    // One game as white or black to its end: the user's result, and the moves in `moves`.
    std::optional<game::Result> playGame(unsigned seed, bool white, std::string* moves) {
        Preferences::shared().setInteger("startcolor",
                                         white ? game::kNewAsWhite : game::kNewAsBlack);
        EngineHelper::GetInstance()->init();
        Director::shared().runWithScene(GameScene::scene());
        Director::shared().tick(1.f / 60);
        PlainPlayer player(seed);
        constexpr int kMostMoves = 300;
        for (int n = 0; n < kMostMoves; ++n) {
            awaitTurn();
            const game::GameState& s = game()->state();
            *moves = moveText(s);
            if (s.result()) return s.result();
            if (s.phase() != game::Phase::UserToMove) {
                ADD_FAILURE() << "phase " << static_cast<int>(s.phase());
                return std::nullopt;
            }
            chess::Position pos;
            EXPECT_TRUE(pos.setFen(s.startFen()));
            for (const std::string& played : s.coordMoves()) pos.makeMove(pos.parseMove(played));
            const game::CoordMove m = *game::readCoordMove(chess::moveToUci(player.choose(pos)));
            const size_t before = s.records().size();
            tapSquare(game::coordText(m).substr(0, 2).c_str());
            tapSquare(game::coordText(m).substr(2, 2).c_str());
            if (Node* menu = promotionMenu()) tap(menu->children()[0]->position());  // a queen
            if (game()->state().records().size() != before + 1) {
                ADD_FAILURE() << "refused " << game::coordText(m) << " in " << s.fen();
                return std::nullopt;
            }
        }
        *moves = moveText(game()->state());
        return std::nullopt;
    }
};

}  // namespace

// The engine chooses among its moves at random, so a game it wins now and then is no fault
// of its level: the player gets up to three games for a win. BEGINNER_GAMES plays that
// many in full and counts them.
TEST_F(BeginnerGame, APlainPlayerWinsAgainstTheRealEnginesLowestLevel) {
    const int first = envOr("BEGINNER_GAME_SEED", 1), games = envOr("BEGINNER_GAMES", 0);
    constexpr int kTries = 3;
    int played = 0, won = 0;
    for (int seed = first; games ? played < games : played < kTries && won == 0; ++seed) {
        const bool white = seed % 2 != 0;
        std::string moves;
        const std::optional<game::Result> result =
            playGame(static_cast<unsigned>(seed), white, &moves);
        ++played;
        won += result == game::kUserWins;
        std::printf("beginner game, seed %d as %s: %s after %d plies\n%s\n", seed,
                    white ? "white" : "black",
                    !result                      ? "unfinished"
                    : *result == game::kUserWins ? "won"
                    : *result == game::kDraw     ? "drawn"
                                                 : "lost",
                    game()->plyCount(), result == game::kUserWins ? "" : moves.c_str());
    }
    std::printf("beginner games: %d of %d won\n", won, played);
    EXPECT_GT(won, 0);
    // The engine played at the level, told once for each game's new process.
    EXPECT_EQ(std::count(told.begin(), told.end(), "cmd = setoption name UCI_Elo value 600"),
              played + std::count(told.begin(), told.end(), "engine broken"));
}
