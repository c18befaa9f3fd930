#include "core/report/reportfonts.h"

#include <QFontMetrics>
#include <array>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

struct FaceMapping
{
    QStringView layoutFace;
    QStringView installed;
};

constexpr std::array<FaceMapping, 3> kFaces{{
    {u"Arial", u"Liberation Sans"},
    {u"Courier New", u"Liberation Mono"},
    {u"Times New Roman", u"Liberation Serif"},
}};

} // namespace

QString installedFace(QStringView layoutFace)
{
    for (const FaceMapping &mapping : kFaces) {
        if (layoutFace.compare(mapping.layoutFace, Qt::CaseInsensitive) == 0)
            return mapping.installed.toString();
    }
    return kFaces.front().installed.toString();
}

QFont reportQFont(const ReportFont &font)
{
    QFont f(installedFace(font.face));
    f.setPixelSize(qMax(1, qRound(font.points * 1000.0 / 72.0)));
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

int reportLineHeight(const ReportFont &font)
{
    // Asked for every text placed: finding the font's engine each time
    // cost more than the rest of placing it. A report uses a few fonts.
    thread_local std::vector<std::pair<ReportFont, int>> known;
    for (const auto &[f, height] : known) {
        if (f == font)
            return height;
    }
    known.emplace_back(font, QFontMetrics(reportQFont(font)).height());
    return known.back().second;
}

} // namespace t4e
