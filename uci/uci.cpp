/*
 * Reads text commands one line at a time and turns them into searches, counts, settings and
 * printed answers. Commands run on the thread that calls handle, while searches, perft and bench
 * run on a single worker thread that gets its own copy of the board. The two threads meet in the
 * atomic signals; the table, the searcher, the parameters and the strength settings have no lock
 * here, so a command that changes them first stops and joins the worker. The same join must come
 * before a new worker is started. Bad input is answered with an info line or a fallback value, and
 * a rejected position leaves no position at all.
 */
#include "uci/uci.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "uci/evaluate.h"
#include "uci/nnue.h"

namespace eng {

namespace {

// A whole number held to lo..hi; none when the token is missing or no whole number.
std::optional<int64_t> parseNumber(const std::string& tok, int64_t lo, int64_t hi) {
    // from_chars leaves p at the first character it cannot use, so "12x" and "abc" both give none.
    // That test comes before the overflow test: a number too long for 64 bits goes to the nearer
    // bound, but the same digits followed by a letter are no number.
    if (tok.empty()) return std::nullopt;
    int64_t v = 0;
    auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    if (p != tok.data() + tok.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return tok[0] == '-' ? lo : hi;
    if (ec != std::errc()) return std::nullopt;
    return std::clamp(v, lo, hi);
}

// A failed read leaves the token empty and so yields the fallback. A number out of range is
// clamped instead: with 1..1024 and fallback 32, "5000" gives 1024 and "abc" gives 32.
int64_t parseNumber(std::istringstream& in, int64_t lo, int64_t hi, int64_t fallback) {
    std::string tok;
    in >> tok;
    return parseNumber(tok, lo, hi).value_or(fallback);
}

// A token that has the shape of a coordinate move, safe to quote in an info line: it can
// hold none of the words the app looks for in the output.
bool looksLikeMove(const std::string& tok) {
    auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    auto rank = [](char c) { return c >= '1' && c <= '8'; };
    return (tok.size() == 4 || (tok.size() == 5 && std::strchr("qrbn", tok[4]))) && file(tok[0]) &&
           rank(tok[1]) && file(tok[2]) && rank(tok[3]);
}

// Brings its own leading space, so callers can append the result whether or not it is empty.
std::string quotedMove(const std::string& tok) { return looksLikeMove(tok) ? " " + tok : ""; }

// What "go" asks for. `refused` says why the command cannot be carried out; empty when it
// can.
struct GoCommand {
    Limits limits;
    bool ponder = false;
    int perftDepth = 0;
    std::string refused;
};

// The tokens are collected first because a word must look at the one after it. The first refusal
// ends the loop, so a refused command may hold half-filled limits and must not be run.
GoCommand readGo(std::istringstream& in, const std::optional<Position>& pos) {
    static const char* const words[] = {"depth",  "movetime", "nodes",      "wtime", "btime",
                                        "winc",   "binc",     "movestogo",  "mate",  "infinite",
                                        "ponder", "perft",    "searchmoves"};
    auto isWord = [](const std::string& t) {
        return std::any_of(std::begin(words), std::end(words),
                           [&](const char* w) { return t == w; });
    };
    std::vector<std::string> toks;
    for (std::string t; in >> t;) toks.push_back(t);
    GoCommand go;
    Limits& l = go.limits;
    // As milliseconds this is about 34 years, and it leaves ample headroom in int64_t for adding
    // to clock values.
    const int64_t big = int64_t(1) << 40;
    for (size_t i = 0; i < toks.size() && go.refused.empty(); ++i) {
        const std::string& w = toks[i];
        if (!isWord(w)) {
            // Gives only the position of the word, counted from 1 after "go", and not its text,
            // which could hold anything.
            go.refused = "word " + std::to_string(i + 1) + " is no part of go";
            continue;
        }
        if (w == "infinite" || w == "ponder") {
            (w == "infinite" ? l.infinite : go.ponder) = true;
            continue;
        }
        if (w == "searchmoves") {
            size_t n = 0;
            // Takes moves until the next go word or the end and leaves i on the last one taken, so
            // the outer ++i lands on the next word. n counts moves even without a position, and it
            // also counts a refused move, so the check after the loop cannot replace that refusal.
            for (; i + 1 < toks.size() && !isWord(toks[i + 1]) && go.refused.empty(); ++i, ++n) {
                // Without a position there is no move to check; "go" then answers none.
                if (!pos) continue;
                Move m = pos->parseMove(toks[i + 1]);
                if (m == MOVE_NONE)
                    go.refused = "searchmoves: move " + std::to_string(n + 1) +
                                 quotedMove(toks[i + 1]) + " is not legal here";
                else
                    l.searchMoves.push_back(m);
            }
            if (n == 0) go.refused = "searchmoves needs at least one move";
            continue;
        }
        // Every other word takes a whole number, held to its range.
        struct Range {
            int64_t lo, hi;
        };
        // The lower bound of 1 matters where 0 would mean "no limit": "nodes 0" becomes 1 node,
        // and "wtime -50" becomes 1 ms, which still counts as a running clock in useClock().
        // movestogo and the increments may be 0, their value when not given.
        const Range range = w == "depth"                 ? Range{1, MAX_PLY - 4}
                            : w == "mate"                ? Range{1, 60}
                            : w == "perft"               ? Range{1, 20}
                            : w == "movestogo"           ? Range{0, 1000}
                            : w == "winc" || w == "binc" ? Range{0, big}
                                                         : Range{1, big};
        std::optional<int64_t> v =
            i + 1 < toks.size() ? parseNumber(toks[i + 1], range.lo, range.hi) : std::nullopt;
        if (!v) {
            go.refused = w + " needs a whole number";
            continue;
        }
        // Steps over the number just used; otherwise the next round would refuse it as an unknown
        // word.
        ++i;
        if (w == "depth") l.depth = int(*v);
        // Moves become plies, one for each side: "mate 3" searches to depth 6. It shares the field
        // with "depth", so the later of the two words wins.
        if (w == "mate") l.depth = int(*v) * 2;
        if (w == "perft") go.perftDepth = int(*v);
        if (w == "movestogo") l.movestogo = int(*v);
        if (w == "movetime") l.movetime = *v;
        if (w == "nodes") l.nodes = uint64_t(*v);
        if (w == "wtime") l.time[WHITE] = *v;
        if (w == "btime") l.time[BLACK] = *v;
        if (w == "winc") l.inc[WHITE] = *v;
        if (w == "binc") l.inc[BLACK] = *v;
    }
    return go;
}

// The board, its FEN and its key, as "d" prints them before the checkers.
std::string drawBoard(const Position& pos) {
    std::string s = "\n +---+---+---+---+---+---+---+---+\n";
    // Ranks run downwards so that the eighth is printed at the top.
    for (int r = 7; r >= 0; --r) {
        for (int f = 0; f < 8; ++f) {
            Piece p = pos.pieceOn(makeSquare(f, r));
            s += " | ";
            // The piece value indexes the string, so this relies on white pawn to king being
            // numbered 0 to 5 and the black pieces 6 to 11. NO_PIECE must be tested first, as it
            // is no index.
            s += p == NO_PIECE ? ' ' : "PNBRQKpnbrqk"[p];
        }
        s += " | " + std::to_string(r + 1) + "\n +---+---+---+---+---+---+---+---+\n";
    }
    s += "   a   b   c   d   e   f   g   h\n\nFen: " + pos.fen() + "\n";
    char key[32];
    std::snprintf(key, sizeof key, "%016llX", static_cast<unsigned long long>(pos.key()));
    s += "Key: ";
    s += key;
    return s + "\n";
}

}  // namespace

// The searcher keeps references to tt and signals, so all three must live equally long. Its own
// constructor does not fill the history tables, hence the clearing before a first search.
Engine::Engine(Output o) : out(std::move(o)), searcher(tt, signals) { searcher.clearHistory(); }

// Destroying a thread that is still joinable ends the program, and the worker uses this object's
// members until it returns.
Engine::~Engine() { stopSearch(); }

// Does nothing when no worker was started or it was already joined, so it may be called
// repeatedly. After it, worker can be assigned again; assigning over a joinable thread would end
// the program.
void Engine::waitForSearch() {
    if (worker.joinable()) worker.join();
}

// The flag must be set before the join, or a pondering or infinite search would never return. The
// old search prints its bestmove before this returns, so its answer cannot mix with that of the
// next command. The flag stays set until the next go or bench clears it.
void Engine::stopSearch() {
    signals.stop = true;
    waitForSearch();
}

// Bytes beyond MAX_LINE_BYTES are read and dropped up to the newline, so the tail of a long line
// is not taken for a new command. A last line without a newline is still returned; false means the
// input ended with nothing left.
bool readCommandLine(std::istream& in, std::string& line, bool& cut) {
    line.clear();
    cut = false;
    std::streambuf* buf = in.rdbuf();
    for (int c; (c = buf->sbumpc()) != std::char_traits<char>::eof();) {
        if (c == '\n') return true;
        if (line.size() < MAX_LINE_BYTES)
            line += char(c);
        else
            cut = true;
    }
    // Reading straight from the buffer does not touch the stream's state, so the end of input is
    // recorded by hand.
    in.setstate(std::ios::eofbit);
    return !line.empty();
}

// Returns false only for a complete "quit"; the caller should go on reading otherwise.
bool Engine::handle(const std::string& raw, bool cut) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd.empty()) return true;
    if (cut) {
        // Half a command is never carried out: half a move list would be another position.
        if (cmd == "position") {
            // Keeping the old board would let the next "go" answer for a position the sender has
            // already left.
            stopSearch();
            pos.reset();
        }
        out("info string line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes ignored" +
            (cmd == "position" ? "; no position until a valid one" : ""));
        return true;
    }
    if (cmd == "quit") {
        stopSearch();
        return false;
    }
    if (cmd == "stop")
        stopSearch();
    else if (cmd == "ponderhit")
        ponderHit();
    else if (cmd == "isready")
        out("readyok");
    else if (cmd == "uci") {
        out("id name Quill 1.0");
        out("id author the Quill developers");
        out("option name Hash type spin default 32 min 1 max 1024");
        out("option name Clear Hash type button");
        out("option name UCI_LimitStrength type check default false");
        out("option name UCI_Elo type spin default " + std::to_string(Strength::DEFAULT_ELO) +
            " min " + std::to_string(Strength::MIN_ELO) + " max " +
            std::to_string(Strength::MAX_ELO));
        if (!nnue::loadError().empty()) out("info string " + nnue::loadError());
        out("uciok");
    } else if (cmd == "d")
        cmdDisplay();
    else if (cmd == "position") {
        stopSearch();
        cmdPosition(in);
    } else if (cmd == "go") {
        stopSearch();
        cmdGo(in);
    } else if (cmd == "ucinewgame") {
        // The worker reads and writes the table and the histories, so it has to be gone before
        // they are cleared.
        stopSearch();
        tt.clear();
        searcher.clearHistory();
    } else if (cmd == "setoption") {
        stopSearch();
        cmdSetOption(in);
    } else if (cmd == "bench") {
        stopSearch();
        cmdBench(in);
    } else if (cmd == "eval") {
        // A separate stack, because "eval" does not stop a running search and the searcher's own
        // stack may be in use.
        AccumulatorStack accumulators;
        out(pos ? "info string static evaluation " + std::to_string(evaluate(*pos, accumulators)) +
                      " from the side to move"
                : "info string no position");
    } else {
        out("info string unknown command");
    }
    return true;
}

// The board is built in next and moved into pos only at the end. A bad FEN leaves no position,
// while an illegal move keeps the board reached by the moves before it.
void Engine::cmdPosition(std::istringstream& in) {
    std::string tok, fen;
    in >> tok;
    if (tok == "startpos") {
        // Reads on to a possible "moves"; if nothing follows, tok is something else and the list
        // is skipped.
        fen = chess::START_FEN;
        in >> tok;
    } else if (tok == "fen") {
        while (in >> tok && tok != "moves") fen += (fen.empty() ? "" : " ") + tok;
    } else {
        pos.reset();
        out("info string position needs startpos or fen; no position until a valid one");
        return;
    }
    Position next;
    std::string why;
    if (!next.setFen(fen, &why)) {
        pos.reset();
        out("info string invalid position, " + why + "; no position until a valid one");
        return;
    }
    if (tok == "moves") {
        for (int n = 1; in >> tok; ++n) {
            Move m = next.parseMove(tok);
            if (m == MOVE_NONE) {
                // The rest of the list is not played.
                out("info string move " + std::to_string(n) + quotedMove(tok) +
                    " is not legal there; the moves from it on are not played");
                break;
            }
            next.makeMove(m);
            next.dropUnreachableHistory();
        }
    }
    pos = std::move(next);
}

// Expects the previous worker to be joined already, as handle does before calling this.
void Engine::cmdGo(std::istringstream& in) {
    GoCommand go = readGo(in, pos);
    if (!go.refused.empty()) {
        // Answered at once, as a search of no position is.
        out("info string go refused: " + go.refused);
        out("bestmove (none) ponder (none)");
        return;
    }
    const Limits& limits = go.limits;
    const bool ponder = go.ponder;
    const int perftDepth = go.perftDepth;
    // The signals are set before the thread starts. Clearing stop afterwards could wipe out a stop
    // meant for this search, and the worker must find pondering already set or it might answer too
    // early.
    signals.stop = false;
    signals.depthAfterHit = 0;
    signals.pondering = ponder;
    if (perftDepth) {
        worker = std::thread(&Engine::runPerft, this, pos, perftDepth);
        return;
    }
    // Remembered for ponderHit: after "go depth 12", a later "go ponder" without limits is told on
    // ponderhit to finish at depth 12.
    if (limits.depth && !ponder) lastGoDepth = limits.depth;
    ponderLimitless = ponder && limits.limitless();
    // The clock is read here, so the time taken to start the thread counts against the move. The
    // thread gets copies of pos and limits, which lets later commands replace pos freely.
    worker = std::thread(&Engine::runSearch, this, pos, limits, Searcher::Clock::now());
}

void Engine::ponderHit() {
    // A ponder search that finished early is still waiting in runSearch with pondering set, so it
    // gets past this test and is released below.
    if (!worker.joinable() || !signals.pondering) return;
    // A ponder search without limits now ends where a normal search of this game would.
    if (ponderLimitless) signals.depthAfterHit = lastGoDepth;
    // Cleared last: a worker that sees pondering false must already be able to see the depth to
    // finish at.
    signals.pondering = false;
}

void Engine::runSearch(std::optional<Position> root, Limits limits,
                       Searcher::Clock::time_point start) {
    // Chosen anew for each search. Tuned params have no effect while strength is limited, since
    // LEVEL_PARAMS takes their place.
    searcher.setParams(strength.limited ? LEVEL_PARAMS : params);
    SearchResult r = !root ? SearchResult()
                     : strength.limited
                         ? strength.search(searcher, *root, limits, signals, out, start)
                         : searcher.run(*root, limits, out, start);
    // Pondering and infinite searches answer only after ponderhit or stop.
    while (!signals.stop && (signals.pondering || limits.infinite))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    out("bestmove " + moveToUci(r.best) + " ponder " + moveToUci(r.ponder));
}

// Without a root the list stays empty, so root is never dereferenced and the total is 0.
void Engine::runPerft(std::optional<Position> root, int depth) {
    MoveList list;
    if (root) generateLegal<GEN_ALL>(*root, list);
    uint64_t total = 0;
    for (Move m : list) {
        if (signals.stop) break;
        root->makeMove(m);
        // At depth 1 each legal move is itself a leaf, so it counts as 1 without a call: the
        // starting position gives 20 lines of 1 and a total of 20.
        uint64_t n = depth > 1 ? perft(*root, depth - 1, &signals.stop) : 1;
        root->unmakeMove(m);
        total += n;
        out(moveToUci(m) + ": " + std::to_string(n));
    }
    out("");
    out("Nodes searched: " + std::to_string(total));
    out("");
}

// Words of the name are joined by single spaces and lower-cased, so "Clear   Hash" matches "clear
// hash". Everything after "value" is the value, empty when there is none. An unknown name is
// ignored without an answer.
void Engine::cmdSetOption(std::istringstream& in) {
    std::string tok, name, value;
    in >> tok;  // "name"
    while (in >> tok && tok != "value") name += (name.empty() ? "" : " ") + tok;
    std::getline(in >> std::ws, value);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "hash") {
        std::istringstream v(value);
        tt.resize(size_t(parseNumber(v, 1, 1024, 32)));
    } else if (name == "clear hash") {
        tt.clear();
    } else if (name == "uci_limitstrength") {
        // Only the exact text "true" switches it on; any other value switches it off.
        strength.limited = value == "true";
    } else if (name == "uci_elo") {
        std::istringstream v(value);
        strength.elo = int(parseNumber(v, Strength::MIN_ELO, Strength::MAX_ELO, strength.elo));
    } else if (const Tunable* tunable = findParam(name)) {
        std::istringstream v(value);
        // A member pointer lets one branch serve every tunable. The current value is the fallback,
        // so a bad number changes nothing; a good one reaches the searcher at the next setParams.
        int& field = params.*(tunable->field);
        field = int(parseNumber(v, tunable->min, tunable->max, field));
    }
}

void Engine::cmdDisplay() {
    std::string s = pos ? drawBoard(*pos) : "\nNo position: the last one was rejected\n";
    s += "Checkers:";
    // Takes the checkers off the bitboard one at a time; without a position the set is empty and
    // the loop does not run.
    for (Bitboard b = pos ? pos->checkers() : 0; b;) {
        s += ' ';
        s += squareName(popLsb(b));
    }
    s += "\nLegal moves: ";
    MoveList list;
    if (pos) generateLegal<GEN_ALL>(*pos, list);
    for (int i = 0; i < list.size; ++i) {
        if (i) s += ' ';
        s += moveToUci(list.moves[i]);
    }
    out(s);
}

// Runs on the worker thread like a search, so that "stop", "isready" and "quit" are answered.
void Engine::cmdBench(std::istringstream& in) {
    int depth = int(parseNumber(in, 1, 30, 13));
    signals.stop = false;
    signals.pondering = false;
    signals.depthAfterHit = 0;
    worker = std::thread(&Engine::runBench, this, depth);
}

void Engine::runBench(int depth) {
    uint64_t totalNodes = 0;
    std::vector<int64_t> times;
    auto silent = [](const std::string&) {};
    // Bench runs at full strength with the tuned params, even when limited strength is switched
    // on.
    searcher.setParams(params);
    auto benchStart = Searcher::Clock::now();
    for (int i = 0; i < BENCH_COUNT; ++i) {
        Position p;
        // The call stays outside the assert, because with NDEBUG the assert and anything inside it
        // disappear.
        [[maybe_unused]] const bool ready = p.setFen(BENCH_FENS[i]);
        assert(ready);
        // Each position starts from an empty table and histories, so its node count does not
        // depend on the positions before it. What an ongoing game had stored there is lost.
        tt.clear();
        searcher.clearHistory();
        Limits limits;
        limits.depth = depth;
        auto t0 = Searcher::Clock::now();
        SearchResult r = searcher.run(p, limits, silent, t0);
        if (signals.stop) break;  // the figures cover the positions searched to the end
        int64_t ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Searcher::Clock::now() - t0)
                .count();
        times.push_back(ms);
        totalNodes += r.nodes;
        out("Position " + std::to_string(i + 1) + "/" + std::to_string(BENCH_COUNT) + ": move " +
            moveToUci(r.best) + " nodes " + std::to_string(r.nodes) + " time " +
            std::to_string(ms) + " ms");
    }
    int64_t total =
        std::chrono::duration_cast<std::chrono::milliseconds>(Searcher::Clock::now() - benchStart)
            .count();
    std::sort(times.begin(), times.end());
    // With an odd count both indices meet in the middle; with an even one they are the two middle
    // times. For 10, 20, 30 and 40 they are 1 and 2, giving 25.
    int64_t median =
        times.empty() ? 0 : (times[(times.size() - 1) / 2] + times[times.size() / 2]) / 2;
    out("");
    out("Depth           : " + std::to_string(depth));
    out("Median time (ms): " + std::to_string(median));
    out("Total time (ms) : " + std::to_string(total));
    out("Nodes searched  : " + std::to_string(totalNodes));
    out("Nodes/second    : " +
        std::to_string(totalNodes * 1000 / uint64_t(std::max<int64_t>(total, 1))));
}

}  // namespace eng
