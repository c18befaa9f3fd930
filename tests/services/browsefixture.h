/*
 * Builds a private record store for the browse tests and fills its payer and recipient files. A
 * single record is first primed in the file and then updated with its real values, so the copy
 * handed back carries the number that tests read from it. The bulk path numbers the records itself
 * and inserts them inside one batch.
 */
#pragma once

#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"

#include <QTest>
#include <memory>

namespace t4e::test {

// A store of its own with a few ways to fill the payer and recipient files.
struct BrowseStore
{
    // Must stay above the store: members are built in this order, and the store's initializer
    // calls provider() on it.
    StoreFolders folders;
    RecordingPresenter presenter;
    RecordStore store{folders.provider()};

    RecordFile &payers() { return *store.open(FileLabel::Payer); }
    RecordFile &recipients() { return *store.open(FileLabel::Employee); }

    Record addPayer(const QString &name, const QString &identifier = {})
    {
        RecordFile &file = payers();
        const std::optional<Record> provisional = file.primeForInsert(QStringLiteral("2008"));
        Record payer = *provisional;
        payer.setText(pyr::SLIPNAME_01, name);
        payer.setText(pyr::USER_ID, identifier);
        // The primed record goes in as the old version and the filled copy as the new one; both
        // have the same number.
        file.update(*provisional, payer);
        return payer;
    }

    Record addRecipient(qint64 payer, const QString &name)
    {
        RecordFile &file = recipients();
        const std::optional<Record> provisional = file.primeForInsert(QStringLiteral("2008"));
        Record recipient = *provisional;
        recipient.setNumber(emp::PAYERAUTOINC, payer);
        recipient.setText(emp::NAME_01, name);
        file.update(*provisional, recipient);
        return recipient;
    }

    // `count` payers numbered from 1 in one batch, named so that their
    // number order is their name order: "Payer 000001".
    bool addManyPayers(int count)
    {
        RecordFile &file = payers();
        auto batch = file.beginBatch();
        if (!batch)
            return false;
        Record payer(file.layout());
        applyStartingValues(payer, QStringLiteral("2008"));
        for (int i = 1; i <= count; ++i) {
            payer.setNumber(pyr::AUTOINC, i);
            // Six digits with leading zeros, so 42 gives "Payer 000042". Text order matches number
            // order up to 999,999.
            payer.setText(pyr::SLIPNAME_01, QStringLiteral("Payer %1").arg(i, 6, 10, QChar(u'0')));
            // A refused insert returns before finish() is reached.
            if (!file.insert(payer))
                return false;
        }
        return batch->finish();
    }
};

} // namespace t4e::test
