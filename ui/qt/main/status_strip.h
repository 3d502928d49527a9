// The main window's status bar: four parts whose right edges lie at 100, 170 and 430
// pixels, the last one reaching the right border.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <string>

class StatusStrip : public QWidget {
    Q_OBJECT

  public:
    explicit StatusStrip(QWidget* parent = nullptr);

    // Parts 0, 1 and 2.
    void set_texts(const std::array<std::string, 3>& texts);
    // The fourth part: what the machine's speed is, while warp runs it (else empty).
    void set_warp_text(const QString& text);
    QLabel* part(int n) const { return parts_[static_cast<std::size_t>(n)]; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::array<QLabel*, 4> parts_{};
};
