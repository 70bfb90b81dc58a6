// The settings file reader: the INI document, the settings table's keys read
// as the window reads them, and the window's stored placement. A document
// read and written again must read back as itself.
#include "fuzz_input.h"

#include "app/settings_table.h"
#include "app/window_placement.h"
#include "base/ini_file.h"

namespace {
void ReadSettingsTable(const IniFile &ini) {
    for (const SettingKey &key : SettingsKeys()) {
        switch (key.kind) {
        case SettingKey::Text:
            ini.readString(SettingsSection, key.name);
            break;
        case SettingKey::ItemIndex:
            ini.readInteger(SettingsSection, key.name, 0);
            break;
        case SettingKey::Flag:
            ini.readBool(SettingsSection, key.name, false);
            break;
        }
        if (IsPagesBoxKey(key.name))
            ini.readString(SettingsSection, PagesTextKey(key.name));
    }
}

void ReadPlacement(const IniFile &ini) {
    if (const std::optional<QRect> geometry = ReadWindowGeometry(ini))
        FUZZ_CHECK(geometry->width() > 0 && geometry->height() > 0);
    ReadWindowMaximized(ini);
    for (const int panes : {2, 3}) {
        const QList<int> sizes = ReadSplitterSizes(ini, panes);
        FUZZ_CHECK(sizes.isEmpty() || sizes.size() == panes);
        int sum = 0;
        for (const int size : sizes) {
            FUZZ_CHECK(size >= 0);
            sum += size > 0 ? 1 : 0;
        }
        FUZZ_CHECK(sizes.isEmpty() || sum > 0);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    IniFile ini;
    ini.parse(FuzzBytes(data, size));
    ReadSettingsTable(ini);
    ReadPlacement(ini);

    const QByteArray written = ini.serialize();
    IniFile again;
    again.parse(written);
    FUZZ_CHECK(again.serialize() == written);
    return 0;
}
