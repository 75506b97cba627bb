// The image decoder compiled here with the fuzzer's instrumentation: it takes the place of the
// system's compiled stb in the icon target, so that the sanitizers see every read it makes and
// the fuzzer sees its branches.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
