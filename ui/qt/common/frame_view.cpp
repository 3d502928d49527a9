#include "ui/qt/common/frame_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTimer>
#include <cstring>
#include <utility>

#include "devices/frame_buffer.h"

namespace {

// Watches every event the application delivers for key and mouse input. The flag it
// sets is cleared by a zero-delay timer, which fires only after the events already
// queued have been handled.
class InputWatch : public QObject {
  public:
    bool waiting = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                if (!waiting) {
                    waiting = true;
                    QTimer::singleShot(0, this, [this] { waiting = false; });
                }
                break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }
};

InputWatch* input_watch() {
    static InputWatch* watch = [] {
        auto* created = new InputWatch;
        created->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(created);
        return created;
    }();
    return watch;
}

}  // namespace

bool input_waiting() {
    return input_watch()->waiting;
}

void input_handled() {
    input_watch()->waiting = false;
}

FrameView::FrameView(QWidget* parent)
    : QWidget(parent), shown_(kFrameWidth, kFrameHeight, QImage::Format_RGB32) {
    shown_.fill(QColor::fromRgb(kBackgroundColour));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(0, 0);
    input_watch();
}

void FrameView::present() {
    if (input_waiting()) return;
    // The frame's pixels are 0x00RRGGBB, which is what an RGB32 image holds.
    static_assert(sizeof(frame.pixels[0]) == 4);
    std::memcpy(shown_.bits(), frame.pixels.data(), sizeof frame.pixels);
    update();
}

void FrameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), shown_);
}

void FrameView::set_text_receiver(std::function<void(const QString&)> receiver) {
    text_receiver_ = std::move(receiver);
    setAttribute(Qt::WA_InputMethodEnabled, text_receiver_ != nullptr);
}

void FrameView::inputMethodEvent(QInputMethodEvent* event) {
    if (text_receiver_ && !event->commitString().isEmpty()) text_receiver_(event->commitString());
    event->accept();
}

QVariant FrameView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The composition is never shown: the machine gets the finished character.
    if (query == Qt::ImEnabled) return text_receiver_ != nullptr;
    if (query == Qt::ImHints) return int(Qt::ImhNoPredictiveText | Qt::ImhPreferLatin);
    return QWidget::inputMethodQuery(query);
}
