#pragma once

#include <memory>
#include <string>

#include "platform/node.h"
#include "platform/text.h"

namespace platform {

// A text in a named font. Its content size comes from the text engine's metrics, so
// layouts that depend on it are the same headless and on screen.
class Label : public Node {
  public:
    Label(const std::string& text, const std::string& font, float size, Size dimensions = {},
          TextAlign align = TextAlign::Center);
    static std::shared_ptr<Label> create(const std::string& text, const std::string& font,
                                         float size, Size dimensions = {},
                                         TextAlign align = TextAlign::Center) {
        return std::make_shared<Label>(text, font, size, dimensions, align);
    }

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const TextStyle& style() const { return style_; }
    void setDimensions(Size d);
    void setAlignment(TextAlign a);
    void setFontSize(float size);

  protected:
    void draw(Renderer& r, const Transform& t, uint8_t opacity) override;

  private:
    void relayout();
    std::string text_;
    TextStyle style_;
};
using LabelPtr = std::shared_ptr<Label>;

}  // namespace platform
