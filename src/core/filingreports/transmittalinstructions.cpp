/*
 * Builds the instruction page as one report band of positioned text controls.
 * transmittalInstructions gathers the file name, the directory, the transmitter's name and number
 * and two web addresses into Values, and the list for the chosen language sets them among its
 * styled lines. One loop then goes down that list, and each style decides the font, the left edge
 * and how far y moves for the next line. The wording lives in the two lists and the look in the
 * loop, so both languages print in the same layout.
 */
#include "core/base/picture.h"
#include "core/filingreports/transmittal.h"
#include "core/report/reportlayout.h"
#include "core/session/inifile.h"
#include "core/session/linksettings.h"
#include "core/session/startup.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A new style needs a case in the loop of transmittalInstructions, which has no default: without
// one its lines print nothing and take no room.
enum class Style {
    Heading, // 14 points, bold, a gap above
    Line,    // 10 points
    Value,   // a value under its line, indented and bold
    Label,   // a label line: the label, and its value further right
    Address, // the authority's address, indented
    Link,    // a web address, 8 points, indented, cut at a "/" when too long
    Gap,     // a blank half line
};

// The lists give these members by position, so their order matters. A Label alone prints its
// value, and a Gap prints nothing.
struct Line
{
    Style style;
    QString text;
    QString value = {}; // Label
};

struct Values
{
    QString xmlFileName;
    QString programDir;
    QString transmitterName;
    QString transmitterNumber;
    QString magneticMediaPage;
    QString internetPage;
};

// The entries print in this order. A Line moves y down one row however long its text is, so a
// sentence too wide for the page has to be split over two entries by hand, as the French list
// does.
std::vector<Line> englishLines(const Values &v)
{
    return {
        {Style::Heading, u"XML Data File"_s},
        {Style::Line, u"Your XML file is named"_s},
        {Style::Value, v.xmlFileName},
        {Style::Line, u"The file is located in your program directory"_s},
        {Style::Value, v.programDir},
        {Style::Line, u"This file may sent to Canada Revenue Agency via Magentic Media or the Internet"_s},
        {Style::Heading, u"Magnetic Media Instructions"_s},
        {Style::Line, u"Copy the file to a floppy diskette or CD-Rom"_s},
        {Style::Line, u"Be certain to clearly label the diskette/CD-Rom"_s},
        {Style::Label, u"Type of return"_s, u"T4E"_s},
        {Style::Label, u"Transmitter name"_s, v.transmitterName},
        {Style::Label, u"Transmitter number"_s, v.transmitterNumber},
        {Style::Gap, {}},
        {Style::Line,
         u"Send the diskette/CD-Rom, the transmittal form (T619) and its supporting schedule to"_s},
        {Style::Address, u"Magnetic Media Processing Team"_s},
        {Style::Address, u"Revenue Canada"_s},
        {Style::Address, u"Ottawa Tax Centre"_s},
        {Style::Address, u"875 Heron Road"_s},
        {Style::Address, u"Ottawa,  ON   K1A 1A2"_s},
        {Style::Gap, {}},
        {Style::Line,
         u"You should make copies of all documents and the XML file before sending them to Ottawa"_s},
        {Style::Line, u"For complete details, visit the Revenue Canada web site"_s},
        {Style::Link, v.magneticMediaPage},
        {Style::Heading, u"Internet Instructions"_s},
        {Style::Line, u"Run menu item XML Service | Internet Gateway"_s},
        {Style::Line, u"Click on Canada Revenue Agency"_s},
        {Style::Line, u"Follow the instructions you find there"_s},
        {Style::Line, u"You will require the following:"_s},
        {Style::Address, u"Your business number"_s},
        {Style::Address, u"Your web access code"_s},
        {Style::Line, u"Both are printed on your personalized T4 summary"_s},
        {Style::Gap, {}},
        {Style::Line, u"You should make copies of all documents and the XML file"_s},
        {Style::Line, u"For complete details, visit the Revenue Canada web site"_s},
        {Style::Link, v.internetPage},
    };
}

// Keeps the headings, labels, addresses and links of englishLines in the same order; it is longer
// by two entries because two sentences run over two Lines.
std::vector<Line> frenchLines(const Values &v)
{
    return {
        {Style::Heading, u"Fichier XML"_s},
        {Style::Line, u"Votre fichier XML est nommé"_s},
        {Style::Value, v.xmlFileName},
        {Style::Line, u"Le fichier est situé dans votre répertoire de programme"_s},
        {Style::Value, v.programDir},
        {Style::Line,
         u"Ce fichier peut être transmis à l'Agence du revenu du Canada sur support magnétique"_s},
        {Style::Line, u"ou via l'internet"_s},
        {Style::Heading, u"Instructions Support Magnétique"_s},
        {Style::Line, u"Copiez le fichier vers une disquette de 3½ pouces ou un cédérom"_s},
        {Style::Line, u"Identifiez la disquette ou le cédérom avec une étiquette :"_s},
        {Style::Label, u"Genre de déclaration"_s, u"T4E"_s},
        {Style::Label, u"Le nom du transmetteur"_s, v.transmitterName},
        {Style::Label, u"Le numéro du transmetteur"_s, v.transmitterNumber},
        {Style::Gap, {}},
        {Style::Line,
         u"Envoyez la disquette ou le cédérom, le formulaire «Transmission de Supports Magnétiques» (T619)"_s},
        {Style::Line, u"et son bordereau à"_s},
        {Style::Address, u"Équipe de traitement sur support magnétique"_s},
        {Style::Address, u"Agence des douanes et du revenu du Canada"_s},
        {Style::Address, u"Centre de technologie d'Ottawa"_s},
        {Style::Address, u"875, chemin Heron"_s},
        {Style::Address, u"Ottawa  ON   K1A 1A2"_s},
        {Style::Gap, {}},
        {Style::Line,
         u"Faites-vous une copie de toutes les feuilles et le fichier XML avant de les envoyer à Ottawa"_s},
        {Style::Line, u"Pour plus de renseignements, consultez le site Internet"_s},
        {Style::Link, v.magneticMediaPage},
        {Style::Heading, u"Instructions Internet"_s},
        {Style::Line, u"Exécuter le choix du menu Service XML | Passerelle Internet"_s},
        {Style::Line, u"Cliquez sur Agence du revenu du Canada"_s},
        {Style::Line, u"Suivez les consignes que vous y trouverez"_s},
        {Style::Line, u"Les renseignements suivants seront nécessaires"_s},
        {Style::Address, u"Votre numéro d'entreprise"_s},
        {Style::Address, u"Votre code d'accès Web"_s},
        {Style::Line, u"Les deux se trouvent sur votre Sommaire T4 personnalisé"_s},
        {Style::Gap, {}},
        {Style::Line, u"Faites-vous une copie de toutes les feuilles et le fichier XML"_s},
        {Style::Line, u"Pour plus de renseignements, consultez le site Internet"_s},
        {Style::Link, v.internetPage},
    };
}

// A web address in lines of at most `room` characters, cut after a "/".
QStringList linkLines(const QString &address, qsizetype room)
{
    QStringList lines;
    QString rest = address;
    while (rest.size() > room) {
        // The search runs back from index room - 1, so a part with its "/" has at most room
        // characters. With room 110 and the nearest "/" at index 99, the part is 100 characters
        // long and the rest starts at index 100.
        const qsizetype cut = rest.lastIndexOf(u'/', room - 1);
        // With no "/" found the result is -1: nothing would be taken off and the loop would never
        // end. The rest goes out whole instead, longer than room.
        if (cut <= 0)
            break;
        lines << rest.left(cut + 1);
        rest = rest.mid(cut + 1);
    }
    lines << rest;
    return lines;
}

// In mils. A label's text stops where its value starts; the other widths are worked out to end at
// one right edge, 750 + 7000 = 7750. An indented line is 7000 - 500 = 6500 wide, a label's value
// 7000 - 2750 = 4250.
constexpr int kLeft = 750;
constexpr int kIndent = 1250;
constexpr int kLabelValueX = 3500;
constexpr int kWidth = 7000;
constexpr qsizetype kLinkRoom = 110; // characters of 8 points in the page's width

} // namespace

ReportBand transmittalInstructions(Language language, const Record &transmitter,
                                   const FilingReportRequest &request)
{
    const IniFile settings(programSettingsPath());
    Values values;
    values.xmlFileName = request.xmlFileName;
    values.programDir = request.programDir;
    values.transmitterName = transmitter.clippedText(tra::NAME01);
    // The record gives the number alone; the MM before it is added here and is no part of the
    // picture.
    values.transmitterNumber = u"MM"_s + formatPicture(u"@P######P", transmitter.number(tra::FEDMMNUMBER));
    values.magneticMediaPage = webLinkAddress(settings, WebLink::DisketteFilingGuide, language).toString();
    values.internetPage = webLinkAddress(settings, WebLink::InternetFilingGuide, language).toString();

    const ReportFont heading{u"Arial"_s, 14, true};
    const ReportFont body{u"Arial"_s, 10, false};
    const ReportFont bold{u"Arial"_s, 10, true};
    const ReportFont link{u"Arial"_s, 8, false};

    ReportBand band;
    band.name = language == Language::French ? u"instructionsFrench"_s : u"instructionsEnglish"_s;
    // Fixed, and not tied to y. With each link on one line the English text ends at 7695 and the
    // French at 8075; entries added to the lists use up what remains.
    band.height = 11000;
    int y = 500;
    // Counts controls, not lines: a Label adds two and a Link one for each part. It keeps the
    // control names within the band distinct.
    int n = 0;
    const auto add = [&](QRect rect, const QString &text, const ReportFont &font) {
        band.controls.push_back(textControl(u"line%1"_s.arg(++n), rect, text, font));
    };
    const std::vector<Line> lines = language == Language::French ? frenchLines(values) : englishLines(values);
    for (const Line &line : lines) {
        switch (line.style) {
        case Style::Heading:
            // The first heading gets no gap above and stands at y = 500, as no control has been
            // added before it.
            y += n == 0 ? 0 : 250;
            add({kLeft, y, kWidth, 0}, line.text, heading);
            y += 300;
            break;
        case Style::Line:
            add({kLeft, y, kWidth, 0}, line.text, body);
            y += 190;
            break;
        case Style::Value:
            add({kIndent, y, kWidth - (kIndent - kLeft), 0}, line.text, bold);
            y += 190;
            break;
        case Style::Label:
            add({kIndent, y, kLabelValueX - kIndent, 0}, line.text, body);
            add({kLabelValueX, y, kWidth - (kLabelValueX - kLeft), 0}, line.value, bold);
            y += 190;
            break;
        case Style::Address:
            add({kIndent, y, kWidth - (kIndent - kLeft), 0}, line.text, body);
            y += 190;
            break;
        case Style::Link:
            // A link on one line takes 150 + 40 = 190, the same as a Line; one in two parts takes
            // 340.
            for (const QString &part : linkLines(line.text, kLinkRoom)) {
                add({kIndent, y, kWidth - (kIndent - kLeft), 0}, part, link);
                y += 150;
            }
            y += 40;
            break;
        case Style::Gap:
            y += 95;
            break;
        }
    }
    return band;
}

} // namespace t4e
