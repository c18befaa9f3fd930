/*
 * Names the XML submission file from a tax year, a random number and a submission number, and
 * checks the two numbers the user can choose. checkSubmissionChoice() judges them and
 * describeChoiceCheck() words its result. xmlFileName() checks nothing itself, so the choice has
 * to be checked before a name is built from it.
 */
#include "core/filing/submissionname.h"

#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace t4e {

QString xmlFileName(const QString &taxYear, const SubmissionChoice &choice)
{
    // Pads only the submission number: 7 becomes "007".
    return u"T4E-%1-%2-%3.xml"_s.arg(taxYear)
        .arg(choice.randomNumber)
        .arg(choice.submissionNumber, 3, 10, QChar(u'0'));
}

QString submissionReference(const QString &fileName)
{
    // Skips the nine characters of "T4E-2008-", so it needs a bare file name without a folder and
    // a four-character year.
    return fileName.mid(9, 8);
}

qint32 drawRandomNumber()
{
    // bounded() excludes its upper end, hence the + 1.
    return QRandomGenerator::system()->bounded(kLowestRandom, kHighestRandom + 1);
}

ChoiceCheck checkSubmissionChoice(const SubmissionChoice &choice)
{
    ChoiceCheck check;
    // The placeholder lies inside the eight-digit range, so the range test alone would accept it.
    check.randomNumberOk = choice.randomNumber != kRandomPlaceholder &&
                           choice.randomNumber >= kLowestRandom && choice.randomNumber <= kHighestRandom;
    check.submissionNumberOk = choice.submissionNumber >= 1 && choice.submissionNumber <= 255;
    return check;
}

QString describeChoiceCheck(const ChoiceCheck &check, const SubmissionChoice &choice, Language language)
{
    const bool french = language == Language::French;
    QStringList reasons;
    // Tested first because the range message would make no sense for 12345678, which is within the
    // range it quotes.
    if (!check.randomNumberOk && choice.randomNumber == kRandomPlaceholder)
        reasons
            << (french ? u"le numéro au hasard doit être un nombre de huit chiffres tiré au hasard\u00A0: %1 "
                         u"est celui qu'affiche la fenêtre avant tout tirage\u00A0; omettez --random pour "
                         u"en faire tirer un"_s.arg(kRandomPlaceholder)
                       : u"the random number must be a drawn eight-digit number: %1 is the one the "
                         u"window shows before a draw; leave out --random to have one drawn"_s.arg(
                             kRandomPlaceholder));
    else if (!check.randomNumberOk)
        reasons << (french ? u"le numéro au hasard doit avoir huit chiffres, de %1 à %2, et non %3"_s
                           : u"the random number must have eight digits, from %1 to %2, not %3"_s)
                       .arg(kLowestRandom)
                       .arg(kHighestRandom)
                       .arg(choice.randomNumber);
    if (!check.submissionNumberOk)
        reasons << (french ? u"le numéro de submission doit aller de 1 à 255"_s
                           : u"the submission number must be from 1 to 255"_s);
    // Both reasons can appear, joined by a semicolon; the text is empty when both parts passed.
    return reasons.join(u"; "_s);
}

} // namespace t4e
