// The main window: the emulated screen with the menu bar above it and the status bar
// below, the 78 ms timer that runs the machine, and the dispatch of keys, menu commands
// and posted warnings to the rest of the program.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <map>
#include <string>

#include "app/zoom.h"
#include "ui/qt/common/host_keys.h"
#include "ui/qt/common/window_commands.h"

class FrameView;
class QAction;
class QMenu;
class StatusStrip;
struct TranscriptReport;
struct StateFileReport;

class MainWindow : public QMainWindow, public WindowCommands {
    Q_OBJECT

  public:
    MainWindow();
    ~MainWindow() override;

    // The title and every menu text in the current language.
    void set_menu_texts();

    // What the window adds around its picture area when the picture is width wide (the
    // menu bar may need more than one row in a narrow window).
    WindowMetrics window_metrics(int picture_width) const;
    // Sizes the window so that its picture area follows the zoom settings.
    void apply_window_zoom() override;
    // Recomputes the zoom settings from the window's present size.
    void zoom_from_window() override;
    // 1: the picture covers the whole screen, without menu and status bar; 0: back.
    void set_full_screen(int on);

    // Starts the machine's clock.
    void start_timer();
    QTimer& timer() { return timer_; }
    // One tick of the clock: the key queue, the machine, and a word to the user when a
    // typing was abandoned because the machine did not wait for a key.
    void run_tick();

    // The keyboard goes by character or by position as the extra settings say.
    void apply_keyboard_mode() override;
    // Types the clipboard's text as the keyboard simulation does (9003, Shift+Insert).
    void paste_clipboard();
    // The 16 screen rows as text to the clipboard (9004, Ctrl+Insert).
    void copy_screen();
    // Warp (9023, F11): the machine runs as fast as the host allows, the screen is still
    // presented every 78 ms.
    void set_warp(bool on);
    bool warp() const { return warp_; }
    // A file given to the window (dropped on it): a tape is mounted as the tape chooser
    // does, a text is typed, anything else is refused with a box.
    void take_file(const std::string& path);

    // A menu command or its shortcut key; unknown numbers do nothing.
    void run_command(int command) override;
    QWidget* main_widget() override { return this; }
    void enable_command(int command, bool enabled) override;
    // A key press in Windows virtual-key numbering with the modifier index 0..7: the
    // shortcut keys act here, every other key goes to the emulated keyboard.
    void key_down(int virtual_key, int modifier_index, bool auto_repeat = false);

    // Loads the state file at path in place of the running machine, asking first when
    // it was made with other firmware; a refused file gets a box saying why. What a
    // dropped .zst file and one named on the command line come to.
    bool load_state_from(const std::string& path);

    // The warning box for message n; a warning that comes while one is shown is lost.
    void show_warning(int n);
    // The fatal error box for message n, then the window closes.
    void show_fatal(int n);

    void set_pause_mark(bool paused);
    void update_status();
    void present();

    FrameView* frame_view() const { return frame_view_; }
    StatusStrip* status_strip() const { return status_; }
    QAction* command_action(int command) const;
    QMenu* popup(int position) const;
    const HostKeyboard& keyboard() const { return keyboard_; }

  signals:
    // The window has closed: settings saved, tape written back, transcript written.
    void closed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Tab belongs to the emulated keyboard, not to focus changes.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    void build_menus();
    void quick_screenshot();
    void save_screenshot_as();
    // Starts a transcript into a file the user chooses, or stops the one recording.
    void toggle_transcript();
    void show_transcript_report(const TranscriptReport& report);
    void type_text(const QString& text);
    void warp_slice();
    void typing_ended();
    void save_state_as();
    void load_chosen_state();
    void quick_save();
    void quick_load();
    void show_state_saved(const StateFileReport& report);
    void show_state_refused(const StateFileReport& report);

    FrameView* frame_view_ = nullptr;
    StatusStrip* status_ = nullptr;
    QTimer timer_;
    HostKeyboard keyboard_;
    QTimer warp_timer_;
    bool warp_ = false;
    bool typing_ = false;              // a typing was under way at the last tick
    std::map<int, QAction*> actions_;  // by command number
    std::map<int, QMenu*> popups_;     // by position on the bar
    bool shut_down_ = false;
};
