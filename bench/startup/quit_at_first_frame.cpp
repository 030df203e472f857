// Preloaded into a Qt Widgets program (LD_PRELOAD) to end it right after its
// first frame: once a top-level widget has been painted, the paint pass is
// left to finish and the process exits without tearing anything down. Lets
// the start-up be counted under callgrind without a hook in the program.
// With SMAPS_AT_FIRST_FRAME=FILE it first copies the process's memory map,
// with the resident size of each mapping, into FILE.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <unistd.h>

namespace {

void copyMemoryMap() {
    QFile copy(qEnvironmentVariable("SMAPS_AT_FIRST_FRAME"));
    QFile map(QStringLiteral("/proc/self/smaps"));
    if (!copy.fileName().isEmpty() && map.open(QIODevice::ReadOnly) &&
        copy.open(QIODevice::WriteOnly))
        copy.write(map.readAll());
}

class FirstFrameWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // Queued: runs once the paint pass and its flush are done.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    copyMemoryMap();
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void watchForFirstFrame() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstFrameWatcher(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstFrame)
