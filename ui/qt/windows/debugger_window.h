// The debugger window: the processor registers in editable boxes, the I/O register
// file, the disassembly at PC, the break address with its three break types and three
// ways to run, and the memory area with its disassembly, dump, one-byte patch and binary
// file load; beside them the run group (go, stop, step, step over, step out, run to the
// cursor, with the state of the run and its counts) and the pages of breakpoints and
// watchpoints, history, stack, memory tools, symbols and trace. While it is open the
// machine stays paused, except during a run, when it goes at its own speed under the
// main timer until the run stops.
#pragma once

#include <QDialog>
#include <QTimer>
#include <string>
#include <vector>

#include "debugger/debug_session.h"
#include "ui/qt/common/dialog_template.h"
#include "ui/qt/windows/debugger_controls.h"

class DebugList;
class HistoryView;
class QLineEdit;
class QTabWidget;

class DebuggerWindow : public QDialog {
    Q_OBJECT

  public:
    // Opens over the owner. The machine is paused from here on; the caller then records
    // the window as the open debugger.
    explicit DebuggerWindow(QWidget* owner);
    ~DebuggerWindow() override;

    QWidget* control(int id) const;
    const DebugSession& session() const { return session_; }
    bool running() const { return session_.run.running; }

    // The caption and the control texts in the current language.
    void set_debugger_texts();
    void show_registers();
    void store_registers();
    void fill_io_list();
    void fill_disassembly_list(int offset);
    void show_break_settings();
    void fill_memory_views();

    // Esc, the close box and the main window's closing end the session here or in
    // closeEvent, whichever Qt calls first.
    void done(int result) override;

  signals:
    // The session is ending: the window no longer counts as open.
    void closing();
    // A run lets the machine go (true) or has stopped (false): the owner lifts or sets
    // the pause that the window holds while it is open.
    void machine_released(bool released);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_right_column(const class DialogUnits& units);
    void lay_out(const DialogUnits& units, QWidget* owner);
    void connect_controls();
    void add_shortcuts();

    void button_clicked(int id);
    // The template's run commands.
    void exec_clicked();
    void step();
    void stop();
    // Back through the machine's history: one instruction, or to the previous break.
    void step_back_clicked();
    void run_back_clicked();
    // The newer ones: each reads the break box first, as Exec does.
    void go();
    void step_over();
    void step_out();
    void run_to_cursor();
    void start_run();
    static void run_stopped(void* window);
    void show_stop();
    void follow_run();
    void refresh_after_stop();

    void show_run_state();
    void show_register_boxes();
    int selected_address(int list_id) const;
    void toggle_breakpoint_at_cursor();
    void go_to_clicked();

    // The pages.
    void fill_breakpoint_list();
    void mark_breakpoints();
    void breakpoints_changed();
    void add_breakpoint_clicked();
    void remove_breakpoints_clicked();
    void toggle_breakpoints_clicked();
    std::vector<int> selected_breakpoints() const;
    void fill_stack_list();
    void memory_tool_clicked(int id);
    void load_symbols_clicked();
    void forget_symbols_clicked();
    void symbol_files_changed();
    void reload_symbols();
    void fill_symbol_files();
    void trace_clicked();
    void show_trace_state();
    void show_problem(int message_number, const std::string& detail);

    void load_binary();
    void copy_list_selection(DebugList* list);
    void copy_lines(const std::vector<std::string>& lines, bool ask);
    // Ends the session once: the window no longer counts as open, the pause found at
    // opening returns.
    void finish();

    QLineEdit* box(int id) const;
    DebugList* list(int id) const;
    void set_box(int id, const std::string& text);
    std::string box_text(int id) const;
    bool checked(int id) const;

    DebugSession session_;
    DialogControls controls_;
    QTimer follow_timer_;  // refreshes the run's state while it lasts
    QTabWidget* pages_ = nullptr;
    HistoryView* history_ = nullptr;
    std::vector<int> pc_addresses_;      // each PC list row's instruction (-1: a label)
    std::vector<int> memory_addresses_;  // the same for the memory disassembly
    std::vector<std::string> symbol_problems_;
    bool finished_ = false;
};
