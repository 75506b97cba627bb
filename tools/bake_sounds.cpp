// Makes the game's generated sounds once, at build time, as WAV files that the game reads
// instead of making them while it runs:
//   skyshift_bake_sounds OUTDIR
#include <cstdio>
#include <string>

#include "platform/audio/generated_sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skyshift_bake_sounds OUTDIR\n");
        return 2;
    }
    for (std::string_view name : sky::kGeneratedSounds) {
        const std::string path = std::string(argv[1]) + "/" + std::string(name) + ".wav";
        if (!sky::saveWav(path, *sky::generateSound(name))) {
            std::fprintf(stderr, "skyshift_bake_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
