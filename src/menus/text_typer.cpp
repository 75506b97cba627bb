#include "menus/text_typer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

// The byte length of the UTF-8 letter starting with `lead`; a stray byte counts as a letter.
std::size_t letterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

int countLetters(const std::string& s) {
    int n = 0;
    for (std::size_t at = 0; at < s.size(); at += letterLength(s[at]))
        ++n;
    return n;
}

}  // namespace

void TextTyper::describe(Fields& f) {
    f("letterPause", letterPause);
}

void TextTyper::onEnable() {
    textComp = getComponent<Text>();
    if (!textComp) {
        logWarning("TextTyper on " + gameObject().path() + " has no Text to type");
        return;
    }
    message = textComp->text;
    TotalChar = countLetters(message);
    textComp->text.clear();
    typing_ = startRoutine(TypeText());
}

// Two typings into one text would interleave their letters: a new enable starts afresh.
void TextTyper::onDisable() {
    stopRoutine(typing_);
    typing_ = 0;
}

Routine TextTyper::TypeText() {
    for (std::size_t at = 0; at < message.size();) {
        const std::size_t length = std::min(letterLength(message[at]), message.size() - at);
        Text* text = textComp.get();
        if (!text) co_return;
        text->text.append(message, at, length);
        at += length;
        if (++i == TotalChar) co_await nextFrame();
        co_await wait(letterPause);
    }
}

}  // namespace sky
