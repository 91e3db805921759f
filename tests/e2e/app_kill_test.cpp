// The app killed outright (SIGKILL) at random moments of a game against the real engine,
// many times in a row: the preferences file always reads, what it stores is the game as it
// was before the user's move or after the engine's answer to it, every start resumes that
// game, its screen showing that game, and no engine outlives the app.
#include <cerrno>
#include <optional>
#include <random>

#include "e2e_fixture.h"
#include "game/position.h"
#include "game/rules.h"

namespace {

namespace fs = std::filesystem;

constexpr char kStart[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr int kRounds = 10;
constexpr int kShotDoneMs = 4500;

// Coordinate moves of the side to move that two taps make (a promotion asks for more).
std::vector<std::string> tappableMoves(const game::FenPosition& pos) {
    std::vector<std::string> moves =
        game::acceptedMoves(pos.board, pos.castling, pos.enPassant, pos.whiteToMove);
    std::erase_if(moves, [](const std::string& m) { return m.size() != 4; });
    return moves;
}

game::Board after(game::FenPosition pos, const std::string& move) {
    game::applyMove(pos.board, pos.castling, pos.enPassant, move);
    return pos.board;
}

// Whether `board` is `pos` after `move` and one answer of the other side.
bool isOneAnswerOn(const game::FenPosition& pos, const std::string& move,
                   const game::Board& board) {
    game::FenPosition next = pos;
    game::applyMove(next.board, next.castling, next.enPassant, move);
    for (const std::string& answer :
         game::acceptedMoves(next.board, next.castling, next.enPassant, !pos.whiteToMove))
        if (after(next, answer) == board) return true;
    return false;
}

// True once every child of this process (the app's orphaned engines among them) has
// ended and been reaped, within `ms` milliseconds.
bool noChildLeft(int ms) {
    for (int waited = 0; waited <= ms; waited += 10) {
        const pid_t r = waitpid(-1, nullptr, WNOHANG);
        if (r < 0 && errno == ECHILD) return true;
        if (r == 0) usleep(10000);
    }
    return false;
}

std::vector<std::string> setAside(const fs::path& data) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().find(".corrupt") != std::string::npos)
            names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

class AppKilled : public EndToEnd, public testing::WithParamInterface<unsigned> {};

TEST_P(AppKilled, EveryStartResumesTheLastStoredGame) {
    std::mt19937 random(GetParam());
    // From the end of the splash to a while after the engine's answer (the script runs
    // for over 7 s), the clocks storing the preferences every second meanwhile.
    std::uniform_int_distribution<int> killAtMs(1500, 6000);
    storePreferences();
    int killed = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        platform::Preferences before = stored();
        ASSERT_EQ(setAside(dir / "data"), std::vector<std::string>{});
        // After a result the main menu starts a new game as white.
        const bool newGame = before.getInteger("startcolor", 0) == 2;
        const std::string resumed = newGame ? kStart : before.getString("save", kStart);
        const std::optional<game::FenPosition> pos = game::readFen(resumed);
        ASSERT_TRUE(pos) << resumed;
        ASSERT_TRUE(pos->whiteToMove) << resumed;  // the user plays white: no flipped board
        const std::vector<std::string> moves = tappableMoves(*pos);
        if (moves.empty()) {
            storePreferences();  // the game is over: the next round starts afresh
            continue;
        }
        const std::string move = moves[random() % moves.size()];
        const std::string script =
            kToTheGame + "shot resumed.png\n" +
            shots::tapMove(move.substr(0, 2).c_str(), move.substr(2, 2).c_str()) + "wait 4\n";
        const int killAt = killAtMs(random);
        fs::remove(dir / "resumed.png");
        {
            AppRun app(dir, script, realEngine());
            usleep(static_cast<useconds_t>(killAt) * 1000);
            killed += app.killNow();
        }
        EXPECT_TRUE(noChildLeft(3000)) << "an engine outlived the app killed at " << killAt;
        // The screen a start shows holds the stored game (the shot is taken about 3 s in;
        // one the kill may have cut short is not looked at).
        if (killAt >= kShotDoneMs && fs::exists(dir / "resumed.png")) {
            auto resumedShot = shot("resumed.png");
            ASSERT_TRUE(resumedShot);
            EXPECT_EQ(shots::squaresUnlike(resumedShot.get(), pos->board), "") << resumed;
        }

        platform::Preferences now = stored();
        EXPECT_EQ(setAside(dir / "data"), std::vector<std::string>{})
            << "killed at " << killAt << " ms";
        const std::string saved = now.getString("save", kStart);
        const std::optional<game::FenPosition> stored = game::readFen(saved);
        ASSERT_TRUE(stored) << saved;
        if (saved != before.getString("save", kStart)) {
            EXPECT_TRUE(isOneAnswerOn(*pos, move, stored->board))
                << resumed << " then " << move << " stored as " << saved;
        }
        // Once the user's move reached the engine, it went with the stored game: from the
        // start with the stored moves, or from the stored position when none were stored.
        const std::string out = log();
        const size_t line = out.find("cmd = position fen ");
        const std::string storedMoves = newGame ? "" : before.getString("savemoves", "");
        const std::string sent = storedMoves.empty()
                                     ? resumed + " moves " + move
                                     : std::string(kStart) + " moves " + storedMoves + " " + move;
        if (line != std::string::npos) {
            EXPECT_EQ(out.substr(line, out.find('\n', line) - line), "cmd = position fen " + sent)
                << out;
        }
    }
    // The random moments killed most runs before their scripts ended.
    EXPECT_GT(killed, kRounds / 2);
}

INSTANTIATE_TEST_SUITE_P(Seeded, AppKilled, testing::Values(1u, 2u, 3u));
