#pragma once

#include "platform/application.h"

// The app's lifecycle: the loading screen first, the engine told to stop and the
// music paused in the background; at its destruction, the launcher's end of the app from
// any screen, the preferences are flushed and the engine is sent "quit" and ended.
class ChessApp : public platform::Application {
  public:
    ~ChessApp() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};
