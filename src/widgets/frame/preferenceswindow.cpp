/*
 * Edits the preferences directly in the shared globals and saves them on Close. Typing a province
 * or toggling a box updates SharedGlobals at once; closeChecked then looks the province up, fills
 * in the fields derived from it, writes the settings file and closes the window. An unresolved
 * province or a failed write leaves the window open. The window owns the record store that opened
 * the lookup file, and the province entry's matcher and chooser work on that file, which decides
 * the order of steps in the destructor.
 */
#include "widgets/frame/preferenceswindow.h"

#include "core/base/messageservice.h"
#include "core/records/lookupcodes.h"
#include "core/records/preferencerules.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "widgets/records/lookupbrowse.h"
#include "widgets/services/dialogunits.h"
#include "widgets/services/help.h"
#include "widgets/services/hostwindow.h"
#include "widgets/services/lookupentry.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kProvinceWidth = 2;

// Serves all three check boxes: `flag` points to the member of Globals that the box controls. The
// starting state is set before the signal is connected, so building the window does not write to
// the globals.
QCheckBox *preferenceBox(const QString &text, const char *name, bool checked, bool Globals::*flag)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    QObject::connect(box, &QCheckBox::toggled, box, [flag](bool on) {
        SharedGlobals::instance().update([&](Globals &values) { values.*flag = on; });
    });
    return box;
}

} // namespace

PreferencesWindow::PreferencesWindow(QWidget *parent)
    : QWidget(parent), m_store(std::make_unique<RecordStore>(currentStoreLocations()))
{
    // A local copy, so captions and starting values all come from the same moment.
    const Globals values = globals();
    const bool french = values.languageIsFrench;
    setObjectName(u"Preferences"_s);
    setWindowTitle(french ? u"Préférences"_s : u"Preferences"_s);

    m_province = new LookupEntry(kProvinceWidth);
    m_province->setObjectName(u"provinceEntry"_s);
    QLineEdit *code = m_province->editor();
    code->setMaxLength(kProvinceWidth);
    code->setFixedWidth(code->fontMetrics().horizontalAdvance(u"MMMM"_s) + 12);
    m_lookup = m_store->open(FileLabel::Lookup);
    std::optional<Record> row;
    // Without the lookup file the entry gets neither matcher nor chooser and shows the code held
    // in the globals.
    if (m_lookup) {
        m_province->setMatcher(lookupMatcher(*m_lookup, topic::ProvinceOrState, LookupShows::Code));
        m_province->setChooser(
            lookupChooser(LookupBrowse::ByCode, *m_lookup, topic::ProvinceOrState, LookupShows::Code, this));
        row = findLookupCode(*m_lookup, topic::ProvinceOrState, values.defaultProv);
    }
    // Set before textChanged is connected, so showing the stored province is not taken for an
    // edit. If the code has no row, the choice is built from the globals, and the stored value
    // still appears.
    m_province->setChoice(row ? lookupChoiceOf(*row, LookupShows::Code)
                              : LookupChoice{values.defaultProv, values.defaultProvPDL, {}});
    // The entry edits G:DefaultProv itself; the row and the country follow on Close.
    connect(code, &QLineEdit::textChanged, this, [this](const QString &text) {
        markProvince(false);
        // Only the stored value is put in upper case: typing "on" leaves "on" in the entry and
        // puts "ON" in the globals.
        const QString upper = text.toUpper();
        SharedGlobals::instance().update([&](Globals &g) { g.defaultProv = upper; });
    });

    m_greenBar = preferenceBox(french ? u"Voulez-vous une bande verte sur vos rapports?"_s
                                      : u"Do you want greenbar on your reports?"_s,
                               "greenBar", values.greenBarOnRpt, &Globals::greenBarOnRpt);
    m_previewForms =
        preferenceBox(french ? u"Toujours prévisualiser les formulaires?"_s : u"Always preview forms"_s,
                      "previewForms", values.previewForms, &Globals::previewForms);
    m_previewReports =
        preferenceBox(french ? u"Toujours prévisualiser les rapports?"_s : u"Always preview reports"_s,
                      "previewReports", values.previewReports, &Globals::previewReports);
    m_close = new QPushButton(french ? u"&Fermer"_s : u"Close"_s);
    m_close->setDefault(true);

    auto *provinceRow = new QHBoxLayout;
    provinceRow->addWidget(
        new QLabel(french ? u"La province par défaut est"_s : u"The default province is"_s));
    provinceRow->addWidget(m_province);
    provinceRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(provinceRow);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(french ? u"Une bande verte est la rayure qui apparaît"_s
                                        : u"Greenbar is the stripe which appears on"_s));
    layout->addWidget(new QLabel(french ? u"sur un rapport afin de le rendre plus lisible"_s
                                        : u"reports to make them easier to read"_s));
    layout->addWidget(m_greenBar);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(french ? u"Les rapports et les formulaires lasers peuvent"_s
                                        : u"Reports and laser forms may be viewed"_s));
    layout->addWidget(new QLabel(french ? u"être visualisés sur votre écran avant l'impression."_s
                                        : u"on your monitor before printing."_s));
    layout->addWidget(new QLabel(french ? u"Vous pouvez désactiver cette prévisualisation."_s
                                        : u"You can turn the preview off."_s));
    layout->addWidget(m_previewForms);
    layout->addWidget(m_previewReports);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    resize(dialogUnitsToPixels(QSize(210, 205), fontMetrics()));
    connect(m_close, &QPushButton::clicked, this, &PreferencesWindow::closeChecked);
    setHelpTopic(this, u"Preferences.htm");
}

// The entry is a child widget, deleted by the QWidget base after this class's members, m_store
// among them, are gone. Emptying its callbacks here keeps it from holding a closed file in
// between.
PreferencesWindow::~PreferencesWindow()
{
    // The entry's matcher and chooser hold the lookup file: gone before it.
    m_province->setMatcher({});
    m_province->setChooser({});
    if (m_lookup)
        m_store->close(FileLabel::Lookup);
}

void PreferencesWindow::markProvince(bool marked)
{
    m_marked = marked;
    QLineEdit *code = m_province->editor();
    QPalette palette = code->palette();
    // Only the Base role of the copied palette changes. Unmarking takes the colour from the
    // application's palette, so the marked colour never has to be undone from a remembered value.
    palette.setColor(QPalette::Base,
                     marked ? QColor(255, 255, 160) : QApplication::palette().color(QPalette::Base));
    code->setPalette(palette);
    // Focus and selection change only when marking. Unmarking happens on every edit, and selecting
    // the text then would make each new letter replace the one before it.
    if (marked) {
        code->setFocus();
        code->selectAll();
    }
}

void PreferencesWindow::closeChecked()
{
    // Blanks and case are evened out before the lookup, so " on " is checked as "ON".
    const QString province = m_province->editor()->text().trimmed().toUpper();
    // A lookup file that did not open is treated like an unknown province: there are no defaults
    // and the entry is marked.
    const std::optional<ProvinceDefaults> defaults =
        m_lookup ? provinceDefaultsOf(*m_lookup, province) : std::nullopt;
    if (!defaults) {
        markProvince(true);
        return;
    }
    // The province and the values derived from it go in together, in one update, so that they
    // belong to the same row.
    SharedGlobals::instance().update([&](Globals &values) {
        values.defaultProv = province;
        values.defaultProvPDL = defaults->provincePDL;
        values.defaultCountry = defaults->country;
        values.defaultCountryPDL = defaults->countryPDL;
    });
    IniFile settings(programSettingsPath());
    QString error;
    // globals() is read afresh here and so includes the check box changes, which were stored as
    // they were made.
    if (!writePreferences(settings, globals(), &error)) {
        const Language language = globals().language();
        MessageRequest failure;
        failure.title =
            BilingualText{u"Preferences not saved"_s, u"Préférences non enregistrées"_s}.in(language);
        const BilingualText notSaved{u"The preferences could not be saved in the settings file;|"
                                     u"they apply until the program ends."_s,
                                     u"Les préférences n'ont pu être enregistrées dans le fichier des "
                                     u"réglages;|elles s'appliquent jusqu'à la fin du programme."_s};
        failure.text = notSaved.in(language) + u"||"_s + error;
        failure.icon = MessageIcon::Critical;
        MessageService::instance().show(failure);
        // The window stays open after the message, so Close can be tried again; the globals
        // already hold the new values.
        return;
    }
    closeHostWindow(this);
}

} // namespace t4e
