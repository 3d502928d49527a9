/*
 * Shows the state of the shared tape and sends the user's clicks to the tape panel. Data flows one
 * way: a click becomes a command, and the window changes when a refresh reads the tape again, not
 * through the click handler itself. The constructor leaves the lists empty, so refresh_tape has to
 * run before there is anything to see. After that, machine_ran compares the tape's write state
 * with what was last shown and rebuilds the recordings when a write has ended.
 */
#include "ui/qt/windows/tape_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <array>

#include "app/code_page_1252.h"
#include "app/tape_panel.h"
#include "core/message_numbers.h"
#include "devices/tape.h"
#include "ui/qt/common/dialog_font.h"
#include "ui/qt/common/dialog_template.h"
#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/message_boxes.h"

namespace {

// Places are x, y, width and height in dialog units. The name and the counter are lists used as
// one-line displays; the recordings list alone is marked kScrolled. The lowest buttons end at 100
// + 15 = 115, within the window height of 120.
constexpr std::array<DialogControl, 10> kControls = {{
    {kTapeNameList, ControlKind::list, 5, 10, 150, 11, nullptr, 0},
    {kTapeRecordingList, ControlKind::list, 5, 25, 150, 55, nullptr, 0, kScrolled},
    {kTapeRewindButton, ControlKind::push, 46, 82, 10, 9, "|<", 0},
    {kTapeBackButton, ControlKind::push, 58, 82, 12, 9, "<<", 0},
    {kTapeCounterList, ControlKind::list, 72, 82, 22, 10, nullptr, 0},
    {kTapeForwardButton, ControlKind::push, 96, 82, 12, 9, ">>", 0},
    {kTapeWindToEndButton, ControlKind::push, 110, 82, 10, 9, ">|", 0},
    {kTapeUnloadButton, ControlKind::push, 5, 100, 43, 15, nullptr, 143},
    {kTapeProtectionBox, ControlKind::check, 58, 104, 50, 8, "Protection", 0},
    {kTapeLoadButton, ControlKind::push, 112, 100, 43, 15, nullptr, 142},
}};

// Buttons smaller than this many dialog units high get no padding.
constexpr int kSmallButtonHeight = 10;

// The lists are for display: nothing in them can be selected, and they never take the keyboard
// focus.
QListWidget* make_list(QWidget* parent, bool scrolled) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(scrolled ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);
    list->setUniformItemSizes(true);
    return list;
}

// Buttons too small for the style's margins still show their two signs.
void make_small(QPushButton& button) {
    button.setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
}

void show_lines(QListWidget* list, const QStringList& lines) {
    // The same lines again keep the list as it is, its selection and scrolling with it.
    if (list->count() == lines.size()) {
        // The loop stops at the first line that differs. Two empty lists count as the same.
        bool same = true;
        for (int i = 0; same && i < lines.size(); ++i) same = list->item(i)->text() == lines[i];
        if (same) return;
    }
    list->clear();
    list->addItems(lines);
}

// File names are bytes in the local encoding, unlike the recording lines, which are in code page
// 1252.
QString file_name_text(const std::string& name) {
    return QString::fromLocal8Bit(name.c_str());
}

}  // namespace

TapeWindow::TapeWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("zelmorandcassette"));
    setFont(dialog_font());
    setAttribute(Qt::WA_DeleteOnClose);
    DialogUnits units(font());

    // The callback makes the list controls, so that they get this window's list settings; the
    // kScrolled bit decides whether the vertical bar is shown.
    controls_ = build_controls(*this, kControls, units,
                               [this](const DialogControl& control, const QRect& place) {
                                   QListWidget* list = make_list(this, control.style & kScrolled);
                                   list->setGeometry(place);
                                   return list;
                               });
    for (const DialogControl& control : kControls) {
        auto* button = controls_.as<QAbstractButton>(control.id);
        // The lists in the table are not buttons and come back as null here.
        if (button == nullptr) continue;
        // The four wind buttons are 9 units high and fall below the limit of 10; Load and Unload,
        // at 15, keep their padding. The check box is lower still but is no push button.
        if (auto* push = qobject_cast<QPushButton*>(button);
            push != nullptr && control.height < kSmallButtonHeight) {
            make_small(*push);
        }
        int id = control.id;
        // For the protection box, checked is its new state; the push buttons are not checkable and
        // pass false.
        connect(button, &QAbstractButton::clicked, this,
                [id](bool checked) { tape_panel_command(id, checked); });
    }
    name_ = controls_.as<QListWidget>(kTapeNameList);
    recordings_ = controls_.as<QListWidget>(kTapeRecordingList);
    counter_ = controls_.as<QListWidget>(kTapeCounterList);
    protection_ = controls_.as<QCheckBox>(kTapeProtectionBox);
    // Clicks are reported although selection is off. The row serves as the number of the
    // recording, so refresh_tape must keep one row per line, in the order it receives them.
    connect(recordings_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { wind_to_recording(recordings_->row(item)); });

    setWindowTitle(message(kTapeCaption));
    // The places grow where the font needs more room than its letters tell.
    units = fit_controls(controls_, kControls, units);
    units.place_window(*this, owner, 25, 15, 160, 120);
    setFixedSize(size());
}

QWidget* TapeWindow::control(int id) const {
    return controls_[id];
}

void TapeWindow::refresh_counter() {
    show_lines(counter_, {QString::fromStdString(tape_counter_text(tape.position))});
}

// Rebuilds all that depends on the tape. It goes through the tape's data to find the recordings,
// so it belongs after a change and not in every tick.
void TapeWindow::refresh_tape() {
    show_lines(name_, {file_name_text(tape.file_name)});
    // setChecked does not emit clicked, so showing the state sends no command back to the tape.
    protection_->setChecked(tape.write_protected != 0);
    refresh_counter();
    QStringList lines;
    for (const std::string& line : tape_recording_lines(tape.data.get(), tape.length)) {
        lines << QString::fromStdU16String(cp1252_to_utf16(line));
    }
    show_lines(recordings_, lines);
    // Both watches start from the state just listed, so that machine_ran looks for writes made
    // after this point.
    shown_ = tape_write_watch();
    last_ = shown_;
}

void TapeWindow::machine_ran() {
    // Runs after each tick, so the costly rebuild waits until a write has ended.
    if (tape_write_ended(shown_, last_)) refresh_tape();
}

void TapeWindow::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget does not close on Escape as a QDialog does. Escape with a modifier, like any
    // other key, goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TapeWindow::refresh_protect_box() {
    protection_->setChecked(tape.write_protected != 0);
}

void TapeWindow::closeEvent(QCloseEvent* event) {
    // Sent before the base class handles the event, while the window and its controls still exist.
    emit closing();
    QWidget::closeEvent(event);
}
