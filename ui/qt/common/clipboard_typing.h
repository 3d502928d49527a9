// Typing the clipboard into the machine, as the keyboard simulation window's button and
// the main window's paste command do.
#pragma once

class QMimeData;
class QWidget;

// Types the clipboard's plain text; a clipboard that cannot be read (no data at all)
// gets the clipboard error box over owner, one without text types nothing.
void type_clipboard(const QMimeData* clipboard, QWidget* owner);
