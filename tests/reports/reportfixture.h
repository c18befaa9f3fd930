/*
 * Builds a record store in folders of its own and runs a report body over it, so that tests can
 * compare what is printed. A test adds payers, hands their returned numbers to addSlip(), passes
 * them to select() for one job and then calls pages() or pdf(). Records and selection must be in
 * place before the report runs, since the body reads the same store. A failed insert or an
 * unfinished report gives a warning and the test goes on, while a failed selection is returned as
 * false.
 */
#pragma once

#include "support/quietprogress.h"
// What the control report tests share: a store of their own with the
// shipped lookup file, payers and slips made field by field, a confirmed
// selection, and a report run into pages or a PDF.

#include "core/base/jobprogress.h"
#include "core/records/lookupcodes.h"
#include "core/report/pagesink.h"
#include "core/report/pdffile.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"

#include <QFile>
#include <QTest>
#include <functional>
#include <memory>

namespace t4e::test {

using Fill = std::function<void(Record &)>;
using ReportBody = std::function<JobEnd(RecordStore &, PageSink &, JobProgress &)>;

class ReportFixture
{
public:
    ReportFixture()
    {
        // The lookup file is put in place before the RecordStore is made, so that it is there when
        // a report or lookupId() opens it.
        QFile::copy(QStringLiteral(T4E_SHIPPED_PATH "/English.TPS"),
                    folders.dir.filePath(QStringLiteral("work/English.TPS")));
        store = std::make_unique<RecordStore>(folders.provider());
        setTagUser(1);
        // These globals are shared by the whole process. Setting them for each fixture keeps a
        // language chosen by one test out of the next.
        SharedGlobals::instance().update([](Globals &g) {
            g.greenBarOnRpt = true;
            g.languageIsFrench = false;
        });
    }

    qint64 addPayer(const QString &name, const QString &identifier, const Fill &fill = {})
    {
        RecordFile *payers = store->open(FileLabel::Payer);
        Record payer(payers->layout());
        applyStartingValues(payer, QStringLiteral("2008"));
        payer.setText(pyr::SLIPNAME_01, name);
        payer.setText(pyr::USER_ID, identifier);
        // The fill runs last, so it can override the starting values as well as the name and
        // identifier. The key is read from the record after the insert and is what addSlip() and
        // select() expect.
        if (fill)
            fill(payer);
        if (!payers->insert(payer))
            qWarning("the payer was not stored");
        return payer.number(pyr::AUTOINC);
    }

    void addSlip(qint64 payer, const QString &name, const Fill &fill = {})
    {
        RecordFile *recipients = store->open(FileLabel::Employee);
        Record slip(recipients->layout());
        applyStartingValues(slip, {});
        slip.setNumber(emp::PAYERAUTOINC, payer);
        slip.setText(emp::NAME_01, name);
        // Set before the fill, so a slip is printed unless its fill puts 0 here.
        slip.setNumber(emp::PRINT_T4E, 1);
        if (fill)
            fill(slip);
        if (!recipients->insert(slip))
            qWarning("the slip was not stored");
    }

    // The operator's confirmed selection of `payers` for `job`.
    bool select(qint16 job, const QList<qint64> &payers)
    {
        {
            // The inner block ends the TagStore's life before the selection is confirmed on the
            // same store.
            TagStore tags(*store);
            for (qint64 payer : payers) {
                if (!tags.tagRecord(job, qint32(payer), QString::number(payer)))
                    return false;
            }
        }
        return confirmPayerSelection(*store, job) == payers.size();
    }

    qint64 lookupId(qint64 topicNumber, const QString &code)
    {
        const std::optional<Record> row = findLookupCode(*store->open(FileLabel::Lookup), topicNumber, code);
        // A code that is not found gives 0, so callers can test for a number above 0.
        return row ? row->number(loo::AUTOINC) : 0;
    }

    PageQueue pages(const ReportBody &body)
    {
        PageQueue queue;
        QuietProgress progress;
        if (body(*store, queue, progress) != JobEnd::Finished)
            qWarning("the report did not finish");
        return queue;
    }

    QString pdf(const ReportBody &body)
    {
        // The name is fixed, so a second call in one test writes to the same path; read the first
        // result before printing again.
        const QString path = folders.dir.filePath(QStringLiteral("report.pdf"));
        PdfFile file(path);
        QuietProgress progress;
        if (body(*store, file, progress) != JobEnd::Finished)
            qWarning("the report did not finish");
        return path;
    }

    // Declared before the store and so destroyed after it: the folders outlast the store that
    // works in them.
    StoreFolders folders;
    RecordingPresenter presenter;
    std::unique_ptr<RecordStore> store;
};

// All texts of all pages, in order.
inline QStringList allTexts(const PageQueue &queue)
{
    QStringList texts;
    for (const ReportPage &page : queue.pages())
        texts << pageTexts(page);
    return texts;
}

// The texts placed behind a shaded green-bar box: the first text after each
// shaded box, in page order.
inline QStringList shadedRowTexts(const PageQueue &queue)
{
    QStringList shaded;
    for (const ReportPage &page : queue.pages()) {
        // Starts afresh on each page, so a shaded box with no text after it cannot claim the first
        // text of the next page.
        bool shadeNext = false;
        for (const PageItem &item : page.items) {
            if (item.kind == PageItem::Kind::Box && item.fill == QColor(233, 233, 233)) {
                shadeNext = true;
            } else if (item.kind == PageItem::Kind::Text && shadeNext) {
                shaded << item.text;
                shadeNext = false;
            }
        }
    }
    return shaded;
}

} // namespace t4e::test
