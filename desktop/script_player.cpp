/*
 * Turns a list of script commands into calls on a host, one step() per frame. A step first carries
 * on what is under way, a gesture, then an await, then a wait, and takes the next command only
 * when none of them holds it back. Lines passed to heard() between steps collect in a buffer that
 * awaits search and use up. A failed step leaves its reason in failure_.
 */
#include "desktop/script_player.h"

#include <algorithm>
#include <sstream>

namespace desktop {

using Kind = ScriptCommand::Kind;

ScriptPlayer::State ScriptPlayer::step(double now, ScriptHost& host) {
    if (gesture_ == Gesture::Tap) {
        host.touchEnded(current_->from);
        gesture_ = Gesture::None;
        return State::Running;
    }
    if (gesture_ == Gesture::Drag) {
        const ScriptCommand& c = *current_;
        // Half a second into a drag of 2 s, t is 0.25. A drag of zero seconds gets t = 1 without a
        // division and ends on the step after its press.
        const double t = c.seconds > 0 ? (now - start_) / c.seconds : 1;
        if (t >= 1) {
            host.touchMoved(c.to);
            host.touchEnded(c.to);
            gesture_ = Gesture::None;
        } else {
            const float f = static_cast<float>(std::max(0.0, t));
            host.touchMoved(c.from + (c.to - c.from) * f);
        }
        return State::Running;
    }
    if (awaiting_) {
        if (heardAwaited()) {
            awaiting_ = nullptr;
            // Drops the deadline, which would otherwise hold back the next command until the
            // await's full time had passed.
            waitUntil_ = now;
        } else if (now >= waitUntil_) {
            std::ostringstream why;
            why << "line " << awaiting_->line << ": no log line began with \"" << awaiting_->text
                << "\" within " << awaiting_->seconds << " s";
            failure_ = why.str();
            return State::Failed;
        }
        return State::Running;
    }
    if (now < waitUntil_) return State::Running;
    if (next_ >= commands_.size()) return State::Finished;

    const ScriptCommand& c = commands_[next_++];
    current_ = &c;
    // Cleared before the command acts, so that lines it causes are kept for a following await.
    // Awaits in a row share what is left.
    if (c.kind != Kind::Await) heard_.clear();
    switch (c.kind) {
        case Kind::Wait:
            waitUntil_ = now + c.seconds;
            break;
        case Kind::Await:
            // Heard from the next frame on, lines of this one among them.
            awaiting_ = &c;
            waitUntil_ = now + c.seconds;
            break;
        case Kind::Tap:
            host.touchBegan(c.from);
            gesture_ = Gesture::Tap;
            break;
        case Kind::Drag:
            host.touchBegan(c.from);
            gesture_ = Gesture::Drag;
            start_ = now;
            break;
        case Kind::KeyBack:
            host.backKey();
            break;
        case Kind::KeyMenu:
            host.menuKey();
            break;
        case Kind::Background:
            host.background();
            break;
        case Kind::Foreground:
            host.foreground();
            break;
        case Kind::Shot:
            if (!host.shot(c.file)) {
                failure_ = "line " + std::to_string(c.line) + ": cannot write " + c.file;
                return State::Failed;
            }
            break;
        case Kind::Quit:
            return State::Quit;
    }
    return State::Running;
}

bool ScriptPlayer::heardAwaited() {
    const std::string& text = awaiting_->text;
    auto match = std::find_if(heard_.begin(), heard_.end(), [&text](const std::string& line) {
        return line.compare(0, text.size(), text) == 0;
    });
    if (match == heard_.end()) return false;
    // The match goes too, so two awaits with the same text need two lines.
    heard_.erase(heard_.begin(), match + 1);
    return true;
}

}  // namespace desktop
