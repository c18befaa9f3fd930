/*
 * Lets the user view and change the data directory. The constructor stores the directory in force
 * twice: m_opening stays as it was, while m_shown follows the choices made in select() and
 * create() through showDirectory(). The session's data path is left alone until ok(), which calls
 * switchDataPath() only when the two differ. cancel() closes at once when they are equal;
 * otherwise it asks, and a No leads into ok().
 */
#include "widgets/frame/datapathwindow.h"

#include "core/base/messageservice.h"
#include "core/session/datapath.h"
#include "core/session/globals.h"
#include "core/session/startup.h"
#include "widgets/frame/directorycreatedialog.h"
#include "widgets/frame/mainframe.h"
#include "widgets/services/folderchooser.h"
#include "widgets/services/help.h"
#include "widgets/services/hostwindow.h"

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kVisibleCharacters = 80;

MessageButton askYesNo(const BilingualText &title, const BilingualText &text, MessageButton defaultButton)
{
    // Read at the moment of asking, whereas the window's own captions keep the language they were
    // built with.
    const Language language = globals().language();
    MessageRequest question;
    question.title = title.in(language);
    question.text = text.in(language);
    question.icon = MessageIcon::Question;
    question.buttons = {MessageButton::Yes, MessageButton::No};
    question.defaultButton = defaultButton;
    return MessageService::instance().show(question);
}

} // namespace

// m_shown is initialised from m_opening, so m_opening must stay declared first in the class.
DataPathWindow::DataPathWindow(QWidget *parent)
    : QWidget(parent), m_opening(globals().dataPath), m_shown(m_opening)
{
    const bool french = globals().languageIsFrench;
    setObjectName(u"GetDataPath"_s);
    setWindowTitle(french ? u"Les données"_s : u"Data files"_s);

    m_prompt = new QLabel(french ? u"se trouvent dans ce répertoire"_s : u"are located in this directory"_s);
    m_directory = new QLabel;
    m_directory->setObjectName(u"directoryShown"_s);
    m_directory->setStyleSheet(u"color: blue"_s);
    m_directory->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for about 80 average characters, so the label does not shrink around a short path: at 7
    // pixels a character the minimum is 560.
    m_directory->setMinimumWidth(m_directory->fontMetrics().averageCharWidth() * kVisibleCharacters);
    m_ok = new QPushButton(u"OK"_s);
    m_ok->setDefault(true);
    m_select = new QPushButton(french ? u"&Sélectionner"_s : u"&Select"_s);
    m_create = new QPushButton(french ? u"&Créer un répertoire"_s : u"Create a &Directory"_s);
    m_create->setToolTip(french ? u"Créer un NOUVEAU répertoire"_s : u"Create a NEW directory"_s);
    m_cancel = new QPushButton(french ? u"&Annuler"_s : u"Cancel"_s);
    showDirectory(m_shown);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_select);
    buttons->addWidget(m_create);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    // The labels and buttons were made without a parent; they become children of this window
    // through the layout and are deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_directory);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &DataPathWindow::ok);
    connect(m_select, &QPushButton::clicked, this, &DataPathWindow::select);
    connect(m_create, &QPushButton::clicked, this, &DataPathWindow::create);
    connect(m_cancel, &QPushButton::clicked, this, &DataPathWindow::cancel);
    setHelpTopic(this, u"Datapath.htm");
}

void DataPathWindow::showDirectory(const QString &directory)
{
    // The member and the label change together, so that the path ok() works with is the one the
    // user sees.
    m_shown = withTrailingSlash(directory);
    m_directory->setText(m_shown);
}

void DataPathWindow::select()
{
    // The folder dialog starts in the current folder; afterwards the working
    // folder is current again, since files named without a folder live there.
    QDir::setCurrent(m_shown);
    const std::optional<QString> chosen = chooseFolder(this, windowTitle(), m_shown);
    QDir::setCurrent(globals().programDir);
    if (chosen)
        showDirectory(*chosen);
}

void DataPathWindow::create()
{
    DirectoryCreateDialog dialog(m_shown, this);
    dialog.exec();
    // The result of exec() is not needed: after a cancel directory() still returns the path passed
    // in, and the display stays the same.
    showDirectory(dialog.directory());
}

void DataPathWindow::ok()
{
    // A folder that fails this test can still be chosen, but only after a Yes. Any other answer
    // keeps the window open with the focus on Select.
    if (!holdsPayerFile(m_shown)) {
        if (askYesNo(datapathtext::emptyTitle, datapathtext::emptyText, MessageButton::Yes) !=
            MessageButton::Yes) {
            m_select->setFocus();
            return;
        }
    }
    // A comparison of text: going back to the opening path counts as no change and skips the
    // switch.
    if (m_shown != m_opening) {
        QString error;
        // On failure the window stays open and keeps m_shown, so the user can try again or pick
        // another folder.
        if (!switchDataPath(m_shown, &error)) {
            MessageRequest failure;
            const Language language = globals().language();
            failure.title = datapathtext::notSavedTitle.in(language);
            failure.text = datapathtext::notSavedText.in(language) + u"||"_s + error;
            failure.icon = MessageIcon::Critical;
            MessageService::instance().show(failure);
            return;
        }
    }
    // Runs for an unchanged path too; current() may be null when there is no frame to update.
    if (MainFrame *frame = MainFrame::current())
        frame->showDataDirectory();
    closeHostWindow(this);
}

void DataPathWindow::cancel()
{
    if (m_shown == m_opening) {
        closeHostWindow(this);
        return;
    }
    // The default answer differs between the languages: abandon in French, keep in English.
    const MessageButton byDefault = globals().languageIsFrench ? MessageButton::Yes : MessageButton::No;
    // A No means keeping the change, so it goes through all the checks of ok() and may still leave
    // the window open.
    if (askYesNo(datapathtext::confusionTitle, datapathtext::confusionText, byDefault) == MessageButton::Yes)
        closeHostWindow(this);
    else
        ok();
}

} // namespace t4e
