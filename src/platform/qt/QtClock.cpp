#include "platform/qt/QtClock.h"

#include <QCoreApplication>

#include "platform/Platform.h"

void QtClock::LetEventsRun() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // No fixed pause: the pass ends as soon as the port receives, so a wait for
    // an answer costs no more than the answer's own time on the line.
    ThePort().AwaitInput(2);
}
