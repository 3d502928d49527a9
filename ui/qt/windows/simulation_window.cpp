/*
 * Lets the user start and stop simulated typing from a file or the clipboard while the main window
 * stays usable. Opening reports to the simulation panel and disables the Settings command; clicks
 * are then passed on by control id, and a timer polls the typing's progress for the label and the
 * Stop button. Closing runs through done, which undoes the opening once, guarded by closed_. The
 * destructor covers the case where the window is destroyed without done, so the panel hears of the
 * end either way.
 */
#include "ui/qt/windows/simulation_window.h"

#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "app/file_kinds.h"
#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "app/simulation_panel.h"
#include "core/host.h"
#include "core/message_numbers.h"
#include "devices/keyboard_simulation.h"
#include "ui/qt/common/clipboard_typing.h"
#include "ui/qt/common/dialog_font.h"
#include "ui/qt/common/dialog_template.h"
#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/common/window_commands.h"

namespace {

// Places are x, y, width and height in dialog units, followed by a fixed text or a message number.
// The rightmost controls end at 235 + 105 = 340 and the lowest at 110 + 15 = 125, inside the 345
// by 130 given to place_window. The path box and the progress line have no text here, as the code
// fills them.
constexpr std::array<DialogControl, 11> kControls = {{
    {kSimulationFileGroup, ControlKind::group, 5, 3, 335, 37, nullptr, 121},
    {kSimulationBrowseButton, ControlKind::push, 285, 19, 50, 14, nullptr, 122},
    {kSimulationPathBox, ControlKind::edit, 10, 20, 270, 12, nullptr, 0},
    {kSimulationExplanation, ControlKind::label, 15, 45, 325, 25, nullptr, 123,
     kWrapped | kShrinkToFit | kAlignTop},
    {kSimulationEveryKeyButton, ControlKind::radio, 15, 70, 180, 15, nullptr, 124, kShrinkToFit},
    {kSimulationEveryLineButton, ControlKind::radio, 205, 70, 125, 15, nullptr, 125, kShrinkToFit},
    {kSimulationQuitButton, ControlKind::push, 5, 90, 105, 15, nullptr, 127},
    {kSimulationClipboardButton, ControlKind::push, 120, 90, 105, 15, nullptr, 128},
    {kSimulationFileButton, ControlKind::push, 235, 90, 105, 15, nullptr, 129, kDefaultButton},
    {kSimulationProgressLine, ControlKind::label, 10, 112, 215, 10, nullptr, 0},
    {kSimulationStopButton, ControlKind::push, 235, 110, 105, 15, nullptr, kStopTypingMessage},
}};

// How often the progress line follows the typing.
constexpr int kProgressMilliseconds = 100;

// Paths are kept as bytes in the local encoding; button_clicked turns the box's text back with
// encodeName.
QString path_text(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

}  // namespace

SimulationWindow::SimulationWindow(WindowCommands& owner)
    : QDialog(owner.main_widget(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                       Qt::WindowCloseButtonHint |
                                       Qt::MSWindowsFixedSizeDialogHint),
      owner_(owner) {
    setObjectName(QStringLiteral("zelmorandkeybsimulation"));
    setFont(dialog_font());
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    DialogUnits units(font());

    // While the window is open the settings stay as they are.
    owner_.enable_command(kCommandSettings, false);

    controls_ = build_controls(*this, kControls, units);
    // Takes in the radio buttons as well, since choosing one acts at once through
    // choose_simulation_refresh.
    for (const auto& [id, widget] : controls_.all()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, id = id] { button_clicked(id); });
        }
    }
    path_ = controls_.as<QLineEdit>(kSimulationPathBox);
    path_->setMaxLength(kSimulationPathLimit);
    path_->setText(path_text(simulation_file_path));
    // setChecked does not emit clicked, so this marks the button without calling
    // choose_simulation_refresh.
    controls_.as<QRadioButton>(kSimulationEveryLineButton)->setChecked(true);
    simulation_panel_opened();
    progress_ = controls_.as<QLabel>(kSimulationProgressLine);
    progress_timer_.setInterval(kProgressMilliseconds);
    connect(&progress_timer_, &QTimer::timeout, this, &SimulationWindow::refresh_progress);
    progress_timer_.start();
    // The timer first fires after 100 ms; this call sets the label and the Stop button before the
    // window is seen. It needs progress_ to be set.
    refresh_progress();

    setWindowTitle(message(kSimulationCaption));
    // The places grow where the font needs more room than its letters tell.
    units = fit_controls(controls_, kControls, units);
    units.place_window(*this, owner.main_widget(), 30, 20, 345, 130);
    setFixedSize(size());
}

void SimulationWindow::refresh_progress() {
    SimulationProgress progress = simulation_progress();
    // A total of 0 means there is nothing to count, and the line stays blank.
    QString text = progress.total == 0
                       ? QString()
                       : QString::fromUtf8(fill_message(message_text(kTypedProgressMessage),
                                                        simulation_progress_text(progress)));
    // An unchanged text is not set again, which spares the label needless updates at ten polls a
    // second.
    if (progress_->text() != text) progress_->setText(text);
    control(kSimulationStopButton)->setEnabled(progress.typing);
}

SimulationWindow::~SimulationWindow() {
    // Destroyed with the main window without being closed: nothing may go on typing.
    if (!closed_) simulation_panel_closed();
}

QWidget* SimulationWindow::control(int id) const {
    return controls_[id];
}

void SimulationWindow::button_clicked(int id) {
    switch (id) {
        case kSimulationBrowseButton: browse(); break;
        case kSimulationEveryKeyButton:
        case kSimulationEveryLineButton: choose_simulation_refresh(id); break;
        case kSimulationFileButton:
            simulate_text_file(QFile::encodeName(path_->text()).toStdString());
            // Shows the new typing at once and not at the next tick. Stop has no such call; the
            // timer catches up with it.
            refresh_progress();
            break;
        case kSimulationClipboardButton:
            simulate_clipboard(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
            refresh_progress();
            break;
        case kSimulationQuitButton: reject(); break;
        case kSimulationStopButton: stop_simulation_typing(); break;
        default: break;
    }
}

void SimulationWindow::browse() {
    // 0 means a file was chosen and its path now stands in simulation_file_path. Any other result
    // leaves the box as it is.
    if (choose_file(kFileKindText, simulation_file_path) != 0) return;
    path_->setText(path_text(simulation_file_path));
}

void SimulationWindow::simulate_clipboard(const QMimeData* clipboard) {
    type_clipboard(clipboard, this);
}

// Quit calls reject, and QDialog turns Escape and the close box into reject too, so they all end
// here. The closing signal goes out before the panel stops the typing, so its receivers still find
// the window whole.
void SimulationWindow::done(int result) {
    // A second call must not close the panel or emit the signal again.
    if (!closed_) {
        closed_ = true;
        progress_timer_.stop();
        emit closing();
        simulation_panel_closed();
        owner_.enable_command(kCommandSettings, true);
    }
    QDialog::done(result);
    // Deletion waits for the event loop, so a click handler that led here can still return into a
    // living object. Asking more than once does no harm.
    deleteLater();
}
