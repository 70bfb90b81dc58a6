/*
 * Keeps the single busy flag for the window's runs, and the helpers that start and end a run
 * against it. begin and end emit changed only when the flag flips, so a refused begin or a
 * repeated end sends nothing. BusyRun ties a run to a scope and ends it only if it was the one
 * that began it.
 */
#include "base/busy_state.h"

#include "base/dialogs.h"

bool BusyState::begin(QObject *owner, const QString &what) {
    if (busy_)
        return false;
    busy_ = true;
    owner_ = owner;
    running_ = what;
    emit changed();
    return true;
}

void BusyState::end() {
    if (!busy_)
        return;
    busy_ = false;
    owner_ = nullptr;
    running_.clear();
    emit changed();
}

QString BusyRefusedText(const QString &running) {
    return JoinLines({QStringLiteral("Quillory is busy with ") + running + u'.',
                      QStringLiteral("Wait until it has ended, or press Abort, then try again.")});
}

bool RefuseWhileBusy(const BusyState *state, Dialogs &dialogs) {
    if (state == nullptr || !state->isBusy())
        return false;
    dialogs.ShowWarning(BusyRefusedText(state->running()));
    return true;
}

void SetRunBusy(BusyState *state, QObject *owner, const QString &what, bool busy) {
    if (state == nullptr)
        return;
    if (busy)
        state->begin(owner, what);
    else
        state->end();
}

BusyRun::BusyRun(BusyState *state, QObject *owner, const QString &what, Dialogs &dialogs)
    : state_(state) {
    // With no state the scope counts as started, so the caller goes on without a refusal and the
    // destructor has nothing to end.
    if (state_ == nullptr) {
        started_ = true;
        return;
    }
    started_ = state_->begin(owner, what);
    if (!started_)
        dialogs.ShowWarning(BusyRefusedText(state_->running()));
}

BusyRun::~BusyRun() {
    if (started_ && state_ != nullptr)
        state_->end();
}
