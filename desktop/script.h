#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace desktop {

// One line of a script. Points are the app's own (origin bottom left, y up).
struct ScriptCommand {
    enum class Kind {
        Wait,
        Await,
        Tap,
        Drag,
        KeyBack,
        KeyMenu,
        Background,
        Foreground,
        Shot,
        Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;
    platform::Vec2 from, to;  // tap: from; drag: from and to
    float seconds = 0;        // wait, drag; await: at most
    std::string file;         // shot
    std::string text;         // await: how the log line begins
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Blank lines and lines starting with '#' are skipped; "await SECONDS TEXT" takes the
// words of TEXT one space apart. On the first malformed line, nullopt with its number
// and what is wrong.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, ScriptError* error);

}  // namespace desktop
