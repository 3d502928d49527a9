/*
 * Shows the debugger as a non-modal Qt dialog and turns its buttons into calls on the session, the
 * registers and memory. The constructor builds the controls from one table and files them by id;
 * the other methods find them through that map. A button goes through button_clicked, which
 * changes the machine first and then refills the boxes and lists concerned. A run is driven by
 * run_timer_: each tick runs a part of it and either refreshes the registers or ends in break_at.
 * Every way of closing leads to finish, which stops the timer and closes the session once.
 */
#include "debugger/qt/debugger_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <array>
#include <cstdio>

#include "core/host.h"
#include "core/machine.h"
#include "core/settings.h"
#include "debugger/clipboard_text.h"
#include "debugger/listings.h"
#include "debugger/memory_views.h"
#include "debugger/qt/debug_list.h"
#include "debugger/register_boxes.h"
#include "shell/qt/dialog_template.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/message_boxes.h"
#include "shell/qt/shell_state.h"

namespace {

// Both are message numbers: the caption is looked up with message(), the question is put by
// ask_confirmation().
constexpr int kCaption = 150;
constexpr int kCopyQuestion = 26;
// Distance between the tab stops of the I/O and dump lists, in dialog units; the other
// lists keep the list boxes' usual stops.
constexpr int kDumpTabStop = 10;
constexpr int kUsualTabStop = 32;

// What make_control builds for a table row. default_push and push give the same button there; the
// constructor alone makes one of them the default.
enum class Kind {
    group,
    label_right,
    label_left,
    label_centred,
    edit,
    edit_read_only,
    default_push,
    push,
    check,
    radio,
    list,           // no scroll bar
    scrolled_list,  // with a vertical scroll bar
};

using Control = DialogControl<Kind>;

// The window's template, in its order (which is also the order of Tab).
constexpr std::array<Control, 44> kControls = {{
    {kIdRegisterGroup, Kind::group, 5, 12, 330, 40, nullptr, 151},
    {0, Kind::label_right, 8, 25, 10, 8, "PC", 0},
    {kIdPc, Kind::edit, 20, 24, 25, 10, nullptr, 0},
    {0, Kind::label_right, 48, 25, 10, 8, "A", 0},
    {kIdA, Kind::edit, 60, 23, 15, 10, nullptr, 0},
    {0, Kind::label_right, 78, 25, 10, 8, "B", 0},
    {kIdB, Kind::edit, 90, 23, 15, 10, nullptr, 0},
    {0, Kind::label_right, 112, 25, 10, 8, "X", 0},
    {kIdX, Kind::edit, 125, 23, 25, 10, nullptr, 0},
    {0, Kind::label_right, 153, 25, 10, 8, "S", 0},
    {kIdSp, Kind::edit, 165, 23, 25, 10, nullptr, 0},
    {0, Kind::label_right, 8, 39, 10, 8, "CC", 0},
    {kIdCc, Kind::edit, 20, 38, 15, 10, nullptr, 0},
    {0, Kind::label_left, 72, 39, 72, 8, "CC flags : H I N Z V C", 0},
    {kIdFlags, Kind::edit_read_only, 145, 38, 45, 10, nullptr, 0},
    {kIdConfirmRegisters, Kind::default_push, 220, 24, 110, 11, nullptr, 152},
    {kIdCancelRegisters, Kind::push, 220, 38, 110, 11, nullptr, 153},
    {kIdIoGroup, Kind::group, 5, 58, 330, 37, nullptr, 155},
    {kIdIoList, Kind::list, 10, 68, 320, 35, nullptr, 0},
    {kIdPcGroup, Kind::group, 5, 100, 200, 85, nullptr, 156},
    {kIdPcList, Kind::scrolled_list, 10, 110, 190, 79, nullptr, 0},
    {kIdExecGroup, Kind::group, 215, 100, 120, 85, nullptr, 157},
    {kIdBreakTypeLabel, Kind::label_left, 235, 115, 65, 8, nullptr, 158},
    {kIdAtLabel, Kind::label_left, 225, 134, 10, 8, nullptr, 161},
    {kIdBreakAddress, Kind::edit, 237, 133, 25, 10, nullptr, 0},
    {kIdBreakExec, Kind::check, 280, 115, 40, 8, "Exec", 0},
    {kIdBreakRead, Kind::check, 280, 125, 40, 8, "Read", 0},
    {kIdBreakWrite, Kind::check, 280, 135, 40, 8, "Write", 0},
    {kIdGo, Kind::radio, 225, 150, 53, 10, nullptr, 162},
    {kIdNextStep, Kind::radio, 225, 160, 53, 10, nullptr, 163},
    {kIdStepOver, Kind::radio, 225, 170, 53, 10, nullptr, 164},
    {kIdExec, Kind::default_push, 280, 154, 45, 11, nullptr, 159},
    {kIdStop, Kind::push, 280, 169, 45, 11, nullptr, 160},
    {kIdMemoryGroup, Kind::group, 5, 190, 330, 130, nullptr, 165},
    {kIdMemoryDisassembly, Kind::scrolled_list, 10, 200, 190, 65, nullptr, 0},
    {kIdMemoryDump, Kind::scrolled_list, 10, 260, 320, 65, nullptr, 0},
    {kIdAddressLabel, Kind::label_right, 210, 211, 30, 8, nullptr, 166},
    {kIdDumpAddress, Kind::edit, 245, 210, 25, 10, nullptr, 0},
    {kIdValueLabel, Kind::label_right, 210, 226, 30, 8, nullptr, 167},
    {kIdPatchValue, Kind::edit, 245, 225, 15, 10, nullptr, 0},
    {kIdRefresh, Kind::push, 280, 205, 50, 11, nullptr, 168},
    {kIdModify, Kind::push, 280, 220, 50, 11, nullptr, 169},
    {kIdLoadBinary, Kind::push, 220, 240, 110, 11, nullptr, 173},
    {kIdHint, Kind::label_centred, 5, 320, 330, 10, nullptr, 174},
}};

// The boxes show and take their text in capitals, whatever is typed into them.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // The text is changed in place and accepted whatever it holds. Digits are not checked here;
    // that is left to read_hex_field when the box is read.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

QLabel* make_label(const QString& text, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// Creates the widget for one row as a child of parent, which then owns it. Its position is left to
// the constructor, and a caption given as a message number is set later by set_debugger_texts.
QWidget* make_control(const Control& control, const DialogUnits& units, QWidget* parent) {
    QString text = fixed_text(control.text);
    switch (control.kind) {
        case Kind::group: {
            auto* group = new QGroupBox(text, parent);
            group->setAlignment(Qt::AlignHCenter);
            return group;
        }
        case Kind::label_right: return make_label(text, Qt::AlignRight, parent);
        case Kind::label_left: return make_label(text, Qt::AlignLeft, parent);
        case Kind::label_centred: return make_label(text, Qt::AlignHCenter, parent);
        case Kind::edit:
        case Kind::edit_read_only: {
            auto* edit = new QLineEdit(parent);
            // The validator is a child of its box and is deleted with it.
            edit->setValidator(new UpperCaseValidator(edit));
            edit->setReadOnly(control.kind == Kind::edit_read_only);
            return edit;
        }
        case Kind::default_push:
        case Kind::push: return new QPushButton(text, parent);
        case Kind::check: return new QCheckBox(text, parent);
        case Kind::radio: return new QRadioButton(text, parent);
        case Kind::list:
        case Kind::scrolled_list: {
            bool dump = control.id == kIdIoList || control.id == kIdMemoryDump;
            return new DebugList(parent, units.x(dump ? kDumpTabStop : kUsualTabStop),
                                 control.kind == Kind::scrolled_list);
        }
    }
    // Every Kind returns inside the switch, so this is reached only with a value outside the
    // enumeration. A new Kind needs its own case, since the constructor uses the result unchecked.
    return nullptr;
}

// The mask keeps the text at four digits: 10000 gives "0000".
std::string word_text(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

}  // namespace

DebuggerWindow::DebuggerWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("zelmoranddebug"));
    // Qt deletes the window after it closes, which is why open_debugger_window creates it with new
    // and never deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The window does not count as open yet, so this pause takes effect.
    debug_session_open(session_);

    DialogUnits units(font());
    for (const Control& control : kControls) {
        QWidget* widget = make_control(control, units, this);
        QRect place = units.rect(control.x, control.y, control.width, control.height);
        // Id 0 marks fixed labels that are not looked up later. Several rows share it, so they
        // could not be told apart in the map.
        if (control.id != 0) {
            name_control(*widget, control.id);
            controls_[control.id] = widget;
        }
        if (auto* debug_list = qobject_cast<DebugList*>(widget)) {
            debug_list->place(place);
            // Double-clicking a list offers to copy its selection; the I/O list is left out of
            // this.
            if (control.id != kIdIoList) {
                connect(debug_list, &QListWidget::itemDoubleClicked, this,
                        [this, debug_list] { copy_list_selection(debug_list); });
            }
        } else {
            widget->setGeometry(place);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // The id is copied into the lambda, which runs long after the loop variable has gone.
            int id = control.id;
            connect(button, &QPushButton::clicked, this, [this, id] { button_clicked(id); });
        }
    }
    // Enter in a box confirms the registers: the first default button of the template.
    qobject_cast<QPushButton*>(control(kIdConfirmRegisters))->setDefault(true);
    units.place_window(*this, owner, 10, 5, 340, 335);
    setFixedSize(size());

    // The timer is only prepared here; exec_clicked starts it.
    run_timer_.setInterval(kRunTickMilliseconds);
    connect(&run_timer_, &QTimer::timeout, this, &DebuggerWindow::run_tick_elapsed);

    // These calls need every control to be in controls_ and the session to be open, so they come
    // last.
    set_debugger_texts();
    show_registers();
    fill_disassembly_list(0);
    show_break_settings();
    fill_memory_views();
}

// Covers a window deleted by its owner without being closed. After a normal close finish has
// already run and returns at once.
DebuggerWindow::~DebuggerWindow() {
    finish();
}

// Gives null for an unknown id, and box() and list() also for a control of another type. Their
// callers use the result without a test, so an id passed to them must stand in kControls with the
// fitting Kind.
QWidget* DebuggerWindow::control(int id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QLineEdit* DebuggerWindow::box(int id) const {
    return qobject_cast<QLineEdit*>(control(id));
}

DebugList* DebuggerWindow::list(int id) const {
    return qobject_cast<DebugList*>(control(id));
}

void DebuggerWindow::set_box(int id, const std::string& text) {
    // The register and memory texts arrive in lower-case hexadecimal, so they are raised here.
    box(id)->setText(QString::fromLatin1(text.data(), qsizetype(text.size())).toUpper());
}

std::string DebuggerWindow::box_text(int id) const {
    return box(id)->text().toLatin1().toStdString();
}

bool DebuggerWindow::checked(int id) const {
    // Radio buttons and check boxes share this base class, so one cast serves both.
    return qobject_cast<QAbstractButton*>(control(id))->isChecked();
}

void DebuggerWindow::set_debugger_texts() {
    setWindowTitle(message(kCaption));
    for (const Control& control : kControls) {
        // Rows with message 0 keep the text make_control gave them, or have none.
        if (control.message != 0)
            set_control_text(this->control(control.id), message(control.message));
    }
}

void DebuggerWindow::show_registers() {
    RegisterTexts texts = register_texts(machine.cpu);
    set_box(kIdX, texts.x);
    set_box(kIdSp, texts.sp);
    set_box(kIdPc, texts.pc);
    set_box(kIdA, texts.a);
    set_box(kIdB, texts.b);
    set_box(kIdCc, texts.cc);
    // The flag digits are a second view of CC. Their box is read-only and store_registers does not
    // read it, so flags are changed through the CC box.
    set_box(kIdFlags, flag_digits(machine.cpu.cc));
    fill_io_list();
}

void DebuggerWindow::store_registers() {
    RegisterTexts texts;
    texts.x = box_text(kIdX);
    texts.sp = box_text(kIdSp);
    texts.pc = box_text(kIdPc);
    texts.a = box_text(kIdA);
    texts.b = box_text(kIdB);
    texts.cc = box_text(kIdCc);
    store_register_texts(texts, machine.cpu);
}

void DebuggerWindow::fill_io_list() {
    std::array<std::string, kIoListLines> lines = io_list_lines();
    list(kIdIoList)->set_lines({lines.begin(), lines.end()});
}

// The offset is counted from PC: 0 lists from the current instruction, and break_at passes the
// distance to the break address.
void DebuggerWindow::fill_disassembly_list(int offset) {
    list(kIdPcList)->set_lines(fill_pc_listing(session_, offset).lines);
}

// The three radio buttons have the same parent, so Qt keeps them exclusive and checking one clears
// the others. The Exec, Read and Write boxes are not touched; the run reads them itself.
void DebuggerWindow::show_break_settings() {
    set_box(kIdBreakAddress, word_text(settings.break_address));
    qobject_cast<QRadioButton*>(control(kIdGo))->setChecked(session_.run_mode == RunMode::go);
    qobject_cast<QRadioButton*>(control(kIdNextStep))
        ->setChecked(session_.run_mode == RunMode::next_step);
    qobject_cast<QRadioButton*>(control(kIdStepOver))
        ->setChecked(session_.run_mode == RunMode::step_over);
}

void DebuggerWindow::fill_memory_views() {
    // No symbol table is passed, so this disassembly has no labels.
    MemoryViews views = memory_views();
    set_box(kIdPatchValue, views.value_text);
    set_box(kIdDumpAddress, views.address_text);
    list(kIdMemoryDisassembly)->set_lines(views.disassembly);
    list(kIdMemoryDump)->set_lines(views.dump);
}

void DebuggerWindow::button_clicked(int id) {
    switch (id) {
        case kIdConfirmRegisters:
            // The registers are shown again after storing because the texts are cut to the
            // register's width: the boxes then hold what was really kept. PC may have changed, so
            // its list is refilled too.
            store_registers();
            show_registers();
            fill_disassembly_list(0);
            break;
        // Typed but unconfirmed texts are overwritten with the register values.
        case kIdCancelRegisters: show_registers(); break;
        case kIdExec: exec_clicked(); break;
        case kIdStop: stop(); break;
        case kIdRefresh:
            refresh_memory_address(box_text(kIdDumpAddress));
            fill_memory_views();
            break;
        case kIdModify:
            // The patch moves the dump address on by one, so the refilled boxes offer the next
            // byte and repeated clicks enter bytes in a row.
            modify_memory(box_text(kIdDumpAddress), box_text(kIdPatchValue));
            fill_memory_views();
            break;
        case kIdLoadBinary: load_binary(); break;
        default: break;
    }
}

void DebuggerWindow::exec_clicked() {
    // Stays 0 when none of the three is checked; exec_command is given the mode as it is.
    int mode = 0;
    if (checked(kIdGo)) {
        mode = static_cast<int>(RunMode::go);
    } else if (checked(kIdNextStep)) {
        mode = static_cast<int>(RunMode::next_step);
    } else if (checked(kIdStepOver)) {
        mode = static_cast<int>(RunMode::step_over);
    }
    ExecPlan plan = exec_command(session_, mode, box_text(kIdBreakAddress));
    // The boxes are set from the settings and the session after the command, so they show what is
    // in force and not what was typed.
    show_break_settings();
    list(kIdPcList)->set_lines(plan.listing.lines);
    if (plan.start_run) {
        run_timer_.start();  // restarts the period of a run under way
    } else {
        step();
    }
}

void DebuggerWindow::step() {
    // Stepping also ends a run under way; otherwise the next tick would carry on from the stepped
    // instruction.
    run_timer_.stop();
    single_step();
    show_registers();
    fill_disassembly_list(0);
    present_frame();
}

// The registers need no refresh, since each tick without a break has shown them. The PC list was
// left alone during the run and is brought up to date here.
void DebuggerWindow::stop() {
    run_timer_.stop();
    fill_disassembly_list(0);
}

void DebuggerWindow::run_tick_elapsed() {
    // The boxes are read again at every tick, so a change during a run counts from the next tick
    // on.
    BreakTypes breaks{checked(kIdBreakExec), checked(kIdBreakRead), checked(kIdBreakWrite)};
    TickOutcome outcome = run_tick(breaks);
    if (outcome.broke) {
        break_at(outcome.break_at);
    } else {
        show_registers();  // the PC list stays as it was until the run ends
    }
}

void DebuggerWindow::break_at(int address) {
    run_timer_.stop();
    // The listing wants a distance from PC, which may already be past the break: a break at C100
    // with PC at C103 gives -3.
    fill_disassembly_list(address - (machine.cpu.pc & 0xFFFF));
    present_frame();
    show_registers();
}

void DebuggerWindow::load_binary() {
    load_binary_file();
    // Loading does not move the dump address, so the refilled views start at the first byte
    // loaded.
    fill_memory_views();
}

void DebuggerWindow::copy_list_selection(DebugList* source) {
    // Any answer but 1 leaves the clipboard as it was.
    if (ask_confirmation(kCopyQuestion) != 1) return;
    QString text = QString::fromLatin1(clipboard_text(source->selected_lines()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // A desktop without a clipboard keeps nothing: the copy is then reported as failed
    // rather than passed over in silence.
    if (clipboard->text() != text) {
        run_box(QMessageBox::NoIcon, QStringLiteral("Error"),
                QStringLiteral("OpenClipboard failed"), QMessageBox::Ok, false);
    }
}

// A dialog can end through its close button or, as with Escape, through done(). Both call finish
// before the base class goes on, and finish bears being called twice.
void DebuggerWindow::closeEvent(QCloseEvent* event) {
    finish();
    QDialog::closeEvent(event);
}

void DebuggerWindow::done(int result) {
    finish();
    QDialog::done(result);
}

void DebuggerWindow::finish() {
    if (finished_) return;
    finished_ = true;
    run_timer_.stop();
    // Cleared now and not when Qt deletes the object, so that a new window can be opened in
    // between. The comparison keeps a pointer to another window intact.
    if (shell.debugger_window == this) shell.debugger_window = nullptr;
    debug_session_close(session_);
}

void open_debugger_window(QWidget* owner) {
    // One debugger window at a time: a second request does nothing. The pointer is set after the
    // constructor has returned, so during debug_session_open the window is not yet registered.
    if (shell.debugger_window) return;
    auto* window = new DebuggerWindow(owner);
    shell.debugger_window = window;
    window->show();
}
