/*
 * Runs work on the QCoreApplication's thread: Post queues it, Invoke blocks until it has run
 * there, and PostDelayed queues a single-shot timer's start there.
 */
#include "qt/qt_dispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace tarnwick::qt {

void QtDispatcher::Post(std::function<void()> fn) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void QtDispatcher::Invoke(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  // On the application thread itself fn runs directly, since a blocking queued call there would
  // deadlock waiting on its own event loop.
  if (QThread::currentThread() == app->thread()) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(fn), Qt::BlockingQueuedConnection);
}

}  // namespace tarnwick::qt

namespace tarnwick::qt {

void QtDispatcher::PostDelayed(std::chrono::milliseconds delay, std::function<void()> fn) {
  // The timer must start on the window thread, whoever asks for it.
  Post([delay, fn = std::move(fn)]() mutable {
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(fn));
  });
}

}  // namespace tarnwick::qt
