/*
 * Holds the fixed table of job numbers with their English and French names, and finds a name in it
 * by number. The lookup goes through the same list that callers can read directly, so a window and
 * its title cannot disagree about which jobs exist.
 */
#include "core/selection/jobnumbers.h"

using namespace Qt::StringLiterals;

namespace t4e {

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const QList<JobName> &jobNames()
{
    static const QList<JobName> names = {
        {1, {u"Transfer Data"_s, u"Transfert des Données"_s}},
        {2, {u"Audit Report - T4"_s, u"Rapport Vérification - T4"_s}},
        {3, {u"Recipient List"_s, u"Liste des Bénéficiaires"_s}},
        {4, {u"Reconciliation Report"_s, u"Rapport Réconciliation"_s}},
        {5, {u"T1013 Consent Form"_s, u"T1013 Consentement"_s}},
        {6, {u"T4 Summary"_s, u"Sommaire T4"_s}},
        {7, {u"Make RevCan T4 Diskette"_s, u"Faire Disquette RevCan T4"_s}},
        {8, {u"T4 Data Analysis"_s, u"Analyse des données"_s}},
        {9, {u"T4A Summary"_s, u"Sommaire T4A"_s}},
        {10, {u"Audit Report - T4A"_s, u"Rapport Vérification - T4A"_s}},
        {11, {u"Audit Report - Quebec"_s, u"Rapport Vérification - RL-1"_s}},
        {12, {u"RL-1 Summary"_s, u"Sommaire RL-1"_s}},
        {13, {u"Youth Hires Refund"_s, u"L'embauche des jeunes gens"_s}},
        {14, {u"Make RevQue Diskette"_s, u"Faire Disquette RevQue"_s}},
        {15, {u"Youth Hires EI Earnings"_s, u"Jeunes Gens Gains Assurables"_s}},
        {16, {u"Make RevCan T4A Diskette"_s, u"Faire Disquette RevCan T4A"_s}},
        {17, {u"Mailing Labels"_s, u"Étiquettes d'adresse"_s}},
        {501, {u"T4E Slips"_s, u"Feuillets T4"_s}},
        {502, {u"RL-1 Slips"_s, u"Feuillets RL-1"_s}},
        {503, {u"T4A Slips"_s, u"Feuillets T4A"_s}},
        {504, {u"Mailing Labels"_s, u"Étiquettes d'adresse"_s}},
    };
    return names;
}

// Searches by number because the numbers jump from 17 to 501 and cannot serve as positions; 18,
// for example, gives an empty string. Names are not unique: 17 and 504 share one, so a name cannot
// be turned back into a number.
QString jobName(qint16 number, Language language)
{
    for (const JobName &job : jobNames()) {
        if (job.number == number)
            return job.name.in(language);
    }
    return {};
}

} // namespace t4e
