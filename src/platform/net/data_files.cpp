/*
 * Wraps whole-file operations so that filesystem failures come back as an empty optional or false,
 * using error codes instead of filesystem exceptions.
 */
#include "platform/net/data_files.h"

#include <filesystem>
#include <fstream>

namespace sky {

namespace fs = std::filesystem;

std::optional<std::string> readFileUpTo(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // A file of exactly maxBytes passes; a larger one is refused before memory is set aside for
    // it.
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(size, '\0');
    // A file that shrank since it was measured gives a short read and fails here.
    if (!in.read(bytes.data(), std::streamsize(size))) return std::nullopt;
    return bytes;
}

// A temporary file that could not take the place of the file is removed; cleaning up does not
// make the write a success.
bool replaceFile(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".part";
    bool written = false;
    {
        // The block closes the stream before the rename, which Windows can refuse on an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        written = out.write(bytes.data(), std::streamsize(bytes.size())) && out.flush();
    }
    std::error_code ec;
    if (written) fs::rename(temporary, path, ec);
    if (!written || ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool removeFile(const std::string& path) {
    std::error_code ec;
    // Removing a missing file sets no error, so that counts as success.
    fs::remove(path, ec);
    return !ec;
}

}  // namespace sky
