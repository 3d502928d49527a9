// Dialog units: the windows are laid out in units of the dialog font, a quarter of its
// average character width across and an eighth of its height down, so that they keep
// their proportions whatever font the desktop uses.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const;
    int y(int units) const;
    // A place: its left and top edges and its right and bottom edges each rounded from
    // the units, so that places that touch in units touch in pixels.
    QRect rect(int x, int y, int width, int height) const;
    QSize size(int width, int height) const;

    // Moves and sizes a window to a template's place: position relative to the
    // owner's top-left corner (the screen's when there is no owner).
    void place_window(QWidget& window, QWidget* owner, int x, int y, int width, int height) const;

    // Grow the units, when needed, until the span from one place to another (in units)
    // measures at least that many pixels across (down), as rect places them: a font
    // whose texts need more room than its average letters tell gets larger windows
    // rather than cut texts.
    void fit_across(int from, int to, int pixels);
    void fit_down(int from, int to, int pixels);

  private:
    int base_x_;
    int base_y_;
};
