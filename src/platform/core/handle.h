#pragma once

#include <cstdint>
#include <vector>

namespace sky {

// A generation-counted slot index: a handle to something that was destroyed reads as empty
// instead of dangling, and its slot can be reused safely.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    bool operator==(const Handle&) const = default;
    std::uint64_t packed() const { return (std::uint64_t(generation) << 32) | index; }
    static Handle unpack(std::uint64_t v) {
        return {std::uint32_t(v & 0xffffffffu), std::uint32_t(v >> 32)};
    }
};

template <class T>
class HandleTable {
public:
    Handle add(T* item) {
        std::uint32_t index;
        if (!freeSlots_.empty()) {
            index = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            index = std::uint32_t(slots_.size());
            slots_.push_back({nullptr, 0});
        }
        Slot& slot = slots_[index];
        slot.item = item;
        slot.generation = nextGeneration(slot.generation);
        return {index, slot.generation};
    }

    void remove(Handle h) {
        if (get(h) == nullptr) return;
        slots_[h.index].item = nullptr;
        freeSlots_.push_back(h.index);
    }

    T* get(Handle h) const {
        if (h.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[h.index];
        return slot.generation == h.generation ? slot.item : nullptr;
    }

    // Live items in slot order, for whole-world searches such as find-by-tag.
    template <class F>
    void forEach(F&& f) const {
        for (const Slot& slot : slots_)
            if (slot.item != nullptr) f(*slot.item);
    }

private:
    struct Slot {
        T* item;
        std::uint32_t generation;
    };
    static std::uint32_t nextGeneration(std::uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
};

}  // namespace sky
