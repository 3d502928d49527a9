/*
 * Runs the start-up test as a chain of phases driven by a timer: wait for the prompt, type, wait
 * for the echo, settle, finish. Each poll does at most one small step and returns to the event
 * loop, so the machine keeps running between steps. The constructor starts the polling, but the
 * phases advance only after start() has supplied the window. Each change of phase restarts
 * in_phase_, against which the time limit is measured. A run ends either in finish(), which closes
 * the window, or in fail(), which leaves the event loop with status 1.
 */
#include "ui/qt/main/test_hook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <fstream>
#include <string>
#ifdef __linux__
#include <unistd.h>
#endif

#include "board/key_port.h"
#include "core/machine.h"
#include "devices/screen_reader.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/main/main_window.h"
#include "ui/qt/windows/about_dialog.h"

namespace {

constexpr int kPollMilliseconds = 20;
constexpr int kKeyGapMilliseconds = 100;
constexpr int kKeyWaitMilliseconds = 1000;
// The limit holds for each phase, not for the whole run. Typing is one phase, so with 100 ms
// between keys a text of more than about 100 characters runs into it.
constexpr int kPhaseLimitMilliseconds = 10000;
constexpr int kSettleMilliseconds = 400;

// How a character is typed on the keyboard the program expects (xkb key codes for the
// keys that go by their place).
struct Stroke {
    char character;
    int key;
    unsigned scan_code;
    bool shift;
};

// Two characters of one key share a scan code and differ in the shift flag, as "=" and "+" do with
// 21. The entries for ! " ( ) name the digit's key, the others the symbol's own.
constexpr Stroke kStrokes[] = {
    {' ', Qt::Key_Space, 65, false},     {'\r', Qt::Key_Return, 36, false},
    {'=', Qt::Key_Equal, 21, false},     {'+', Qt::Key_Plus, 21, true},
    {',', Qt::Key_Comma, 58, false},     {'?', Qt::Key_Question, 58, true},
    {';', Qt::Key_Semicolon, 59, false}, {'.', Qt::Key_Period, 59, true},
    {':', Qt::Key_Colon, 60, false},     {'/', Qt::Key_Slash, 60, true},
    {'*', Qt::Key_Asterisk, 51, false},  {'!', Qt::Key_1, 10, true},
    {'"', Qt::Key_2, 11, true},          {'(', Qt::Key_8, 17, true},
    {')', Qt::Key_9, 18, true},
};

// Letters carry scan code 0 and are told by their key alone. Digits get the codes of their row:
// "7" gives 9 + 7 = 16, and "0" comes after "9" with 19. Lower-case letters are in neither range
// nor table, so they are refused, as is a character outside Latin-1, which toLatin1() turns into
// 0.
bool stroke_for(QChar c, Stroke& stroke) {
    char ch = c.toLatin1();
    if (ch >= 'A' && ch <= 'Z') {
        stroke = {ch, Qt::Key_A + (ch - 'A'), 0, false};
        return true;
    }
    if (ch >= '0' && ch <= '9') {
        stroke = {ch, Qt::Key_0 + (ch - '0'), unsigned(ch == '0' ? 19 : 9 + (ch - '0')), false};
        return true;
    }
    for (const Stroke& known : kStrokes) {
        if (known.character == ch) {
            stroke = known;
            return true;
        }
    }
    return false;
}

// With whole_row a row must equal the text, so "LOOK" is not taken for the prompt "OK". Otherwise
// the text may stand anywhere in a row.
bool screen_shows(const QString& wanted, bool whole_row) {
    std::string text = wanted.toStdString();
    for (const std::string& row : screen_text_rows()) {
        if (whole_row ? row == text : row.find(text) != std::string::npos) return true;
    }
    return false;
}

// Seconds since the process was started, from the kernel's accounts (Linux only; -1
// elsewhere).
double seconds_since_process_start() {
#ifndef __linux__
    return -1;
#else
    std::ifstream stat("/proc/self/stat");
    std::string field;
    // The empty loop leaves the 22nd field in place: the start time in clock ticks after boot.
    // With 500000 ticks at 100 per second and an uptime of 5002.5 s, the result is 2.5 s.
    for (int i = 0; i < 22 && stat >> field; ++i) {
    }
    std::ifstream uptime_file("/proc/uptime");
    double uptime = 0;
    uptime_file >> uptime;
    if (field.empty() || uptime == 0) return -1;
    return uptime - std::stod(field) / double(sysconf(_SC_CLK_TCK));
#endif
}

std::string memory_line(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A prefix test: the whole line is returned, label and unit included.
        if (line.rfind(name, 0) == 0) return line;
    }
    return std::string(name) + " unknown";
}

}  // namespace

bool TestHook::takes(const std::string& argument) {
    return argument.rfind("--test-type=", 0) == 0 || argument.rfind("--test-shot=", 0) == 0;
}

TestHook::TestHook(const QStringList& arguments) {
    since_start_.start();
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("--test-type="))) {
            keys_ = argument.mid(12);
            // A backslash followed by "n" on the command line becomes one carriage return, which
            // kStrokes maps to the Return key.
            keys_.replace(QLatin1String("\\n"), QLatin1String("\r"));
        } else if (argument.startsWith(QLatin1String("--test-shot="))) {
            shot_path_ = argument.mid(12);
        }
    }
    poll_timer_.setInterval(kPollMilliseconds);
    connect(&poll_timer_, &QTimer::timeout, this, &TestHook::poll);
    // Running from the start, so that a greeting shown during start-up is closed.
    in_phase_.start();
    // Only a text to type makes the hook active; a picture path alone starts nothing.
    if (active()) poll_timer_.start();
}

void TestHook::start(MainWindow& window) {
    window_ = &window;
    in_phase_.start();
}

// The status given to exit() comes back from application.exec(), and run_desktop passes it on
// because the hook is active.
void TestHook::fail(const QString& why) {
    std::printf("zelmorand-test: FAILED %s\n", why.toUtf8().constData());
    std::fflush(stdout);
    phase_ = Phase::done;
    poll_timer_.stop();
    QCoreApplication::exit(1);
}

void TestHook::poll() {
    if (in_phase_.elapsed() > kPhaseLimitMilliseconds) {
        fail(QStringLiteral("timed out in phase %1").arg(int(phase_)));
        return;
    }
    // This must come before the test for window_: the about box runs its own event loop inside
    // start_program, before start() is called. Accepting it lets the start-up go on.
    if (auto* greeting = qobject_cast<AboutDialog*>(QApplication::activeModalWidget())) {
        std::printf("zelmorand-test: greeted by the about box\n");
        greeting->accept();
        return;
    }
    if (window_ == nullptr) return;
    switch (phase_) {
        case Phase::wait_prompt:
            if (screen_shows(QStringLiteral("OK"), true)) {
                std::printf(
                    "zelmorand-test: prompt after %.0f ms from process start, %lld ms "
                    "from application start\n",
                    seconds_since_process_start() * 1000, since_start_.elapsed());
                std::fflush(stdout);
                phase_ = Phase::typing;
                in_phase_.start();
            }
            break;
        case Phase::typing: type_next(); break;
        case Phase::wait_echo:
            // Only the first typed line is looked for: for "A=1\rPRINT A" that is "A=1".
            if (screen_shows(keys_.section(QLatin1Char('\r'), 0, 0), false)) {
                phase_ = Phase::settle;
                in_phase_.start();
            }
            break;
        case Phase::settle:
            if (in_phase_.elapsed() >= kSettleMilliseconds) finish();
            break;
        case Phase::done: break;
    }
}

// Sends at most one character per poll and moves on to the echo once all are sent.
void TestHook::type_next() {
    if (next_key_ == keys_.size()) {
        phase_ = Phase::wait_echo;
        in_phase_.start();
        return;
    }
    bool key_waiting = key_waiting_in_port();
    // The first key goes at once. Later ones wait at least 100 ms, and up to 1000 ms while the
    // port still holds a key, so that the machine can fetch it. After 300 ms a key is sent if the
    // port is empty and held back if not; after 1000 ms it is sent either way.
    if (since_key_.isValid() && (since_key_.elapsed() < kKeyGapMilliseconds ||
                                 (key_waiting && since_key_.elapsed() < kKeyWaitMilliseconds))) {
        return;
    }
    Stroke stroke{};
    if (!stroke_for(keys_.at(next_key_), stroke)) {
        fail(QStringLiteral("cannot type %1").arg(keys_.at(next_key_)));
        return;
    }
    ++next_key_;
    Qt::KeyboardModifiers modifiers = stroke.shift ? Qt::ShiftModifier : Qt::NoModifier;
    QString text(QChar::fromLatin1(stroke.character));
    QWidget* target = window_->frame_view();
    // The event queue takes ownership of both events and delivers them in this order. They go
    // straight to the frame view, whichever widget has the focus.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, stroke.key, modifiers,
                                                      stroke.scan_code, 0, 0, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, stroke.key, modifiers,
                                                      stroke.scan_code, 0, 0, text));
    since_key_.start();
}

void TestHook::finish() {
    phase_ = Phase::done;
    poll_timer_.stop();
    if (!shot_path_.isEmpty()) {
        QPixmap shot = window_->screen()->grabWindow(window_->winId());
        if (!shot.save(shot_path_, "PNG")) {
            fail(QStringLiteral("cannot save %1").arg(shot_path_));
            return;
        }
        // The picture's place is given relative to the window, so that it can be found within the
        // shot.
        QRect picture(window_->frame_view()->mapTo(window_, QPoint(0, 0)),
                      window_->frame_view()->size());
        std::printf("zelmorand-test: shot %dx%d, picture at %d,%d size %dx%d\n", shot.width(),
                    shot.height(), picture.x(), picture.y(), picture.width(), picture.height());
    }
    std::printf("zelmorand-test: %s\nzelmorand-test: %s\n", memory_line("VmRSS").c_str(),
                memory_line("VmHWM").c_str());
    std::fflush(stdout);
    window_->close();
}
