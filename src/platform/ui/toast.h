#pragma once

#include <string>

namespace sky {

// A short message drawn above everything for about two seconds of real time (it shows while
// the game is paused too). A new message replaces the one showing.
class Toast {
public:
    static constexpr float kSeconds = 2.0f;

    void show(std::string text);
    void update(float realSeconds);

    bool visible() const { return remaining_ > 0; }
    const std::string& text() const { return text_; }
    float remaining() const { return remaining_; }

private:
    std::string text_;
    float remaining_ = 0;
};

}  // namespace sky
