/*
 * Plays one game between two UCI engine processes, acting as referee and clock keeper, and records
 * it as PGN. Player starts its process when needed and brings it to a ready state before each
 * game. playGame keeps its own Position, sends the mover the whole game so far, reads its output
 * until the best move arrives, and checks that move before playing it. The game goes on while the
 * result is empty; finish sets result, points and reason together, and the PGN is built from them
 * after the loop.
 */
#include "tools/match/game.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "chess/movegen.h"
#include "chess/outcome.h"
#include "chess/san.h"

namespace match {

using namespace chess;

// The process is started and its options sent only when it is not running, so one process serves
// many games. The new-game and ready exchange happens on each call.
bool Player::ready() {
    if (!process.alive()) {
        if (!process.start(config.command)) return false;
        process.send("uci");
        if (!process.waitFor("uciok", 10000)) return false;
        sendOptions();
    }
    process.send("ucinewgame");
    process.send("isready");
    return process.waitFor("readyok", 10000);
}

void Player::setOptions(const std::vector<std::string>& options) {
    // Stored first, so a process started later gets the same options from ready(); a running one
    // gets them at once.
    config.options = options;
    if (process.alive()) sendOptions();
}

void Player::sendOptions() {
    for (const std::string& o : config.options) {
        // Splits at the first '=', so a value may contain more of them: "Hash=16" is sent as
        // "setoption name Hash value 16". An entry without '=' is skipped.
        auto eq = o.find('=');
        if (eq == std::string::npos) continue;
        process.send("setoption name " + o.substr(0, eq) + " value " + o.substr(eq + 1));
    }
}

namespace {

// The score of an info line from the mover's view, in centipawns; false if none.
bool parseScore(const std::string& line, int& score, int& depth) {
    std::istringstream in(line);
    std::string tok;
    while (in >> tok) {
        // Depth is picked up on the way to the score, because the function returns as soon as the
        // score is read.
        if (tok == "depth") in >> depth;
        if (tok != "score") continue;
        std::string kind;
        long v = 0;
        if (!(in >> kind >> v)) return false;
        if (kind == "cp")
            score = int(v);
        else if (kind == "mate")
            score = v > 0 ? 30000 - int(v) : -30000 - int(v);
        else
            return false;
        return true;
    }
    return false;
}

// Whether the moves after "pv" in an info line can be played one after the other from pos.
bool playablePv(Position pos, const std::string& line) {
    // The position is a copy, so trying the moves leaves the game untouched. A line without a
    // variation passes.
    auto p = line.find(" pv ");
    if (p == std::string::npos) return true;
    std::istringstream in(line.substr(p + 4));
    for (std::string tok; in >> tok;) {
        Move m = pos.parseMove(tok);
        if (m == MOVE_NONE) return false;
        pos.makeMove(m);
    }
    return true;
}

// Whether the ponder move is a legal reply in after, "(none)" exactly when there is none.
bool playablePonder(const Position& after, const std::string& ponder) {
    MoveList replies;
    generateLegal<GEN_ALL>(after, replies);
    return replies.size ? after.parseMove(ponder) != MOVE_NONE : ponder == "(none)";
}

std::string today() {
    std::time_t t = std::time(nullptr);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y.%m.%d", std::gmtime(&t));
    return buf;
}

}  // namespace

// Points are counted in halves from white's side: 2 for a win, 1 for a draw, 0 for a loss. A
// refused start position returns at once, with result "*" and no PGN.
GameResult playGame(Player& white, Player& black, const std::string& fen, const Control& control,
                    const std::string& event, int round) {
    GameResult g;
    Position pos;
    if (std::string error; !pos.setFen(fen, &error)) {
        g.result = "*";
        g.reason = "start position refused: " + error;
        return g;
    }
    const Color startSide = pos.sideToMove();
    Player* players[2] = {&white, &black};
    int64_t clock[2] = {control.baseMs, control.baseMs};
    std::string moves, sanText;
    std::vector<int> scores;  // each mover's own view, white and black alternating
    auto finish = [&](int points2, const std::string& reason) {
        g.whitePoints2 = points2;
        g.result = points2 == 2 ? "1-0" : points2 == 0 ? "0-1" : "1/2-1/2";
        g.reason = reason;
    };
    // An engine that does not start loses. The result is then set, so the loop below is skipped
    // but the game still gets its PGN.
    for (Color c : {WHITE, BLACK})
        if (!players[c]->ready()) {
            finish(c == WHITE ? 0 : 2, players[c]->config.name + " did not start");
            break;
        }
    int ply = 0;
    while (g.result.empty()) {
        Color us = pos.sideToMove();
        // Checked before an engine is asked, so a side without a legal move never gets a search.
        // On checkmate the side to move is the loser.
        if (const Outcome end = outcome(pos); end != Outcome::Ongoing) {
            if (end == Outcome::Checkmate)
                finish(us == WHITE ? 0 : 2,
                       (us == WHITE ? "black" : "white") + std::string(" mates"));
            else
                finish(1, end == Outcome::Stalemate    ? "stalemate"
                          : end == Outcome::FiftyMoves ? "fifty-move rule"
                          : end == Outcome::Repetition ? "threefold repetition"
                                                       : "insufficient material");
            break;
        }

        Player& p = *players[us];
        // Sending the start position with all moves, not just the current position, lets the
        // engine see repetitions. Each entry in moves begins with a space, which gives " moves
        // e2e4 e7e5".
        p.process.send("position fen " + fen + (moves.empty() ? "" : " moves" + moves));
        std::string go;
        int64_t timeout = 60000;
        // An engine given its own depth plays by it, off the clock.
        const int fixedDepth = p.config.depth ? p.config.depth : control.depth;
        const bool clocked = !p.config.depth && control.baseMs > 0;
        if (clocked) {
            // A used-up clock stands at 0 when there is no increment; the engine is then told 1
            // ms.
            go = "go wtime " + std::to_string(std::max<int64_t>(clock[WHITE], 1)) + " btime " +
                 std::to_string(std::max<int64_t>(clock[BLACK], 1)) + " winc " +
                 std::to_string(control.incMs) + " binc " + std::to_string(control.incMs);
            timeout = clock[us] + control.marginMs;
        } else if (fixedDepth) {
            go = "go depth " + std::to_string(fixedDepth);
        } else {
            go = "go nodes " + std::to_string(control.nodes);
        }
        auto t0 = std::chrono::steady_clock::now();
        p.process.send(go);
        std::string line, best, ponder;
        AnswerChecks& checks = g.checks[us];
        int score = 0, depth = 0;
        bool haveScore = false, answered = false;
        for (;;) {
            // Worked out anew for each line from one start time, so an engine that keeps printing
            // info lines gains no extra time.
            int64_t left = timeout - std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - t0)
                                         .count();
            if (left <= 0 || !p.process.readLine(line, int(left))) break;
            // Bound scores are not exact and are passed over; the last exact score read before the
            // answer is the one kept.
            if (line.rfind("info", 0) == 0 && line.find(" lowerbound") == std::string::npos &&
                line.find(" upperbound") == std::string::npos)
                haveScore |= parseScore(line, score, depth);
            if (line.rfind("info", 0) == 0 && line.find(" pv ") != std::string::npos) {
                ++checks.pvs;
                if (!playablePv(pos, line)) {
                    ++checks.badPvs;
                    g.faults += p.config.name + " illegal pv in " + pos.fen() + ": " + line + "\n";
                }
            }
            if (line.rfind("bestmove", 0) == 0) {
                // The first read takes the word "bestmove" and the second replaces it with the
                // move. Without a ponder part, ponder stays empty and its check is skipped.
                std::istringstream in(line);
                std::string word;
                in >> best >> best >> word >> ponder;
                answered = true;
                break;
            }
        }
        int64_t used = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - t0)
                           .count();
        const std::string loser = p.config.name;
        if (!answered) {
            // Reading stopped with more than 5 ms left, so it was not the timeout that ended the
            // wait.
            bool dead = used + 5 < timeout;  // output ended before the time ran out
            p.process.stop();                // a hung or dead engine is restarted for the next game
            finish(us == WHITE ? 0 : 2, loser + (dead ? " stopped answering" : " loses on time"));
            break;
        }
        if (clocked) {
            clock[us] -= used;
            // An overrun within the margin is forgiven. With 200 ms left, 230 ms used, a margin of
            // 50 and an increment of 100, the clock goes to -30, is raised to 0 and ends at 100.
            if (clock[us] < -control.marginMs) {
                finish(us == WHITE ? 0 : 2, loser + " loses on time");
                break;
            }
            clock[us] = std::max<int64_t>(clock[us], 0) + control.incMs;
        }
        Move m = pos.parseMove(best);
        if (m == MOVE_NONE) {
            finish(us == WHITE ? 0 : 2, loser + " plays an illegal move " + best);
            break;
        }
        // The number is printed before white's moves and before a first move by black: at
        // gamePly() 4 this writes "3. ", at 1 with black starting "1... ".
        if (us == WHITE || ply == 0)
            sanText += std::to_string(1 + pos.gamePly() / 2) + (us == WHITE ? ". " : "... ");
        char note[48];
        // The score stays in the mover's view: 35 at depth 12 after 840 ms becomes {+0.35/12
        // 840ms}.
        std::snprintf(note, sizeof note, " {%+.2f/%d %lldms} ", score / 100.0, depth,
                      static_cast<long long>(used));
        // The notation needs the position before the move, so it must be written before makeMove.
        // The ponder move is a reply and is checked after it.
        sanText += toSan(pos, m) + (haveScore ? note : " ");
        pos.makeMove(m);
        if (!ponder.empty()) {
            ++checks.answers;
            if (!playablePonder(pos, ponder)) {
                ++checks.badPonders;
                g.faults += p.config.name + " illegal ponder move after " + best + " in " + fen +
                            (moves.empty() ? "" : " moves" + moves) + ": " + ponder + "\n";
            }
        }
        moves += " " + best;
        // A move without a score still adds an entry, which keeps the index equal to the ply; the
        // adjudication below finds the mover from that index.
        scores.push_back(haveScore ? score : 0);
        ++ply;
        // Score adjudication, when both engines have agreed for long enough.
        int n = int(scores.size());
        // Looks at the last resignMoves moves of both sides, turned to white's view. With a limit
        // of 500, white's +600 and black's -550 both name white. One score inside the limit, or
        // one naming the other side, sets winner to -2 and the game goes on.
        if (control.resignScore > 0 && n >= 2 * control.resignMoves) {
            int winner = -1;
            for (int i = n - 2 * control.resignMoves; i < n; ++i) {
                Color mover = Color((i + (startSide == BLACK)) & 1);
                int whiteView = mover == WHITE ? scores[i] : -scores[i];
                int w = whiteView >= control.resignScore    ? WHITE
                        : whiteView <= -control.resignScore ? BLACK
                                                            : -1;
                if (w < 0 || (winner >= 0 && w != winner)) {
                    winner = -2;
                    break;
                }
                winner = w;
            }
            if (winner >= 0) finish(winner == WHITE ? 2 : 0, "adjudicated by score");
        }
        // Skipped when the game was just adjudicated as won. A negative drawScore turns this off,
        // and drawPly counts plies from this game's start, not from the move number in the FEN.
        if (g.result.empty() && control.drawScore >= 0 && ply >= control.drawPly &&
            n >= 2 * control.drawMoves) {
            bool quiet = true;
            for (int i = n - 2 * control.drawMoves; i < n; ++i)
                quiet &= std::abs(scores[i]) <= control.drawScore;
            if (quiet) finish(1, "adjudicated draw by score");
        }
    }
    std::ostringstream pgn;
    pgn << "[Event \"" << event << "\"]\n[Site \"local\"]\n[Date \"" << today() << "\"]\n"
        << "[Round \"" << round << "\"]\n[White \"" << white.config.name << "\"]\n[Black \""
        << black.config.name << "\"]\n[Result \"" << g.result << "\"]\n[FEN \"" << fen
        << "\"]\n[SetUp \"1\"]\n[Termination \"" << g.reason << "\"]\n";
    // PGN gives the time control in seconds: 10000 ms with 100 ms increment is written "10+0.1".
    if (control.baseMs > 0)
        pgn << "[TimeControl \"" << control.baseMs / 1000.0 << "+" << control.incMs / 1000.0
            << "\"]\n";
    pgn << "\n" << sanText << g.result << " {" << g.reason << "}\n\n";
    g.pgn = pgn.str();
    g.moves = moves;
    return g;
}

}  // namespace match
