/*
 * Checks the fixed descriptions of the store's files as plain data: how many fields and keys a
 * file has, what they are called, their limits and the SQL made from them. The tests go from a
 * FileLabel through layoutOf() to a FileLayout and compare its parts with literal values or with
 * another layout. No store is opened and no record is written, so the tests share no state and
 * need no order.
 */
#include "core/store/layouts.h"
#include "core/store/schema.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

Q_DECLARE_METATYPE(t4e::FileLabel)

class TestLayouts : public QObject
{
    Q_OBJECT

private slots:
    void fieldCounts_data();
    void fieldCounts();
    void keyDescriptions();
    void aTextColumnHasOneOrderInEveryKey();
    void lastYearsFilesShareThisYearsTables();
    void fieldsByName();
};

void TestLayouts::fieldCounts_data()
{
    QTest::addColumn<FileLabel>("label");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("keys");
    // Stored fields only: groups have no storage.
    QTest::newRow("payer") << FileLabel::Payer << 30 << 3;
    QTest::newRow("recipient") << FileLabel::Employee << 34 << 4;
    QTest::newRow("operator") << FileLabel::Users << 15 << 2;
    QTest::newRow("transmitter") << FileLabel::Transmitter << 37 << 1;
    QTest::newRow("lookup") << FileLabel::Lookup << 4 << 3;
    QTest::newRow("tag entry") << FileLabel::TagFile << 6 << 3;
    QTest::newRow("tag set") << FileLabel::TagSet << 6 << 3;
    QTest::newRow("tag position") << FileLabel::TagFilePos << 4 << 2;
    QTest::newRow("print sequence") << FileLabel::PrintOne45 << 6 << 2;
}

void TestLayouts::fieldCounts()
{
    QFETCH(FileLabel, label);
    QFETCH(int, fields);
    QFETCH(int, keys);
    QCOMPARE(int(layoutOf(label).fields.size()), fields);
    QCOMPARE(int(layoutOf(label).keys.size()), keys);
}

void TestLayouts::keyDescriptions()
{
    const FileLayout &tags = layoutOf(FileLabel::TagFile);
    // A key with a description of its own gives that text. One without falls back to its qualified
    // name, as PtrKey does with the prefix TF_:.
    QCOMPARE(tags.keyDescription(*tags.key(u"PayerKey")), u"Payer summary name key"_s);
    QCOMPARE(tags.keyDescription(*tags.key(u"PtrKey")), u"TF_:PtrKey"_s);
    const FileLayout &users = layoutOf(FileLabel::Users);
    QCOMPARE(users.keyDescription(*users.key(u"USR:KeyUserName")), u"USR:KeyUserName"_s);
    const FileLayout &old = layoutOf(FileLabel::Payer2007);
    QCOMPARE(old.keyDescription(*old.key(u"KeySumName")), u"P070:KeySumName"_s);
}

void TestLayouts::aTextColumnHasOneOrderInEveryKey()
{
    // A column compares one way only, so that its index serves every key it
    // is part of.
    for (FileLabel label : allFileLabels()) {
        const FileLayout &layout = layoutOf(label);
        for (const KeyDef &key : layout.keys) {
            for (int field : key.components) {
                if (!layout.fields[std::size_t(field)].isText())
                    continue;
                // The key's nocase flag decides what is expected of its text columns, while
                // collationOf() has one answer per column. Two keys that share a text column but
                // differ in nocase therefore cannot both pass.
                const QString expected = key.nocase ? u"T4E_NOCASE"_s : u"T4E_EXACT"_s;
                QVERIFY2(schema::collationOf(layout, field) == expected,
                         qPrintable(layout.qualifiedField(field) + u" in "_s + layout.qualifiedKey(key)));
            }
        }
    }
}

void TestLayouts::lastYearsFilesShareThisYearsTables()
{
    QCOMPARE(layoutOf(FileLabel::Payer2007).table, layoutOf(FileLabel::Payer).table);
    QCOMPARE(layoutOf(FileLabel::Employee2007BC).table, layoutOf(FileLabel::Employee).table);
    // The two labels differ in prefix and in mayCreate, but the SQL must come out the same, or one
    // year's file could not be read with the other's layout.
    QCOMPARE(schema::createTableSql(layoutOf(FileLabel::Payer2007)),
             schema::createTableSql(layoutOf(FileLabel::Payer)));
    QVERIFY(!layoutOf(FileLabel::Payer2007).mayCreate);
    QVERIFY(!layoutOf(FileLabel::Lookup).mayCreate);
}

void TestLayouts::fieldsByName()
{
    const FileLayout &recipients = layoutOf(FileLabel::Employee);
    // The name is found whatever its letter case. An unknown name gives -1, which must not be used
    // as an index into fields.
    QCOMPARE(recipients.fieldIndex(u"t4e_15_regularbenefits"), int(emp::T4E_15_REGULARBENEFITS));
    QCOMPARE(recipients.fieldIndex(u"NOPE"), -1);
    QCOMPARE(recipients.qualifiedField(emp::SIN_1), u"EMP:SIN_1"_s);
    const FieldDef &box14 = recipients.fields[emp::T4E_14_TOTALBENEFITSPAID];
    QVERIFY(box14.isAmount());
    QCOMPARE(box14.maximum(), qint64(999999999));
    QVERIFY(recipients.fields[emp::SIN_1].isWholeNumber());
    // Thirteen digits do not fit a 32-bit int, so limits are compared as qint64.
    QCOMPARE(layoutOf(FileLabel::Payer).fields[pyr::BUSNUMPD7A].maximum(), qint64(9999999999999));
    QCOMPARE(layoutOf(FileLabel::Payer).autoField(), int(pyr::AUTOINC));
    // A file without automatic numbering answers -1 here.
    QCOMPARE(layoutOf(FileLabel::TagFile).autoField(), -1);
}

T4E_TEST_APPLESS_MAIN(TestLayouts)
#include "tst_layouts.moc"
