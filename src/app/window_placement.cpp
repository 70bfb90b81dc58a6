/*
 * Reads and writes the main window's placement in the SETTINGS section, and fits a saved rectangle
 * to the current screens. Each reader checks its own keys and gives nothing, or an empty list, on
 * any bad value, so a damaged key falls back instead of giving a zero-sized or overflowing window.
 * WriteWindowPlacement writes all seven keys. It derives SearchFormHidden from the first splitter
 * width, which ReadSplitterSizes later needs before it accepts a folded first pane. FitToScreens
 * takes the screens and the minimum size as arguments and reads no file.
 */
#include "app/window_placement.h"

#include "app/settings_table.h"
#include "base/ini_file.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {
const QString LeftKey = QStringLiteral("WindowLeft");
const QString TopKey = QStringLiteral("WindowTop");
const QString WidthKey = QStringLiteral("WindowWidth");
const QString HeightKey = QStringLiteral("WindowHeight");
const QString MaximizedKey = QStringLiteral("WindowMaximized");
const QString SplitterKey = QStringLiteral("HotItemsSplitter");
const QString SearchFormHiddenKey = QStringLiteral("SearchFormHidden");

// Unlike IniFile::readInteger, gives nullopt instead of a default, so a missing or non-numeric key
// can be told from a stored 0. Surrounding spaces are trimmed: " 120 " reads as 120.
std::optional<int> ReadNumber(const IniFile &ini, const QString &key) {
    bool ok = false;
    const int value = ini.readString(SettingsSection, key).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

qint64 OverlapArea(const QRect &a, const QRect &b) {
    const QRect common = a.intersected(b);
    // Rectangles that only touch or miss give 0. The product is taken in 64 bits because two int
    // sides can exceed int range, for example 50000 × 50000.
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// Keeps [start, start + length) inside [low, low + room) where it fits, the
// start at `low` where it does not.
int ClampStart(int start, int length, int low, int room) {
    // For example, start 1800, length 400, low 0, room 1920: min(1800, 1520) = 1520, and max(0,
    // 1520) = 1520. With length 2000, min gives -80 and max lifts it to 0.
    return std::max(low, std::min(start, low + room - length));
}
} // namespace

std::optional<QRect> ReadWindowGeometry(const IniFile &ini) {
    const auto left = ReadNumber(ini, LeftKey);
    const auto top = ReadNumber(ini, TopKey);
    const auto width = ReadNumber(ini, WidthKey);
    const auto height = ReadNumber(ini, HeightKey);
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    // A rectangle keeps its right and bottom edges: they must be numbers too.
    constexpr qint64 largest = std::numeric_limits<int>::max();
    // For example, a left of 2147483000 with a width of 1000 passes int max by 353, so the
    // geometry is refused instead of letting QRect's right edge overflow. Negative left and top
    // are allowed.
    if (qint64(*left) + *width > largest || qint64(*top) + *height > largest)
        return std::nullopt;
    return QRect(*left, *top, *width, *height);
}

bool ReadWindowMaximized(const IniFile &ini) {
    return ini.readBool(SettingsSection, MaximizedKey, false);
}

QList<int> ReadSplitterSizes(const IniFile &ini, int count) {
    // A missing or empty value splits into one empty part. With count 2 the size test then fails;
    // with count 1 the empty part fails toInt.
    const QStringList parts = ini.readString(SettingsSection, SplitterKey).split(',');
    if (parts.size() != count)
        return {};
    QList<int> sizes;
    for (const QString &part : parts) {
        bool ok = false;
        const int size = part.trimmed().toInt(&ok);
        if (!ok || size < 0)
            return {};
        sizes.append(size);
    }
    // Widths that are all zero would show no pane at all.
    if (std::all_of(sizes.begin(), sizes.end(), [](int size) { return size == 0; }))
        return {};
    // Earlier versions folded the search form by themselves after a search
    // and stored it so; only a fold the user chose is kept.
    if (sizes.first() == 0 && !ini.readBool(SettingsSection, SearchFormHiddenKey, false))
        return {};
    return sizes;
}

void WriteWindowPlacement(IniFile &ini, const WindowPlacement &placement) {
    ini.writeInteger(SettingsSection, LeftKey, placement.geometry.x());
    ini.writeInteger(SettingsSection, TopKey, placement.geometry.y());
    ini.writeInteger(SettingsSection, WidthKey, placement.geometry.width());
    ini.writeInteger(SettingsSection, HeightKey, placement.geometry.height());
    ini.writeBool(SettingsSection, MaximizedKey, placement.maximized);
    QStringList sizes;
    for (int size : placement.splitterSizes)
        sizes.append(QString::number(size));
    // An empty size list writes an empty string, which ReadSplitterSizes turns back into an empty
    // list.
    ini.writeString(SettingsSection, SplitterKey, sizes.join(','));
    // value(0, 1) gives 1 for an empty list, so no sizes writes 0. "0,700" writes 1.
    ini.writeBool(SettingsSection, SearchFormHiddenKey, placement.splitterSizes.value(0, 1) == 0);
}

QRect FitToScreens(const QRect &saved, const QList<QRect> &screenAreas, const QSize &minimum) {
    if (screenAreas.isEmpty())
        return saved;
    // Ties go to the earlier area, so among equal overlaps the first-listed screen wins.
    const auto best = std::max_element(screenAreas.begin(), screenAreas.end(),
                                       [&saved](const QRect &a, const QRect &b) {
                                           return OverlapArea(saved, a) < OverlapArea(saved, b);
                                       });
    const bool onAScreen = OverlapArea(saved, *best) > 0;
    const QRect area = onAScreen ? *best : screenAreas.first();
    // Each side is capped by the area, then raised to the minimum, so the minimum wins. A saved
    // width of 3000 on a 1920-wide area with minimum 800 gives 1920; with minimum 2000 it gives
    // 2000, which ClampStart then puts at the area's left edge.
    const QSize size(std::max(minimum.width(), std::min(saved.width(), area.width())),
                     std::max(minimum.height(), std::min(saved.height(), area.height())));
    if (!onAScreen) {
        // The saved position is ignored here. Only the fitted size is kept and centred on the
        // area.
        QRect centred(QPoint(0, 0), size);
        centred.moveCenter(area.center());
        return centred;
    }
    return QRect(ClampStart(saved.x(), size.width(), area.x(), area.width()),
                 ClampStart(saved.y(), size.height(), area.y(), area.height()), size.width(),
                 size.height());
}
