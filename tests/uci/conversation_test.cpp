// Plays the app's side of a game against build/bin/engine.exe: the same command lines in the
// same order, read back the way the app reads them (non-blocking reads, the reply scan).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

namespace {

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class EngineChild {
  public:
    EngineChild() {
        int cmd[2], reply[2];
        if (pipe(cmd) != 0 || pipe(reply) != 0) return;
        fcntl(reply[0], F_SETFL, O_NONBLOCK);
        pid = fork();
        if (pid == 0) {
            dup2(cmd[0], STDIN_FILENO);
            dup2(reply[1], STDOUT_FILENO);
            for (int fd : {cmd[0], cmd[1], reply[0], reply[1]}) close(fd);
            // Started as the app starts it: program name "ok", no arguments.
            execl(CHESS_BIN_DIR "/engine.exe", "ok", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(cmd[0]);
        close(reply[1]);
        toEngine = cmd[1];
        fromEngine = reply[0];
    }
    ~EngineChild() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(toEngine);
        close(fromEngine);
    }
    void setCmd(const std::string& line) {
        std::string data = line + "\n";
        ASSERT_EQ(write(toEngine, data.data(), data.size()), ssize_t(data.size()));
    }
    std::string getCmd() {
        char buf[4096] = {};
        ssize_t n = read(fromEngine, buf, 4095);
        return n > 0 ? std::string(buf, size_t(n)) : std::string();
    }
    bool exitsWithin(int ms) {
        for (int i = 0; i < ms / 10; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

  private:
    pid_t pid = -1;
    int toEngine = -1, fromEngine = -1;
};

struct Answer {
    bool complete = false;
    bool stalemate = false;
    std::string move, reply;
    std::string legalMoves;
    std::string checkers;
};

// The app's reply scan over everything collected so far.
Answer scan(const std::string& b, bool ponderHit) {
    Answer a;
    auto c = b.rfind("Checkers:"), l = b.rfind("Legal moves:");
    auto bm = b.rfind("bestmove"), p = b.rfind("ponder");
    if (c == std::string::npos || l == std::string::npos || c == l) return a;
    if (bm == std::string::npos || p == std::string::npos || bm == p) return a;
    if (b.back() != '\n') return a;
    if (!ponderHit && b.size() - p > 20) return a;
    a.complete = true;
    a.stalemate = l - (c + 9) <= 3 && (b[l + 13] == '\n' || b[l + 13] == '\r');
    a.move = b.substr(bm + 9, p - bm - 10);
    size_t len = (b[p + 11] == '\n' || b[p + 11] == '\r') ? 4 : 5;
    a.reply = b.substr(p + 7, len);
    a.legalMoves = b.substr(l + 12, b.find('\n', l) - l - 12);
    a.checkers = b.substr(c + 9, l - c - 9);
    return a;
}

// Polls like the turn poller: collect reads until the scan finds a complete answer.
Answer poll(EngineChild& e, bool ponderHit, int intervalMs, int limitMs = 30000) {
    std::string buffer;
    for (int waited = 0; waited < limitMs; waited += intervalMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        buffer += e.getCmd();
        Answer a = scan(buffer, ponderHit);
        if (a.complete) return a;
    }
    ADD_FAILURE() << "no complete answer in:\n" << buffer;
    return {};
}

bool wellFormed(const std::string& m) {
    return m.size() <= 6 && m.size() >= 4 && m[0] >= 'a' && m[0] <= 'z' && m[2] >= 'a' &&
           m[2] <= 'z' && m[1] >= '1' && m[1] <= '9' && m[3] >= '1' && m[3] <= '9';
}

bool listed(const std::string& legal, const std::string& move) {
    return (" " + legal + " ").find(" " + move + " ") != std::string::npos;
}

std::string positionLine(const std::string& fen, const std::vector<std::string>& moves) {
    std::string s = "position fen " + fen + " moves";
    for (auto& m : moves) s += " " + m;
    return s;
}

// A game from the start: engine turn, ponder, a ponder hit, a miss, a hint, leaving.
TEST(Conversation, GameWithPonderHitMissAndHint) {
    EngineChild e;
    const int depth = 10;
    std::vector<std::string> moves = {"e2e4"};

    // First engine turn (one entry in the move list: no "stop").
    e.setCmd(positionLine(START, moves));
    e.setCmd("d");
    e.setCmd("go depth " + std::to_string(depth));
    Answer a = poll(e, false, 50);
    ASSERT_TRUE(a.complete);
    EXPECT_FALSE(a.stalemate);
    ASSERT_TRUE(wellFormed(a.move)) << a.move;
    ASSERT_TRUE(wellFormed(a.reply)) << a.reply;
    EXPECT_EQ(a.checkers, "\n");
    EXPECT_TRUE(listed(a.legalMoves, a.move)) << a.legalMoves;
    moves.push_back(a.move);
    moves.push_back(a.reply);
    e.setCmd(positionLine(START, moves));
    e.setCmd("go ponder");

    // The user plays the expected reply: "ponderhit" and "d" only.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    e.setCmd("ponderhit");
    e.setCmd("d");
    auto t0 = std::chrono::steady_clock::now();
    a = poll(e, true, 50);
    ASSERT_TRUE(a.complete);
    ASSERT_TRUE(wellFormed(a.move));
    EXPECT_TRUE(listed(a.legalMoves, a.move)) << a.move << " not in " << a.legalMoves;
    RecordProperty("ponderhit_answer_ms", int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - t0)
                                                  .count()));
    moves.push_back(a.move);
    moves.push_back(a.reply);
    e.setCmd(positionLine(START, moves));
    e.setCmd("go ponder");

    // The user plays something else: the stale answer of the stopped ponder search must not
    // be taken for the new one.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    moves.pop_back();
    e.setCmd("d");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string legal = scan(e.getCmd() + "bestmove x ponder y\n", true).legalMoves;
    std::string other;
    for (size_t s = 1; s + 4 <= legal.size(); s += 5)
        if (legal.compare(s, 4, a.reply.substr(0, 4)) != 0) {
            other = legal.substr(s, legal.find(' ', s) - s);
            break;
        }
    ASSERT_FALSE(other.empty());
    moves.push_back(other);
    e.setCmd("stop");
    e.setCmd(positionLine(START, moves));
    e.setCmd("d");
    e.setCmd("go depth " + std::to_string(depth));
    a = poll(e, false, 50);
    ASSERT_TRUE(a.complete);
    ASSERT_TRUE(wellFormed(a.move));
    EXPECT_TRUE(listed(a.legalMoves, a.move)) << a.move << " not in " << a.legalMoves;
    moves.push_back(a.move);
    moves.push_back(a.reply);
    e.setCmd(positionLine(START, moves));
    e.setCmd("go ponder");

    // Hint with no stored reply: stop, position, a 4-second search, then the printout.
    moves.pop_back();
    e.setCmd("stop");
    e.setCmd(positionLine(START, moves));
    e.setCmd("go movetime 4000");
    e.setCmd("d");
    a = poll(e, true, 300, 10000);
    ASSERT_TRUE(a.complete);
    EXPECT_TRUE(listed(a.legalMoves, a.move));

    // Going to the background, then leaving.
    e.setCmd("stop");
    e.setCmd("quit");
    EXPECT_TRUE(e.exitsWithin(2000));
}

struct EndCase {
    const char* name;
    const char* fen;
    std::vector<std::string> moves;
    const char* move;   // expected engine answer
    const char* reply;  // expected reply, as the app cuts it
    bool stalemate;
};

// Game ends as the app detects them from the answer and the printout.
TEST(Conversation, GameEndsShowInTheAnswers) {
    const EndCase cases[] = {
        {"user mates the engine",
         "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
         {"d1d8"},
         "(none)",
         "(none",
         false},
        {"user stalemates the engine",
         "7k/8/5K2/8/8/8/8/6Q1 w - - 0 1",
         {"g1g6"},
         "(none)",
         "(none",
         true},
        {"engine mates the user",
         "6k1/8/6K1/8/8/8/8/R7 b - - 0 1",
         {"g8h8"},
         "a1a8",
         "(none",
         false},
        // The side not to move in check: refused, and no move of the board before is answered.
        {"engine rejects the position",
         "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1",
         {},
         "(none)",
         "(none",
         true},
    };
    for (const auto& c : cases) {
        EngineChild e;
        e.setCmd(positionLine(c.fen, c.moves));
        e.setCmd("d");
        e.setCmd("go depth 8");
        Answer a = poll(e, false, 50);
        ASSERT_TRUE(a.complete) << c.name;
        EXPECT_EQ(a.stalemate, c.stalemate) << c.name;
        EXPECT_EQ(a.move, c.move) << c.name;
        EXPECT_EQ(a.reply, c.reply) << c.name;
        if (std::string(c.move) == "(none)") {
            EXPECT_EQ(a.legalMoves, " ") << c.name;
        } else {
            // The app then sends the position with the engine's move and reads the printout.
            auto moves = c.moves;
            moves.push_back(a.move);
            e.setCmd(positionLine(c.fen, moves));
            e.setCmd("d");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Answer after = scan(e.getCmd() + "bestmove x ponder y\n", true);
            EXPECT_NE(after.checkers, "\n") << c.name;
            EXPECT_EQ(after.legalMoves, " ") << c.name;
        }
    }
}

// The app can send "(none" as a move when the engine gave no reply; the list stops there.
TEST(Conversation, NoneTokenEndsTheMoveList) {
    EngineChild e;
    e.setCmd(positionLine(START, {"e2e4", "(none", "e7e5"}));
    e.setCmd("d");
    e.setCmd("go depth 4");
    Answer a = poll(e, false, 50);
    ASSERT_TRUE(a.complete);
    EXPECT_TRUE(listed(a.legalMoves, "e7e5"));  // black to move: e7e5 was not played
    EXPECT_TRUE(listed(a.legalMoves, a.move));
}

}  // namespace
