// The debugger window's pages: the breakpoints and watchpoints with the marks they put
// in the disassembly lists, the stack, the memory tools, the symbol maps and the trace.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>

#include "app/extra_settings.h"
#include "app/message_catalogue.h"
#include "app/run_options.h"
#include "core/file_system.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "core/watch_map.h"
#include "debugger/debugger_addresses.h"
#include "debugger/memory_tools.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/windows/debug_list.h"
#include "ui/qt/windows/debugger_window.h"

namespace {

// The digit limit handed to read_address_box for both the break address box and the dump address
// box.
constexpr int kAddressChars = 4;

QString local_text(const std::string& text) {
    return QString::fromLocal8Bit(text.c_str());
}

// The first entry as the list shows it: the break address and its ticked boxes.
std::string first_entry_line(const std::string& address_text, const BreakTypes& types,
                             const SymbolTable& symbols) {
    // Masked to 16 bits so that %04X prints exactly four digits: a value of -1 would show as FFFF,
    // and the text always fits its buffer.
    int address = read_address_box(address_text, symbols, kAddressChars) & 0xFFFF;
    char text[48];
    bool any = types.exec || types.read || types.write;
    std::snprintf(text, sizeof text, "[%c] 0  %04X", any ? 'x' : ' ', address);
    std::string line = text;
    if (const std::string* label = symbol_at(symbols, address)) line += " (" + *label + ")";
    if (types.exec) line += " Exec";
    if (types.read) line += " Read";
    if (types.write) line += " Write";
    return line;
}

}  // namespace

// Row 0 is the first entry, built from the break address box and its ticks; entries[i] of the
// breakpoint list stands at row i + 1. The null check has to come before selected_breakpoints,
// which uses the list without checking it.
void DebuggerWindow::fill_breakpoint_list() {
    DebugList* entries = list(kIdBreakpointList);
    if (entries == nullptr) return;
    std::vector<int> selected = selected_breakpoints();
    std::vector<std::string> lines = {first_entry_line(
        box_text(kIdBreakAddress), session_.run.first_entry_types, session_.symbols)};
    for (const Breakpoint& entry : session_.run.breakpoints.entries) {
        lines.push_back(breakpoint_line(entry, session_.symbols));
    }
    entries->set_lines(lines);
    entries->clearSelection();
    const auto& all = session_.run.breakpoints.entries;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (std::find(selected.begin(), selected.end(), all[i].number) != selected.end()) {
            entries->item(static_cast<int>(i) + 1)->setSelected(true);
        }
    }
    mark_breakpoints();
}

// Gives breakpoint numbers, not rows, because positions shift as entries are removed. Row 0 is
// left out: the first entry is not in the breakpoint list, so Remove and Toggle do not touch it.
std::vector<int> DebuggerWindow::selected_breakpoints() const {
    std::vector<int> numbers;
    const DebugList* entries = list(kIdBreakpointList);
    const auto& all = session_.run.breakpoints.entries;
    for (int row = 1; row < entries->count(); ++row) {
        // The list may still show more rows than there are entries, as when an entry has gone
        // since the last fill. With two entries left, a selected row 3 is skipped instead of being
        // read past the end.
        if (entries->item(row)->isSelected() && static_cast<std::size_t>(row) <= all.size()) {
            numbers.push_back(all[static_cast<std::size_t>(row) - 1].number);
        }
    }
    return numbers;
}

// The lines of the disassembly lists where an enabled execution breakpoint lies.
void DebuggerWindow::mark_breakpoints() {
    // Gives one flag per line, in step with the addresses. A negative address is a line with no
    // instruction of its own, such as a label's, and stays unmarked. Both ends of a breakpoint's
    // range count, so 0x100 to 0x103 marks instructions starting at 0x100 and 0x103 but not one
    // starting at 0xFF, even if its later bytes reach into the range.
    auto marks = [this](const std::vector<int>& addresses) {
        std::vector<bool> marked(addresses.size(), false);
        for (std::size_t row = 0; row < addresses.size(); ++row) {
            int address = addresses[row];
            if (address < 0) continue;
            for (const Breakpoint& entry : session_.run.breakpoints.entries) {
                if (entry.enabled && entry.kind == BreakKind::execute && address >= entry.first &&
                    address <= entry.last) {
                    marked[row] = true;
                }
            }
        }
        return marked;
    };
    if (DebugList* pc_list = list(kIdPcList)) pc_list->set_marks(marks(pc_addresses_));
    if (DebugList* memory = list(kIdMemoryDisassembly)) memory->set_marks(marks(memory_addresses_));
}

// The list changed: a run under way sees it at once.
void DebuggerWindow::breakpoints_changed() {
    // The watch map is made from the breakpoint list, so a caller changes the list first and calls
    // this last. With no hook in place there is no map in use to bring up to date.
    if (session_.run.hooked) update_watch_map(session_.run.breakpoints);
    fill_breakpoint_list();
}

// Address, condition and hit number are all checked before anything is added, so a bad entry in
// one box leaves the list as it was.
void DebuggerWindow::add_breakpoint_clicked() {
    int first = 0;
    int last = 0;
    if (!parse_address_range(box_text(kIdBreakpointAddress), session_.symbols, first, last)) {
        show_problem(kDebuggerBadEntryMessage, box_text(kIdBreakpointAddress));
        return;
    }
    BreakCondition condition;
    std::string error;
    if (!parse_condition(box_text(kIdCondition), session_.symbols, condition, error)) {
        show_problem(kDebuggerBadEntryMessage, error);
        return;
    }
    bool ok = false;
    int from_hit = box(kIdStopHit)->text().trimmed().toInt(&ok);
    // An empty box fails toInt, but here it means stopping from the first hit, so it is turned
    // into 1. Zero, negative numbers and other text are refused below.
    if (box(kIdStopHit)->text().trimmed().isEmpty()) {
        from_hit = 1;
        ok = true;
    }
    if (!ok || from_hit < 1) {
        show_problem(kDebuggerBadEntryMessage, box_text(kIdStopHit));
        return;
    }
    // Execute stands unless one of the other three buttons is checked, so the Exec button itself
    // need not be read.
    BreakKind kind = BreakKind::execute;
    if (checked(kIdBreakpointRead)) kind = BreakKind::read;
    if (checked(kIdBreakpointWrite)) kind = BreakKind::write;
    if (checked(kIdBreakpointAccess)) kind = BreakKind::access;
    add_breakpoint(session_.run.breakpoints, kind, first, last, condition, from_hit);
    breakpoints_changed();
}

void DebuggerWindow::remove_breakpoints_clicked() {
    // The loop runs over a separate vector of numbers, so removing entries does not disturb it.
    for (int number : selected_breakpoints()) remove_breakpoint(session_.run.breakpoints, number);
    breakpoints_changed();
}

void DebuggerWindow::toggle_breakpoints_clicked() {
    std::vector<int> numbers = selected_breakpoints();
    for (int number : numbers) {
        if (Breakpoint* entry = find_breakpoint(session_.run.breakpoints, number)) {
            // Each entry flips by itself: with one enabled and one disabled entry selected, the
            // two swap states.
            entry->enabled = !entry->enabled;
        }
    }
    breakpoints_changed();
}

// F9: an execution breakpoint at the selected line of the disassembly list that has the
// focus (the PC list otherwise), or off again.
void DebuggerWindow::toggle_breakpoint_at_cursor() {
    int list_id = list(kIdMemoryDisassembly)->hasFocus() ? kIdMemoryDisassembly : kIdPcList;
    int address = selected_address(list_id);
    // Negative when no line is selected, or when a selected label line has no instruction after
    // it.
    if (address < 0) return;
    if (Breakpoint* entry = execution_breakpoint_at(session_.run.breakpoints, address)) {
        // Off means removed, not disabled as the Toggle button does, so pressing the key again
        // adds a plain breakpoint without the old condition or hit number.
        remove_breakpoint(session_.run.breakpoints, entry->number);
    } else {
        add_breakpoint(session_.run.breakpoints, BreakKind::execute, address, address);
    }
    breakpoints_changed();
}

void DebuggerWindow::fill_stack_list() {
    DebugList* stack = list(kIdStackList);
    stack->set_lines(stack_lines(session_.symbols));
    // Set after the lines, since the row refers to the new contents.
    stack->setCurrentRow(kStackTopRow);
}

// One handler for the four memory buttons, told apart by control id. The start comes from the dump
// address box. Bad entries are reported in the result label, file problems in a message box.
// Search, write and fill move the dump address and end by refilling the memory views; saving
// returns early, as it changes neither memory nor the address.
void DebuggerWindow::memory_tool_clicked(int id) {
    auto* result = qobject_cast<QLabel*>(control(kIdMemoryResult));
    result->clear();
    int start = read_address_box(box_text(kIdDumpAddress), session_.symbols, kAddressChars);
    auto show_bad = [result](const std::string& what) {
        result->setText(
            QString::fromUtf8(fill_message(message_text(kDebuggerBadEntryMessage), what)));
    };
    int end = 0;
    bool needs_end = id == kIdFill || id == kIdSaveRange;
    // The end box is read only for fill and save, so leftover text in it does not hinder a search
    // or a write. An end equal to the start is accepted.
    if (needs_end && (!parse_address(box_text(kIdEnd), session_.symbols, end) || end < start)) {
        show_bad(box_text(kIdEnd));
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool needs_bytes = id != kIdSaveRange;
    // The bytes box keeps what was typed (quoted text stays as written).
    std::string pattern = box(kIdBytes)->text().toLatin1().toStdString();
    if (needs_bytes && !parse_byte_pattern(pattern, bytes, error)) {
        show_bad(error);
        return;
    }
    switch (id) {
        case kIdSearch: {
            int found = search_memory(bytes, start);
            if (found < 0) {
                result->setText(message(kDebuggerNotFoundMessage));
                return;
            }
            debugger_addresses.dump_address = found;
            break;
        }
        case kIdWriteBytes:
            write_memory_bytes(start, bytes);
            // The dump moves on to the address after the bytes written: three bytes at 0x1000
            // leave it at 0x1003.
            debugger_addresses.dump_address = start + static_cast<int>(bytes.size());
            break;
        case kIdFill:
            fill_memory(start, end, bytes);
            debugger_addresses.dump_address = start;
            break;
        case kIdSaveRange: {
            std::string path;
            if (choose_file(kFileKindBinarySave, path) != 0) return;
            FileWrite written = save_memory_range(path, start, end);
            if (!written.ok) {
                show_problem(kDebuggerFileProblemMessage,
                             path + ": " + file_write_problem_description(written));
            }
            return;
        }
        default: return;
    }
    fill_memory_views();
}

void DebuggerWindow::reload_symbols() {
    // Cleared first, so that problems from an earlier load do not linger for files since
    // forgotten. fill_symbol_files reads these problems, so it has to run after this.
    symbol_problems_.clear();
    load_session_symbols(session_, extra_settings.symbol_files, symbol_problems_);
}

void DebuggerWindow::fill_symbol_files() {
    std::vector<std::string> lines;
    for (const std::string& file : extra_settings.symbol_files) {
        std::string line = file;
        for (const std::string& problem : symbol_problems_) {
            // A problem belongs to a file when it starts with the path and a colon, and is then
            // shown in place of the path. The colon keeps "a.map" from matching a problem of
            // "a.map2". If several match, the last one is shown.
            if (problem.rfind(file + ": ", 0) == 0) line = problem;
        }
        lines.push_back(line);
    }
    char count[48];
    std::snprintf(count, sizeof count, "%zu", session_.symbols.names.size());
    // The last line is the number of names in the table, for example "= 120".
    lines.push_back(std::string("= ") + count);
    list(kIdSymbolFiles)->set_lines(lines);
}

// After the symbols change, everything that shows labels.
void DebuggerWindow::load_symbols_clicked() {
    std::string path;
    if (choose_file(kFileKindSymbolMap, path) != 0) return;
    // The file is first read into a throwaway table, so one that cannot be read never enters the
    // saved list. The session's own table is rebuilt from the whole list afterwards.
    SymbolTable check;
    std::string error;
    if (!add_symbol_file(check, path, error)) {
        show_problem(kDebuggerFileProblemMessage, path + ": " + error);
        return;
    }
    auto& files = extra_settings.symbol_files;
    // Paths are compared as text, and one already listed is not added twice. The reload still
    // follows, so choosing the same file again picks up its changes.
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    symbol_files_changed();
}

void DebuggerWindow::forget_symbols_clicked() {
    extra_settings.symbol_files.clear();
    symbol_files_changed();
}

// The list of map files has changed: it is kept for later runs, and every list that
// shows labels is filled again from the new symbols.
void DebuggerWindow::symbol_files_changed() {
    // A failed save is only reported: the new list still takes effect in this session.
    if (!save_extra_settings_for_later_runs())
        show_problem(kDebuggerFileProblemMessage, extra_settings_path());
    // Held until the function ends, so that it covers all the refills below, which may happen
    // during a run.
    WatchStateKeeper keep(running());
    reload_symbols();
    fill_symbol_files();
    // The argument is an offset from PC, so 0 lists from PC itself.
    fill_disassembly_list(0);
    fill_memory_views();
    // This also sets the marks in the disassembly lists, so it comes after they are filled.
    fill_breakpoint_list();
    fill_stack_list();
}

void DebuggerWindow::trace_clicked() {
    TraceFile& trace = session_.run.trace;
    if (trace.open) {
        if (!trace_close(trace)) {
            show_problem(kDebuggerFileProblemMessage, trace.path);
        }
    } else {
        std::string path;
        if (choose_file(kFileKindTrace, path) != 0) return;
        FileWrite opened = trace_open(trace, path);
        if (!opened.ok) {
            show_problem(kDebuggerFileProblemMessage,
                         path + ": " + file_write_problem_description(opened));
        }
    }
    // Reached after success and failure alike, so the button and label follow the trace's actual
    // state; only a cancelled file choice skips it.
    show_trace_state();
}

// Also called after each stop but not by follow_run, so the line count shown stands still while a
// run lasts.
void DebuggerWindow::show_trace_state() {
    const TraceFile& trace = session_.run.trace;
    auto* button = qobject_cast<QPushButton*>(control(kIdTrace));
    button->setText(message(trace.open ? kDebuggerStopMessage : kDebuggerTraceMessage));
    auto* state = qobject_cast<QLabel*>(control(kIdTraceState));
    if (!trace.open) {
        state->clear();
        return;
    }
    // The count is put into the short literal before the path is joined on, so a "%1" within the
    // path is left alone.
    state->setText(local_text(trace.path) +
                   QStringLiteral(" (%1)").arg(static_cast<qulonglong>(trace.lines)));
}

// The detail is what was typed, a path or a reader's error text, and is filled into the numbered
// catalogue message.
void DebuggerWindow::show_problem(int message_number, const std::string& detail) {
    run_box(QMessageBox::Warning, message(kWarningCaption),
            QString::fromUtf8(fill_message(message_text(message_number), detail)), QMessageBox::Ok,
            false);
}
