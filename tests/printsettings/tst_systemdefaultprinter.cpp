#include "core/session/globals.h"
#include "support/printserver.h"
#include "support/testmain.h"
#include "widgets/printsettings/formprintsettingsdialog.h"
#include "widgets/printsettings/labelprintsettingsdialog.h"
#include "widgets/printsettings/printerpanel.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The settings windows on first use start from the system's default
// printer: a private print server whose queue is the default.
class TestSystemDefaultPrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsStartFromTheDefaultPrinter();

private:
    std::unique_ptr<test::PrintServer> m_server;
    QTemporaryDir m_settings;
};

void TestSystemDefaultPrinter::initTestCase()
{
    // Before anything asks for printers: CUPS reads its server once.
    m_server = std::make_unique<test::PrintServer>(u"T4E-Default"_s);
    T4E_REQUIRE_REAL_PART(m_server->started(), m_server->failure());
    m_server->useInThisProcess();
    QVERIFY(m_server->makeDefault());
    // No settings saved yet.
    SharedGlobals::instance().update([this](Globals &g) { g.settingsDir = m_settings.path() + u'/'; });
}

void TestSystemDefaultPrinter::windowsStartFromTheDefaultPrinter()
{
    FormPrintSettingsDialog slips(FormCode::T4ESlips);
    QCOMPARE(slips.printerPanel()->printerEntry()->text(), u"T4E-Default"_s);
    LabelPrintSettingsDialog labels(LabelCode::PayerLabels);
    QCOMPARE(labels.printerPanel()->printerEntry()->text(), u"T4E-Default"_s);
}

T4E_TEST_MAIN(TestSystemDefaultPrinter)
#include "tst_systemdefaultprinter.moc"
