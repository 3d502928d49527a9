/*
 * Builds the debugger dialog from tables of controls and ties those controls to a DebugSession and
 * the global machine. The constructor opens the session, makes the controls, connects them, lays
 * them out and then fills them; the order matters because later steps look up in controls_ what
 * earlier ones put there. Push buttons meet in button_clicked, while keys and double-clicks call
 * their commands directly. The fill and show methods copy the state of session, processor and
 * memory back into boxes and lists. Closing, done and the destructor all lead to finish, which
 * ends the session a single time.
 */
#include "ui/qt/windows/debugger_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>
#include <array>
#include <cstdio>

#include "app/extra_settings.h"
#include "app/settings.h"
#include "board/machine_config.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "debugger/clipboard_text.h"
#include "debugger/debugger_addresses.h"
#include "debugger/listings.h"
#include "debugger/memory_views.h"
#include "debugger/register_boxes.h"
#include "ui/qt/common/dialog_template.h"
#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/windows/debug_list.h"
#include "ui/qt/windows/debugger_layout.h"
#include "ui/qt/windows/history_view.h"

namespace {

// Distance between the tab stops of the I/O and dump lists, in dialog units; the other
// lists keep the list boxes' usual stops.
constexpr int kDumpTabStop = 10;
constexpr int kUsualTabStop = 32;

// The window's template, in its order (which is also the order of Tab).
constexpr std::array<DialogControl, 44> kControls = {{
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
}};

// Under the PC list: show it from an address or a label. Placed by the layout.
constexpr std::array<DialogControl, 2> kGoToControls = {{
    {kIdGoToAddress, ControlKind::edit, 10, 0, 70, 12, nullptr, 0},
    {kIdGoTo, ControlKind::push, 85, 0, 50, 12, nullptr, kDebuggerGoToMessage},
}};

// The controls beside the template: placed by Qt's layouts, so their sizes are unused.
// The run group's buttons go two to a row in this order; more can follow.
constexpr std::array<DialogControl, 11> kRunControls = {{
    {kIdRunGroup, ControlKind::group, 0, 0, 0, 0, nullptr, 0},
    {kIdRunState, ControlKind::label, 0, 0, 0, 0, nullptr, 0},
    {kIdRunCounts, ControlKind::label, 0, 0, 0, 0, nullptr, 0},
    {kIdRunGo, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerGoMessage},
    {kIdRunStop, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerStopMessage},
    {kIdRunStep, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerStepMessage},
    {kIdRunStepOver, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerStepOverMessage},
    {kIdRunStepOut, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerStepOutMessage},
    {kIdRunToCursor, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerRunToCursorMessage},
    {kIdStepBack, ControlKind::push, 0, 0, 0, 0, nullptr, kStepBackLabel},
    {kIdRunBack, ControlKind::push, 0, 0, 0, 0, nullptr, kRunBackLabel},
}};
// Index in kRunControls of the first push button: the group and its two labels come before it. An
// entry put in ahead of the buttons has to move this number too, or build_right_column would place
// a label among the buttons.
constexpr int kFirstRunButton = 3;

// The keys of the run commands, said in the buttons' tips (and in the help).
struct RunKey {
    int id;
    // Only the text of the tip. The key itself is bound in add_shortcuts, so a changed key has to
    // be changed in both places.
    const char* key;
};
// F9 is bound in add_shortcuts but has no entry here, because no run button stands for it. An id
// listed here must have a control, since its tip is set without a null check.
constexpr RunKey kRunKeys[] = {
    {kIdRunGo, "F5"},          {kIdRunStop, "Shift+F5"},      {kIdRunStep, "F11"},
    {kIdRunStepOver, "F10"},   {kIdRunStepOut, "Shift+F11"},  {kIdRunToCursor, "Ctrl+F10"},
    {kIdStepBack, "Ctrl+F11"}, {kIdRunBack, "Ctrl+Shift+F5"},
};

// The order here is the order of creation; the places come from kBreakpointCells. The four radio
// buttons end up with the page as their common parent, which is what makes Qt treat them as one
// exclusive choice, apart from the run mode radios of the template.
constexpr std::array<DialogControl, 14> kBreakpointPage = {{
    {kIdBreakpointList, ControlKind::list, 0, 0, 0, 0, nullptr, 0, kScrolled},
    {kIdBreakpointAddressLabel, ControlKind::label, 0, 0, 0, 0, nullptr, kDebuggerAddressMessage},
    {kIdBreakpointAddress, ControlKind::edit, 0, 0, 0, 0, nullptr, 0},
    {kIdBreakpointExec, ControlKind::radio, 0, 0, 0, 0, "Exec", 0},
    {kIdBreakpointRead, ControlKind::radio, 0, 0, 0, 0, "Read", 0},
    {kIdBreakpointWrite, ControlKind::radio, 0, 0, 0, 0, "Write", 0},
    {kIdBreakpointAccess, ControlKind::radio, 0, 0, 0, 0, "R/W", 0},
    {kIdConditionLabel, ControlKind::label, 0, 0, 0, 0, nullptr, kDebuggerConditionMessage},
    {kIdCondition, ControlKind::edit, 0, 0, 0, 0, nullptr, 0},
    {kIdStopHitLabel, ControlKind::label, 0, 0, 0, 0, nullptr, kDebuggerStopHitMessage},
    {kIdStopHit, ControlKind::edit, 0, 0, 0, 0, nullptr, 0},
    {kIdAddBreakpoint, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerAddMessage},
    {kIdRemoveBreakpoint, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerRemoveMessage},
    {kIdToggleBreakpoint, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerEnableMessage},
}};

constexpr std::array<DialogControl, 1> kHistoryPage = {{
    {kIdHistoryList, ControlKind::list, 0, 0, 0, 0, nullptr, 0, kScrolled},
}};

constexpr std::array<DialogControl, 1> kStackPage = {{
    {kIdStackList, ControlKind::list, 0, 0, 0, 0, nullptr, 0, kScrolled},
}};

constexpr std::array<DialogControl, 9> kMemoryPage = {{
    {kIdBytesLabel, ControlKind::label, 0, 0, 0, 0, nullptr, kDebuggerBytesMessage},
    {kIdBytes, ControlKind::edit, 0, 0, 0, 0, nullptr, 0},
    {kIdEndLabel, ControlKind::label, 0, 0, 0, 0, nullptr, kDebuggerEndMessage},
    {kIdEnd, ControlKind::edit, 0, 0, 0, 0, nullptr, 0},
    {kIdSearch, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerSearchMessage},
    {kIdWriteBytes, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerWriteBytesMessage},
    {kIdFill, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerFillMessage},
    {kIdSaveRange, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerSaveMessage},
    {kIdMemoryResult, ControlKind::label, 0, 0, 0, 0, nullptr, 0, kWrapped},
}};

constexpr std::array<DialogControl, 5> kSymbolsPage = {{
    {kIdLoadSymbols, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerLoadSymbolsMessage},
    {kIdForgetSymbols, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerForgetSymbolsMessage},
    {kIdSymbolFiles, ControlKind::list, 0, 0, 0, 0, nullptr, 0, kScrolled},
    {kIdTrace, ControlKind::push, 0, 0, 0, 0, nullptr, kDebuggerTraceMessage},
    {kIdTraceState, ControlKind::label, 0, 0, 0, 0, nullptr, 0, kWrapped},
}};

// Where each control of a page goes in its grid: row, column and the columns it spans.
// A row holding a list takes the height left.
struct Cell {
    // Must name a control of the same page: the widget found for it is used without a null check.
    int id;
    int row, column, span;
};

// Four columns, so that the four kinds of breakpoint fit side by side in row 2. A control of the
// page left out here would get no place in the grid and would not enter controls_, so control()
// could not find it.
constexpr Cell kBreakpointCells[] = {
    {kIdBreakpointList, 0, 0, 4},    {kIdBreakpointAddressLabel, 1, 0, 1},
    {kIdBreakpointAddress, 1, 1, 3}, {kIdBreakpointExec, 2, 0, 1},
    {kIdBreakpointRead, 2, 1, 1},    {kIdBreakpointWrite, 2, 2, 1},
    {kIdBreakpointAccess, 2, 3, 1},  {kIdConditionLabel, 3, 0, 1},
    {kIdCondition, 3, 1, 1},         {kIdStopHitLabel, 3, 2, 1},
    {kIdStopHit, 3, 3, 1},           {kIdAddBreakpoint, 4, 0, 1},
    {kIdRemoveBreakpoint, 4, 1, 1},  {kIdToggleBreakpoint, 4, 2, 2},
};
constexpr Cell kHistoryCells[] = {{kIdHistoryList, 0, 0, 4}};
constexpr Cell kStackCells[] = {{kIdStackList, 0, 0, 4}};
// No list among these, so build_right_column gives the spare height to an empty row below them.
constexpr Cell kMemoryCells[] = {
    {kIdBytesLabel, 0, 0, 1}, {kIdBytes, 0, 1, 3},     {kIdEndLabel, 1, 0, 1},
    {kIdEnd, 1, 1, 1},        {kIdSearch, 2, 0, 2},    {kIdWriteBytes, 2, 2, 2},
    {kIdFill, 3, 0, 2},       {kIdSaveRange, 3, 2, 2}, {kIdMemoryResult, 4, 0, 4},
};
constexpr Cell kSymbolCells[] = {
    {kIdLoadSymbols, 0, 0, 2}, {kIdForgetSymbols, 0, 2, 2}, {kIdSymbolFiles, 1, 0, 4},
    {kIdTrace, 2, 0, 2},       {kIdTraceState, 3, 0, 4},
};

// The pages and their titles, in tab order.
struct Page {
    // Both spans only refer to the constexpr arrays above, which last as long as the program; a
    // temporary array would leave them dangling.
    std::span<const DialogControl> controls;
    std::span<const Cell> cells;
    // A message number, not a text: the tab gets its words in set_debugger_texts, in the language
    // then in force.
    int title;
};
// The index in this table is also the index of the tab, and set_debugger_texts relies on that when
// it names the tabs. A page is added by an entry here, with its controls and cells.
const Page kPages[] = {
    {kBreakpointPage, kBreakpointCells, kDebuggerBreakpointsPage},
    {kHistoryPage, kHistoryCells, kDebuggerHistoryPage},
    {kStackPage, kStackCells, kDebuggerStackPage},
    {kMemoryPage, kMemoryCells, kDebuggerMemoryPage},
    {kSymbolsPage, kSymbolCells, kDebuggerSymbolsPage},
};

// Lines of the history list's widest entry (a trace line), for the pages' width.
constexpr int kHistoryCharacters = 64;
// In dialog units, turned into pixels in lay_out.
constexpr int kLeftColumnGap = 8;

// The boxes show and take their text in capitals, whatever is typed into them.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Accepts whatever is typed and only rewrites it, so "1c0f" becomes "1C0F" and a label such as
    // "print" becomes "PRINT". Whether the text makes sense as a number or label is left to the
    // code that reads the box.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// Four hexadecimal digits with leading zeros, from the low 16 bits: 0x2F gives "002f", 0x1234A
// gives "234a" and -1 gives "ffff". The mask keeps the text at four digits, well within the
// buffer. The letters are small here; set_box turns them into capitals.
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
    // Qt deletes the window once it has closed, so it has to be created with new, and a pointer
    // kept elsewhere is no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The window does not count as open yet, so this pause takes effect.
    debug_session_open(session_);
    // A static function with the window as its context, since on_stop takes a plain function. The
    // session therefore holds a bare pointer to this window until finish clears on_stop.
    session_.run.on_stop = &DebuggerWindow::run_stopped;
    session_.run.stop_context = this;
    reload_symbols();

    DialogUnits units(font());
    // Makes the lists of the template. The I/O list and the memory dump get the narrow tab stops
    // and the dump kind of lines, the others the usual stops; the scroll bar follows the kScrolled
    // style of the table entry. It holds units by reference, so it must not outlive this
    // constructor.
    auto make_list = [this, &units](const DialogControl& control, const QRect& place) -> QWidget* {
        bool dump = control.id == kIdIoList || control.id == kIdMemoryDump;
        auto* made = new DebugList(this, units.x(dump ? kDumpTabStop : kUsualTabStop),
                                   (control.style & kScrolled) != 0,
                                   dump ? DebugList::Lines::dump : DebugList::Lines::plain);
        made->place(place);
        return made;
    };
    // controls_ is assigned here as a whole, so anything added to it earlier would be lost: the
    // go-to boxes and the right column have to come after.
    controls_ = build_controls(*this, kControls, units, make_list);
    DialogControls go_to = build_controls(*this, kGoToControls, units);
    for (const auto& [id, widget] : go_to.all()) controls_.add(id, widget);
    build_right_column(units);
    // Walks through controls_, so it has to run once the template, the go-to boxes and the pages
    // are all in there; a control added later would stay without its validator, click or copy key.
    connect_controls();
    add_shortcuts();
    lay_out(units, owner);

    // Sets the pace only; the timer is not started here, since nothing runs when the window opens.
    follow_timer_.setInterval(kTickMilliseconds);
    connect(&follow_timer_, &QTimer::timeout, this, &DebuggerWindow::follow_run);

    // From here on the controls get their contents. The listings come after the registers and
    // start at offset 0, the same state the confirm button brings back.
    set_debugger_texts();
    show_registers();
    fill_disassembly_list(0);
    show_break_settings();
    fill_memory_views();
    fill_breakpoint_list();
    fill_stack_list();
    fill_symbol_files();
    show_trace_state();
    show_run_state();
}

DebuggerWindow::~DebuggerWindow() {
    // Covers a window deleted without being closed, for instance together with its owner. After a
    // normal close finished_ is already set and this does nothing.
    finish();
}

// Makes the run group and the tab pages inside one container widget, which lay_out later finds by
// its object name and places as a whole. Within the container Qt's layouts do the placing. Every
// control made here also goes into controls_, so the rest of the class finds it by id like those
// of the template.
void DebuggerWindow::build_right_column(const DialogUnits& units) {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("debugger_pages"));
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);

    DialogControls run = build_controls(*column, kRunControls, units);
    auto* group = qobject_cast<QGroupBox*>(run[kIdRunGroup]);
    auto* grid = new QGridLayout(group);
    grid->addWidget(run[kIdRunState], 0, 0, 1, 2);
    grid->addWidget(run[kIdRunCounts], 1, 0, 1, 2);
    // Two buttons to a row, below the two label rows. The first button (i = 3) has n = 0 and goes
    // to row 2, column 0; the fourth (i = 6) has n = 3 and goes to row 3, column 1; the eighth
    // ends in row 5, column 1.
    for (std::size_t i = kFirstRunButton; i < kRunControls.size(); ++i) {
        int n = static_cast<int>(i) - kFirstRunButton;
        QWidget* button = run[kRunControls[i].id];
        // build_controls made the buttons as children of the column. They have to belong to the
        // group, because a layout can only place children of the widget it is set on.
        button->setParent(group);
        grid->addWidget(button, 2 + n / 2, n % 2);
    }
    for (QWidget* label : {run[kIdRunState], run[kIdRunCounts]}) label->setParent(group);
    stack->addWidget(group);

    pages_ = new QTabWidget(column);
    name_control(*pages_, kIdPages);
    // Makes the lists of the pages. They start without a parent and without a place, since the
    // loop below gives them to their page and the grid sizes them. The history list is a view of
    // its own kind, so it is also kept in history_, where connect_controls and the copy commands
    // reach it by its type.
    auto make_list = [this, &units](const DialogControl& control, const QRect&) -> QWidget* {
        if (control.id == kIdHistoryList) {
            history_ = new HistoryView(nullptr, session_.run.history, session_.symbols);
            return history_;
        }
        return new DebugList(nullptr, units.x(kUsualTabStop), true);
    };
    for (const Page& page : kPages) {
        auto* widget = new QWidget(pages_);
        DialogControls made = build_controls(*widget, page.controls, units, make_list);
        auto* grid_of_page = new QGridLayout(widget);
        bool has_list = false;
        for (const Cell& cell : page.cells) {
            QWidget* item = made[cell.id];
            item->setParent(widget);
            grid_of_page->addWidget(item, cell.row, cell.column, 1, cell.span);
            // A list's row gets all the stretch, so the buttons and boxes around it keep their
            // natural height.
            if (qobject_cast<QAbstractItemView*>(item) != nullptr) {
                grid_of_page->setRowStretch(cell.row, 1);
                has_list = true;
            }
            controls_.add(cell.id, item);
        }
        // Without a list the first row past the last one takes the spare height, which pushes the
        // controls to the top. On the memory page rows 0 to 4 are in use, rowCount() is 5, and so
        // the empty row 5 stretches.
        if (!has_list) grid_of_page->setRowStretch(grid_of_page->rowCount(), 1);
        // The title stays empty until set_debugger_texts, which also renames the tabs when the
        // language changes.
        pages_->addTab(widget, QString());
    }
    for (const auto& [id, widget] : run.all()) controls_.add(id, widget);
    stack->addWidget(pages_, 1);
    controls_.add(kIdPages, pages_);
    // An exclusive set of radio buttons starts with none chosen, so one is checked here to give a
    // new breakpoint a kind from the start.
    qobject_cast<QRadioButton*>(control(kIdBreakpointExec))->setChecked(true);
    // A new breakpoint stops at its first hit unless the user enters another count.
    box(kIdStopHit)->setText(QStringLiteral("1"));
}

// Sizes the window from the font and the style: first the left column from the template, then the
// right column beside it, then the window around both. The size is fixed at the end, so whatever
// affects it has to be in place before this runs.
void DebuggerWindow::lay_out(const DialogUnits& units, QWidget* owner) {
    // The PC list stands for all lists here: its font, frame and scroll bar width give the
    // measures for the left column and for the width of a history line.
    auto* sample = list(kIdPcList);
    ListMetrics metrics;
    metrics.line = sample->line_height();
    metrics.frame = sample->frameWidth();
    metrics.character = QFontMetrics(sample->font()).horizontalAdvance(QLatin1Char('0'));
    metrics.scroll_bar = sample->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sample);
    // The space Qt's item views leave beside an item's text: the focus frame margin and one pixel
    // more.
    metrics.margin =
        sample->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, sample) + 1;

    LeftColumnLayout left = lay_out_left_column(kControls, units, metrics);
    for (const auto& [id, place] : left.places) {
        if (QWidget* widget = control(id)) widget->setGeometry(place);
    }
    // Boxes added under the PC list are as high as the style wants them.
    for (int id : {kIdGoToAddress, kIdGoTo}) {
        QRect place = left.places[id];
        // Only ever makes the box higher than planned, so a style with low boxes keeps the height
        // from the layout.
        place.setHeight(std::max(place.height(), control(id)->sizeHint().height()));
        control(id)->setGeometry(place);
    }
    // A text too wide for the template's place (a wide font) is shown a little smaller;
    // the hint line, still too long, takes the lines it needs.
    for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))
            fit_text(*widget);
    }
    auto* hint = qobject_cast<QLabel*>(control(kIdHint));
    // Still too wide after fit_text, so the line is wrapped at the same width and grows downwards.
    if (hint->sizeHint().width() > hint->width()) {
        hint->setWordWrap(true);
        QRect place = hint->geometry();
        place.setHeight(std::max(place.height(), hint->heightForWidth(place.width())));
        hint->setGeometry(place);
        // The window has to grow with the hint. QRect::bottom() is the last row inside the
        // rectangle, so a hint at y = 600 and 30 high has bottom() 629, and the + 1 gives 630, the
        // first free row; the margin of 3 units comes on top.
        left.bottom = place.bottom() + 1 + units.y(3);
    }

    // The pages beside, as wide as a history line and as high as the left column.
    QWidget* column = findChild<QWidget*>(QStringLiteral("debugger_pages"));
    int x = left.right + units.x(kLeftColumnGap);
    // Level with the register group, so both columns start at the same height.
    int top = left.places[kIdRegisterGroup].y();
    int width = std::max({units.x(200), list_width(metrics, kHistoryCharacters, true) + units.x(12),
                          column->minimumSizeHint().width(), pages_->tabBar()->sizeHint().width()});
    // left.bottom includes the margin of 3 units below the column, which is taken off here and
    // added again in the window's size. The container never gets less than its contents need, even
    // if it then reaches below the left column.
    int height = std::max(left.bottom - units.y(3) - top, column->minimumSizeHint().height());
    column->setGeometry(x, top, width, height);

    // The lower of the two columns decides the height. When the right one was sized from the left,
    // both terms are equal.
    QSize size(x + width + units.x(5), std::max(left.bottom, top + height + units.y(3)));
    resize(size);
    setFixedSize(size);
    // A top-level window is moved in screen coordinates, so the owner's corner is converted first;
    // without an owner the window goes near the origin of the screen.
    QPoint origin = owner != nullptr ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    move(origin + QPoint(units.x(10), units.y(5)));
}

// Wires controls by their type rather than one by one: line edits get the capitals, push buttons
// report their id to button_clicked, lists get their copy commands. Radio buttons and check boxes
// fall through on purpose of the casts, as they are neither; the three break type boxes are
// connected further down.
void DebuggerWindow::connect_controls() {
    for (const auto& [id, widget] : controls_.all()) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // The edit is the validator's parent and deletes it; setValidator alone does not take
            // ownership.
            edit->setValidator(new UpperCaseValidator(edit));
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // The id is copied into the lambda, since the loop variable is gone by the time of a
            // click.
            connect(button, &QPushButton::clicked, this, [this, id = id] { button_clicked(id); });
        } else if (auto* debug_list = qobject_cast<DebugList*>(widget)) {
            // Double-click copies with a question, as the template's lists do (except the
            // I/O list); Ctrl+C copies any list's selection at once.
            if (id != kIdIoList && id != kIdBreakpointList && id != kIdSymbolFiles) {
                connect(debug_list, &QListWidget::itemDoubleClicked, this,
                        [this, debug_list] { copy_list_selection(debug_list); });
            }
            auto* copy = new QShortcut(QKeySequence::Copy, debug_list);
            // Limits the key to the list that has the focus. With the wider default context the
            // copy keys of the various lists would compete, and Qt reports such a key as ambiguous
            // instead of activating one of them.
            copy->setContext(Qt::WidgetShortcut);
            connect(copy, &QShortcut::activated, this,
                    [this, debug_list] { copy_lines(debug_list->selected_lines(), false); });
        }
    }
    // The history view gets the same two ways to copy, connected here through its own pointer: a
    // double-click asks first, Ctrl+C does not.
    connect(history_, &QAbstractItemView::doubleClicked, this,
            [this] { copy_lines(history_->selected_lines(), true); });
    auto* copy = new QShortcut(QKeySequence::Copy, history_);
    copy->setContext(Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this,
            [this] { copy_lines(history_->selected_lines(), false); });

    // The first entry of the breakpoints follows its boxes at once, during a run too.
    for (int id : {kIdBreakExec, kIdBreakRead, kIdBreakWrite}) {
        connect(qobject_cast<QCheckBox*>(control(id)), &QCheckBox::toggled, this, [this] {
            // All three boxes are read again whichever one changed, so the session's entry always
            // matches what the window shows.
            session_.run.first_entry_types = {checked(kIdBreakExec), checked(kIdBreakRead),
                                              checked(kIdBreakWrite)};
            fill_breakpoint_list();
        });
    }
    // textEdited comes only from typing, not from setText, so set_box can fill the break address
    // without setting off this refresh.
    connect(box(kIdBreakAddress), &QLineEdit::textEdited, this, [this] { fill_breakpoint_list(); });
    connect(box(kIdGoToAddress), &QLineEdit::returnPressed, this, [this] { go_to_clicked(); });
}

// Binds the keys for the whole window, whichever control has the focus, and puts the key of each
// run button into its tip.
void DebuggerWindow::add_shortcuts() {
    struct Key {
        QKeySequence keys;
        // A command without arguments, so that it can be connected straight to the shortcut's
        // activated signal.
        void (DebuggerWindow::*command)();
    };
    const Key keys[] = {
        {QKeySequence(Qt::Key_F5), &DebuggerWindow::go},
        {QKeySequence(Qt::SHIFT | Qt::Key_F5), &DebuggerWindow::stop},
        {QKeySequence(Qt::Key_F11), &DebuggerWindow::step},
        {QKeySequence(Qt::Key_F10), &DebuggerWindow::step_over},
        {QKeySequence(Qt::SHIFT | Qt::Key_F11), &DebuggerWindow::step_out},
        {QKeySequence(Qt::CTRL | Qt::Key_F10), &DebuggerWindow::run_to_cursor},
        {QKeySequence(Qt::Key_F9), &DebuggerWindow::toggle_breakpoint_at_cursor},
        {QKeySequence(Qt::CTRL | Qt::Key_F11), &DebuggerWindow::step_back_clicked},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), &DebuggerWindow::run_back_clicked},
    };
    for (const Key& key : keys) {
        auto* shortcut = new QShortcut(key.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, key.command);
    }
    for (const RunKey& key : kRunKeys) control(key.id)->setToolTip(QString::fromLatin1(key.key));
}

QWidget* DebuggerWindow::control(int id) const {
    return controls_[id];
}

// Null when the id belongs to something other than a line edit. The callers here use the result
// unchecked, so they must pass the id of an edit; list() has the same rule for DebugList.
QLineEdit* DebuggerWindow::box(int id) const {
    return qobject_cast<QLineEdit*>(control(id));
}

DebugList* DebuggerWindow::list(int id) const {
    return qobject_cast<DebugList*>(control(id));
}

// Capitals are applied here as well, so texts from the program look like typed ones: "00ff" is
// shown as "00FF".
void DebuggerWindow::set_box(int id, const std::string& text) {
    box(id)->setText(QString::fromLatin1(text.data(), qsizetype(text.size())).toUpper());
}

// Characters outside Latin-1 cannot be kept and are replaced in the conversion, so a label
// containing them will not be matched as typed.
std::string DebuggerWindow::box_text(int id) const {
    return box(id)->text().toLatin1().toStdString();
}

bool DebuggerWindow::checked(int id) const {
    // The cast to the common base class lets this serve check boxes and radio buttons alike.
    return qobject_cast<QAbstractButton*>(control(id))->isChecked();
}

// Can be called again at any time to switch the language, since it only sets texts and leaves
// boxes, lists and sizes as they are.
void DebuggerWindow::set_debugger_texts() {
    setWindowTitle(message(kDebuggerCaption));
    set_template_texts(controls_, kControls);
    set_template_texts(controls_, kGoToControls);
    set_template_texts(controls_, kRunControls);
    // Tab i belongs to kPages[i], because build_right_column added the tabs in the order of that
    // table.
    for (int i = 0; i < pages_->count(); ++i) {
        const Page& page = kPages[i];
        set_template_texts(controls_, page.controls);
        pages_->setTabText(i, message(page.title));
    }
}

void DebuggerWindow::show_registers() {
    show_register_boxes();
    fill_io_list();
}

// Apart from show_registers so that the boxes can be refreshed without rebuilding the I/O list.
// Whatever was typed and not confirmed is overwritten by the processor's values.
void DebuggerWindow::show_register_boxes() {
    RegisterTexts texts = register_texts(machine.cpu);
    set_box(kIdX, texts.x);
    set_box(kIdSp, texts.sp);
    set_box(kIdPc, texts.pc);
    set_box(kIdA, texts.a);
    set_box(kIdB, texts.b);
    set_box(kIdCc, texts.cc);
    set_box(kIdFlags, flag_digits(machine.cpu.cc));
}

// Takes the box texts into the processor. All texts are read before anything is stored, and the
// three word registers are set last, so the reading that knows labels is the one that remains. The
// casts keep 16 bits.
void DebuggerWindow::store_registers() {
    RegisterTexts texts;
    texts.x = box_text(kIdX);
    texts.sp = box_text(kIdSp);
    texts.pc = box_text(kIdPc);
    texts.a = box_text(kIdA);
    texts.b = box_text(kIdB);
    texts.cc = box_text(kIdCc);
    store_register_texts(texts, machine.cpu);
    // The word boxes take labels too ("PRINT" in the PC box); other texts read as before.
    machine.cpu.x = static_cast<std::uint16_t>(read_address_box(texts.x, session_.symbols, 4));
    machine.cpu.sp = static_cast<std::uint16_t>(read_address_box(texts.sp, session_.symbols, 4));
    machine.cpu.pc = static_cast<std::uint16_t>(read_address_box(texts.pc, session_.symbols, 4));
}

void DebuggerWindow::fill_io_list() {
    std::array<std::string, kIoListLines> lines = io_list_lines();
    list(kIdIoList)->set_lines({lines.begin(), lines.end()});
}

// Lists the instructions around PC, with offset handed on to fill_pc_listing, and selects the row
// it names. pc_addresses_ has to be replaced together with the lines, before the marks are set,
// because row and address are matched by index alone.
void DebuggerWindow::fill_disassembly_list(int offset) {
    PcListing listing = fill_pc_listing(session_, offset);
    DebugList* pc_list = list(kIdPcList);
    pc_list->set_lines(listing.lines);
    pc_list->setCurrentRow(listing.first_row);
    pc_addresses_ = listing.addresses;
    mark_breakpoints();
}

void DebuggerWindow::show_break_settings() {
    set_box(kIdBreakAddress, word_text(debugger_addresses.break_address));
    // The order of these three calls does not matter. Qt ignores setChecked(false) on the chosen
    // button of an exclusive set, so going from go to step_over leaves go checked until the last
    // call checks its own button, which clears the other.
    qobject_cast<QRadioButton*>(control(kIdGo))->setChecked(session_.run_mode == RunMode::go);
    qobject_cast<QRadioButton*>(control(kIdNextStep))
        ->setChecked(session_.run_mode == RunMode::next_step);
    qobject_cast<QRadioButton*>(control(kIdStepOver))
        ->setChecked(session_.run_mode == RunMode::step_over);
    // The first entry of the breakpoint list shows the break address, so it has to follow the box
    // just set.
    fill_breakpoint_list();
}

// Fills the address, the value, the disassembly and the dump from one MemoryViews result, so the
// four agree with each other. The address boxes lose a typed label here and show what memory_views
// returned.
void DebuggerWindow::fill_memory_views() {
    MemoryViews views = memory_views(&session_.symbols);
    set_box(kIdPatchValue, views.value_text);
    set_box(kIdDumpAddress, views.address_text);
    list(kIdMemoryDisassembly)->set_lines(views.disassembly);
    list(kIdMemoryDump)->set_lines(views.dump);
    memory_addresses_ = views.disassembly_addresses;
    mark_breakpoints();
}

// The one place where push buttons arrive. A new button needs a case here; an id without one does
// nothing.
void DebuggerWindow::button_clicked(int id) {
    // What the window reads of memory during a run must not look like the processor's
    // touch of the break address.
    WatchStateKeeper keep(running());
    switch (id) {
        // Storing is followed by showing, so the boxes display what the processor really holds,
        // and PC may have changed, so its listing is built again.
        case kIdConfirmRegisters:
            store_registers();
            show_registers();
            fill_disassembly_list(0);
            break;
        // Nothing is stored: reading the processor again is enough to drop what was typed.
        case kIdCancelRegisters: show_registers(); break;
        case kIdExec: exec_clicked(); break;
        case kIdStop: stop(); break;
        case kIdRefresh:
            debugger_addresses.dump_address =
                read_address_box(box_text(kIdDumpAddress), session_.symbols, 4);
            fill_memory_views();
            break;
        // modify_memory gets the address as text, so a label is first turned into digits in the
        // box: with PRINT at 0x1C00 the box changes to "1C00" before it is read again. The views
        // are then rebuilt to show the memory as it is.
        case kIdModify:
            set_box(kIdDumpAddress,
                    word_text(read_address_box(box_text(kIdDumpAddress), session_.symbols, 4)));
            modify_memory(box_text(kIdDumpAddress), box_text(kIdPatchValue));
            fill_memory_views();
            break;
        case kIdLoadBinary: load_binary(); break;
        case kIdGoTo: go_to_clicked(); break;
        case kIdRunGo: go(); break;
        case kIdRunStop: stop(); break;
        case kIdRunStep: step(); break;
        case kIdRunStepOver: step_over(); break;
        case kIdRunStepOut: step_out(); break;
        case kIdRunToCursor: run_to_cursor(); break;
        case kIdStepBack: step_back_clicked(); break;
        case kIdRunBack: run_back_clicked(); break;
        case kIdAddBreakpoint: add_breakpoint_clicked(); break;
        case kIdRemoveBreakpoint: remove_breakpoints_clicked(); break;
        case kIdToggleBreakpoint: toggle_breakpoints_clicked(); break;
        // These four share the boxes of the memory page, so one method handles them and tells them
        // apart by the id.
        case kIdSearch:
        case kIdWriteBytes:
        case kIdFill:
        case kIdSaveRange: memory_tool_clicked(id); break;
        case kIdLoadSymbols: load_symbols_clicked(); break;
        case kIdForgetSymbols: forget_symbols_clicked(); break;
        case kIdTrace: trace_clicked(); break;
        default: break;
    }
}

// The views are rebuilt whether or not a file was read, as this costs little and needs no result
// from the loading.
void DebuggerWindow::load_binary() {
    load_binary_file();
    fill_memory_views();
}

void DebuggerWindow::copy_list_selection(DebugList* source) {
    copy_lines(source->selected_lines(), true);
}

// Puts the lines on the clipboard as one text. With ask set, any answer to the question other than
// 1 leaves the clipboard untouched.
void DebuggerWindow::copy_lines(const std::vector<std::string>& lines, bool ask) {
    if (ask && ask_confirmation(kCopyQuestion, this) != 1) return;
    QString text = QString::fromLatin1(clipboard_text(lines));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // A desktop without a clipboard keeps nothing: the copy is then reported as failed
    // rather than passed over in silence.
    if (clipboard->text() != text) {
        run_box(QMessageBox::NoIcon, QStringLiteral("Error"),
                QStringLiteral("OpenClipboard failed"), QMessageBox::Ok, false);
    }
}

// finish comes before the base class, which may go on to call done and, with WA_DeleteOnClose,
// have the window deleted.
void DebuggerWindow::closeEvent(QCloseEvent* event) {
    finish();
    QDialog::closeEvent(event);
}

void DebuggerWindow::done(int result) {
    finish();
    QDialog::done(result);
}

// Ends the session in an order that matters. The timer and on_stop go first, so neither calls into
// a window on its way out; then the owner hears that the window is no longer open; only then is
// the session closed, as the constructor opened it before the window counted as open.
void DebuggerWindow::finish() {
    if (finished_) return;
    // Set before the signal goes out, so a slot that closes the window in reply comes back here
    // without effect.
    finished_ = true;
    follow_timer_.stop();
    session_.run.on_stop = nullptr;
    emit closing();  // the window no longer counts as open: the pause found comes back
    debug_session_close(session_);
}
