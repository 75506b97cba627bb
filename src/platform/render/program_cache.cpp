/*
 * Keeps linked program binaries in one file that is checked as a whole before its entries are
 * parsed. The layout is a magic line, the GL identity behind its length, a program count, then
 * hash, format, length and bytes for each program, and last a checksum of everything before it.
 * The constructor loads the file, find and put mark what this run uses, and save discards the
 * unmarked programs before replacing the file. encode and read must change together.
 */
#include "platform/render/program_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "platform/core/logger.h"

namespace sky {

namespace {

// Compared byte for byte, so changing this text turns away the files already written; do so when
// the layout changes.
constexpr std::string_view kMagic = "SKYSHIFT-PROGRAMS 1\n";
// Far more than the game's programs take on any GL; a bigger file is not one the game wrote.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

// Passing an earlier result as `hash` carries on from it, which lets hashOf chain several parts.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Writes the value's bytes as they lie in memory, so T sets the width in the file. Lengths are
// cast to 32 bits by the caller to match what read takes.
template <class T>
void append(std::string& out, T value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    out.append(raw, sizeof value);
}

// Reads fixed-size values and byte runs off the front of a buffer, failing once it runs out.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    template <class T>
    bool take(T& value) {
        // Checked before anything is copied or removed, so a failed take leaves both the value and
        // the buffer as they were.
        if (data_.size() < sizeof value) return false;
        std::memcpy(&value, data_.data(), sizeof value);
        data_.remove_prefix(sizeof value);
        return true;
    }
    bool take(std::size_t n, std::string_view& run) {
        if (data_.size() < n) return false;
        // A view into the buffer, not a copy: it is good only while the data behind the Reader
        // lives.
        run = data_.substr(0, n);
        data_.remove_prefix(n);
        return true;
    }
    bool empty() const { return data_.empty(); }

private:
    std::string_view data_;
};

}  // namespace

ProgramCache::ProgramCache(std::string path, std::string glIdentity)
    : path_(std::move(path)), glIdentity_(std::move(glIdentity)) {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string problem;
    if (read(problem)) return;
    // read may have stored the first programs before failing on a later one; none of them is kept.
    programs_.clear();
    changed_ = true;  // written anew with what this run compiles
    if (problem.empty()) {
        logInfo("shader programs " + path_ + ": made by another GL; compiled again");
    } else {
        logWarning("shader programs " + path_ + ": damaged (" + problem +
                   "); compiled again and written anew");
    }
}

std::uint64_t ProgramCache::hashOf(std::initializer_list<std::string_view> parts) {
    std::uint64_t hash = fnv1a({});
    for (std::string_view part : parts) {
        // The length keeps "ab" + "c" apart from "a" + "bc".
        const std::uint64_t length = part.size();
        hash = fnv1a(std::string_view(reinterpret_cast<const char*>(&length), sizeof length), hash);
        hash = fnv1a(part, hash);
    }
    return hash;
}

const ProgramCache::Binary* ProgramCache::find(std::uint64_t sources) const {
    auto it = programs_.find(sources);
    if (it == programs_.end()) return nullptr;
    // Being looked up is what saves a program from removal in save. The pointer returned below
    // stays good until its entry is replaced or erased.
    used_.insert(sources);
    return &it->second;
}

std::vector<std::uint64_t> ProgramCache::stored() const {
    std::vector<std::uint64_t> hashes;
    for (const auto& entry : programs_)
        hashes.push_back(entry.first);
    return hashes;
}

void ProgramCache::put(std::uint64_t sources, Binary binary) {
    programs_[sources] = std::move(binary);
    used_.insert(sources);
    changed_ = true;
}

void ProgramCache::drop(std::uint64_t sources) {
    // The erase stands on the left of the `||` so that it runs even when changed_ is already true.
    changed_ = programs_.erase(sources) > 0 || changed_;
}

// False with an empty `problem` for a sound file of another GL.
bool ProgramCache::read(std::string& problem) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path_, ec);
    // The size is tested before the file is loaded, so an oversized one never fills memory.
    if (ec || size > kMaxFileSize) {
        problem = ec ? ec.message() : "larger than the game writes";
        return false;
    }
    std::ifstream in(path_, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        problem = "cannot be read";
        return false;
    }
    std::uint64_t checksum = 0;
    // The length test must come first: the body's size is found by subtracting the checksum's,
    // which would wrap around on a shorter file.
    if (data.size() < kMagic.size() + sizeof checksum ||
        std::string_view(data).substr(0, kMagic.size()) != kMagic) {
        problem = "not a file of the game's shader programs";
        return false;
    }
    const std::string_view body = std::string_view(data).substr(0, data.size() - sizeof checksum);
    std::memcpy(&checksum, data.data() + body.size(), sizeof checksum);
    if (fnv1a(body) != checksum) {
        problem = "its checksum does not match";
        return false;
    }
    Reader reader(body.substr(kMagic.size()));
    std::uint32_t identityLength = 0, count = 0;
    std::string_view identity;
    // The order matters, since the second take uses the length that the first has just read.
    if (!reader.take(identityLength) || !reader.take(identityLength, identity) ||
        !reader.take(count)) {
        problem = "cut short";
        return false;
    }
    // `problem` stays empty here, which is how the constructor tells another GL from damage.
    if (identity != glIdentity_) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t sources = 0;
        std::uint32_t length = 0;
        Binary binary;
        std::string_view bytes;
        if (!reader.take(sources) || !reader.take(binary.format) || !reader.take(length) ||
            !reader.take(length, bytes)) {
            problem = "cut short";
            return false;
        }
        binary.bytes.assign(bytes.begin(), bytes.end());
        programs_[sources] = std::move(binary);
    }
    if (!reader.empty()) {
        problem = "bytes after its last program";
        return false;
    }
    return true;
}

std::string ProgramCache::encode() const {
    std::string out(kMagic);
    append(out, std::uint32_t(glIdentity_.size()));
    out += glIdentity_;
    append(out, std::uint32_t(programs_.size()));
    for (const auto& [sources, binary] : programs_) {
        append(out, sources);
        append(out, binary.format);
        append(out, std::uint32_t(binary.bytes.size()));
        out.append(reinterpret_cast<const char*>(binary.bytes.data()), binary.bytes.size());
    }
    // The hash is worked out before append adds to `out`, so the checksum covers all bytes but its
    // own.
    append(out, fnv1a(out));
    return out;
}

bool ProgramCache::save() {
    // Programs neither found nor put in this run go first, and losing one counts as a change. The
    // erase is on the left of the `||` so that it always runs.
    changed_ =
        std::erase_if(programs_, [this](const auto& p) { return !used_.contains(p.first); }) > 0 ||
        changed_;
    if (!changed_) return true;
    // Two copies of the game may share a data folder: each writes a file of its own.
    const std::string temporary = path_ + ".new-" + std::to_string(::getpid());
    const std::string data = encode();
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data.data(), std::streamsize(data.size()));
        // Closing flushes what is still buffered, so the test below also catches a write that
        // fails only then.
        out.close();
        if (!out) {
            logWarning("shader programs " + path_ +
                       ": cannot be written; compiled again next time");
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The temporary file is in the same folder, so the rename stays on one file system and
    // replaces the old file in one step.
    std::filesystem::rename(temporary, path_, ec);
    if (ec) {
        logWarning("shader programs " + path_ + ": cannot be written (" + ec.message() +
                   "); compiled again next time");
        std::remove(temporary.c_str());
        return false;
    }
    // Cleared only after the rename, so a later save tries again when this one failed.
    changed_ = false;
    return true;
}

}  // namespace sky
