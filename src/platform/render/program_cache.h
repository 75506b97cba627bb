#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Linked shader programs kept in the data folder between runs, so that a start need not compile
// them again. GL hands a linked program back as bytes in a format of its own, good only for the
// same GL (vendor, renderer, version) and the same sources: the file names the GL that made it,
// and each program is found by a hash of its sources. A file that is damaged or was made by
// another GL is ignored, said so in the log, and written anew.
class ProgramCache {
public:
    // The file the game keeps its programs in, inside the data folder.
    static constexpr const char* kFileName = "shader-programs.cache";

    struct Binary {
        std::uint32_t format = 0;
        std::vector<std::uint8_t> bytes;
    };

    // Reads `path` if it is there and was made by the GL that `glIdentity` names.
    ProgramCache(std::string path, std::string glIdentity);

    // Identifies a program's sources: the version line, defines and both stages.
    static std::uint64_t hashOf(std::initializer_list<std::string_view> parts);

    // The stored program of a hash, or nullptr.
    const Binary* find(std::uint64_t sources) const;
    void put(std::uint64_t sources, Binary binary);
    // Forgets a stored program that GL refused.
    void drop(std::uint64_t sources);

    // Writes the file when a program was added or dropped since it was read, keeping only the
    // programs this run asked for (an older build's are of no more use); false (logged) when
    // it cannot be written. Written whole under another name first, then renamed, so a
    // run stopped halfway leaves the old file or the new one.
    bool save();

    const std::string& path() const { return path_; }
    std::size_t size() const { return programs_.size(); }
    // The hashes of the programs it holds.
    std::vector<std::uint64_t> stored() const;

private:
    bool read(std::string& problem);
    std::string encode() const;

    std::string path_;
    std::string glIdentity_;
    std::map<std::uint64_t, Binary> programs_;
    mutable std::set<std::uint64_t> used_;
    bool changed_ = false;
};

}  // namespace sky
