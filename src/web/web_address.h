#pragma once

#include <QUrl>

// True for an http or https address with a host: the only addresses the
// program downloads or hands to the desktop.
bool IsWebAddress(const QUrl &url);
