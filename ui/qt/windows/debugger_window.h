// The debugger window: the processor registers in editable boxes, the I/O register
// file, twenty lines of disassembly at PC, the break address with its three break types
// and three ways to run, and the memory area with its disassembly, dump, one-byte patch
// and binary file load. While it is open the machine stays paused and only this
// window's run timer executes instructions.
#pragma once

#include <QDialog>
#include <QTimer>

#include "debugger/debug_session.h"
#include "ui/qt/common/dialog_template.h"

class DebugList;
class QLineEdit;

// The window's controls, by their numbers in the window's template.
enum DebuggerControl {
    kIdRegisterGroup = 910,
    kIdX = 911,
    kIdSp = 913,
    kIdPc = 915,
    kIdA = 916,
    kIdB = 917,
    kIdCc = 919,
    kIdConfirmRegisters = 920,
    kIdCancelRegisters = 921,
    kIdFlags = 922,
    kIdIoGroup = 925,
    kIdIoList = 926,
    kIdPcGroup = 927,
    kIdPcList = 928,
    kIdExecGroup = 930,
    kIdBreakTypeLabel = 931,
    kIdBreakAddress = 932,
    kIdBreakExec = 933,
    kIdBreakRead = 934,
    kIdBreakWrite = 935,
    kIdGo = 936,
    kIdNextStep = 937,
    kIdStepOver = 938,
    kIdAtLabel = 939,
    kIdMemoryGroup = 940,
    kIdMemoryDisassembly = 941,
    kIdMemoryDump = 942,
    kIdAddressLabel = 943,
    kIdDumpAddress = 944,
    kIdValueLabel = 945,
    kIdPatchValue = 946,
    kIdRefresh = 947,
    kIdModify = 948,
    kIdLoadBinary = 952,
    kIdHint = 953,
    kIdExec = 958,
    kIdStop = 959,
    kIdStepBack = 960,  // Ctrl+F11
    kIdRunBack = 961,   // Ctrl+Shift+F5: back to the previous breakpoint
};

class DebuggerWindow : public QDialog {
    Q_OBJECT

  public:
    // Opens over the owner. The machine is paused from here on; the caller then records
    // the window as the open debugger.
    explicit DebuggerWindow(QWidget* owner);
    ~DebuggerWindow() override;

    QWidget* control(int id) const;
    const DebugSession& session() const { return session_; }
    bool running() const { return run_timer_.isActive(); }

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

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void button_clicked(int id);
    void exec_clicked();
    void step();
    void stop();
    void step_back_clicked();
    void run_back_clicked();
    void run_tick_elapsed();
    void break_at(int address);
    void load_binary();
    void copy_list_selection(DebugList* list);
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
    QTimer run_timer_;
    bool finished_ = false;
};
