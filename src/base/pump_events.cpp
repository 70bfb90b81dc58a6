/*
 * Handles the pending events once and returns without waiting for more.
 */
#include "base/pump_events.h"

#include <QCoreApplication>

void PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
