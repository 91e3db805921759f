#pragma once

namespace platform {

// The app's lifecycle object. The launcher creates exactly one, calls
// didFinishLaunching once the director has its surface, then runs the frame loop and
// reports background/foreground; it destroys the object when the loop ends, however it
// ended (the app's own end, a closed window, the end of the process's life).
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;

    static Application* shared();
};

}  // namespace platform
