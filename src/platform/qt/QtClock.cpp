#include "platform/qt/QtClock.h"

#include <QCoreApplication>
#include <QThread>

void QtClock::LetEventsRun() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
}
