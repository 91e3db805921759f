#pragma once

#include "platform/application.h"

// The app's lifecycle: the loading screen first, the engine told to stop and the
// music paused in the background.
class ChessApp : public platform::Application {
  public:
    ~ChessApp() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};
