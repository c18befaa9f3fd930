#pragma once

#include "core/base/language.h"

#include <QMutex>
#include <QString>
#include <functional>

namespace t4e {

// The values every window and job shares. Directory values end with "/".
struct Globals
{
    QString programDir; // the working folder
    QString dataPath;   // the data directory
    QString fileParent; // external name of the payer file
    QString fileChild;  // external name of the recipient file
    QString currentTaxYear = QStringLiteral("2008");
    bool languageIsFrench = false;
    QString lookupFileName = QStringLiteral("English.TPS");
    qint32 currentPayer = 0; // PYR:AUTOINC of the chosen payer, 0 = none
    QString currentPayerName;
    qint32 user = 0; // USR:AUTOINC of the current operator, 0 = none
    QString defaultProv;
    qint32 defaultProvPDL = 0;
    QString defaultCountry;
    qint32 defaultCountryPDL = 0;
    bool previewForms = true;
    bool previewReports = true;
    bool greenBarOnRpt = true;
    int pemu = 0; // 1 = the distributor's variant of the About item
    QString xmlFileName;
    QString settingsDir; // folder of the two settings files

    Language language() const { return languageIsFrench ? Language::French : Language::English; }
};

// The one shared copy. Windows and jobs on other threads read a snapshot
// and change values through update(), so that no reader ever sees a value
// half written.
class SharedGlobals
{
public:
    static SharedGlobals &instance();

    Globals snapshot() const;
    void update(const std::function<void(Globals &)> &change);
    void reset(const Globals &values);

private:
    SharedGlobals() = default;
    mutable QMutex m_mutex;
    Globals m_values;
};

inline Globals globals()
{
    return SharedGlobals::instance().snapshot();
}

} // namespace t4e
