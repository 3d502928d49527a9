#include "ui/qt/windows/debugger_layout.h"

#include <algorithm>
#include <set>

#include "ui/qt/common/dialog_units.h"
#include "ui/qt/windows/debugger_controls.h"

namespace {

// Characters of the lines: a dump line, and a disassembly line with room for a short
// label in place of its operand.
constexpr int kDumpCharacters = 71;
constexpr int kDisassemblyCharacters = 34;
constexpr int kIoRows = 2;

// The template's own group places, from which its controls keep their offsets.
constexpr QPoint kExecGroupAt{215, 100};
constexpr QPoint kMemoryGroupAt{5, 190};
constexpr int kTemplateListRight = 200;  // the right edge of the template's disassembly lists
constexpr int kTypeLabelOffset = 10;     // from the execution group's left, as "At" is

const std::set<int> kExecGroupMembers = {
    kIdBreakTypeLabel, kIdAtLabel,    kIdBreakAddress, kIdBreakExec,
    kIdBreakRead,      kIdBreakWrite, kIdGo,           kIdNextStep,
    kIdStepOver,       kIdExec,       kIdStop,
};
const std::set<int> kMemorySideMembers = {
    kIdAddressLabel, kIdDumpAddress, kIdValueLabel, kIdPatchValue,
    kIdRefresh,      kIdModify,      kIdLoadBinary,
};

int rows_height(const ListMetrics& metrics, int rows) {
    return rows * metrics.line + 2 * metrics.frame;
}

// Rows enough for at least height pixels of list.
int rows_for(const ListMetrics& metrics, int height) {
    int inside = height - 2 * metrics.frame;
    return metrics.line > 0 ? (inside + metrics.line - 1) / metrics.line : 1;
}

}  // namespace

int list_width(const ListMetrics& metrics, int characters, bool scrolled) {
    return characters * metrics.character + 2 * metrics.frame + 2 * metrics.margin +
           (scrolled ? metrics.scroll_bar : 0);
}

LeftColumnLayout lay_out_left_column(std::span<const DialogControl> table, const DialogUnits& units,
                                     const ListMetrics& metrics) {
    auto x = [&units](int du) { return units.x(du); };
    auto y = [&units](int du) { return units.y(du); };
    LeftColumnLayout layout;
    std::map<int, QRect>& at = layout.places;

    // Widths: the dump lines and the disassembly lines whole, the groups' controls beside.
    const int group_x = x(5);
    const int inside_x = x(10);
    const int pc_width = std::max(x(190), list_width(metrics, kDisassemblyCharacters, true));
    int inner = std::max(x(320), list_width(metrics, kDumpCharacters, true));
    // The execution group (120 wide) beside the PC group, and the memory group's patch
    // controls (130 wide) beside its disassembly list.
    inner = std::max(inner, pc_width + x(135));
    const int group_width = inner + x(10);
    layout.right = group_x + group_width;

    // Register group: the template's places, the group as wide as the others.
    const QRect register_group = units.rect(5, 12, 330, 40);
    at[kIdRegisterGroup] = QRect(group_x, register_group.y(), group_width, register_group.height());

    // I/O group: two whole lines.
    int top = register_group.bottom() + 1 + y(6);
    QRect io_list(inside_x, top + y(10), inner, rows_height(metrics, kIoRows));
    at[kIdIoList] = io_list;
    at[kIdIoGroup] = QRect(group_x, top, group_width, io_list.bottom() + 1 + y(5) - top);

    // PC list with its "go to" row, beside the execution group.
    top = at[kIdIoGroup].bottom() + 1 + y(5);
    const int row_height = y(12);
    const int exec_height = y(85);
    int pc_rows = kPcListRows;
    auto pc_group_height = [&](int rows) {
        return y(10) + rows_height(metrics, rows) + y(3) + row_height + y(4);
    };
    while (pc_group_height(pc_rows) < exec_height) ++pc_rows;
    int band = std::max(pc_group_height(pc_rows), exec_height);
    QRect pc_list(inside_x, top + y(10), pc_width, rows_height(metrics, pc_rows));
    at[kIdPcList] = pc_list;
    at[kIdGoToAddress] = QRect(inside_x, pc_list.bottom() + 1 + y(3), x(70), row_height);
    at[kIdGoTo] =
        QRect(at[kIdGoToAddress].right() + 1 + x(5), at[kIdGoToAddress].y(), x(50), row_height);
    at[kIdPcGroup] = QRect(group_x, top, pc_width + x(10), band);
    const int exec_x = at[kIdPcGroup].right() + 1 + x(10);
    at[kIdExecGroup] = QRect(exec_x, top, layout.right - exec_x, band);

    // Memory group: its disassembly with the patch controls beside it, the dump below.
    top = top + band + y(5);
    int side_height = y(61) - y(10);
    QRect disassembly(
        inside_x, top + y(10), pc_width,
        rows_height(metrics, std::max(kMemoryListRows, rows_for(metrics, side_height))));
    at[kIdMemoryDisassembly] = disassembly;
    QRect dump(inside_x, disassembly.bottom() + 1 + y(4), inner,
               rows_height(metrics, kMemoryListRows));
    at[kIdMemoryDump] = dump;
    at[kIdMemoryGroup] = QRect(group_x, top, group_width, dump.bottom() + 1 + y(5) - top);

    top = at[kIdMemoryGroup].bottom() + 1 + y(2);
    at[kIdHint] = QRect(group_x, top, group_width, y(10));
    layout.bottom = at[kIdHint].bottom() + 1 + y(3);

    // The groups' other controls keep their offsets from their group (the memory side
    // controls from the right edge of the disassembly list), and the register group's
    // their places. Each is converted by its corners, so that controls that touch in the
    // template touch, and never overlap by a rounding.
    auto place = [&](const DialogControl& control, QPoint origin, QPoint template_origin) {
        int left = control.x - template_origin.x();
        int top = control.y - template_origin.y();
        return QRect(origin + QPoint(x(left), y(top)),
                     origin + QPoint(x(left + control.width) - 1, y(top + control.height) - 1));
    };
    for (const DialogControl& control : table) {
        if (kExecGroupMembers.count(control.id) != 0) {
            at[control.id] = place(control, at[kIdExecGroup].topLeft(), kExecGroupAt);
        } else if (kMemorySideMembers.count(control.id) != 0) {
            at[control.id] = place(control, QPoint(disassembly.right() + 1, at[kIdMemoryGroup].y()),
                                   QPoint(kTemplateListRight, kMemoryGroupAt.y()));
        } else if (control.id != 0 && at.count(control.id) == 0) {
            at[control.id] = place(control, QPoint(0, 0), QPoint(0, 0));
        }
    }
    // The break type's label names the boxes beside it: it ends where they begin (the
    // template's place for it runs under them).
    QRect& type_label = at[kIdBreakTypeLabel];
    type_label.setLeft(exec_x + x(kTypeLabelOffset));
    type_label.setRight(at[kIdBreakExec].left() - x(2) - 1);
    return layout;
}
