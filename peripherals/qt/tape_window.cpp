/*
 * Builds the tape window from one table of controls and fills it from the shared tape state.
 * Clicks leave through tape_panel_command with the control's id, and nothing is redrawn here in
 * answer: the shown text changes when one of the refresh methods runs. shell.tape_window holds the
 * one open window; open_tape_window sets it, closing clears it, and tape_unit_window hands it to
 * the host's refresh functions.
 */
#include "peripherals/qt/tape_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <array>

#include "peripherals/code_page_1252.h"
#include "peripherals/tape.h"
#include "peripherals/tape_panel.h"
#include "shell/qt/dialog_template.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/message_boxes.h"
#include "shell/qt/shell_state.h"

namespace {

constexpr int kCaption = 140;

enum class Kind { list, push, check };

using Control = DialogControl<Kind>;

// A control with a message number other than 0 takes its words from the catalogue in place of its
// own text. Load and unload use 142 and 143 that way, so their words follow the language in force
// when the window is built.
constexpr std::array<Control, 10> kControls = {{
    {kTapeNameList, Kind::list, 5, 10, 150, 11, nullptr, 0},
    {kTapeRecordingList, Kind::list, 5, 25, 150, 55, nullptr, 0},
    {kTapeRewindButton, Kind::push, 46, 82, 10, 9, "|<", 0},
    {kTapeBackButton, Kind::push, 58, 82, 12, 9, "<<", 0},
    {kTapeCounterList, Kind::list, 72, 82, 22, 10, nullptr, 0},
    {kTapeForwardButton, Kind::push, 96, 82, 12, 9, ">>", 0},
    {kTapeWindToEndButton, Kind::push, 110, 82, 10, 9, ">|", 0},
    {kTapeUnloadButton, Kind::push, 5, 100, 43, 15, nullptr, 143},
    {kTapeProtectionBox, Kind::check, 58, 104, 50, 8, "Protection", 0},
    {kTapeLoadButton, Kind::push, 112, 100, 43, 15, nullptr, 142},
}};

QListWidget* make_list(QWidget* parent, bool scrolled) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // The lists only display: they take neither a selection nor the keyboard focus.
    list->setFocusPolicy(Qt::NoFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(scrolled ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);
    list->setUniformItemSizes(true);
    return list;
}

// Buttons too small for the style's margins still show their two signs.
QPushButton* make_small_button(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    return button;
}

void show_lines(QListWidget* list, const QStringList& lines) {
    list->clear();
    list->addItems(lines);
}

QString file_name_text(const std::string& name) {
    return QString::fromLocal8Bit(name.c_str());
}

}  // namespace

TapeWindow::TapeWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("zelmorandcassette"));
    // Closing deletes the window, so each opening builds a new one from the table.
    setAttribute(Qt::WA_DeleteOnClose);
    DialogUnits units(font());

    for (const Control& control : kControls) {
        QString text = fixed_text(control.text);
        if (control.message != 0) text = message(control.message);
        QWidget* widget = nullptr;
        switch (control.kind) {
            case Kind::list: widget = make_list(this, control.id == kTapeRecordingList); break;
            case Kind::push:
                // Under 10 units high a button loses its padding: the four wind buttons are 9
                // high, while load and unload are 15 and keep the style's margins.
                widget = control.height < 10 ? make_small_button(text, this)
                                             : new QPushButton(text, this);
                break;
            case Kind::check: widget = new QCheckBox(text, this); break;
        }
        name_control(*widget, control.id);
        widget->setGeometry(units.rect(control.x, control.y, control.width, control.height));
        controls_[control.id] = widget;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            int id = control.id;
            // The id is captured by value because the local is gone when a click arrives. For the
            // protection box checked is its new state; the push buttons send false.
            connect(button, &QAbstractButton::clicked, this,
                    [id](bool checked) { tape_panel_command(id, checked); });
        }
    }
    // The refreshes use these four pointers without a test, so their ids must stay in the table
    // with the same kinds.
    name_ = qobject_cast<QListWidget*>(control(kTapeNameList));
    recordings_ = qobject_cast<QListWidget*>(control(kTapeRecordingList));
    counter_ = qobject_cast<QListWidget*>(control(kTapeCounterList));
    protection_ = qobject_cast<QCheckBox*>(control(kTapeProtectionBox));

    setWindowTitle(message(kCaption));
    units.place_window(*this, owner, 25, 15, 160, 120);
    // Freezes the size the window has at this point, so it has to follow place_window.
    setFixedSize(size());
}

QWidget* TapeWindow::control(int id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void TapeWindow::refresh_counter() {
    show_lines(counter_, {QString::fromStdString(tape_counter_text(tape.position))});
}

void TapeWindow::refresh_tape() {
    show_lines(name_, {file_name_text(tape.file_name)});
    // setChecked does not emit clicked, the one signal connected, so showing the state sends no
    // command back to the tape.
    protection_->setChecked(tape.write_protected != 0);
    refresh_counter();
    QStringList lines;
    for (const std::string& line : tape_recording_lines(tape.data.get(), tape.length)) {
        // The recordings' lines are code page 1252 bytes, unlike the file name, which is read in
        // the system's own encoding.
        lines << QString::fromStdU16String(cp1252_to_utf16(line));
    }
    show_lines(recordings_, lines);
}

void TapeWindow::refresh_protect_box() {
    protection_->setChecked(tape.write_protected != 0);
}

void TapeWindow::closeEvent(QCloseEvent* event) {
    // Deletion comes later, so the pointer is dropped here; the comparison leaves another window's
    // entry alone.
    if (shell.tape_window == this) shell.tape_window = nullptr;
    QWidget::closeEvent(event);
}

void open_tape_window(QWidget* owner) {
    if (shell.tape_window) return;
    auto* window = new TapeWindow(owner);
    shell.tape_window = window;
    // Filled before show, so the window does not appear with empty lists.
    window->refresh_counter();
    window->refresh_tape();
    window->refresh_protect_box();
    window->show();
}

TapeWindow* tape_unit_window() {
    return qobject_cast<TapeWindow*>(shell.tape_window.data());
}
