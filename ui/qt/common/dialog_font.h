// The fonts of the windows: the dialog font their templates are laid out in (8-point MS
// Sans Serif where it is installed) and the fixed-pitch list font (Courier New, 14 pixels
// high). Where those are missing, a present font of the same kind takes their place
// (DejaVu Sans and DejaVu Sans Mono on Debian, else the desktop's own), so that the
// dialog units are measured on the font the windows really show.
#pragma once

#include <QFont>

// The dialog font, of a present family.
QFont dialog_font();

// The fixed-pitch font of the keyboard table, of a present family.
QFont fixed_list_font();

// From now on the windows use font as their dialog font (the default one again with a
// default QFont()). For trying the templates on other fonts.
void use_dialog_font(const QFont& font);
