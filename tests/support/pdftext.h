#pragma once

// Reads a PDF back through poppler-utils (pdftotext -bbox, pdfimages,
// pdffonts), for tests that check what a report put where. Positions are
// given in mils (thousandths of an inch) from the top left of the page.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <vector>

namespace t4e::test {

struct PdfWord
{
    int page = 0; // from 1
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0; // mils
};

// Runs a poppler tool and returns its standard output; fails the test when
// the tool is missing or fails (poppler-utils is installed by scripts/setup.sh).
inline QString popplerOutput(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline std::vector<PdfWord> pdfWords(const QString &pdfPath)
{
    const QString html =
        popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    std::vector<PdfWord> words;
    int page = 0;
    static const QRegularExpression token(QStringLiteral(
        R"re(<page [^>]*>|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    auto it = token.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const auto mils = [&m](int group) { return m.captured(group).toDouble() * 1000.0 / 72.0; };
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.push_back({page, text, mils(1), mils(2), mils(3), mils(4)});
    }
    return words;
}

// The words of one page (from 1), in reading order.
inline std::vector<PdfWord> wordsOfPage(const std::vector<PdfWord> &words, int page)
{
    std::vector<PdfWord> found;
    for (const PdfWord &w : words) {
        if (w.page == page)
            found.push_back(w);
    }
    return found;
}

// The first word that reads `text`, on `page` (0: any page); nullptr when none.
inline const PdfWord *findWord(const std::vector<PdfWord> &words, const QString &text, int page = 0)
{
    for (const PdfWord &w : words) {
        if (w.text == text && (page == 0 || w.page == page))
            return &w;
    }
    return nullptr;
}

inline int pdfPageCount(const QString &pdfPath)
{
    static const QRegularExpression pages(QStringLiteral(R"(Pages:\s+(\d+))"));
    const QRegularExpressionMatch m = pages.match(popplerOutput(QStringLiteral("pdfinfo"), {pdfPath}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace t4e::test
