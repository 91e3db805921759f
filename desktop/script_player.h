#pragma once

#include <string>
#include <vector>

#include "desktop/script.h"

namespace desktop {

// What a script acts on: the launcher, or a recorder in tests.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    virtual void touchBegan(platform::Vec2 p) = 0;
    virtual void touchMoved(platform::Vec2 p) = 0;
    virtual void touchEnded(platform::Vec2 p) = 0;
    virtual void backKey() = 0;
    virtual void menuKey() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // Draws the current frame and writes it; false when it could not be written.
    virtual bool shot(const std::string& file) = 0;
};

// Plays commands over real frames: step() runs once a frame, before the frame's tick,
// and takes one command per frame so each sees the effect of the one before. A tap
// lifts its finger one frame after pressing; a drag moves a little every frame. An await
// goes on once a line heard since the command before it begins with its text, and fails
// the script when none has come in its time.
class ScriptPlayer {
  public:
    enum class State { Running, Finished, Quit, Failed };

    explicit ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
    State step(double now, ScriptHost& host);
    // A line the app has logged.
    void heard(const std::string& line) { heard_.push_back(line); }
    const std::string& failure() const { return failure_; }

  private:
    enum class Gesture { None, Tap, Drag };
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    Gesture gesture_ = Gesture::None;
    const ScriptCommand* current_ = nullptr;
    double start_ = 0;
    double waitUntil_ = 0;
    // Lines logged since the last command other than an await was taken.
    std::vector<std::string> heard_;
    const ScriptCommand* awaiting_ = nullptr;
    std::string failure_;

    // Whether a line heard begins with the await's text; the lines up to it are used up.
    bool heardAwaited();
};

}  // namespace desktop
