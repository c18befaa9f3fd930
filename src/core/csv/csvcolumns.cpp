/*
 * Matches the columns of a CSV file to the fields of the payer or slip layout, and turns that
 * matching into a map file and back. A header is tried as a field name, then as a title reduced by
 * headerKey(), then, for slips, as a box number, and what it finds must still pass
 * isImportableField(). guessColumns() does this for a whole header and gives each field to one
 * column at most. applyMapFile() then lays a user's choices over the guess, and mapFileText()
 * writes a map in the form applyMapFile() reads.
 */
#include "core/csv/csvcolumns.h"

#include "core/csv/csvtext.h"
#include "core/records/entryrules.h"
#include "core/records/sliprules.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A header reduced to what tells it apart: lower case, no accents, every
// run of other characters one blank ("Tax-exempt" = "tax exempt").
QString headerKey(const QString &header)
{
    // Decomposition splits an accented letter into its base letter and a combining mark, so that
    // the loop can drop the mark: "Trop-payé" ends as "trop paye".
    const QString decomposed = header.normalized(QString::NormalizationForm_D).toLower();
    QString key;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Punctuation becomes a blank rather than vanishing, so that the words on both sides of it
        // stay apart: "Prov/State" gives "prov state", not "provstate".
        key += c.isLetterOrNumber() ? c : u' ';
    }
    // Joins runs of blanks and trims the ends: "Tuition - taxable" leaves three blanks in the
    // middle and is stored with one.
    return key.simplified();
}

// One field and the headings that stand for it. The titles are kept as people read them;
// titleKeys() reduces them to keys.
struct Title
{
    int field;
    QStringList titles; // English and French
};

// The boxes' titles, as the slip, its form and its totals write them.
const QList<Title> &slipTitles()
{
    // Letter case, accents and punctuation need no entries of their own, since headerKey() removes
    // them. A title added here must not reduce to the key of another field's title: the field
    // listed later would take it.
    static const QList<Title> titles = {
        {emp::T4E_07_REPAYMENTRATE, {u"Repayment rate"_s, u"Taux de remboursement"_s}},
        {emp::T4E_15_REGULARBENEFITS,
         {u"Regular benefits"_s, u"Regular and other benefits"_s, u"Regular & other"_s, u"Regular"_s,
          u"Prestations régulières"_s, u"Prestations régulières et autres"_s, u"Régulières"_s}},
        {emp::T4E_17_EMPLOYMENTBENEFITS,
         {u"Employment benefits"_s, u"Employment"_s, u"Prestations d'emploi"_s, u"Emploi"_s}},
        {emp::T4E_18_TAXEXEMPTBENEFITS,
         {u"Tax exempt benefits"_s, u"Tax exempt"_s, u"Prestations exonérées"_s,
          u"Prestations exonérées d'impôt"_s, u"Exonérées"_s}},
        {emp::T4E_20_TUITIONTAXABLE,
         {u"Tuition - taxable"_s, u"Taxable tuition"_s, u"Scolarité - imposable"_s,
          u"Frais de scolarité imposables"_s}},
        {emp::T4E_21_TUITIONNONTAXABLE,
         {u"Tuition non-taxable"_s, u"Non-taxable tuition"_s, u"Scolarité - non imposable"_s,
          u"Frais de scolarité non imposables"_s}},
        {emp::T4E_22_INCOMETAX,
         {u"Income tax"_s, u"Income tax deducted"_s, u"Impôt sur le revenu"_s,
          u"Impôt sur le revenu retenu"_s}},
        {emp::T4E_23_INCOMETAXQUE,
         {u"Quebec income tax"_s, u"Income tax Quebec"_s, u"Quebec tax"_s, u"Impôt du Québec"_s,
          u"Impôt sur le revenu du Québec"_s}},
        {emp::T4E_24_NONRESIDENTTAX, {u"Non-resident tax"_s, u"Impôt des non-résidents"_s}},
        {emp::T4E_26_OVERPAYMENTREPAID,
         {u"Overpayment repaid"_s, u"Overpayment"_s, u"Recovered or repaid"_s, u"Trop-payé"_s,
          u"Trop-payé remboursé"_s}},
        {emp::T4E_27_REVERSAL_INCOMETAX,
         {u"Income tax reversal"_s, u"Tax reversal"_s, u"Annulation d'impôt"_s}},
        {emp::T4E_33_CONSOLIDATEDREVENUE,
         {u"Consolidated revenue"_s, u"Consolidated revenue fund"_s, u"Consolidated"_s, u"Trésor"_s,
          u"Fonds du revenu consolidé"_s}},
        {emp::T4E_36_QUEPARENTAL,
         {u"Quebec parental"_s, u"Quebec parental insurance"_s, u"Assurance parentale du Québec"_s,
          u"Régime québécois d'assurance parentale"_s}},
        {emp::SIN_1, {u"Social insurance number"_s, u"SIN"_s, u"Numéro d'assurance sociale"_s, u"NAS"_s}},
        {emp::USER_ID, {u"Internal identifier"_s, u"Identifier"_s, u"Identifiant"_s, u"Code de tri"_s}},
        {emp::SURNAME_1, {u"Surname"_s, u"Last name"_s, u"Family name"_s, u"Nom de famille"_s, u"Nom"_s}},
        {emp::GIVEN_1, {u"Given name"_s, u"First name"_s, u"Prénom"_s}},
        {emp::INITIAL_1, {u"Initial"_s, u"Initiale"_s}},
        {emp::ADDR_01, {u"Address"_s, u"Address 1"_s, u"Adresse"_s, u"Adresse 1"_s}},
        {emp::ADDR_02, {u"Address 2"_s, u"Adresse 2"_s}},
        {emp::CITY, {u"City"_s, u"Ville"_s}},
        {emp::PROV, {u"Province"_s, u"Prov/State"_s, u"Province/État"_s}},
        {emp::PCODE, {u"Postal code"_s, u"Code postal"_s}},
        {emp::COUNTRY_CODE, {u"Country"_s, u"Pays"_s}},
        {emp::LANGUAGEISFRENCH, {u"Correspondence in French?"_s, u"Correspondance en français?"_s}},
        {emp::PAYERAUTOINC, {u"Payer"_s, u"Payeur"_s, u"Payer number"_s, u"Numéro du payeur"_s}},
    };
    return titles;
}

// The payer form's prompts.
const QList<Title> &payerTitles()
{
    // Payers have their own list because the same word can mean another field: "Nom" is the
    // surname on a slip and the payer's name here.
    static const QList<Title> titles = {
        {pyr::AUTOINC, {u"Payer number"_s, u"Numéro du payeur"_s}},
        {pyr::USER_ID, {u"Identifier"_s, u"Identifiant"_s, u"Code de tri"_s}},
        {pyr::SLIPNAME_01, {u"Payer"_s, u"Name"_s, u"Payeur"_s, u"Nom"_s}},
        {pyr::SLIPNAME_02, {u"Name 2"_s, u"Nom 2"_s}},
        {pyr::SLIPADDR_01, {u"Address"_s, u"Address 1"_s, u"Adresse"_s, u"Adresse 1"_s}},
        {pyr::SLIPADDR_02, {u"Address 2"_s, u"Adresse 2"_s}},
        {pyr::SLIPCITY, {u"City"_s, u"Ville"_s}},
        {pyr::SLIPPROV, {u"Prov/State"_s, u"Province"_s, u"Province/État"_s}},
        {pyr::SLIPPCODE, {u"Postal Code"_s, u"Code postal"_s}},
        {pyr::SLIPCOUNTRY_CODE, {u"Country"_s, u"Pays"_s}},
        {pyr::YEAR, {u"Taxation year"_s, u"Année d'imposition"_s}},
        {pyr::MEMO, {u"Memo"_s, u"Notes"_s, u"Note"_s}},
        {pyr::REMITTANCE_T4, {u"Remittances"_s, u"Versements"_s}},
        {pyr::BUSNUMPD7A,
         {u"Remittance number"_s, u"Payroll remittance number"_s, u"Business number"_s,
          u"Numéro de versement"_s, u"Numéro d'entreprise"_s}},
        {pyr::LANGUAGEISFRENCH, {u"Language"_s, u"Langue"_s}},
        {pyr::FILINGMETHOD, {u"Filing method"_s, u"Mode de production"_s}},
        {pyr::SUMMARYTYPE, {u"Summary type"_s, u"Type de sommaire"_s}},
        {pyr::CONTACTNAME, {u"Contact name"_s, u"Nom de la personne-ressource"_s}},
        {pyr::CONTACTPHONE, {u"Telephone"_s, u"Téléphone"_s}},
        {pyr::CONTACTPHONEEXTN, {u"Extension"_s, u"Poste"_s}},
        {pyr::CERTIFYTITLE, {u"Title"_s, u"Titre"_s}},
        {pyr::FILERNAME_03, {u"Mail contact"_s}},
    };
    return titles;
}

// Header keys of the titles, built once per kind.
const QHash<QString, int> &titleKeys(CsvKind kind)
{
    static const auto build = [](const QList<Title> &titles) {
        QHash<QString, int> keys;
        for (const Title &title : titles) {
            // insert() replaces an existing key, which does no harm between titles of the same
            // field that reduce to one key.
            for (const QString &text : title.titles)
                keys.insert(headerKey(text), title.field);
        }
        return keys;
    };
    // Both tables are built on the first call, whichever kind is asked for, and kept for the life
    // of the program, so the returned reference stays valid.
    static const QHash<QString, int> slips = build(slipTitles());
    static const QHash<QString, int> payers = build(payerTitles());
    return kind == CsvKind::Slips ? slips : payers;
}

// "Box 15", "Case 15", "BOX15", "15 Regular", "15": the slip's box.
int boxField(const QString &key)
{
    // Expects a key from headerKey(), already in lower case with single blanks. The number must
    // end the key or be followed by a blank, so "2024" is not taken for box 20. The optional 0
    // drops a leading zero: "box 07" captures 7.
    static const QRegularExpression box(u"^(?:box |case |box|case)?0?(\\d{1,2})(?: .*)?$"_s);
    const QRegularExpressionMatch match = box.match(key);
    return match.hasMatch() ? slipBoxField(match.captured(1).toInt()) : -1;
}

// Index of a field given by its own name, negative when the layout has none. Headers and map files
// both come through here, so they accept the same spellings.
int fieldOfName(CsvKind kind, QString name)
{
    const FileLayout &layout = csvLayout(kind);
    const QString prefix = layout.prefix.toString() + u':';
    name = name.trimmed();
    if (name.startsWith(prefix, Qt::CaseInsensitive))
        name = name.mid(prefix.size());
    return layout.fieldIndex(name);
}

} // namespace

const FileLayout &csvLayout(CsvKind kind)
{
    return layoutOf(kind == CsvKind::Payers ? FileLabel::Payer : FileLabel::Employee);
}

bool isImportableField(CsvKind kind, int field)
{
    // The record numbers are let through before the entry rules are asked, so that they count as
    // importable whatever those rules say of them.
    if (kind == CsvKind::Payers && field == pyr::AUTOINC)
        return true;
    if (kind == CsvKind::Slips && field == emp::PAYERAUTOINC)
        return true;
    // A field without an entry rule is not importable.
    const EntryRule *rule = entryRule(csvLayout(kind).label, field);
    return rule && rule->typed();
}

// The field must be a valid index: at() is given it as an unsigned number, so -1 would become a
// huge one. Callers holding a map entry test for -1 first.
QString csvFieldName(CsvKind kind, int field)
{
    return csvLayout(kind).fields.at(std::size_t(field)).name.toString();
}

int guessField(CsvKind kind, const QString &header)
{
    // The exact field name comes first, so a title or a box number cannot take a header away from
    // the field it names.
    int field = fieldOfName(kind, header);
    if (field < 0) {
        const QString key = headerKey(header);
        // Titles come before box numbers, and box numbers are tried for slips only.
        field = titleKeys(kind).value(key, -1);
        if (field < 0 && kind == CsvKind::Slips)
            field = boxField(key);
    }
    // The test comes after the search: a header that names a field closed to imports gives -1 and
    // is not tried again as a title.
    return field >= 0 && isImportableField(kind, field) ? field : -1;
}

ColumnMap guessColumns(CsvKind kind, const QStringList &header)
{
    ColumnMap map;
    for (const QString &column : header) {
        const int field = guessField(kind, column);
        // An entry is added even when nothing fits, because positions in the map must match
        // positions in the header. With "Surname" and then "Last name" both guessed as one field,
        // the first column gets it and the second gets -1.
        map.fields << (field >= 0 && map.columnOf(field) < 0 ? field : -1);
    }
    return map;
}

// The map must have one entry per column of the header, as guessColumns() builds it, since entries
// are replaced by position.
std::optional<BilingualText> applyMapFile(CsvKind kind, const QStringList &header, const QByteArray &file,
                                          ColumnMap &map)
{
    const CsvText text = parseCsv(file);
    if (text.refusal)
        return text.refusal;
    // The work is done on a copy, so a refusal at any line leaves the caller's map as it was.
    ColumnMap changed = map;
    QList<int> named; // the columns the file names
    for (const CsvRecord &record : text.records) {
        const QString column = record.fields.value(0);
        const QString fieldName = record.fields.value(1).trimmed();
        // The comparison is exact, letter case and blanks included. When two columns share a
        // header, the first one is meant.
        const int index = int(header.indexOf(column));
        if (index < 0 || record.fields.size() > 2)
            return BilingualText{
                // The line number is filled in before the column, so that a "%1" inside the
                // column's own text is not taken for a place to fill.
                u"Line %1 of the column map: the file has no column \"%2\"."_s.arg(record.line).arg(column),
                u"Ligne %1 du plan des colonnes : le fichier n'a pas de colonne « %2 »."_s.arg(record.line)
                    .arg(column)};
        int field = -1;
        // A blank or absent field name keeps -1, which turns the column off even if it had a
        // guess.
        if (!fieldName.isEmpty()) {
            field = fieldOfName(kind, fieldName);
            if (field < 0 || !isImportableField(kind, field))
                return BilingualText{
                    u"Line %1 of the column map: %2 is not a field an import can fill."_s.arg(record.line)
                        .arg(fieldName),
                    u"Ligne %1 du plan des colonnes : %2 n'est pas un champ qu'une importation peut remplir."_s
                        .arg(record.line)
                        .arg(fieldName)};
        }
        // When the file has two lines for the same column, the later one counts.
        changed.fields[index] = field;
        named << index;
    }
    // A field the file gives a column takes it from a guessed one.
    for (int index : named) {
        const int field = changed.fields[index];
        for (int other = 0; other < changed.fields.size() && field >= 0; ++other) {
            // Only guessed columns give way. If column 0 was guessed as the surname and the file
            // sends column 2 there, column 0 becomes -1; if the file names both, both stay for the
            // next loop to refuse.
            if (other != index && changed.fields[other] == field && !named.contains(other))
                changed.fields[other] = -1;
        }
    }
    for (int index = 0; index < changed.fields.size(); ++index) {
        const int field = changed.fields[index];
        // columnOf() finds the first column of a field, so any later column with that field
        // differs from it and shows the duplicate.
        if (field >= 0 && changed.columnOf(field) != index)
            return BilingualText{
                u"The column map gives %1 two columns."_s.arg(csvFieldName(kind, field)),
                u"Le plan des colonnes donne deux colonnes à %1."_s.arg(csvFieldName(kind, field))};
    }
    map = changed;
    return std::nullopt;
}

// A column that is not read is still written, with a blank field. Leaving its line out would let
// applyMapFile() keep the guess for it.
QString mapFileText(CsvKind kind, const QStringList &header, const ColumnMap &map)
{
    QString text;
    for (qsizetype column = 0; column < header.size(); ++column) {
        const int field = map.fields.value(column, -1);
        text += csvRecord({header[column], field >= 0 ? csvFieldName(kind, field) : QString()});
    }
    return text;
}

} // namespace t4e
