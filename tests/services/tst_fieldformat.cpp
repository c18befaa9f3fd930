/*
 * Checks, table by table, how a field's layout and its picture decide what typed text is stored,
 * how a stored number is shown, and which English refusal a bad entry gets. Nearly every test
 * builds a FieldFormat from a layout entry, feeds it one row and compares the outcome, so the rows
 * carry the rules and the slots hold little logic. The same text rules are also tried through
 * textRefusal and through the validator that works on text in a field. Splitting of choice lists,
 * percentages and form requests are covered at the end. No state passes from one test to another.
 */
#include "core/base/jobprogress.h"
#include "core/forms/choicelist.h"
#include "core/forms/fieldformat.h"
#include "core/forms/formrequest.h"
#include "core/store/layouts.h"
#include "support/testmain.h"
#include "widgets/services/textfieldvalidator.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// FileLabel is the type of a data column, so the meta-type system has to know it for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(t4e::FileLabel)

class TestFieldFormat : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the one of the same name ending in _data, and runs it once per
    // row added there. Renaming one of the two without the other cuts the test off from its rows.
    void picturesMustSuitTheField_data();
    void picturesMustSuitTheField();
    void reading_data();
    void reading();
    void displayShowsWhatReadingTakesBack_data();
    void displayShowsWhatReadingTakesBack();
    void patternMask();
    void textValidator_data();
    void textValidator();
    void textRules_data();
    void textRules();
    void plainDigits_data();
    void plainDigits();
    void choices_data();
    void choices();
    void percentagesAndRequests();
};

// A text field suits an @s picture or none at all, but not a numeric one. An amount suits a
// numeric picture and not a pattern. A number such as SIN_1 suits a pattern, and is refused when
// it has no picture.
void TestFieldFormat::picturesMustSuitTheField_data()
{
    QTest::addColumn<FileLabel>("label");
    // Each record has its own enum of fields, so rows from several records share one int column
    // and cast their enumerators to it.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("suits");
    QTest::newRow("text, no picture") << FileLabel::Users << int(usr::USERNAME) << QString() << true;
    QTest::newRow("text, string") << FileLabel::Users << int(usr::USERNAME) << u"@s20"_s << true;
    QTest::newRow("text, numeric") << FileLabel::Users << int(usr::USERNAME) << u"@n5"_s << false;
    QTest::newRow("amount, numeric") << FileLabel::Employee << int(emp::T4E_15_REGULARBENEFITS) << u"@n12.2"_s
                                     << true;
    QTest::newRow("amount, pattern") << FileLabel::Employee << int(emp::T4E_15_REGULARBENEFITS)
                                     << u"@P###PB"_s << false;
    QTest::newRow("number, pattern") << FileLabel::Employee << int(emp::SIN_1) << u"@P###-###-###PB"_s
                                     << true;
    QTest::newRow("number, no picture") << FileLabel::Employee << int(emp::SIN_1) << QString() << false;
}

void TestFieldFormat::picturesMustSuitTheField()
{
    QFETCH(FileLabel, label);
    QFETCH(int, field);
    QFETCH(QString, picture);
    QFETCH(bool, suits);
    // The field is a position in the layout's list. It has to be paired with the label of its own
    // record, because the same number means another field elsewhere; at() throws if it lies beyond
    // the end.
    QCOMPARE(FieldFormat::make(layoutOf(label).fields.at(std::size_t(field)), picture).has_value(), suits);
}

// A value read back from typed text, or the English refusal.
void TestFieldFormat::reading_data()
{
    QTest::addColumn<FileLabel>("label");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<QString>("typed");
    // An amount is written here in cents, so 1,234.56 appears as 123456. Other numbers are plain
    // decimal digits, and a refused row leaves this empty.
    QTest::addColumn<QString>("value");   // as text: the stored value
    QTest::addColumn<QString>("refusal"); // empty when taken

    const auto users = FileLabel::Users;
    const auto recipients = FileLabel::Employee;
    const auto payers = FileLabel::Payer;
    QTest::newRow("text") << users << int(usr::USERNAME) << QString() << false << u"Zoë"_s << u"Zoë"_s
                          << QString();
    QTest::newRow("text in capitals")
        << users << int(usr::USERNAME) << QString() << true << u"zoë"_s << u"ZOË"_s << QString();
    QTest::newRow("text too long for its picture")
        << users << int(usr::USERNAME) << u"@s3"_s << false << u"abcd"_s << QString()
        << u"This field holds at most 3 characters."_s;
    // Positions count from 1. Both the first and the last letter are missing from Windows-1252,
    // and the refusal names the first.
    QTest::newRow("text not in Windows-1252")
        << users << int(usr::USERNAME) << QString() << false << u"Łódź"_s << QString()
        << u"The character \u201C\u0141\u201D (U+0141) at position 1 cannot be stored: Windows-1252 does not "
           u"hold it."_s;
    // This character takes two UTF-16 units. The refusal has to show them as one code point,
    // U+1F600, and not as half of a pair.
    QTest::newRow("a character outside the BMP, named by its code")
        << users << int(usr::USERNAME) << QString() << false << u"ab\U0001F600c"_s << QString()
        << u"The character \u201C\U0001F600\u201D (U+1F600) at position 3 cannot be stored: Windows-1252 "
           u"does not hold it."_s;
    // A tab or a line break would split a list line or a filing record.
    const QString control = u"Control characters (tabs, line breaks and the like) cannot be stored here: "_s;
    QTest::newRow("tab") << users << int(usr::USERNAME) << QString() << false << u"a\tb"_s << QString()
                         << control + u"U+0009 at position 2."_s;
    // The break follows three letters, which makes it position 4.
    QTest::newRow("line break") << users << int(usr::USERNAME) << QString() << false << u"Ctl\nPayer"_s
                                << QString() << control + u"U+000A at position 4."_s;
    QTest::newRow("C0 control") << users << int(usr::USERNAME) << QString() << false << u"\u0001"_s
                                << QString() << control + u"U+0001 at position 1."_s;
    QTest::newRow("DEL") << users << int(usr::USERNAME) << QString() << false << u"x\u007F"_s << QString()
                         << control + u"U+007F at position 2."_s;
    // U+0085 lies in the C1 range and gets the control character refusal, not the one about
    // Windows-1252.
    QTest::newRow("C1 control") << users << int(usr::USERNAME) << QString() << false << u"\u0085"_s
                                << QString() << control + u"U+0085 at position 1."_s;
    // Blanks around the amount and the comma between thousands are dropped before it is read.
    QTest::newRow("amount") << recipients << int(emp::T4E_15_REGULARBENEFITS) << u"@n12.2"_s << false
                            << u" 1,234.56 "_s << u"123456"_s << QString();
    // An empty amount is a value of zero, not a missing value.
    QTest::newRow("amount blank is zero") << recipients << int(emp::T4E_15_REGULARBENEFITS) << u"@n12.2"_s
                                          << false << QString() << u"0"_s << QString();
    // One cent above the largest amount taken, so this row pins the upper edge.
    QTest::newRow("amount too large")
        << recipients << int(emp::T4E_15_REGULARBENEFITS) << u"@n12.2"_s << false << u"100000.00"_s
        << QString() << u"The amount is too large: at most 99,999.99."_s;
    // Cents are refused under such a picture, not rounded or cut off.
    QTest::newRow("amount under a picture without cents")
        << recipients << int(emp::T4E_15_REGULARBENEFITS) << u"@n9"_s << false << u"12.50"_s << QString()
        << u"The amount must be a whole number, without decimals."_s;
    QTest::newRow("whole number in range")
        << users << int(usr::TAXOFFICE) << u"@n3"_s << false << u"255"_s << u"255"_s << QString();
    // 255 and 256 both have three digits and fit @n3, so the limit comes from the field and not
    // from the picture.
    QTest::newRow("whole number beyond a byte")
        << users << int(usr::TAXOFFICE) << u"@n3"_s << false << u"256"_s << QString()
        << u"Type a whole number from 0 to 255."_s;
    QTest::newRow("whole number negative") << users << int(usr::TAXOFFICE) << u"@n3"_s << false << u"-1"_s
                                           << QString() << u"The amount cannot be negative."_s;
    // The brackets, blank and hyphen belong to the pattern and are left out of the stored number.
    QTest::newRow("telephone") << users << int(usr::CONTACTPHONE) << u"P(###) ###-####PB"_s << false
                               << u"(604) 555-1212"_s << u"6045551212"_s << QString();
    // What an unfilled pattern looks like: its literals with blanks for the digits. It counts as
    // blank and is stored as 0.
    QTest::newRow("telephone blank") << users << int(usr::CONTACTPHONE) << u"P(###) ###-####PB"_s << false
                                     << u"(   )    -    "_s << u"0"_s << QString();
    // Three digits out of ten are neither a full number nor a blank field, so they are refused,
    // not stored as 604.
    QTest::newRow("telephone in part")
        << users << int(usr::CONTACTPHONE) << u"P(###) ###-####PB"_s << false << u"(604)    -    "_s
        << QString() << u"Type all 10 digits, or leave the field blank."_s;
    // RP is literal text inside the pattern. The digits on both sides join into one number: 12345,
    // 6789 and 0001 give 1234567890001.
    QTest::newRow("remittance number") << payers << int(pyr::BUSNUMPD7A) << u"p##### #### RP####pB"_s << false
                                       << u"12345 6789 RP0001"_s << u"1234567890001"_s << QString();
    // A < place may stay blank where a # place needs its digit, so two blanks and 12 read as 12.
    QTest::newRow("leading blanks of <")
        << users << int(usr::CONTACTPHONE) << u"@P<<<#PB"_s << false << u"  12"_s << u"12"_s << QString();
}

void TestFieldFormat::reading()
{
    QFETCH(FileLabel, label);
    QFETCH(int, field);
    QFETCH(QString, picture);
    QFETCH(bool, upperCase);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(QString, refusal);

    const auto format =
        FieldFormat::make(layoutOf(label).fields.at(std::size_t(field)), picture, {.upperCase = upperCase});
    QVERIFY(format);
    const FieldEntry entry = format->read(typed);
    QCOMPARE(entry.refusal.english, refusal);
    // An entry holds a value exactly when it carries no refusal.
    QCOMPARE(entry.value.has_value(), refusal.isEmpty());
    // A refused row has no value to compare, and the code below dereferences it.
    if (!entry.value)
        return;
    QVERIFY(!entry.refusal.french.isEmpty() || refusal.isEmpty());
    // Brings the value to the form used in the value column. Money goes by its cents, and the last
    // branch expects a qint64: std::get throws if the variant holds anything else.
    QString stored;
    if (const auto *text = std::get_if<QString>(&*entry.value))
        stored = *text;
    else if (const auto *amount = std::get_if<Money>(&*entry.value))
        stored = QString::number(amount->cents());
    else
        stored = QString::number(std::get<qint64>(*entry.value));
    QCOMPARE(stored, value);
}

void TestFieldFormat::displayShowsWhatReadingTakesBack_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("shown");
    QTest::newRow("tax office") << int(usr::TAXOFFICE) << u"@n3"_s << qint64(7) << u"7"_s;
    QTest::newRow("telephone") << int(usr::CONTACTPHONE) << u"P(###) ###-####PB"_s << qint64(6045551212)
                               << u"(604) 555-1212"_s;
    // Zero stands for a blank telephone, so it shows as nothing, not as a pattern full of zeros.
    QTest::newRow("telephone zero") << int(usr::CONTACTPHONE) << u"P(###) ###-####PB"_s << qint64(0)
                                    << QString();
    QTest::newRow("firm phone grouped")
        << int(usr::FIRMPHONE) << u"@n15"_s << qint64(6045551212) << u"6,045,551,212"_s;
}

void TestFieldFormat::displayShowsWhatReadingTakesBack()
{
    QFETCH(int, field);
    QFETCH(QString, picture);
    QFETCH(qint64, number);
    QFETCH(QString, shown);
    const auto format = FieldFormat::make(layoutOf(FileLabel::Users).fields.at(std::size_t(field)), picture);
    QVERIFY(format);
    QCOMPARE(format->display(Record::Value(number)), shown);
    // An empty display gives no text to read back, so the row for zero ends here.
    if (shown.isEmpty())
        return;
    // Goes the other way with the same format: 6045551212 is shown as (604) 555-1212, and reading
    // that must give 6045551212 again.
    const FieldEntry back = format->read(shown);
    QVERIFY(back.value);
    QCOMPARE(std::get<qint64>(*back.value), number);
}

void TestFieldFormat::patternMask()
{
    const auto sin =
        FieldFormat::make(layoutOf(FileLabel::Employee).fields.at(emp::SIN_1), u"@P###-###-###PB");
    // Each # becomes a 9, the mask's sign for a digit, and each literal gets a backslash. The
    // backslashes are doubled here for C++.
    QCOMPARE(sin->inputMask(), u"999\\-999\\-999"_s);
    QCOMPARE(sin->digitCount(), 9);
    // Letters that mean something to a mask are kept as literals.
    const auto remittance =
        FieldFormat::make(layoutOf(FileLabel::Payer).fields.at(pyr::BUSNUMPD7A), u"p##### #### RP####pB");
    QCOMPARE(remittance->inputMask(), u"99999\\ 9999\\ \\R\\P9999"_s);
    // Places for digits are counted, not literals: 5 + 4 + 4 = 13.
    QCOMPARE(remittance->digitCount(), 13);
    // A numeric picture has no pattern body. For a pattern, the opening P and the closing PB are
    // taken off, and the @ in front may be missing.
    QCOMPARE(patternBody(u"@n12.2"), std::nullopt);
    QCOMPARE(patternBody(u"P(###) ###-####PB"), u"(###) ###-####"_s);
}

// The rows assume the width of 5 that textValidator() sets. The last column is the input after
// validation, since the validator may rewrite it.
void TestFieldFormat::textValidator_data()
{
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("after");
    QTest::newRow("fits") << false << u"abcde"_s << int(QValidator::Acceptable) << u"abcde"_s;
    QTest::newRow("one too many") << false << u"abcdef"_s << int(QValidator::Invalid) << u"abcdef"_s;
    QTest::newRow("capitals") << true << u"éte"_s << int(QValidator::Acceptable) << u"ÉTE"_s;
    // The capital of U+00FF is U+0178, far from it in Unicode yet still held by Windows-1252, so
    // it can be stored.
    QTest::newRow("ÿ has a capital in Windows-1252")
        << true << u"ÿ"_s << int(QValidator::Acceptable) << u"\u0178"_s;
    QTest::newRow("unstorable") << false << u"a\u0101"_s << int(QValidator::Invalid) << u"a\u0101"_s;
    QTest::newRow("outside the BMP") << false << u"a\U0001F600"_s << int(QValidator::Invalid)
                                     << u"a\U0001F600"_s;
    QTest::newRow("pasted tab") << false << u"a\tb"_s << int(QValidator::Invalid) << u"a\tb"_s;
    // Four characters would fit the width of 5, so it is the line break that makes this invalid.
    QTest::newRow("pasted line break") << false << u"a\r\nb"_s << int(QValidator::Invalid) << u"a\r\nb"_s;
}

// What a text field takes besides its width: line breaks in notes only,
// letters only in an initial.
void TestFieldFormat::textRules_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<bool>("lettersOnly");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal"); // English; empty when taken
    QTest::newRow("notes take line breaks") << true << false << u"one\ntwo"_s << QString();
    // Allowing line breaks does not let other control characters through.
    QTest::newRow("notes refuse a tab")
        << true << false << u"one\ttwo"_s
        << u"Control characters (tabs, line breaks and the like) cannot be stored here: U+0009 at position 4."_s;
    // A letter need not be ASCII.
    QTest::newRow("an initial") << false << true << u"\u00C9"_s << QString();
    QTest::newRow("an ampersand for an initial")
        << false << true << u"&"_s
        << u"Only a letter can go here, not \u201C&\u201D (U+0026) at position 1."_s;
    QTest::newRow("a digit for an initial")
        << false << true << u"7"_s
        << u"Only a letter can go here, not \u201C7\u201D (U+0037) at position 1."_s;
    // The letters rule limits which characters may appear; it does not demand one.
    QTest::newRow("a blank initial") << false << true << QString() << QString();
}

void TestFieldFormat::textRules()
{
    QFETCH(bool, multiLine);
    QFETCH(bool, lettersOnly);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    // The braces give the width, then multiLine, then lettersOnly. The last two are both bool, so
    // swapping them would still compile.
    const std::optional<BilingualText> refused = textRefusal(text, {30, multiLine, lettersOnly});
    QCOMPARE(refused ? refused->english : QString(), refusal);
    // The French text must name a position too. The refused rows fail at position 1 or 4; a new
    // row that fails elsewhere needs its position added here.
    if (refused)
        QVERIFY(refused->french.contains(u"position 1"_s) || refused->french.contains(u"position 4"_s));
    // The form's reading of an initial takes the same rule.
    const auto initial = FieldFormat::make(layoutOf(FileLabel::Employee).fields.at(emp::INITIAL_1), {},
                                           {.lettersOnly = lettersOnly, .multiLine = multiLine});
    // The rows for notes hold seven characters and are meant for textRefusal alone, so an initial
    // is read just for rows of at most one character.
    if (lettersOnly && text.size() <= 1)
        QCOMPARE(initial->read(text).refusal.english, refusal);
}

void TestFieldFormat::textValidator()
{
    QFETCH(bool, upperCase);
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(QString, after);
    TextFieldValidator validator({5}, upperCase);
    int position = 0;
    // validate() takes both arguments by reference, hence the variable for the cursor and the
    // check of input afterwards.
    QCOMPARE(int(validator.validate(input, position)), state);
    QCOMPARE(input, after);
    // A refusal is there to be shown exactly when the input is invalid.
    QCOMPARE(validator.refusal().english.isEmpty(), state != int(QValidator::Invalid));
}

// A pattern field written as its digits alone, as the command line gives it.
void TestFieldFormat::plainDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("nine digits") << u"046454286"_s << qint64(46454286) << QString();
    QTest::newRow("nothing is zero") << QString() << qint64(0) << QString();
    // Eighteen characters, but eight digits once the leading zeros are gone, which is within the
    // limit of 9.
    QTest::newRow("leading zeros are no digits") << u"000000000046454286"_s << qint64(46454286) << QString();
    QTest::newRow("ten digits") << u"1046454286"_s << qint64(0)
                                << u"This number takes at most 9 digits, not 10."_s;
    // Typed text may hold the pattern's literals when it goes through read(); readPlain() refuses
    // them.
    QTest::newRow("hyphens")
        << u"046-454-286"_s << qint64(0)
        << u"Type the number as digits only, at most 9 of them (0 when it is not known)."_s;
    QTest::newRow("a sign")
        << u"-5"_s << qint64(0)
        << u"Type the number as digits only, at most 9 of them (0 when it is not known)."_s;
}

void TestFieldFormat::plainDigits()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QFETCH(QString, refusal);
    const auto sin =
        FieldFormat::make(layoutOf(FileLabel::Employee).fields.at(emp::SIN_1), u"@P###-###-###PB");
    const FieldEntry entry = sin->readPlain(text);
    QCOMPARE(entry.refusal.english, refusal);
    // A refused entry counts as 0 here to match its row. The next check tells it apart from a real
    // zero, such as the one for empty text.
    QCOMPARE(entry.value ? std::get<qint64>(*entry.value) : qint64(0), value);
    QCOMPARE(entry.value.has_value(), refusal.isEmpty());
}

void TestFieldFormat::choices_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("choices");
    QTest::newRow("two") << u"English|French"_s << QStringList{u"English"_s, u"French"_s};
    QTest::newRow("one") << u"Only"_s << QStringList{u"Only"_s};
    // Empty text gives an empty list, not a list with one empty choice, although an empty part
    // between two separators is kept.
    QTest::newRow("none") << QString() << QStringList{};
    QTest::newRow("an empty choice is a choice") << u"A||C"_s << QStringList{u"A"_s, QString(), u"C"_s};
}

void TestFieldFormat::choices()
{
    QFETCH(QString, text);
    QFETCH(QStringList, choices);
    QCOMPARE(splitChoices(text), choices);
}

void TestFieldFormat::percentagesAndRequests()
{
    // A total of zero gives 0 instead of a division by zero. A third is cut to 33, and going past
    // the total stays at 100.
    QCOMPARE(percentOf(0, 0), 0);
    QCOMPARE(percentOf(1, 3), 33);
    QCOMPARE(percentOf(3, 3), 100);
    QCOMPARE(percentOf(5, 3), 100);
    // Viewing has no refusal message, and it is served even when no request is listed. Change and
    // Delete are separate: listing one does not serve the other.
    QCOMPARE(refusedRequestMessage(FormRequest::View), MessageId{});
    QVERIFY(ServedRequests::of({}).serves(FormRequest::View));
    QVERIFY(!ServedRequests::of({FormRequest::Change}).serves(FormRequest::Delete));
}

// The class with Q_OBJECT is defined in a source file, so moc's output is included below, after
// the class it refers to.
T4E_TEST_GUILESS_MAIN(TestFieldFormat)
#include "tst_fieldformat.moc"
