// The review screen over a stand-in for the screen that opened it, on a 480 x 800 window
// with the app's sheet and text tables in English: the real engine's marks on a short game,
// stepping and taps, an engine that cannot run or talks nonsense, and leaving.
#include "review/review.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/label.h"
#include "platform/scroll_view.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using namespace platform;

// 1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6?? 4. Qxf7#
const std::vector<std::string> kScholarsMate = {"e2e4", "e7e5", "d1h5", "b8c6",
                                                "f1c4", "g8f6", "h5f7"};

class ReviewTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        useShippedResources();
        Preferences::shared().setInteger("language", 0);
        Paths paths = platform::paths();
        paths.filesDir = dir.file("review-files");
        setPaths(paths);
        std::filesystem::create_directories(paths.filesDir);
    }
    void useEngine(const std::string& program) {
        std::filesystem::create_symlink(program, dir.file("review-files/engine.exe"));
    }

    // Opens the review of `moves` from `fen` over a layer standing in for the game.
    Review* open(const std::vector<std::string>& moves, const std::string& fen = chess::START_FEN) {
        auto scene = Scene::create();
        auto under = Layer::create();
        owner = under.get();
        scene->addChild(under, 0, 1);
        Director::shared().runWithScene(scene);
        chess::PgnGame game;
        game.fen = fen;
        game.moves = *chess::movesFromUci(fen, moves, nullptr);
        game.result = "1-0";
        auto review = Review::create(game, true, [this] { ++closed; });
        if (!review) return nullptr;
        Review* raw = review.get();
        scene->addChild(review, 2);
        Director::shared().tick(1.f / 60);
        return raw;
    }
    // Frames until the analysis has ended, as long in real time as in virtual time: the
    // engine takes real time, and the review's patience with it is counted in frames.
    void awaitAnalysis(Review* r) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!r->analyser().finished() && !r->analyser().failed() &&
               std::chrono::steady_clock::now() < end) {
            Director::shared().tick(1.f / 30);
            usleep(1000000 / 30);
        }
        Director::shared().tick(1.f / 30);
    }
    static std::string label(Review* r, int tag) {
        auto* l = dynamic_cast<Label*>(r->getChildByTag(tag));
        return l ? l->string() : "(none)";
    }
    static std::vector<std::string> moveCells(Review* r) {
        std::vector<std::string> cells;
        auto* list = dynamic_cast<ScrollView*>(r->getChildByTag(Review::kMoveListTag));
        for (auto& c : list->container()->children())
            if (auto* l = dynamic_cast<Label*>(c.get()))
                if (l->string().back() != '.') cells.push_back(l->string());
        return cells;
    }
    static Vec2 cellPoint(Review* r, const std::string& text) {
        auto* list = dynamic_cast<ScrollView*>(r->getChildByTag(Review::kMoveListTag));
        for (auto& c : list->container()->children())
            if (auto* l = dynamic_cast<Label*>(c.get()); l && l->string() == text)
                return list->container()->convertToWorldSpace(l->position()) + Vec2{4, 0};
        return {-1, -1};
    }
    Node* owner = nullptr;
    int closed = 0;
};

TEST_F(ReviewTest, TheRealEngineMarksTheBlunderAndShowsTheBetterMove) {
    useEngine(CHESS_BIN_DIR "/engine.exe");
    Preferences::shared().setString("save", "kept");
    const std::string storedBefore = slurp(dir.file("preferences.xml"));
    Review* r = open(kScholarsMate);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ply(), 7u);  // it opens on the last position
    awaitAnalysis(r);
    ASSERT_TRUE(r->analyser().finished()) << r->analyser().why();
    EXPECT_EQ(label(r, Review::kProgressTag), "Analysed at depth 12");
    EXPECT_EQ(r->markAt(6), review::Mark::Blunder);
    EXPECT_EQ(r->markAt(7), review::Mark::None);
    const std::vector<std::string> cells = moveCells(r);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[5], "Nf6??");
    EXPECT_EQ(cells[6], "Qxf7#");
    EXPECT_EQ(label(r, Review::kScoreTag), "#");
    EXPECT_EQ(label(r, Review::kMoveLineTag), "4. Qxf7#  1-0");

    // A tap on the blunder in the list shows it, its better move on the board.
    tap(cellPoint(r, "Nf6??"));
    EXPECT_EQ(r->ply(), 6u);
    EXPECT_EQ(label(r, Review::kMoveLineTag).rfind("3... Nf6??  blunder, better ", 0), 0u)
        << label(r, Review::kMoveLineTag);
    EXPECT_TRUE(r->getChildByTag(Review::kBetterFromTag)->isVisible());
    EXPECT_TRUE(r->getChildByTag(Review::kPlayedToTag)->isVisible());
    EXPECT_EQ(label(r, Review::kScoreTag), "#1");

    r->firstCallBack(nullptr);
    EXPECT_EQ(r->ply(), 0u);
    EXPECT_EQ(label(r, Review::kMoveLineTag), "The start position");
    EXPECT_FALSE(r->getChildByTag(Review::kPlayedFromTag)->isVisible());
    r->backStepCallBack(nullptr);
    EXPECT_EQ(r->ply(), 0u);
    r->nextStepCallBack(nullptr);
    EXPECT_EQ(label(r, Review::kMoveLineTag), "1. e4");
    r->lastCallBack(nullptr);
    r->nextStepCallBack(nullptr);
    EXPECT_EQ(r->ply(), 7u);
    r->backStepCallBack(nullptr);
    EXPECT_EQ(r->ply(), 6u);

    // The back key leaves: the owner hears of it, and the review is gone after the frame.
    Director::shared().handleBackKey();
    EXPECT_EQ(closed, 1);
    Director::shared().tick(1.f / 60);
    Scene* scene = Director::shared().runningScene();
    ASSERT_EQ(scene->children().size(), 1u);
    EXPECT_EQ(scene->children()[0].get(), owner);
    EXPECT_EQ(Preferences::shared().getString("save", "?"), "kept");
    EXPECT_EQ(slurp(dir.file("preferences.xml")), storedBefore);
}

// Without an engine the moves still step through, from a position where Black moves first.
TEST_F(ReviewTest, WithoutAnEngineTheMovesStillStepThrough) {
    Review* r = open({"a2a1", "b1a1"}, "6k1/5ppp/8/8/8/8/r4PPP/1R4K1 b - - 3 31");
    ASSERT_NE(r, nullptr);
    Director::shared().tick(1.f / 30);
    EXPECT_TRUE(r->analyser().failed());
    EXPECT_EQ(label(r, Review::kProgressTag), "The engine could not analyse the game");
    EXPECT_EQ(label(r, Review::kScoreTag), "…");
    EXPECT_EQ(moveCells(r), (std::vector<std::string>{"Ra1", "Rxa1"}));
    r->firstCallBack(nullptr);
    r->nextStepCallBack(nullptr);
    EXPECT_EQ(label(r, Review::kMoveLineTag), "31... Ra1");
    // A tap on the graph's right end shows the last position.
    auto* graph = r->getChildByTag(Review::kGraphTag);
    ASSERT_FALSE(graph->children().empty());
    const Rect back = graph->children()[0]->boundingBox();
    tap({back.origin.x + back.size.width - 1, back.origin.y + back.size.height / 2});
    EXPECT_EQ(r->ply(), 2u);
}

// An engine whose best move is not legal ends the analysis; what it gave stays unused.
TEST_F(ReviewTest, AnEngineThatTalksNonsenseEndsTheAnalysis) {
    useEngine(FAKE_ENGINE);
    setenv("FAKE_ENGINE_SCRIPT", "read\nread\nread\nsay info score cp 30\\nbestmove e2e5\\n\n", 1);
    Review* r = open(kScholarsMate);
    ASSERT_NE(r, nullptr);
    awaitAnalysis(r);
    EXPECT_TRUE(r->analyser().failed());
    EXPECT_NE(r->analyser().why().find("e2e5"), std::string::npos) << r->analyser().why();
    EXPECT_EQ(r->analyser().evaluated(), 0u);
    EXPECT_EQ(label(r, Review::kProgressTag), "The engine could not analyse the game");
    unsetenv("FAKE_ENGINE_SCRIPT");
}

}  // namespace
