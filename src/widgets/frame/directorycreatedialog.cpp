/*
 * Asks for the path of a new folder and makes it. doIt() first tests the form of the entry, then
 * creates the folder, and accepts only when both succeed; either failure shows a message and
 * leaves the dialog open with the text kept. m_directory starts as the path passed in and is
 * replaced only after success, so the caller can read directory() however the dialog ended.
 */
#include "widgets/frame/directorycreatedialog.h"

#include "core/base/messageservice.h"
#include "core/session/datapath.h"
#include "core/session/globals.h"
#include "widgets/services/dialogunits.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kMaxLength = 250;
constexpr int kVisiblePathCharacters = 80;

void showRefusal(const BilingualText &title, const BilingualText &text)
{
    const Language language = globals().language();
    MessageRequest request;
    request.title = title.in(language);
    request.text = text.in(language);
    request.icon = MessageIcon::Warning; // the presenter beeps first
    MessageService::instance().show(request);
}

} // namespace

DirectoryCreateDialog::DirectoryCreateDialog(const QString &shown, QWidget *parent)
    : QDialog(parent), m_directory(shown)
{
    setObjectName(u"DirectoryToCreate"_s);
    setWindowTitle(u"Directory to Create"_s);
    m_entry = new QLineEdit;
    m_entry->setObjectName(u"directoryEntry"_s);
    // The line edit cuts longer text, pasted text included, to this length.
    m_entry->setMaxLength(kMaxLength);
    m_entry->setMinimumWidth(m_entry->fontMetrics().averageCharWidth() * kVisiblePathCharacters);
    m_doIt = new QPushButton(u"&Do it"_s);
    m_doIt->setDefault(true);
    m_cancel = new QPushButton(u"Cancel"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_doIt);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_entry);
    layout->addLayout(buttons);

    connect(m_doIt, &QPushButton::clicked, this, &DirectoryCreateDialog::doIt);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DirectoryCreateDialog::showEvent(QShowEvent *event)
{
    // The base class places the dialog relative to its parent, so it must run before pos() is read
    // below.
    QDialog::showEvent(event);
    // Away from the window below, so that its directory stays readable.
    if (!m_placed) {
        // A dialog can be shown more than once; without this flag each showing would shift it
        // further down and right.
        m_placed = true;
        const QSize offset = dialogUnitsToPixels(QSize(120, 75), fontMetrics());
        move(pos() + QPoint(offset.width(), offset.height()));
    }
}

void DirectoryCreateDialog::doIt()
{
    const QString entry = m_entry->text();
    // Tested before anything is created, so a malformed entry leaves no folders behind.
    if (!isCreatableDirectoryEntry(entry)) {
        showRefusal(datapathtext::incorrectFormatTitle, datapathtext::incorrectFormatText);
        return;
    }
    const std::optional<QString> made = createDirectoryLevels(entry);
    if (!made) {
        showRefusal(datapathtext::cannotCreateTitle, datapathtext::cannotCreateText);
        m_entry->setFocus();
        return;
    }
    // Takes the path returned by the creation, not the typed text, and is set before accept() so
    // that it is ready when the dialog ends.
    m_directory = *made;
    accept();
}

} // namespace t4e
