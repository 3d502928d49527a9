// Many watched addresses at once, for the debugger: a flag byte for every address says
// whether a read or a write of it, or reaching it, is wanted. The bus consults it only in
// runs that have an instruction hook and only while it is on, so the usual run pays
// nothing; what it sees is noted as hits, which the hook reads and clears after every
// instruction. The single watch address of the machine (machine.watch_address) works
// beside it as before.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine.h"

inline constexpr std::uint8_t kWatchMapRead = 1;
inline constexpr std::uint8_t kWatchMapWrite = 2;
inline constexpr std::uint8_t kWatchMapExecute =
    4;  // for the hook's look at PC; the bus ignores it

// More accesses than one instruction and an interrupt entry after it can make (an SWI
// makes ten, the interrupt nine more).
inline constexpr int kWatchHitCapacity = 32;

struct WatchHit {
    std::uint16_t address;
    std::uint8_t access;  // kWatchMapRead or kWatchMapWrite
};

struct WatchMap {
    std::array<std::uint8_t, 0x10000> flags{};
    bool active = false;  // the bus consults flags while on (in runs with a hook)
    int hit_count = 0;    // hits noted since the hook last cleared them
    std::array<WatchHit, kWatchHitCapacity> hits{};
};

extern WatchMap watch_map;

// Notes an access of address (already reduced to 16 bits) when its flags ask for it.
ZELMORAND_HOT_INLINE void watch_map_touch(int address, std::uint8_t access) {
    if ((watch_map.flags[static_cast<std::size_t>(address)] & access) != 0) [[unlikely]] {
        if (watch_map.hit_count < kWatchHitCapacity) {
            watch_map.hits[static_cast<std::size_t>(watch_map.hit_count++)] = {
                static_cast<std::uint16_t>(address), access};
        }
    }
}

// Clears every flag and hit and turns the map off.
void clear_watch_map();
