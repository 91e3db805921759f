/*
 * Reads a script into a list of commands, one to a line. parseScript splits the text into lines
 * and words and counts the lines; parseLine lets the first word decide what the others must be.
 * The first bad line ends the reading and no commands are returned, so a script is either accepted
 * whole or refused with a line number and a reason.
 */
#include "desktop/script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace desktop {

namespace {

using Kind = ScriptCommand::Kind;

// The whole word must be a number: "1.5" passes, "1.5s" fails because strtod stops at the s.
// strtod also reads "inf" and "nan", which isfinite turns away.
bool number(const std::string& s, float* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    *out = static_cast<float>(v);
    return true;
}

// What the words of one line say, or the reason they do not.
std::optional<ScriptCommand> parseLine(const std::vector<std::string>& w, std::string* why) {
    // w must hold at least one word; parseScript skips lines that have none.
    const std::string& verb = w[0];
    const size_t args = w.size() - 1;
    auto expect = [&](size_t n, const char* form) {
        if (args == n) return true;
        *why = "\"" + verb + "\" takes " + form;
        return false;
    };
    // Fills outs from w[1] onwards without looking at the size of w, so the count has to be
    // checked first. The || after each expect sees to that, and await tests args itself.
    auto numbers = [&](std::initializer_list<float*> outs) {
        size_t i = 1;
        for (float* o : outs) {
            if (!number(w[i], o)) {
                *why = "\"" + w[i] + "\" is not a number";
                return false;
            }
            ++i;
        }
        return true;
    };
    ScriptCommand c;
    if (verb == "wait") {
        c.kind = Kind::Wait;
        if (!expect(1, "SECONDS") || !numbers({&c.seconds})) return std::nullopt;
    } else if (verb == "await") {
        c.kind = Kind::Await;
        // The text may run to several words, so expect with its exact count does not fit here.
        if (args < 2) {
            *why = "\"await\" takes SECONDS TEXT";
            return std::nullopt;
        }
        if (!numbers({&c.seconds})) return std::nullopt;
        // Words are joined by single spaces, so "await 5 engine   ready" gives the text "engine
        // ready".
        c.text = w[2];
        for (size_t i = 3; i < w.size(); ++i) c.text += " " + w[i];
    } else if (verb == "tap") {
        c.kind = Kind::Tap;
        if (!expect(2, "X Y") || !numbers({&c.from.x, &c.from.y})) return std::nullopt;
    } else if (verb == "drag") {
        c.kind = Kind::Drag;
        if (!expect(5, "X1 Y1 X2 Y2 SECONDS") ||
            !numbers({&c.from.x, &c.from.y, &c.to.x, &c.to.y, &c.seconds}))
            return std::nullopt;
    } else if (verb == "key") {
        if (!expect(1, "back or menu")) return std::nullopt;
        if (w[1] == "back") {
            c.kind = Kind::KeyBack;
        } else if (w[1] == "menu") {
            c.kind = Kind::KeyMenu;
        } else {
            *why = "unknown key \"" + w[1] + "\" (back or menu)";
            return std::nullopt;
        }
    } else if (verb == "background" || verb == "foreground" || verb == "quit") {
        if (!expect(0, "nothing")) return std::nullopt;
        c.kind = verb == "background"   ? Kind::Background
                 : verb == "foreground" ? Kind::Foreground
                                        : Kind::Quit;
    } else if (verb == "shot") {
        c.kind = Kind::Shot;
        if (!expect(1, "FILE.png")) return std::nullopt;
        c.file = w[1];
        // A name needs at least one character before the ending: "a.png" has 5 and passes, ".png"
        // is refused. Testing the size first also keeps size() - 4 from wrapping around on short
        // names.
        if (c.file.size() < 5 || c.file.compare(c.file.size() - 4, 4, ".png") != 0) {
            *why = "the shot file \"" + c.file + "\" must end in .png";
            return std::nullopt;
        }
    } else {
        *why = "unknown command \"" + verb + "\"";
        return std::nullopt;
    }
    // Tested here once for the kinds that read seconds.
    if ((c.kind == Kind::Wait || c.kind == Kind::Await || c.kind == Kind::Drag) && c.seconds < 0) {
        *why = "seconds must not be negative";
        return std::nullopt;
    }
    return c;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, ScriptError* error) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so an error names the line an editor shows.
        ++lineNo;
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // A # makes a comment only at the start of a line's first word: "tap 10 20 # ok" is
        // refused, because tap then has four arguments.
        if (w.empty() || w[0][0] == '#') continue;
        std::string why;
        auto c = parseLine(w, &why);
        if (!c) {
            *error = ScriptError{lineNo, why};
            return std::nullopt;
        }
        c->line = lineNo;
        out.push_back(std::move(*c));
    }
    // A script without commands gives an empty list, not nullopt.
    return out;
}

}  // namespace desktop
