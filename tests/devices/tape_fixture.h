// A tape test: the headless host cleared, no tape, and a scratch folder that is the
// working folder, with helpers that mount files from it as a cold start does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/machine_config.h"
#include "core/headless_host.h"
#include "core/working_folder.h"
#include "devices/tape.h"
#include "tests/support/emulation_reset.h"
#include "tests/support/scratch_folder.h"

class TapeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_emulation();
        working_folder = scratch.folder();
    }
    void TearDown() override { tape = TapeImage{}; }

    // Reopens name from the scratch folder, as the cold start does with the remembered
    // tape.
    void mount(const std::string& name, int write_protected) {
        tape.folder = scratch.folder();
        tape.file_name = name;
        tape.write_protected = write_protected;
        tape_load(0);
    }
    void mount_bytes(const std::string& name, const Bytes& bytes, int write_protected) {
        scratch.write(name, bytes);
        mount(name, write_protected);
    }

    static Bytes tape_content() { return Bytes(tape.data.get(), tape.data.get() + tape.length); }
    static void write_bytes(const Bytes& bytes) {
        for (std::uint8_t b : bytes) tape_write_byte(b);
    }
    static Bytes read_bytes(int count) {
        Bytes bytes;
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<std::uint8_t>(tape_read_byte()));
        return bytes;
    }

    ScratchFolder scratch;
};
