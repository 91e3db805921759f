#pragma once

#include <memory>

#include "app/chess_board.h"
#include "app/setting_overlay.h"
#include "app/strength.h"
#include "platform/slider.h"

// The settings: strength slider, board and piece carousels, sound, music and tips
// switches, language, in seven cards under a titled top bar; each card's contents stay
// inside it at every window size. Every change is stored at once. With a mode 0 record it is a
// screen of its own that returns to the main menu; with any other it is the game
// screen's overlay: built parked off screen, shown by present(), parked again when it
// closes, keeping what it shows between visits.
class Setting : public SettingOverlay {
  public:
    static platform::ScenePtr scene(const ChessBoard& setup);
    static std::shared_ptr<Setting> create(const ChessBoard& setup);
    bool initWith(const ChessBoard& record);
    void addBg();
    void opinionShow();

    void valueChanged(platform::Slider* sender);
    void tipsChanged(platform::MenuItem* sender);
    void languageChanged(platform::MenuItem* sender);
    void chooseCallBack(platform::MenuItem* sender);
    void keyBackClicked() override;

    // Swipes on the board and piece rows.
    bool touchBegan(platform::Touch& t) override;
    void touchEnded(platform::Touch& t) override;

    // The overlay: present() moves it over the game with touch and keys on and hides
    // the game layer under it; closing shows the game layer again before its reload.
    // park() moves the overlay to kParked with touch and keys off.
    void present() override;
    void park();
    bool isParked() const { return position().y == kParked.y; }

    static constexpr int kBoardRowTag = 2;
    static constexpr int kPieceRowTag = 1;
    static constexpr int kChineseTag = 1;  // the "language" value of each item
    static constexpr int kEnglishTag = 0;
    static constexpr float kStepSeconds = 0.5f;

    int boardStyle = 3;
    int pieceStyle = 1;
    int searchDepth = 15;  // the stored strength: a rating or a full-strength depth
    ChessBoard setup;
    std::shared_ptr<platform::Menu> settingsMenu;
    platform::LabelPtr percentLabel;  // the strength's rating and word
    std::shared_ptr<platform::Layer> boardCarousel, pieceCarousel;
    platform::Vec2 swipeStart;
    bool swipeOnBoardRow = false;

  private:
    // A style row: its carousel of previews (tagged with their set numbers), the set it
    // shows and how many sets there are.
    struct Carousel {
        platform::Layer* layer;
        int* current;
        int sets;
    };
    Carousel boardRow();
    Carousel pieceRow();

    float rowY(int row) const;
    // The rows' scale: 1 where seven rows of the full height fit, less where they do not.
    float fit() const;
    // Adds a row's card and keeps its edges, within the window.
    void setbox(int row, int tag);
    platform::Label* addTitle(int row, const char* key);
    // The slider over strength::offered() and the level's label, right of `title`.
    void addSlider(const platform::Label& title);
    std::string levelText(const strength::Level& level) const;
    void showLevel(const strength::Level& level);
    // Where a carousel shows its chosen set, and the distance between two sets.
    float carouselX() const;
    float previewPitch() const;
    void addCarousel(const Carousel& row, const char* frameFormat, int rowNumber);
    void addSwitch(int row, bool on, platform::MenuCallback handler);
    void addLanguages();
    void addHome();
    // Steps a row to the set `to` in kStepSeconds; a step already running ends where
    // this one starts.
    void stepTo(const Carousel& row, int to);
    void leave();
    platform::Node* gameLayer() const;

    float unit = 1;  // s r times fit(): the size unit of the rows
    float cardLeft = 0, cardRight = 0;
    float levelRoom = 0;  // the width the level's label may take
};
