#include "ui/qt/windows/debugger_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QValidator>
#include <array>
#include <cstdio>

#include "app/settings.h"
#include "board/machine_config.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "debugger/clipboard_text.h"
#include "debugger/debugger_addresses.h"
#include "debugger/hex_field.h"
#include "debugger/listings.h"
#include "debugger/memory_views.h"
#include "debugger/register_boxes.h"
#include "debugger/reverse_step.h"
#include "ui/qt/common/dialog_template.h"
#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/windows/debug_list.h"

namespace {

// Distance between the tab stops of the I/O and dump lists, in dialog units; the other
// lists keep the list boxes' usual stops.
constexpr int kDumpTabStop = 10;
constexpr int kUsualTabStop = 32;

// The window's template, in its order (which is also the order of Tab).
constexpr std::array<DialogControl, 46> kControls = {{
    {kIdRegisterGroup, ControlKind::group, 5, 12, 330, 40, nullptr, 151, kAlignCentre},
    {0, ControlKind::label, 8, 25, 10, 8, "PC", 0, kAlignRight | kAlignTop},
    {kIdPc, ControlKind::edit, 20, 24, 25, 10, nullptr, 0},
    {0, ControlKind::label, 48, 25, 10, 8, "A", 0, kAlignRight | kAlignTop},
    {kIdA, ControlKind::edit, 60, 23, 15, 10, nullptr, 0},
    {0, ControlKind::label, 78, 25, 10, 8, "B", 0, kAlignRight | kAlignTop},
    {kIdB, ControlKind::edit, 90, 23, 15, 10, nullptr, 0},
    {0, ControlKind::label, 112, 25, 10, 8, "X", 0, kAlignRight | kAlignTop},
    {kIdX, ControlKind::edit, 125, 23, 25, 10, nullptr, 0},
    {0, ControlKind::label, 153, 25, 10, 8, "S", 0, kAlignRight | kAlignTop},
    {kIdSp, ControlKind::edit, 165, 23, 25, 10, nullptr, 0},
    {0, ControlKind::label, 8, 39, 10, 8, "CC", 0, kAlignRight | kAlignTop},
    {kIdCc, ControlKind::edit, 20, 38, 15, 10, nullptr, 0},
    {0, ControlKind::label, 72, 39, 72, 8, "CC flags : H I N Z V C", 0, kAlignTop},
    {kIdFlags, ControlKind::edit, 145, 38, 45, 10, nullptr, 0, kReadOnly},
    {kIdConfirmRegisters, ControlKind::push, 220, 24, 110, 11, nullptr, 152, kDefaultButton},
    {kIdCancelRegisters, ControlKind::push, 220, 38, 110, 11, nullptr, 153},
    {kIdIoGroup, ControlKind::group, 5, 58, 330, 37, nullptr, 155, kAlignCentre},
    {kIdIoList, ControlKind::list, 10, 68, 320, 35, nullptr, 0},
    {kIdPcGroup, ControlKind::group, 5, 100, 200, 85, nullptr, 156, kAlignCentre},
    {kIdPcList, ControlKind::list, 10, 110, 190, 79, nullptr, 0, kScrolled},
    {kIdExecGroup, ControlKind::group, 215, 100, 120, 85, nullptr, 157, kAlignCentre},
    {kIdBreakTypeLabel, ControlKind::label, 235, 115, 65, 8, nullptr, 158, kAlignTop},
    {kIdAtLabel, ControlKind::label, 225, 134, 10, 8, nullptr, 161, kAlignTop},
    {kIdBreakAddress, ControlKind::edit, 237, 133, 25, 10, nullptr, 0},
    {kIdBreakExec, ControlKind::check, 280, 115, 40, 8, "Exec", 0},
    {kIdBreakRead, ControlKind::check, 280, 125, 40, 8, "Read", 0},
    {kIdBreakWrite, ControlKind::check, 280, 135, 40, 8, "Write", 0},
    {kIdGo, ControlKind::radio, 225, 150, 53, 10, nullptr, 162},
    {kIdNextStep, ControlKind::radio, 225, 160, 53, 10, nullptr, 163},
    {kIdStepOver, ControlKind::radio, 225, 170, 53, 10, nullptr, 164},
    {kIdExec, ControlKind::push, 280, 154, 45, 11, nullptr, 159},
    {kIdStop, ControlKind::push, 280, 169, 45, 11, nullptr, 160},
    {kIdMemoryGroup, ControlKind::group, 5, 190, 330, 130, nullptr, 165, kAlignCentre},
    {kIdMemoryDisassembly, ControlKind::list, 10, 200, 190, 65, nullptr, 0, kScrolled},
    {kIdMemoryDump, ControlKind::list, 10, 260, 320, 65, nullptr, 0, kScrolled},
    {kIdAddressLabel, ControlKind::label, 210, 211, 30, 8, nullptr, 166, kAlignRight | kAlignTop},
    {kIdDumpAddress, ControlKind::edit, 245, 210, 25, 10, nullptr, 0},
    {kIdValueLabel, ControlKind::label, 210, 226, 30, 8, nullptr, 167, kAlignRight | kAlignTop},
    {kIdPatchValue, ControlKind::edit, 245, 225, 15, 10, nullptr, 0},
    {kIdRefresh, ControlKind::push, 280, 205, 50, 11, nullptr, 168},
    {kIdModify, ControlKind::push, 280, 220, 50, 11, nullptr, 169},
    {kIdLoadBinary, ControlKind::push, 220, 240, 110, 11, nullptr, 173},
    {kIdHint, ControlKind::label, 5, 320, 330, 10, nullptr, 174, kAlignCentre | kAlignTop},
    {kIdStepBack, ControlKind::push, 215, 333, 58, 11, nullptr, kStepBackLabel},
    {kIdRunBack, ControlKind::push, 277, 333, 58, 11, nullptr, kRunBackLabel},
}};

constexpr int kAddressChars = 4;

// The boxes show and take their text in capitals, whatever is typed into them.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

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
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The window does not count as open yet, so this pause takes effect.
    debug_session_open(session_);

    DialogUnits units(font());
    controls_ = build_controls(
        *this, kControls, units, [this, &units](const DialogControl& control, const QRect& place) {
            bool dump = control.id == kIdIoList || control.id == kIdMemoryDump;
            auto* list = new DebugList(this, units.x(dump ? kDumpTabStop : kUsualTabStop),
                                       (control.style & kScrolled) != 0);
            list->place(place);
            if (control.id != kIdIoList) {
                connect(list, &QListWidget::itemDoubleClicked, this,
                        [this, list] { copy_list_selection(list); });
            }
            return list;
        });
    for (const auto& [id, widget] : controls_.all()) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setValidator(new UpperCaseValidator(edit));
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            connect(button, &QPushButton::clicked, this, [this, id = id] { button_clicked(id); });
        }
    }
    units.place_window(*this, owner, 10, 5, 340, 349);
    setFixedSize(size());

    auto* step_back_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11), this);
    connect(step_back_key, &QShortcut::activated, this, &DebuggerWindow::step_back_clicked);
    auto* run_back_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), this);
    connect(run_back_key, &QShortcut::activated, this, &DebuggerWindow::run_back_clicked);

    run_timer_.setInterval(kRunTickMilliseconds);
    connect(&run_timer_, &QTimer::timeout, this, &DebuggerWindow::run_tick_elapsed);

    set_debugger_texts();
    show_registers();
    fill_disassembly_list(0);
    show_break_settings();
    fill_memory_views();
}

DebuggerWindow::~DebuggerWindow() {
    finish();
}

QWidget* DebuggerWindow::control(int id) const {
    return controls_[id];
}

QLineEdit* DebuggerWindow::box(int id) const {
    return qobject_cast<QLineEdit*>(control(id));
}

DebugList* DebuggerWindow::list(int id) const {
    return qobject_cast<DebugList*>(control(id));
}

void DebuggerWindow::set_box(int id, const std::string& text) {
    box(id)->setText(QString::fromLatin1(text.data(), qsizetype(text.size())).toUpper());
}

std::string DebuggerWindow::box_text(int id) const {
    return box(id)->text().toLatin1().toStdString();
}

bool DebuggerWindow::checked(int id) const {
    return qobject_cast<QAbstractButton*>(control(id))->isChecked();
}

void DebuggerWindow::set_debugger_texts() {
    setWindowTitle(message(kDebuggerCaption));
    set_template_texts(controls_, kControls);
}

void DebuggerWindow::show_registers() {
    RegisterTexts texts = register_texts(machine.cpu);
    set_box(kIdX, texts.x);
    set_box(kIdSp, texts.sp);
    set_box(kIdPc, texts.pc);
    set_box(kIdA, texts.a);
    set_box(kIdB, texts.b);
    set_box(kIdCc, texts.cc);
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

void DebuggerWindow::fill_disassembly_list(int offset) {
    list(kIdPcList)->set_lines(fill_pc_listing(session_, offset).lines);
}

void DebuggerWindow::show_break_settings() {
    set_box(kIdBreakAddress, word_text(debugger_addresses.break_address));
    qobject_cast<QRadioButton*>(control(kIdGo))->setChecked(session_.run_mode == RunMode::go);
    qobject_cast<QRadioButton*>(control(kIdNextStep))
        ->setChecked(session_.run_mode == RunMode::next_step);
    qobject_cast<QRadioButton*>(control(kIdStepOver))
        ->setChecked(session_.run_mode == RunMode::step_over);
}

void DebuggerWindow::fill_memory_views() {
    MemoryViews views = memory_views();
    set_box(kIdPatchValue, views.value_text);
    set_box(kIdDumpAddress, views.address_text);
    list(kIdMemoryDisassembly)->set_lines(views.disassembly);
    list(kIdMemoryDump)->set_lines(views.dump);
}

void DebuggerWindow::button_clicked(int id) {
    switch (id) {
        case kIdConfirmRegisters:
            store_registers();
            show_registers();
            fill_disassembly_list(0);
            break;
        case kIdCancelRegisters: show_registers(); break;
        case kIdExec: exec_clicked(); break;
        case kIdStop: stop(); break;
        case kIdRefresh:
            refresh_memory_address(box_text(kIdDumpAddress));
            fill_memory_views();
            break;
        case kIdModify:
            modify_memory(box_text(kIdDumpAddress), box_text(kIdPatchValue));
            fill_memory_views();
            break;
        case kIdLoadBinary: load_binary(); break;
        case kIdStepBack: step_back_clicked(); break;
        case kIdRunBack: run_back_clicked(); break;
        default: break;
    }
}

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
    if (plan.start_run) {
        run_timer_.start();  // restarts the period of a run under way
    } else {
        step();
    }
}

void DebuggerWindow::step() {
    run_timer_.stop();
    single_step();
    show_registers();
    fill_disassembly_list(0);
    present_frame();
}

void DebuggerWindow::step_back_clicked() {
    run_timer_.stop();
    if (!step_back()) return;
    show_registers();
    fill_disassembly_list(0);
    present_frame();
}

void DebuggerWindow::run_back_clicked() {
    run_timer_.stop();
    debugger_addresses.break_address =
        read_hex_field(box_text(kIdBreakAddress), kAddressChars) & 0xFFFF;
    machine.watch_address = debugger_addresses.break_address;
    show_break_settings();
    BreakTypes breaks{checked(kIdBreakExec), checked(kIdBreakRead), checked(kIdBreakWrite)};
    ReverseOutcome outcome = run_back(breaks);
    if (outcome.moved) break_at(outcome.break_at);
}

void DebuggerWindow::stop() {
    run_timer_.stop();
    fill_disassembly_list(0);
}

void DebuggerWindow::run_tick_elapsed() {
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
    fill_disassembly_list(address - (machine.cpu.pc & 0xFFFF));
    present_frame();
    show_registers();
}

void DebuggerWindow::load_binary() {
    load_binary_file();
    fill_memory_views();
}

void DebuggerWindow::copy_list_selection(DebugList* source) {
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
    emit closing();  // the window no longer counts as open: the pause found comes back
    debug_session_close(session_);
}
