// The records the BASIC writes on tape, read back from a K7 image: "TZ", the name, 13,
// the type, the start address and length (high byte first), the bytes and their sum.
#pragma once

#include <cstddef>
#include <string>

#include "tests/support/scratch_folder.h"

struct TapeRecord {
    std::string name;
    char type = 0;  // 'B', 'M'; 0 when there is no record where asked
    int start = 0;
    Bytes bytes;
    int sum = 0;
    std::size_t end = 0;  // offset past the record
};

inline TapeRecord record_at(const Bytes& tape, std::size_t at) {
    TapeRecord r;
    if (at + 2 > tape.size() || tape[at] != 'T' || tape[at + 1] != 'Z') return r;
    std::size_t i = at + 2;
    while (i < tape.size() && tape[i] != 13) r.name += static_cast<char>(tape[i++]);
    if (i + 6 > tape.size()) return TapeRecord{};
    r.type = static_cast<char>(tape[i + 1]);
    r.start = tape[i + 2] * 256 + tape[i + 3];
    std::size_t length = tape[i + 4] * 256u + tape[i + 5];
    i += 6;
    if (i + length + 1 > tape.size()) return TapeRecord{};
    r.bytes.assign(tape.begin() + static_cast<long>(i),
                   tape.begin() + static_cast<long>(i + length));
    r.sum = tape[i + length];
    r.end = i + length + 1;
    return r;
}
