#pragma once

#include "core/base/language.h"

namespace t4e {

// The entries of the form-type lists and the papers the settings window
// names, in both languages (shown clipped to 30 characters; all fit).
enum class FormType { LaserGovernment, LaserPlainPaper };
enum class Paper { LetterWhite, LetterGovernment };

const BilingualText &formTypeName(FormType type);
const BilingualText &paperName(Paper paper);

// The paper-bin codes of the tray table. 265 is what a printer chooses for
// itself, the default of every print setting.
inline constexpr int kAutoSelectTray = 265;

// The two settings windows name trays a little differently: the label
// window also knows code 15, and writes an unknown code in capitals.
enum class TrayNaming { Forms, Labels };

// The name a window shows for a paper-bin code; a code without a name is
// "Unknown" ("UNKNOWN" in the label window, "INCONNU" in French), and is
// still saved and used as it is.
BilingualText trayName(int paperBin, TrayNaming naming);

} // namespace t4e
