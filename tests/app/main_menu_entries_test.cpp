// The main menu's ways into the screens it opens, through the factories the app binds.
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "info/info.h"
#include "settings/setting.h"
#include "tests/fixtures/app_fixture.h"

using namespace platform;

namespace {

constexpr float kW = 480, kH = 800;

TEST_F(AppTest, TheMainMenuOpensTheSettingsScreen) {
    useShippedResources();
    Director::shared().runWithScene(Main::scene());
    Director::shared().tick(1.f / 60);
    tapAndFrame({0.3f * kW, 0.35f * kH});
    auto* opened = screenOf<Setting>(Director::shared().runningScene());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->setup.mode, 0);
    Director::shared().handleMenuKey();  // does nothing there
    Director::shared().tick(1.f / 60);
    EXPECT_EQ(screenOf<Setting>(Director::shared().runningScene()), opened);
}

TEST_F(AppTest, TheMainMenuOpensTheInformation) {
    loadSheet();
    Director::shared().runWithScene(Main::scene());
    tapAndFrame({kW - 30, 30});  // 20 s r from the corner, s r = 1.5
    EXPECT_NE(screenOf<Info>(Director::shared().runningScene()), nullptr);
}

}  // namespace
