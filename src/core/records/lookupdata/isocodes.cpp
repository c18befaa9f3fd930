/*
 * Loads country and subdivision names in two languages into hashes keyed by code. load() reads the
 * French catalogues first, because the entries of the JSON files are paired with their translation
 * as they are inserted. Failures travel through the shared `error` text: the helpers write to it
 * only when they fail, and load() stops once it is no longer empty.
 */
#include "isocodes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace t4e::lookupdata {

namespace {

// A missing key, or one that holds no array, gives an empty array without setting the error.
QJsonArray readArray(const QString &path, const QString &key, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"%1: %2"_s.arg(path, file.errorString());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (document.isNull()) {
        *error = u"%1: %2"_s.arg(path, parseError.errorString());
        return {};
    }
    return document.object().value(key).toArray();
}

} // namespace

QHash<QString, QString> readMoCatalogue(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"%1: %2"_s.arg(path, file.errorString());
        return {};
    }
    const QByteArray data = file.readAll();
    // Reads four bytes in the given byte order, or 0 when they do not fit inside the data. A file
    // too short for a header thus fails the magic number test.
    const auto word = [&data](qsizetype offset, bool bigEndian) -> quint32 {
        if (offset < 0 || offset + 4 > data.size())
            return 0;
        return bigEndian ? qFromBigEndian<quint32>(data.constData() + offset)
                         : qFromLittleEndian<quint32>(data.constData() + offset);
    };
    constexpr quint32 kMagic = 0x950412de;
    // The file may be in either byte order. If the magic number does not appear when read as
    // little-endian, big-endian is tried; if that fails too, it is no catalogue.
    const bool bigEndian = word(0, false) != kMagic;
    if (word(0, bigEndian) != kMagic) {
        *error = u"%1: not a gettext catalogue"_s.arg(path);
        return {};
    }
    const quint32 count = word(8, bigEndian);
    const quint32 originals = word(12, bigEndian);
    const quint32 translations = word(16, bigEndian);
    // Each table entry takes eight bytes, a length and then an offset. For a table at 28 and index
    // 2, the length is at 28 + 16 = 44 and the offset at 48. A string reaching past the end of the
    // data comes back empty.
    const auto text = [&](quint32 table, quint32 index) {
        const quint32 length = word(table + index * 8, bigEndian);
        const quint32 offset = word(table + index * 8 + 4, bigEndian);
        if (qsizetype(offset) + qsizetype(length) > data.size())
            return QString();
        return QString::fromUtf8(data.constData() + offset, length);
    };
    QHash<QString, QString> catalogue;
    // The same index in both tables pairs an original with its translation.
    for (quint32 i = 0; i < count; ++i)
        catalogue.insert(text(originals, i), text(translations, i));
    return catalogue;
}

// The caller must pass `error` empty: success of each step is judged by that text alone, so an old
// message would end the load after the first file.
bool IsoCodes::load(const QString &jsonFolder, const QString &localeFolder, QString *error)
{
    const QHash<QString, QString> frenchCountries =
        readMoCatalogue(localeFolder + u"/fr/LC_MESSAGES/iso_3166-1.mo"_s, error);
    if (!error->isEmpty())
        return false;
    const QHash<QString, QString> frenchSubdivisions =
        readMoCatalogue(localeFolder + u"/fr/LC_MESSAGES/iso_3166-2.mo"_s, error);
    if (!error->isEmpty())
        return false;

    const QJsonArray countries = readArray(jsonFolder + u"/iso_3166-1.json"_s, u"3166-1"_s, error);
    if (!error->isEmpty())
        return false;
    for (const QJsonValue &value : countries) {
        const QJsonObject country = value.toObject();
        // The common name when there is one ("Bolivia" rather than the state's long name).
        const QString name = country.value(u"name"_s).toString();
        const QString english = country.value(u"common_name"_s).toString(name);
        // Looks up the translation by the common name, then by the formal name, and keeps the
        // English name when the catalogue has neither.
        const QString french = frenchCountries.value(english, frenchCountries.value(name, english));
        m_countries.insert(country.value(u"alpha_3"_s).toString(), {english, french});
    }

    // The countries are already stored at this point and stay so if this file cannot be read.
    const QJsonArray subdivisions = readArray(jsonFolder + u"/iso_3166-2.json"_s, u"3166-2"_s, error);
    if (!error->isEmpty())
        return false;
    for (const QJsonValue &value : subdivisions) {
        const QJsonObject subdivision = value.toObject();
        const QString code = subdivision.value(u"code"_s).toString();
        // Keeps only Canadian and American subdivisions; names for other countries' codes come
        // back empty.
        if (!code.startsWith(u"CA-") && !code.startsWith(u"US-"))
            continue;
        const QString english = subdivision.value(u"name"_s).toString();
        m_subdivisions.insert(code, {english, frenchSubdivisions.value(english, english)});
    }
    return true;
}

} // namespace t4e::lookupdata
