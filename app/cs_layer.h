#pragma once

#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/value.h"

// The base of every screen: window metrics and resource class, the text table of the
// current language, node builders sized by one rectangle, and sound effects.
class CSLayer : public platform::Layer {
  public:
    CSLayer() = default;

    // The set-up every screen's initialisation runs first.
    bool init() override;

    // Nodes sized by `rect` (origin = centre point; a side of 0 scales that side by s),
    // returned without a parent.
    platform::SpritePtr drawImage(const std::string& name, platform::Rect rect, bool fromSheet);
    platform::LabelPtr drawLabels(const std::string& text, const std::string& font,
                                  platform::Vec2 point, float factor);
    // Draws `label` smaller than its scale when it is wider than `room` (a long title or
    // translation), keeping its proportions.
    static void fitWidth(platform::Label& label, float room);
    std::shared_ptr<platform::MenuItemLabel> drawMenuItemLabel(const std::string& text,
                                                               const std::string& font,
                                                               platform::MenuCallback callback,
                                                               platform::Rect rect);
    std::shared_ptr<platform::MenuItemSprite> drawMenuItemSprite(const std::string& normal,
                                                                 const std::string& pressed,
                                                                 platform::MenuCallback callback,
                                                                 platform::Rect rect,
                                                                 bool fromSheet);
    std::shared_ptr<platform::MenuItemToggle> drawMenuItemToggle(const std::string& off,
                                                                 const std::string& on,
                                                                 platform::MenuCallback callback,
                                                                 platform::Rect rect,
                                                                 bool fromSheet);

    void playEffect(const std::string& name);
    void musicCallBack(platform::MenuItem* sender);
    void voiceCallBack(platform::MenuItem* sender);

    // The text of a key in the loaded table; a missing key shows as the key itself.
    std::string text(const std::string& key) const;
    // Loads the table of the current "language" again.
    void reloadTexts();

    platform::Size winSize;
    float resScale = 1;
    float imageScale = 1;
    std::string resSuffix;
    platform::Value::Dict texts;

  protected:
    // Creates and initialises a screen; nothing when its initialisation fails. A screen
    // that needs an argument initialises through initWith(argument), which runs the set-up.
    template <class T, class... A>
    static std::shared_ptr<T> createScreen(A&&... args) {
        auto layer = std::make_shared<T>();
        bool ready;
        if constexpr (sizeof...(A) == 0)
            ready = layer->init();
        else
            ready = layer->initWith(std::forward<A>(args)...);
        if (!ready) return nullptr;
        return layer;
    }
    // A new scene holding the screen (an empty scene when it failed).
    static platform::ScenePtr sceneWith(std::shared_ptr<platform::Node> layer);

  private:
    void applySizing(platform::Node& node, platform::Rect rect) const;
    platform::SpritePtr image(const std::string& name, bool fromSheet) const;
};
