// What the emulation asks of the program that hosts it. The host installs a record of
// callbacks at start-up (the desktop program its windows, the runner and the tests the
// headless host); the emulation calls the functions below, which forward to it. With
// no host installed every call does nothing: nothing is shown, nothing is paused, no
// file is chosen.
#pragma once

#include <string>

// The kinds of file the program asks the user for.
inline constexpr int kFileKindTape = 1;
inline constexpr int kFileKindScreenshot = 4;
inline constexpr int kFileKindText = 6;
inline constexpr int kFileKindBinary = 7;
inline constexpr int kFileKindTranscript = 8;  // the text file a transcript goes to
inline constexpr int kFileKindStateSave = 10;  // a machine state to write (.zst)
inline constexpr int kFileKindStateLoad = 11;  // a machine state to read
// The debugger's symbol maps, traces and saved memory ranges.
inline constexpr int kFileKindSymbolMap = 21;
inline constexpr int kFileKindTrace = 22;
inline constexpr int kFileKindBinarySave = 23;

struct Host {
    void (*present_frame)() = nullptr;
    void (*update_status_bar)() = nullptr;
    void (*post_warning)(int message) = nullptr;
    void (*set_pause)(bool on) = nullptr;
    bool (*is_paused)() = nullptr;
    void (*refresh_tape_counter)() = nullptr;
    void (*refresh_tape_window)() = nullptr;
    void (*refresh_protect_box)() = nullptr;
    bool (*choose_file)(int kind, std::string& path) = nullptr;
};

// Makes host the one the emulation talks to, replacing any earlier one.
void install_host(const Host& host);

// The host installed now, so that what silences it for a while can put it back.
Host installed_host();

// Shows the frame buffer (scaled in the window or on the whole screen).
void present_frame();

// Rewrites the model, tape counter and tape name parts of the status bar.
void update_status_bar();

// Queues warning message n for the user; returns at once, never opens a box itself.
void post_warning(int message);

// 1 pauses the processor, any other value resumes it.
void set_pause(int on);

// 1 while the processor is paused.
int is_paused();

// Refreshes of the tape unit window; they do nothing while it is closed.
void refresh_tape_counter();
void refresh_tape_window();
void refresh_protect_box();

// Asks the user for a file of the given kind (kFileKindTape, ...). On entry path holds
// the proposed name; on success it holds the chosen path and the result is 0; -1 when
// the user cancelled or no chooser is available.
int choose_file(int kind, std::string& path);
