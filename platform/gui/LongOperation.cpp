/*
 * Marks the program busy during synchronous work. A scoped object pushes and pops the wait cursor,
 * RunLongOperation disables a window around the work, and the newest BlockingPaintWatch is told of
 * each repaint made before blocking.
 */
#include "platform/gui/LongOperation.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <utility>

namespace {
// The newest watch; each one keeps the watch it replaced in outer_ and puts it back when
// destroyed, so watches nest.
BlockingPaintWatch* watch = nullptr;
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

bool WaitCursorShown() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

void PaintBeforeBlocking(QWidget& window) {
    window.repaint();
    if (watch != nullptr) watch->handler_(window);
}

BlockingPaintWatch::BlockingPaintWatch(Handler handler)
    : handler_(std::move(handler)), outer_(std::exchange(watch, this)) {}

BlockingPaintWatch::~BlockingPaintWatch() {
    watch = outer_;
}

void RunLongOperation(QWidget* window, const std::function<void()>& work) {
    struct Enable {
        QWidget* window;
        ~Enable() {
            if (window != nullptr) window->setEnabled(true);
        }
    };
    if (window != nullptr) window->setEnabled(false);
    // Declared before the WaitCursor, so the cursor is restored first and the window is enabled
    // again afterwards, also when work throws.
    Enable enable{window};
    WaitCursor wait;
    // The disabled window and the wait cursor show before the work holds the thread.
    QApplication::processEvents();
    work();
}
