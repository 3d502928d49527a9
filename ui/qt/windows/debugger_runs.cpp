// The debugger window's runs: Exec and Stop of the template, the newer commands and
// their keys, the stop and its report, and what follows a run while it lasts.
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QRadioButton>
#include <cstdio>

#include "app/message_catalogue.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "core/watch_map.h"
#include "debugger/memory_tools.h"
#include "debugger/reverse_step.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/windows/debug_list.h"
#include "ui/qt/windows/debugger_window.h"
#include "ui/qt/windows/history_view.h"

namespace {

std::string stop_detail(const StopReport& stop, const BreakpointList& list,
                        const SymbolTable& symbols) {
    switch (stop.cause) {
        case StopCause::first_entry_exec: return "Exec";
        case StopCause::first_entry_read: return "Read";
        case StopCause::first_entry_write: return "Write";
        case StopCause::breakpoint: {
            std::string detail = std::to_string(stop.breakpoint);
            for (const Breakpoint& entry : list.entries) {
                if (entry.number != stop.breakpoint) continue;
                detail += ' ';
                detail += break_kind_text(entry.kind);
            }
            if (stop.access_address >= 0) {
                detail += ' ';
                detail += address_with_label(stop.access_address, symbols);
            }
            return detail;
        }
        default: return {};
    }
}

}  // namespace

void DebuggerWindow::exec_clicked() {
    int mode = 0;
    if (checked(kIdGo)) {
        mode = static_cast<int>(RunMode::go);
    } else if (checked(kIdNextStep)) {
        mode = static_cast<int>(RunMode::next_step);
    } else if (checked(kIdStepOver)) {
        mode = static_cast<int>(RunMode::step_over);
    }
    ExecPlan plan = exec_command(session_, mode, box_text(kIdBreakAddress));
    show_break_settings();
    list(kIdPcList)->set_lines(plan.listing.lines);
    list(kIdPcList)->setCurrentRow(plan.listing.first_row);
    pc_addresses_ = plan.listing.addresses;
    if (plan.start_run) {
        begin_exec_run(session_);
        start_run();
    } else {
        step();
    }
}

void DebuggerWindow::step() {
    if (running()) end_debug_run(session_.run, StopCause::stop_requested);
    single_step(session_);
    emit machine_released(false);
    show_registers();
    fill_disassembly_list(0);
    present_frame();
    refresh_after_stop();
}

void DebuggerWindow::step_back_clicked() {
    if (running()) stop();
    if (!step_back()) return;
    show_registers();
    fill_disassembly_list(0);
    present_frame();
    refresh_after_stop();
}

void DebuggerWindow::run_back_clicked() {
    if (running()) stop();
    take_break_address(session_, box_text(kIdBreakAddress));
    show_break_settings();
    BreakTypes breaks{checked(kIdBreakExec), checked(kIdBreakRead), checked(kIdBreakWrite)};
    ReverseOutcome outcome = run_back(breaks, &session_.run.breakpoints);
    if (!outcome.moved) return;
    // The PC list starts where a run's break would have shown it.
    fill_disassembly_list(outcome.break_at - (machine.cpu.pc & 0xFFFF));
    present_frame();
    show_registers();
    refresh_after_stop();
}

void DebuggerWindow::stop() {
    if (running()) {
        end_debug_run(session_.run, StopCause::stop_requested);
        emit machine_released(false);
        refresh_after_stop();
    }
    follow_timer_.stop();
    // The register boxes keep what the run last showed.
    fill_disassembly_list(0);
}

void DebuggerWindow::go() {
    take_break_address(session_, box_text(kIdBreakAddress));
    show_break_settings();
    go_command(session_);
    start_run();
}

void DebuggerWindow::step_over() {
    take_break_address(session_, box_text(kIdBreakAddress));
    show_break_settings();
    if (step_over_command(session_)) {
        start_run();
    } else {
        emit machine_released(false);
        show_registers();
        fill_disassembly_list(0);
        present_frame();
        refresh_after_stop();
    }
}

void DebuggerWindow::step_out() {
    take_break_address(session_, box_text(kIdBreakAddress));
    show_break_settings();
    step_out_command(session_);
    start_run();
}

void DebuggerWindow::run_to_cursor() {
    int address = selected_address(kIdPcList);
    if (address < 0) return;
    take_break_address(session_, box_text(kIdBreakAddress));
    show_break_settings();
    run_to_command(session_, address);
    start_run();
}

int DebuggerWindow::selected_address(int list_id) const {
    const DebugList* source = list(list_id);
    const std::vector<int>& addresses = list_id == kIdPcList ? pc_addresses_ : memory_addresses_;
    int row = source->currentRow();
    if (row < 0 || !source->item(row)->isSelected()) return -1;
    // A label's line stands for the instruction under it.
    while (static_cast<std::size_t>(row) < addresses.size() && addresses[std::size_t(row)] < 0)
        ++row;
    return static_cast<std::size_t>(row) < addresses.size() ? addresses[std::size_t(row)] : -1;
}

// The machine goes at its own speed under the main timer; the hook stops it.
void DebuggerWindow::start_run() {
    emit machine_released(true);
    follow_timer_.start();
    show_run_state();
}

// From inside the run loop: the machine is held again at once, the window shows the
// stop once the loop has returned.
void DebuggerWindow::run_stopped(void* context) {
    auto* window = static_cast<DebuggerWindow*>(context);
    emit window->machine_released(false);
    QMetaObject::invokeMethod(window, &DebuggerWindow::show_stop, Qt::QueuedConnection);
}

void DebuggerWindow::show_stop() {
    if (running()) return;  // a new run began meanwhile
    follow_timer_.stop();
    // The PC list starts where the run stopped: the address reached, or the
    // instruction that read or wrote the watched address.
    fill_disassembly_list(session_.run.stop.list_start - (machine.cpu.pc & 0xFFFF));
    present_frame();
    show_registers();
    refresh_after_stop();
}

void DebuggerWindow::refresh_after_stop() {
    show_run_state();
    history_->refresh();
    fill_stack_list();
    fill_breakpoint_list();  // the hit counts
    show_trace_state();
}

// While a run lasts: the registers, the PC list at PC and the counts follow it. The I/O
// list waits for the stop: reading the tape's data port would take a byte from the tape.
void DebuggerWindow::follow_run() {
    if (!running()) {
        follow_timer_.stop();
        return;
    }
    WatchStateKeeper keep(true);
    show_register_boxes();
    fill_disassembly_list(0);
    show_run_state();
}

void DebuggerWindow::show_run_state() {
    const DebugRun& run = session_.run;
    QString state;
    if (run.running) {
        state = message(kDebuggerRunningMessage);
    } else {
        std::string where = address_with_label(machine.cpu.pc, session_.symbols);
        state = QString::fromUtf8(fill_message(message_text(kDebuggerStoppedMessage), where));
        std::string detail = stop_detail(run.stop, run.breakpoints, session_.symbols);
        if (!detail.empty()) {
            state += QStringLiteral(" - ") + QString::fromUtf8(fill_message(
                                                 message_text(kDebuggerBreakpointMessage), detail));
        }
    }
    qobject_cast<QLabel*>(control(kIdRunState))->setText(state);
    char counts[96];
    std::snprintf(counts, sizeof counts, "Cycles %llu   Instructions %llu",
                  static_cast<unsigned long long>(run.cycles),
                  static_cast<unsigned long long>(run.instructions));
    qobject_cast<QLabel*>(control(kIdRunCounts))->setText(QString::fromLatin1(counts));
}

void DebuggerWindow::go_to_clicked() {
    int address = 0;
    if (!parse_address(box_text(kIdGoToAddress), session_.symbols, address)) {
        show_problem(kDebuggerBadEntryMessage, box_text(kIdGoToAddress));
        return;
    }
    WatchStateKeeper keep(running());
    fill_disassembly_list(address - (machine.cpu.pc & 0xFFFF));
}
