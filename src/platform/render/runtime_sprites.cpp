/*
 * Keeps bitmaps in a table by name, with one counter numbering the versions of them all.
 */
#include "platform/render/runtime_sprites.h"

#include <map>

namespace sky {

namespace {

struct Entry {
    Bitmap image;
    unsigned version;
};

std::map<std::string, Entry, std::less<>>& sprites() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

unsigned nextVersion = 1;

}  // namespace

void setRuntimeSprite(const std::string& name, Bitmap image) {
    sprites()[name] = {std::move(image), nextVersion++};
}

const Bitmap* runtimeSprite(std::string_view name, unsigned& version) {
    auto it = sprites().find(name);
    if (it == sprites().end()) return nullptr;
    version = it->second.version;
    // Points into the table: a std::map keeps its nodes in place when others are added, but
    // setting this name again overwrites the bitmap behind the pointer.
    return &it->second.image;
}

}  // namespace sky
