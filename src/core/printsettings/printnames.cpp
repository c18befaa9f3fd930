/*
 * Holds the display names of form types, papers and printer trays in both languages and looks them
 * up by enum value or paper-bin code. The tables are built on first use and live until the program
 * ends, so the references returned for form types and papers stay valid. The tray lookup returns a
 * copy instead, because its fallback name is made on the spot.
 */
#include "core/printsettings/printnames.h"

#include <array>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

struct TrayEntry
{
    int code;
    BilingualText name;
};

const std::array<TrayEntry, 8> &trayTable()
{
    static const std::array<TrayEntry, 8> table{{
        {1, {u"Upper tray"_s, u"Tiroir du haut"_s}},
        {2, {u"Lower tray"_s, u"Tiroir du bas"_s}},
        {3, {u"Middle tray"_s, u"Tiroir du centre"_s}},
        {4, {u"Manual feed"_s, u"Alimentation manuelle"_s}},
        {7, {u"Automatic"_s, u"Automatique"_s}},
        {8, {u"Tractor feed"_s, u"Alimentation continue"_s}},
        {11, {u"Large bin"_s, u"Grand bac"_s}},
        {kAutoSelectTray, {u"Auto select"_s, u"Choix automatique"_s}},
    }};
    return table;
}

// Only the label window names code 15 (the printer's form source).
constexpr int kLabelAutoSelectTray = 15;

} // namespace

const BilingualText &formTypeName(FormType type)
{
    static const BilingualText government{u"Laser-Government"_s, u"Gouvernement-Laser"_s};
    static const BilingualText plainPaper{u"Laser-Plain Paper"_s, u"Papier ordinaire-Laser"_s};
    return type == FormType::LaserGovernment ? government : plainPaper;
}

const BilingualText &paperName(Paper paper)
{
    static const BilingualText white{u"Letter - White"_s, u"Blanc-Format lettre"_s};
    static const BilingualText government{u"Letter - Government"_s, u"Gouvernement - lettre"_s};
    return paper == Paper::LetterWhite ? white : government;
}

BilingualText trayName(int paperBin, TrayNaming naming)
{
    // Code 15 becomes 265 for the label window only, so it reads "Auto select" there. With
    // TrayNaming::Forms it matches no entry and comes back as "Unknown".
    if (naming == TrayNaming::Labels && paperBin == kLabelAutoSelectTray)
        paperBin = kAutoSelectTray;
    for (const TrayEntry &entry : trayTable()) {
        if (entry.code == paperBin)
            return entry.name;
    }
    return {naming == TrayNaming::Labels ? u"UNKNOWN"_s : u"Unknown"_s, u"INCONNU"_s};
}

} // namespace t4e
