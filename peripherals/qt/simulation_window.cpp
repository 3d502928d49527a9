/*
 * Builds the keyboard simulation dialog from a table of controls and passes its button clicks on
 * to the simulation panel functions. The constructor makes and places each control, files it under
 * its id and connects the buttons to button_clicked, which chooses the action by id. At most one
 * window is open at a time, held in shell.simulation_window. Opening disables the Settings command
 * and calls simulation_panel_opened; done undoes both, and closed_ makes sure that
 * simulation_panel_closed runs once for each window.
 */
#include "peripherals/qt/simulation_window.h"

#include <QAction>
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

#include "core/host.h"
#include "peripherals/keyboard_simulation.h"
#include "peripherals/simulation_panel.h"
#include "shell/file_kinds.h"
#include "shell/menu_table.h"
#include "shell/qt/dialog_template.h"
#include "shell/qt/dialog_units.h"
#include "shell/qt/main_window.h"
#include "shell/qt/message_boxes.h"
#include "shell/qt/shell_state.h"

namespace {

constexpr int kCaption = 120;

enum class Kind { group, push, edit, label, radio };

using Control = DialogControl<Kind>;

// Each row gives the id, the kind, then x, y, width and height in dialog units; the last number is
// the message shown as text, 0 for none. All controls are children of the window itself, and Qt
// stacks later siblings above earlier ones, so the group box must stay ahead of the button and
// path box that lie inside its frame.
constexpr std::array<Control, 9> kControls = {{
    {kSimulationFileGroup, Kind::group, 5, 3, 335, 37, nullptr, 121},
    {kSimulationBrowseButton, Kind::push, 285, 10, 50, 12, nullptr, 122},
    {kSimulationPathBox, Kind::edit, 10, 25, 325, 10, nullptr, 0},
    {kSimulationExplanation, Kind::label, 15, 45, 325, 30, nullptr, 123},
    {kSimulationEveryKeyButton, Kind::radio, 15, 70, 180, 15, nullptr, 124},
    {kSimulationEveryLineButton, Kind::radio, 205, 70, 125, 15, nullptr, 125},
    {kSimulationQuitButton, Kind::push, 5, 90, 105, 15, nullptr, 127},
    {kSimulationClipboardButton, Kind::push, 120, 90, 105, 15, nullptr, 128},
    {kSimulationFileButton, Kind::push, 235, 90, 105, 15, nullptr, 129},
}};

// The parent owns the new widget. The caller uses the result without a null check, so a new Kind
// needs its own case here.
QWidget* make_control(const Control& control, QWidget* parent) {
    QString text = control.message != 0 ? message(control.message) : QString();
    switch (control.kind) {
        case Kind::group: return new QGroupBox(text, parent);
        case Kind::push: return new QPushButton(text, parent);
        case Kind::radio: return new QRadioButton(text, parent);
        case Kind::label: {
            auto* label = new QLabel(text, parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case Kind::edit: {
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(kSimulationPathLimit);
            return edit;
        }
    }
    return nullptr;
}

// The smallest font a text may be shrunk to, against the window's own.
constexpr double kSmallestFontScale = 0.75;
constexpr double kFontStep = 0.5;

// Whether the control shows its whole text at its size.
bool text_fits(const QWidget& widget) {
    // A label wraps, so its width is fixed and the height decides; the other controls keep their
    // text on one line, where the width decides.
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->heightForWidth(label->width()) <= label->height();
    }
    return widget.sizeHint().width() <= widget.width();
}

// The template's places were made for a narrower font than many desktops use: a text
// that does not fit its place is shown a little smaller rather than cut.
void fit_text(QWidget& widget) {
    QFont font = widget.font();
    if (font.pointSizeF() <= 0) return;  // a font sized in pixels is left as it is
    // The limit comes from the starting size: a 10 point font may go down to 7.5, in five steps.
    // From 9 points the limit is 6.75, so shrinking stops at 7, because another step would give
    // 6.5. A text still too long at that size stays as it is.
    double smallest = font.pointSizeF() * kSmallestFontScale;
    while (!text_fits(widget) && font.pointSizeF() - kFontStep >= smallest) {
        font.setPointSizeF(font.pointSizeF() - kFontStep);
        widget.setFont(font);
    }
}

QString path_text(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

}  // namespace

SimulationWindow::SimulationWindow(MainWindow& owner)
    : QDialog(&owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      owner_(owner) {
    setObjectName(QStringLiteral("zelmorandkeybsimulation"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    DialogUnits units(font());

    // While the window is open the settings stay as they are.
    if (QAction* settings = owner_.command_action(kCommandSettings)) settings->setEnabled(false);

    for (const Control& control : kControls) {
        QWidget* widget = make_control(control, this);
        name_control(*widget, control.id);
        widget->setGeometry(units.rect(control.x, control.y, control.width, control.height));
        controls_[control.id] = widget;
        // This has to follow setGeometry, because the fit is measured against the control's final
        // size.
        if (control.kind == Kind::label || control.kind == Kind::radio) fit_text(*widget);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // The id is copied so that the lambda does not depend on the loop's reference. Push
            // and radio buttons both pass the cast; the group, label and edit box do not.
            int id = control.id;
            connect(button, &QAbstractButton::clicked, this, [this, id] { button_clicked(id); });
        }
    }
    // The lookups from here on need the loop above to have filled controls_.
    path_ = qobject_cast<QLineEdit*>(control(kSimulationPathBox));
    path_->setText(path_text(simulation_file_path));
    qobject_cast<QPushButton*>(control(kSimulationFileButton))->setDefault(true);
    // setChecked emits no clicked signal, so marking the button here does not call
    // choose_simulation_refresh.
    qobject_cast<QRadioButton*>(control(kSimulationEveryLineButton))->setChecked(true);
    simulation_panel_opened();

    setWindowTitle(message(kCaption));
    units.place_window(*this, &owner, 30, 20, 345, 110);
    // Fixes the size that place_window has just set, so the order of the two calls matters.
    setFixedSize(size());
}

SimulationWindow::~SimulationWindow() {
    // Destroyed with the main window without being closed: nothing may go on typing.
    if (!closed_) simulation_panel_closed();
}

// Gives null for an id that is not in the table.
QWidget* SimulationWindow::control(int id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void SimulationWindow::button_clicked(int id) {
    switch (id) {
        case kSimulationBrowseButton: browse(); break;
        case kSimulationEveryKeyButton:
        case kSimulationEveryLineButton: choose_simulation_refresh(id); break;
        case kSimulationFileButton:
            // Takes the path from the edit box, so one typed by hand counts as well as one chosen
            // with the browse button.
            simulate_text_file(QFile::encodeName(path_->text()).toStdString());
            break;
        case kSimulationClipboardButton:
            simulate_clipboard(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
            break;
        case kSimulationQuitButton: reject(); break;
        default: break;
    }
}

void SimulationWindow::browse() {
    // Any result but 0 leaves the path box as it was.
    if (choose_file(kFileKindText, simulation_file_path) != 0) return;
    path_->setText(path_text(simulation_file_path));
}

void SimulationWindow::simulate_clipboard(const QMimeData* clipboard) {
    if (clipboard == nullptr) {
        simulate_clipboard_text({});  // the previous text is released all the same
        show_clipboard_error();
        return;
    }
    // Composed characters, so that a letter and its accent make one byte.
    QString text = clipboard->hasText() ? clipboard->text() : QString();
    // For example, e followed by the combining acute accent U+0301 becomes the single character
    // U+00E9. A clipboard without text passes on an empty string.
    simulate_clipboard_text(text.normalized(QString::NormalizationForm_C).toStdU16String());
}

// The quit button, Escape and the title bar's close button all arrive here through QDialog's
// reject. The closing work is guarded by closed_, so a repeated call does not do it twice.
void SimulationWindow::done(int result) {
    if (!closed_) {
        closed_ = true;
        // Cleared now because the window is deleted later: open_simulation_window can then make a
        // new one without waiting for the deletion.
        if (shell.simulation_window == this) shell.simulation_window = nullptr;
        simulation_panel_closed();
        if (QAction* settings = owner_.command_action(kCommandSettings)) settings->setEnabled(true);
    }
    QDialog::done(result);
    deleteLater();
}

void open_simulation_window(MainWindow& owner) {
    // A second request while the window is open changes nothing.
    if (shell.simulation_window) return;
    auto* window = new SimulationWindow(owner);
    shell.simulation_window = window;
    window->show();
}

SimulationWindow* keyboard_simulation_window() {
    return qobject_cast<SimulationWindow*>(shell.simulation_window.data());
}
