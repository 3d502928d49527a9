// Where the debugger window's template controls go, from the real fonts: the dialog
// font's units for everything but the lists, and the list font's line height and
// character width for the lists, which get whole lines (two for the I/O list) and the
// width their lines need. The groups follow one another down the window, each as high
// as what it holds, so that no control covers another whatever fonts are installed.
#pragma once

#include <QRect>
#include <map>
#include <span>

#include "ui/qt/common/dialog_template.h"

class DialogUnits;

struct ListMetrics {
    int line = 0;        // a line's height
    int frame = 0;       // the list's frame, each side
    int character = 0;   // a character's width
    int scroll_bar = 0;  // the vertical scroll bar's width
    int margin = 0;      // the item text's margin, each side
};

inline constexpr int kPcListRows = 12;
inline constexpr int kMemoryListRows = 8;

struct LeftColumnLayout {
    std::map<int, QRect> places;  // by control id
    int right = 0;                // the column's right edge
    int bottom = 0;               // below its last control
};

// The places of the template's controls (and of the PC list's "go to" row) in pixels.
LeftColumnLayout lay_out_left_column(std::span<const DialogControl> table, const DialogUnits& units,
                                     const ListMetrics& metrics);

// The width a list needs for lines of that many characters.
int list_width(const ListMetrics& metrics, int characters, bool scrolled);
