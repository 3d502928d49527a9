/*
 * Holds the one watch map; its reset leaves old hits in the array, where a zero hit_count hides
 * them.
 */
#include "core/watch_map.h"

WatchMap watch_map;

void clear_watch_map() {
    watch_map.flags.fill(0);
    watch_map.active = false;
    watch_map.hit_count = 0;
}
