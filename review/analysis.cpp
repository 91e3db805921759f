/*
 * Turns an engine's raw text into an evaluation and an evaluation into what the player reads. A
 * position without moves is scored here by rule, and any other from the reply to its search. Both
 * give scores from White's side, which lets lossOf() subtract neighbouring positions directly and
 * change only the sign for the mover. markOf() then grades that loss.
 */
#include "review/analysis.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "chess/movegen.h"

namespace review {

namespace {

// Beyond these no engine reports a score; a reply that does is nonsense.
constexpr int kMaxCentipawns = 100000;
constexpr int kMaxMateMoves = 1000;

// The whole word must be a number: "12x" and an empty word fail, and so does a value too large for
// an int.
bool readInt(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Evaluation> finalEvaluation(const chess::Position& pos) {
    chess::MoveList moves;
    chess::generateLegal<chess::GEN_ALL>(pos, moves);
    if (moves.size) return std::nullopt;
    Evaluation e;
    // No move while in check is mate. Without check the default evaluation stands, a score of 0
    // and no mate, which is stalemate. A mate of 0 has no sign, so the score alone tells who won.
    if (pos.inCheck()) {
        const bool whiteMated = pos.sideToMove() == chess::WHITE;
        e.score = whiteMated ? -kScoreCap : kScoreCap;
        e.mate = 0;
    }
    return e;
}

Reply readReply(const std::string& text, const chess::Position& pos) {
    Reply reply;
    std::istringstream lines(text);
    // The last score: centipawns, or moves to mate when `isMate`.
    bool scored = false, isMate = false;
    int value = 0;
    bool ended = false;
    std::string bestWord;
    for (std::string line; std::getline(lines, line);) {
        // A last line without its end may still grow.
        if (lines.eof() && text.back() != '\n') break;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "bestmove") {
            words >> bestWord;
            ended = true;
            break;
        }
        if (word != "info") continue;
        while (words >> word) {
            // The rest of an "info string" line is free text and might contain the word "score".
            if (word == "string") break;
            if (word != "score") continue;
            std::string kind, number;
            words >> kind >> number;
            if ((kind != "cp" && kind != "mate") || !readInt(number, value)) {
                reply.state = Reply::State::Refused;
                reply.why = std::string("score ").append(kind).append(" ").append(number);
                return reply;
            }
            scored = true;
            isMate = kind == "mate";
        }
    }
    if (!ended) return reply;
    // Refused holds from here on, so the early returns need only give a reason; Done is set once
    // every check has passed.
    reply.state = Reply::State::Refused;
    const chess::Move best = pos.parseMove(bestWord);
    if (best == chess::MOVE_NONE) {
        reply.why = std::string("best move ")
                        .append(bestWord)
                        .append(" is not legal in ")
                        .append(pos.fen());
        return reply;
    }
    // UCI scores are from the side to move. With Black to move, "cp 50" becomes -50 and "mate 3"
    // becomes mate -3 with score -1000.
    const int side = pos.sideToMove() == chess::WHITE ? 1 : -1;
    Evaluation& e = reply.evaluation;
    e.best = best;
    if (!scored) {
        reply.why = "no score";
        return reply;
    }
    // A mate in 0 is refused because the best move just proved legal, so the game is not over.
    if (isMate ? value == 0 || std::abs(value) > kMaxMateMoves : std::abs(value) > kMaxCentipawns) {
        reply.why = "score out of range";
        return reply;
    }
    if (isMate) {
        e.mate = side * value;
        e.score = *e.mate > 0 ? kScoreCap : -kScoreCap;
    } else {
        e.score = side * std::clamp(value, -kScoreCap, kScoreCap);
    }
    reply.state = Reply::State::Done;
    return reply;
}

int lossOf(const Evaluation& before, const Evaluation& after, chess::Color mover,
           chess::Move played) {
    // Two separate searches can disagree about the same line, so the engine's own choice is exempt
    // whatever the scores say.
    if (played == before.best) return 0;
    const int side = mover == chess::WHITE ? 1 : -1;
    // White going from 120 to -200 loses 320; Black going from -50 to 300 loses 350. An apparent
    // gain counts as 0.
    return std::max(0, side * (before.score - after.score));
}

Mark markOf(int loss) {
    // The largest threshold is tested first: 320 fails 900, passes 300 and is a mistake.
    if (loss >= kBlunderLoss) return Mark::Blunder;
    if (loss >= kMistakeLoss) return Mark::Mistake;
    if (loss >= kInaccuracyLoss) return Mark::Inaccuracy;
    return Mark::None;
}

const char* markText(Mark mark) {
    switch (mark) {
        case Mark::Inaccuracy:
            return "?!";
        case Mark::Mistake:
            return "?";
        case Mark::Blunder:
            return "??";
        default:
            return "";
    }
}

std::string scoreText(const Evaluation& e) {
    if (e.mate) return std::string("#").append(*e.mate == 0 ? "" : std::to_string(*e.mate));
    char text[16];
    std::snprintf(text, sizeof text, "%+.2f", e.score / 100.0);
    // Zero is handled apart because "%+.2f" would write it as "+0.00".
    return e.score == 0 ? "0.00" : text;
}

}  // namespace review
