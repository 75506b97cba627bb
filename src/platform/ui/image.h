#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/graphic.h"

namespace sky {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// A coloured rectangle, optionally showing a sprite, of which only the fill amount is shown:
// a horizontal or vertical bar growing from `fillOrigin` (0 left or bottom, 1 right or top), or
// a radial sweep around the centre starting at `fillOrigin` (0 bottom, 1 right, 2 top, 3 left).
class Image : public Graphic {
public:
    std::string sprite;
    float fillAmount = 1.0f;
    std::string fillMethodName = "horizontal";  // "horizontal", "vertical" or "radial360"
    int fillOrigin = 0;
    bool fillClockwise = true;

    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method);
    // Whether the point (fractions of the rectangle, from its lower-left corner) is shown.
    bool covers(const glm::vec2& uv) const;

    void describe(Fields& f) override;
    void onCreate() override;

private:
    bool coversRadial(const glm::vec2& uv, float amount) const;
    FillMethod fillMethod_ = FillMethod::Horizontal;
};

}  // namespace sky
