/*
 * Sets up the surface, text, sound and preferences, starts the app and drives it frame by frame
 * until the director has ended. Each round of the loop steps the script, ticks and draws, then
 * spends the time left until the next frame on window events. Mouse events and script commands go
 * through the same touch, key and lifecycle methods, so the app gets both in the same way. Closing
 * only marks the director as ended; the destructor then takes everything down in a fixed order.
 */
#include "desktop/launcher.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include "desktop/input.h"
#include "platform/app_factory.h"
#include "platform/clipboard.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/sdl/font_map.h"
#include "platform/sound.h"

namespace desktop {

using platform::Director;
using platform::log;

namespace {

// The finger the mouse and scripts play; one at a time, as the app expects.
constexpr int kFinger = 0;
// A frame step never exceeds this, so a stall (a debugger, a busy machine) does not
// make timers jump.
constexpr double kMaxStep = 0.25;

// The handler only sets this flag, since little else may be done inside a signal handler; the loop
// in run picks it up.
std::atomic<bool> interrupted{false};
void onSignal(int) { interrupted = true; }

}  // namespace

Launcher::Launcher(const Options& options, std::optional<std::vector<ScriptCommand>> script)
    : options_(options) {
    if (!script) return;
    player_.emplace(std::move(*script));
    // The script's awaits hear the log; standard error still gets every line.
    platform::setLogSink([this](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        // run empties player_ when the script finishes, while this sink stays installed until the
        // destructor.
        if (player_) player_->heard(line);
    });
}

Launcher::~Launcher() {
    // The order matters. The sink goes first because it captures this. The app is destroyed while
    // sound, clipboard and renderer still exist. The globals and the director hold plain pointers,
    // so each is cleared before its object is freed, and the renderer goes before its window. All
    // of it also works after run gave up early, when some members are still null.
    platform::setLogSink({});
    Director& d = Director::shared();
    d.reset();
    // The app's end: it flushes the preferences and ends the engine.
    app_.reset();
    platform::setSoundEngine(nullptr);
    platform::setClipboard(nullptr);
    clipboard_.reset();
    d.setRenderer(nullptr);
    d.setTextEngine(nullptr);
    sound_.reset();
    renderer_.reset();
    text_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

bool Launcher::openSurface() {
    if (options_.offscreen) {
        renderer_ = platform::sdl::SdlRenderer::offscreen(options_.width, options_.height);
        return renderer_ != nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("launcher: no display (%s); try --offscreen", SDL_GetError());
        return false;
    }
    // Set right after the start of the subsystems, so the destructor shuts them down even when the
    // window cannot be opened.
    videoUp_ = true;
    window_ = SDL_CreateWindow("Chess", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, 0);
    if (!window_) {
        log("launcher: cannot open a window: %s", SDL_GetError());
        return false;
    }
    renderer_ = platform::sdl::SdlRenderer::forWindow(window_);
    clipboard_ = std::make_unique<platform::sdl::SdlClipboard>();
    platform::setClipboard(clipboard_.get());
    return renderer_ != nullptr;
}

int Launcher::run() {
    if (!openSurface()) return 1;
    const platform::Paths& paths = platform::paths();
    const std::string fontMap = paths.resourceDir + "/fonts/fontmap.plist";
    text_ = std::make_unique<platform::sdl::SdlTextEngine>(platform::sdl::loadFontMap(fontMap));
    if (!text_->canShowText()) {
        // Menus without text can be neither read nor tapped.
        log("launcher: no font of %s opens; the app cannot show its screens and does not start",
            fontMap.c_str());
        return 1;
    }
    renderer_->setTextEngine(text_.get());
    sound_ = std::make_unique<platform::sdl::SdlSound>();
    platform::setSoundEngine(sound_.get());
    // Preferences, window size, renderer and text engine are all in place before the app is
    // created, so it can use them from its first call.
    platform::Preferences::shared().open(paths.preferencesPath);

    Director& d = Director::shared();
    d.setWinSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
    d.setRenderer(renderer_.get());
    d.setTextEngine(text_.get());

    // A window hears of these from SDL, as a close; offscreen they end the loop directly.
    if (options_.offscreen) {
        // By default these signals would kill the process without running the destructor, and the
        // app would miss its orderly end.
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    app_ = createApplication();
    if (!app_ || !app_->didFinishLaunching()) {
        log("launcher: the app did not start");
        return 1;
    }

    const auto start = Clock::now();
    auto last = start;
    auto next = start;
    while (!d.hasEnded()) {
        // exchange clears the flag as it reads it, so one signal makes one request.
        if (interrupted.exchange(false)) requestClose();
        if (d.hasEnded()) break;
        if (player_) {
            const double now = std::chrono::duration<double>(Clock::now() - start).count();
            // The script acts before the tick, so its input is already delivered when this frame
            // is computed. Its clock is the seconds since the loop began.
            switch (player_->step(now, *this)) {
                case ScriptPlayer::State::Running:
                    break;
                case ScriptPlayer::State::Finished:
                    player_.reset();
                    // A window stays open for the user; offscreen there is nobody.
                    if (options_.offscreen) d.end();
                    break;
                case ScriptPlayer::State::Quit:
                    d.end();
                    break;
                case ScriptPlayer::State::Failed:
                    log("script %s %s", options_.script.c_str(), player_->failure().c_str());
                    exitCode_ = 1;
                    d.end();
                    break;
            }
            if (d.hasEnded()) break;
        }
        const auto now = Clock::now();
        frame(std::min(kMaxStep, std::chrono::duration<double>(now - last).count()));
        // The real time is kept even when the step was cut, so the excess is dropped: after a
        // stall of 2 s the app sees one step of 0.25 s, and later frames do not make up the rest.
        last = now;
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(d.animationInterval()));
        // Counted from the last deadline, not from now, so the work of a frame does not stretch
        // the rhythm: with an interval of 20 ms and 5 ms of work, the wait is 15 ms. The interval
        // is read anew each frame, so a change takes effect at once.
        next += interval;
        // Behind by more than a frame: start afresh rather than rush to catch up.
        if (next < Clock::now()) next = Clock::now() + interval;
        waitUntil(next);
    }
    return exitCode_;
}

void Launcher::frame(double dt) {
    Director& d = Director::shared();
    d.tick(static_cast<float>(dt));
    // Nothing changed: the window keeps showing the last frame.
    if (!d.needsRedraw()) return;
    d.drawScene();
    renderer_->present();
}

// Without a window there are no events to serve, so it just sleeps. With one, the queue is emptied
// at least once even when t has passed, so a late loop still hears input. An event does not cut
// the wait short: the rest of the time is worked out again after it.
void Launcher::waitUntil(Clock::time_point t) {
    if (!window_) {
        std::this_thread::sleep_until(t);
        return;
    }
    SDL_Event e;
    while (true) {
        while (SDL_PollEvent(&e)) handleEvent(e);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now());
        // The cast rounds down to whole milliseconds, so with 0.6 ms left it returns slightly
        // early instead of polling in a tight loop.
        if (left.count() <= 0) return;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(left.count()))) handleEvent(e);
    }
}

void Launcher::handleEvent(const SDL_Event& e) {
    const Input in = translate(e, options_.height);
    switch (in.kind) {
        case Input::Kind::None:
            break;
        case Input::Kind::TouchBegan:
            // mouseDown_ keeps touches paired: a second press is no new touch, and movement or
            // release without a press is ignored, as is the release that follows a touch cancelled
            // by background().
            if (!mouseDown_) touchBegan(in.point);
            mouseDown_ = true;
            break;
        case Input::Kind::TouchMoved:
            if (mouseDown_) touchMoved(in.point);
            break;
        case Input::Kind::TouchEnded:
            if (mouseDown_) touchEnded(in.point);
            mouseDown_ = false;
            break;
        case Input::Kind::BackKey:
            backKey();
            break;
        case Input::Kind::MenuKey:
            menuKey();
            break;
        case Input::Kind::Background:
            background();
            break;
        case Input::Kind::Foreground:
            foreground();
            break;
        case Input::Kind::Close:
            requestClose();
            break;
        case Input::Kind::Redraw:
            // The window's contents may be lost although the app changed nothing, and frame draws
            // only when the director asks for it.
            Director::shared().markDirty();
            break;
    }
}

// Whatever screen shows: the loop ends, and the app's destruction does the rest.
void Launcher::requestClose() { Director::shared().end(); }

void Launcher::touchBegan(platform::Vec2 p) {
    Director::shared().touchDispatcher().touchBegan(kFinger, p);
}

void Launcher::touchMoved(platform::Vec2 p) {
    Director::shared().touchDispatcher().touchMoved(kFinger, p);
}

void Launcher::touchEnded(platform::Vec2 p) {
    Director::shared().touchDispatcher().touchEnded(kFinger, p);
}

void Launcher::backKey() { Director::shared().handleBackKey(); }

void Launcher::menuKey() { Director::shared().handleMenuKey(); }

void Launcher::background() {
    // Minimising and hiding may both be reported, but the app must get one call for each change,
    // so repeats stop here.
    if (inBackground_) return;
    inBackground_ = true;
    if (mouseDown_) {
        mouseDown_ = false;
        // The release may never reach a window that is out of sight, so the touch is cancelled
        // before the app is told.
        Director::shared().touchDispatcher().touchCancelled(kFinger, {});
    }
    app_->didEnterBackground();
}

void Launcher::foreground() {
    if (!inBackground_) return;
    inBackground_ = false;
    app_->willEnterForeground();
    Director::shared().markDirty();
}

bool Launcher::shot(const std::string& file) {
    // Draws even when nothing changed, and saves before present, because SDL does not guarantee
    // the drawn contents after it.
    Director::shared().drawScene();
    const bool ok = renderer_->savePng(file);
    renderer_->present();
    return ok;
}

}  // namespace desktop
