/*
 * Turns game records into export text and back, playing every move on a Position so that only
 * legal moves pass either way. When reading, a Reader keeps one cursor into the text, and each
 * readGame call goes on from where the last one stopped, until a result, a tag after moves or the
 * end of the text closes the game. When writing, the moves are replayed to name them in SAN while
 * Wrapper breaks the lines. Coordinate moves go through the same kind of replay.
 */
#include "chess/pgn.h"

#include <cctype>

#include "chess/movegen.h"
#include "chess/san.h"

namespace chess {

namespace {

bool isResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// A tag value between quotes, its quote and backslash escaped; control characters, which
// the standard does not allow in a tag, are dropped.
std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, do not compare as negative
        // numbers and get dropped with the control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) continue;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Movetext words joined by spaces into lines no longer than kPgnLineWidth.
class Wrapper {
  public:
    // The 1 is the joining space: after 75 characters a word of 3 still fits, giving 79, and a
    // word of 4 starts a new line. A word longer than the width gets a line to itself.
    void add(const std::string& word) {
        if (!line_.empty() && line_.size() + 1 + word.size() > kPgnLineWidth) {
            text_ += line_ + '\n';
            line_.clear();
        }
        if (!line_.empty()) line_ += ' ';
        line_ += word;
    }
    std::string finish() { return text_ + line_ + '\n'; }

  private:
    std::string text_, line_;
};

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads the games of a text one token at a time.
class Reader {
  public:
    // Holds only a view, so the text must outlive the reader.
    explicit Reader(std::string_view text) : s_(text) {}

    std::vector<PgnGame> games(std::string* error) {
        std::vector<PgnGame> out;
        while (true) {
            PgnGame game;
            const Outcome o = readGame(game, error);
            if (o == Outcome::Failed || o == Outcome::Nothing) return out;
            out.push_back(std::move(game));
            if (o == Outcome::LastGame) return out;
        }
    }

  private:
    // Read: the game is closed and more text may follow. LastGame: the text ended after at least
    // one tag or token. Nothing: it ended before any. Failed: reading stops and the unfinished
    // game is dropped.
    enum class Outcome { Read, LastGame, Failed, Nothing };

    Outcome readGame(PgnGame& game, std::string* error) {
        const size_t number = ++games_;
        bool any = false, inMoves = false;
        Position pos;
        auto fail = [&](const std::string& why) {
            if (error) *error = "game " + std::to_string(number) + ": " + why;
            return Outcome::Failed;
        };
        while (true) {
            skipSpaceAndComments();
            if (i_ >= s_.size()) return any ? Outcome::LastGame : Outcome::Nothing;
            const char c = s_[i_];
            if (c == '[') {
                // A tag after moves begins the next game: this one had no result token.
                if (inMoves) return Outcome::Read;
                if (!readTag(game)) return fail("a tag is not closed");
                any = true;
                continue;
            }
            if (c == '(') {
                skipVariation();
                continue;
            }
            std::string token = readToken();
            any = true;
            // The position is set up at the first movetext token and not before, because the FEN
            // tag may stand anywhere among the tags.
            if (!inMoves) {
                inMoves = true;
                std::string why;
                if (!pos.setFen(game.fen, &why)) return fail("FEN " + game.fen + ": " + why);
            }
            // Has to come before the move number is cut off: "1-0" would otherwise lose its 1 and
            // reach parseSan as "-0".
            if (isResult(token)) {
                game.result = token;
                return Outcome::Read;
            }
            if (token[0] == '$') continue;
            // A move number, alone ("12." "12...") or before its move ("12.e4").
            size_t k = 0;
            while (k < token.size() && isDigit(token[k])) ++k;
            // "12...Nf6" leaves "Nf6"; "12." leaves an empty string, which the next test skips.
            if (k > 0) {
                while (k < token.size() && token[k] == '.') ++k;
                token.erase(0, k);
            }
            if (token.find_first_not_of("!?") == std::string::npos) continue;
            const Move m = parseSan(pos, token);
            if (m == MOVE_NONE) return fail("move " + token + " is not legal in " + pos.fen());
            // The record and the board advance together, since the next SAN word has a meaning
            // only in the position after this move.
            game.moves.push_back(m);
            pos.makeMove(m);
        }
    }

    void skipSpaceAndComments() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            const bool lineStart = i_ == 0 || s_[i_ - 1] == '\n';
            if (isSpace(c)) {
                ++i_;
            } else if (c == '{') {
                skipPast('}');
            } else if (c == ';' || (c == '%' && lineStart)) {
                skipPast('\n');
            } else {
                return;
            }
        }
    }

    // Called with the cursor on the opening character, so the search starts one further. Without
    // an end character the rest of the text is consumed.
    void skipPast(char end) {
        const size_t at = s_.find(end, i_ + 1);
        i_ = at == std::string_view::npos ? s_.size() : at + 1;
    }

    // A variation, with the variations and comments inside it.
    void skipVariation() {
        // The cursor is on the opening parenthesis, so the depth becomes 1 at once; "(a (b) c)"
        // runs 1, 2, 1, 0. Braces are skipped whole, so a parenthesis in a comment does not count.
        int depth = 0;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '{') {
                skipPast('}');
                continue;
            }
            ++i_;
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) return;
        }
    }

    // Returns at least one character if any text is left; readGame needs that for token[0] and to
    // move forward. The delimiters end a token without a space, so "e4{good}" gives "e4" and
    // leaves the comment in place.
    std::string readToken() {
        const size_t start = i_;
        while (i_ < s_.size() && !isSpace(s_[i_]) &&
               std::string_view("{}()[];").find(s_[i_]) == std::string_view::npos)
            ++i_;
        // A stray closing bracket or brace is a token of one character, passed over as such.
        if (i_ == start) ++i_;
        return std::string(s_.substr(start, i_ - start));
    }

    // Starts on the opening bracket and ends just after the closing one; false when the text runs
    // out first. A closing bracket inside the quotes belongs to the value.
    bool readTag(PgnGame& game) {
        ++i_;
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
        std::string name;
        while (i_ < s_.size() && !isSpace(s_[i_]) && s_[i_] != '"' && s_[i_] != ']')
            name += s_[i_++];
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != ']') ++i_;
        std::string value;
        if (i_ < s_.size() && s_[i_] == '"') {
            for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_) {
                // The character after a backslash is taken as it is, which undoes the escapes that
                // quoted() writes.
                if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
                value += s_[i_];
            }
            if (i_ >= s_.size()) return false;
            ++i_;
        }
        while (i_ < s_.size() && s_[i_] != ']') ++i_;
        if (i_ >= s_.size()) return false;
        ++i_;
        setTag(game, name, value);
        return true;
    }

    static void setTag(PgnGame& game, const std::string& name, const std::string& value) {
        // Runs parallel to `names`: both arrays must keep the same order. A repeated roster tag
        // overwrites the earlier value, while other tags are all kept.
        std::string* roster[] = {&game.event, &game.site,  &game.date,  &game.round,
                                 &game.white, &game.black, &game.result};
        const char* names[] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
        for (size_t k = 0; k < std::size(names); ++k)
            if (name == names[k]) {
                *roster[k] = value;
                return;
            }
        // FEN and SetUp stay out of `tags`, or writePgn would write them twice.
        if (name == "FEN")
            game.fen = value;
        else if (name != "SetUp")
            game.tags.emplace_back(name, value);
    }

    std::string_view s_;
    size_t i_ = 0;
    size_t games_ = 0;
};

}  // namespace

std::optional<std::string> writePgn(const PgnGame& game, std::string* error) {
    Position pos;
    std::string why;
    if (!pos.setFen(game.fen, &why)) {
        if (error) *error = "start position " + game.fen + ": " + why;
        return std::nullopt;
    }
    std::string out;
    auto tag = [&out](std::string_view name, const std::string& value) {
        out.append(1, '[').append(name).append(1, ' ').append(quoted(value)).append("]\n");
    };
    const std::pair<const char*, const std::string*> roster[] = {
        {"Event", &game.event},  {"Site", &game.site},   {"Date", &game.date},
        {"Round", &game.round},  {"White", &game.white}, {"Black", &game.black},
        {"Result", &game.result}};
    for (const auto& [name, value] : roster) tag(name, *value);
    for (const auto& [name, value] : game.tags) tag(name, value);
    // Compares the normalised text of both positions, so a standard start spelt differently in
    // game.fen still gets no FEN tag.
    if (pos.fen() != Position().fen()) {
        tag("SetUp", "1");
        tag("FEN", pos.fen());
    }
    out += '\n';

    Wrapper text;
    // Matters only when Black moves first: that move gets "1..." before it, and later Black moves
    // get no number.
    bool first = true;
    for (Move m : game.moves) {
        MoveList legal;
        generateLegal<GEN_ALL>(pos, legal);
        // Checked before toSan and makeMove, which are given legal moves only.
        if (m == MOVE_NONE || !legal.contains(m)) {
            if (error) *error = "move " + moveToUci(m) + " is not legal in " + pos.fen();
            return std::nullopt;
        }
        const int number = 1 + pos.gamePly() / 2;
        if (pos.sideToMove() == WHITE)
            text.add(std::to_string(number) + ".");
        else if (first)
            text.add(std::to_string(number) + "...");
        text.add(toSan(pos, m));
        pos.makeMove(m);
        first = false;
    }
    // The movetext has to end in one of the four result tokens, so any other text becomes "*".
    text.add(isResult(game.result) ? game.result : "*");
    return out + text.finish() + '\n';
}

// `error` is written only on failure, so a caller who tests it must pass it in empty.
std::vector<PgnGame> readPgn(std::string_view text, std::string* error) {
    return Reader(text).games(error);
}

std::optional<std::vector<Move>> movesFromUci(const std::string& fen,
                                              const std::vector<std::string>& uci,
                                              std::string* error) {
    Position pos;
    std::string why;
    if (!pos.setFen(fen, &why)) {
        if (error) *error = "start position " + fen + ": " + why;
        return std::nullopt;
    }
    std::vector<Move> moves;
    for (const std::string& text : uci) {
        // Each text is looked up in the position left by the moves before it; the first that fails
        // discards the whole list.
        const Move m = pos.parseMove(text);
        if (m == MOVE_NONE) {
            if (error) *error = "move " + text + " is not legal in " + pos.fen();
            return std::nullopt;
        }
        moves.push_back(m);
        pos.makeMove(m);
    }
    return moves;
}

}  // namespace chess
