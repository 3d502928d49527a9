// The picture area of the main window: shows the frame as it was last presented,
// stretched to the widget (each frame row twice at 100 %, 560 x 432).
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class FrameView : public QWidget {
    Q_OBJECT

  public:
    explicit FrameView(QWidget* parent = nullptr);

    // Takes a copy of the frame buffer and repaints with it, unless input is waiting to
    // be handled: input keeps priority, and a later call presents.
    void present();

    // The frame as last presented, 560 x 216.
    const QImage& shown_frame() const { return shown_; }

    // Text that the host's input method composed (a dead key with its next key) goes to
    // receiver; without one, input methods are off and every key comes as a key event.
    void set_text_receiver(std::function<void(const QString&)> receiver);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    QImage shown_;
    std::function<void(const QString&)> text_receiver_;
};

// True while key or mouse input has arrived that is not handled yet. Set by an
// application-wide event filter; cleared by input_handled, or once the event loop gets
// back to its queue (input that nobody handles).
bool input_waiting();

// The window that takes the keys calls this as it starts to handle one, so that what
// the key does (a cleared screen) is presented at once.
void input_handled();
