#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class IniFile;

// Where the main window was left: its normal (not maximized) geometry,
// whether it was maximized and the widths of the hot items splitter. Kept in
// keys of their own in the settings file, which older readers ignore.
struct WindowPlacement {
    QRect geometry;
    bool maximized = false;
    QList<int> splitterSizes;
};

// The stored geometry, nothing when a key is missing or not a number or the
// size is not positive (the window then opens at its first-start size).
std::optional<QRect> ReadWindowGeometry(const IniFile &ini);
bool ReadWindowMaximized(const IniFile &ini);
// The stored splitter widths when there is one for each of `count` panes,
// none negative and not all zero; otherwise an empty list. A folded first
// pane (the search form) counts only when the file says the user folded it.
QList<int> ReadSplitterSizes(const IniFile &ini, int count);
void WriteWindowPlacement(IniFile &ini, const WindowPlacement &placement);

// The stored geometry made to fit the screens the desktop has now (their
// free areas, the primary first): on the screen it overlaps most, or centred
// on the primary one when it overlaps none (a monitor since removed), no
// larger than that screen's area unless the minimum says so, and moved
// wholly onto it.
QRect FitToScreens(const QRect &saved, const QList<QRect> &screenAreas, const QSize &minimum);
