// The system's clipboard through SDL, on SDL's display-less video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_clipboard.h"

namespace {

TEST(SdlClipboard, GivesBackWhatWasPlacedAndNothingWhenEmpty) {
    // SDL reads this variable when video starts, so it is set before the subsystem is initialised.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The inner block destroys the board before the video subsystem it works on is shut down.
        platform::sdl::SdlClipboard board;
        ASSERT_TRUE(board.setText(""));
        EXPECT_EQ(board.text(), "");
        ASSERT_TRUE(board.setText("[Event \"?\"]\n\n1. e4 *\n"));
        EXPECT_EQ(board.text(), "[Event \"?\"]\n\n1. e4 *\n");
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
