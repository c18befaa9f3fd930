/*
 * Runs a report or form job from request to result: it makes the pages under a progress window,
 * then prints them or opens a previewer on them. The steps depend on their order, since the
 * printer question comes before any work and the way the body ended decides what happens to its
 * pages. The body fills a page queue that outlives the progress window, so a cancelled run can
 * still offer the pages it made. Paths that end without a previewer call `done` before returning;
 * otherwise `done` is handed to the previewer's finished signal.
 */
#include "widgets/report/reportrunner.h"

#include "core/base/messageservice.h"
#include "core/report/displaystrings.h"
#include "widgets/services/progresswindow.h"
#include "widgets/services/windowpositions.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A question (Yes/No) or a note (OK) with the button captions of the display strings.
MessageButton showMessage(const DisplayStrings &strings, const QString &title, const QString &text,
                          bool question, MessageIcon icon)
{
    MessageRequest request;
    request.title = title;
    request.text = text;
    request.icon = icon;
    // A note leaves the request's own button set and default button as they are and takes just the
    // captions.
    if (question) {
        request.buttons = {MessageButton::Yes, MessageButton::No};
        request.buttonCaptions = strings.buttons(u"ButtonYesNo");
        request.defaultButton = MessageButton::Yes;
    } else {
        request.buttonCaptions = strings.buttons(u"ButtonOk");
    }
    return MessageService::instance().show(request);
}

// A message whose title and text are keys of the display strings.
MessageButton ask(const DisplayStrings &strings, QStringView title, QStringView text, bool question,
                  MessageIcon icon = MessageIcon::Question)
{
    return showMessage(strings, strings.text(title), strings.raw(text), question, icon);
}

void showFailure(const DisplayStrings &strings, const QString &title, const QString &text)
{
    showMessage(strings, title, text, false, MessageIcon::Warning);
}

// The body's progress, shown with the report's texts: the text line is the
// report's own text, or the number of records read.
class ReportProgress : public JobProgress
{
public:
    // Holds the window by reference, so it must not outlive it; runReportOnDesktop makes it inside
    // the job that the window runs.
    ReportProgress(JobProgress &window, QString ownText, QString recordsRead)
        : m_window(window), m_ownText(std::move(ownText)), m_recordsRead(std::move(recordsRead))
    {
    }

    void setTotal(qint64 total) override { m_window.setTotal(total); }
    // The text the body passes is dropped. With no own text, 12 records read and the word
    // "records" give the line "12 records"; with an own text the line stays the same while the
    // count moves on.
    void advance(qint64 done, const QString &) override
    {
        m_window.advance(done, m_ownText.isEmpty() ? u"%1 %2"_s.arg(done).arg(m_recordsRead) : m_ownText);
    }
    bool cancelled() const override { return m_window.cancelled(); }

private:
    JobProgress &m_window;
    QString m_ownText;
    QString m_recordsRead;
};

} // namespace

void runReportOnDesktop(ReportRequest request, ReportDone done)
{
    const DisplayStrings strings = DisplayStrings::read(request.stringsFile);
    const bool preview = request.destination == ReportRequest::Destination::Preview;

    // The question comes up just when no printer is installed, for a preview too. Any answer but
    // Yes ends the job before the body has read a record.
    if (!request.printer.anyInstalled() && ask(strings, u"NoDfltPrtrTitle", u"NoDfltPrtrText", true,
                                               MessageIcon::Warning) != MessageButton::Yes) {
        done(false);
        return;
    }

    const QString title = strings.text(preview ? u"ProgWinTitlePrvw" : u"ProgWinTitlePrnt");
    // The display strings win over the request's text. If both are empty, ownText stays empty and
    // ReportProgress counts the records instead.
    const QString ownText =
        strings.text(u"ProgWinUsrText").isEmpty() ? request.progressText : strings.text(u"ProgWinUsrText");
    // Declared outside the block below, because the pages and the outcome are needed after the
    // progress window is gone.
    PageQueue queue;
    bool bodyOk = false;
    JobEnd end = JobEnd::Failed;
    {
        ProgressWindow window(title);
        window.setPercentSuffix(strings.text(u"ProgWinPctText"));
        // The body reads its records in paged passes and holds no transaction
        // or lock between them, so it may wait at a progress check while the
        // question is up without keeping another station waiting.
        window.setCancelConfirmation([&strings] {
            return ask(strings, u"CancelAreYouSureTitle", u"CancelAreYouSureText", true) ==
                   MessageButton::Yes;
        });
        // The job captures the locals by reference: it fills the queue and bodyOk here, and its
        // return value becomes the outcome that the branches below test.
        end = window.run([&](JobProgress &progress) {
            ReportProgress reported(progress, ownText, strings.text(u"ProgWinRecText"));
            bodyOk = request.body(queue, reported);
            // Cancelling is tested before the body's own result. A body that stops early may
            // return true or false, and a cancelled run must count as neither finished nor failed,
            // or the partial preview would not be offered.
            if (progress.cancelled())
                return JobEnd::Cancelled;
            return bodyOk ? JobEnd::Finished : JobEnd::Failed;
        });
    }

    std::vector<ReportPage> pages = queue.takePages();
    // Part of a run is not sent to the printer. The question is asked last in this condition, so
    // it appears just for a preview with at least one page; on Yes the code goes on to the
    // previewer below with those pages.
    if (end == JobEnd::Cancelled) {
        if (!preview || pages.empty() ||
            ask(strings, u"CancelPrvwPartialTitle", u"CancelPrvwPartialText", true) != MessageButton::Yes) {
            done(false);
            return;
        }
    } else if (end == JobEnd::Failed) {
        // An empty failure text means the body has already shown a message of its own, so a second
        // one is not put up.
        if (!queue.failure().isEmpty())
            showFailure(strings, title, queue.failure());
        done(false);
        return;
    } else if (pages.empty()) {
        if (preview)
            ask(strings, u"NothingToPrvwTitle", u"NothingToPrvwText", false, MessageIcon::Information);
        else
            ask(strings, u"NothingToPrntTitle", u"NothingToPrntText", false, MessageIcon::Information);
        done(false);
        return;
    }

    if (!preview) {
        QString failure;
        const bool printed = request.printer.print(pages, request.order, &failure);
        if (!printed)
            showFailure(strings, title, failure);
        done(printed);
        return;
    }

    const QString previewTitle =
        (request.kind == ReportRequest::Kind::Forms ? ReportPreviewWindow::kFormsTitle
                                                    : ReportPreviewWindow::kReportTitle)
            .toString();
    // The previewer outlives this call, so the function keeps its own copies of the order and the
    // print function. Each print changes a fresh copy of the order: asking for 3 copies sends an
    // order with 3, and a later print starts again from the request's order.
    PrintPages print = [order = request.order, print = request.printer.print](
                           const std::vector<ReportPage> &shown, int copies, QString *failure) {
        PrintOrder withCopies = order;
        withCopies.copies = copies;
        return print(shown, withCopies, failure);
    };
    auto *previewer = new ReportPreviewWindow(std::move(pages), previewTitle, std::move(print));
    // The window has no parent and no pointer to it is kept here, so it must delete itself when it
    // closes.
    previewer->setAttribute(Qt::WA_DeleteOnClose);
    // One size and place for every report's previewer, the forms' one its own.
    keepWindowGeometry(previewer,
                       request.kind == ReportRequest::Kind::Forms ? u"FormsPreview"_s : u"ReportPreview"_s);
    // From here `done` belongs to the connection, and the caller hears the result when the
    // previewer finishes, after this function has returned.
    QObject::connect(previewer, &ReportPreviewWindow::finished, previewer,
                     [done = std::move(done)](bool printed) { done(printed); });
    previewer->show();
}

} // namespace t4e
