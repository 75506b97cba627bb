#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace sky {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A line (or lines) of text drawn inside the element's rectangle.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 24.0f;
    // "upperLeft" … "lowerRight", as in TextAlign.
    std::string alignmentName = "middleCenter";

    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign alignment);

    void describe(Fields& f) override;
    void onCreate() override;

private:
    TextAlign alignment_ = TextAlign::MiddleCenter;
};

}  // namespace sky
