// The help window: a resizable list showing the general help in the current language
// or the keyboard table in a fixed-pitch font. Only its close box closes it.
#pragma once

#include <QWidget>

class QListWidget;

class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    // mode 0: general help, 1: keyboard table.
    HelpWindow(QWidget* owner, int mode);

    QListWidget* list() const { return list_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QListWidget* list_;
};
