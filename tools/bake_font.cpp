// Bakes the UI font's distance fields into one file at build time, so that the game reads them
// at start-up instead of baking them:
//   skyshift_bake_font REGULAR.ttf BOLD.ttf OUT.sdf
#include <cstdio>
#include <string>

#include "platform/render/font.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: skyshift_bake_font REGULAR.ttf BOLD.ttf OUT.sdf\n");
        return 2;
    }
    sky::Font font;
    std::string error;
    if (!font.load(argv[1], argv[2], error)) {
        std::fprintf(stderr, "skyshift_bake_font: %s\n", error.c_str());
        return 1;
    }
    if (!font.save(argv[3])) {
        std::fprintf(stderr, "skyshift_bake_font: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
