#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/options.h"
#include "desktop/script_player.h"
#include "platform/application.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_text.h"

namespace desktop {

// Runs the app in a window or offscreen: gives the director its surface, turns window
// events into touches, keys and lifecycle calls, paces frames, and plays a script.
class Launcher : public ScriptHost {
  public:
    Launcher(const Options& options, std::optional<std::vector<ScriptCommand>> script);
    ~Launcher() override;
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // The exit code: 0 when the app ended, 1 when it could not run or a shot failed.
    int run();

    void touchBegan(platform::Vec2 p) override;
    void touchMoved(platform::Vec2 p) override;
    void touchEnded(platform::Vec2 p) override;
    void backKey() override;
    void menuKey() override;
    void background() override;
    void foreground() override;
    bool shot(const std::string& file) override;

  private:
    using Clock = std::chrono::steady_clock;

    bool openSurface();
    void handleEvent(const SDL_Event& e);
    void frame(double dt);
    void waitUntil(Clock::time_point t);
    void requestClose();

    Options options_;
    std::optional<ScriptPlayer> player_;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<platform::sdl::SdlRenderer> renderer_;
    std::unique_ptr<platform::sdl::SdlTextEngine> text_;
    std::unique_ptr<platform::sdl::SdlSound> sound_;
    // The system's clipboard, in a window; offscreen the app keeps its own in memory.
    std::unique_ptr<platform::sdl::SdlClipboard> clipboard_;
    std::unique_ptr<platform::Application> app_;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    int exitCode_ = 0;
};

}  // namespace desktop
