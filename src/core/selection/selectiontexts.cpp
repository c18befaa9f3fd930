/*
 * Builds the bilingual titles, button captions and messages that a selection window shows. A title
 * is a job-specific base cut to a fixed width, plus a suffix chosen by the kind of list. Captions
 * and suffixes live in function-local statics that are built on first use and handed out by
 * reference, while a message is a fresh MessageRequest in the language asked for. Nothing here
 * changes after it is built, so the functions can be called in any order.
 */
#include "core/selection/selectiontexts.h"

#include "core/selection/jobnumbers.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kTitleBaseWidth = 50;

// The three suffixes for one kind of list; each starts with a blank because it is joined straight
// onto the title base.
struct ListTitles
{
    BilingualText opening;
    BilingualText taggedOnly;
    BilingualText all;
};

const ListTitles &titlesOf(SelectionList list)
{
    static const ListTitles payers{{u" - All Payers"_s, u" - Tous Payeurs"_s},
                                   {u" Tagged Payers Only"_s, u" Payeurs Choisis Seulement"_s},
                                   {u" All Payers"_s, u" Tous Payeurs"_s}};
    static const ListTitles recipients{{u" - All Employees"_s, u" - Tous Employés"_s},
                                       {u" Tagged Employees Only"_s, u" Employés Choisis"_s},
                                       {u" All Employees"_s, u" Tous Employés"_s}};
    return list == SelectionList::Payers ? payers : recipients;
}

// Leaves the buttons at MessageRequest's own defaults; callers with nothing to say in the title
// pass an empty one.
MessageRequest exclamation(const QString &title, const QString &text)
{
    MessageRequest request;
    request.title = title;
    request.text = text;
    request.icon = MessageIcon::Warning;
    return request;
}

} // namespace

QString selectionTitleBase(qint16 job, Language language)
{
    const QString select = language == Language::French ? u"Sélectionner pour "_s : u"Select for "_s;
    // The prefix counts towards the width: "Select for " takes 11 characters and leaves 39 for the
    // job name, "Sélectionner pour " takes 18 and leaves 32. A longer name loses its end.
    return (select + jobName(job, language)).left(kTitleBaseWidth);
}

QString selectionOpeningTitle(SelectionList list, qint16 job, Language language)
{
    // The suffix goes on after the cut, so a long job name cannot push it out, and the whole title
    // may exceed 50 characters.
    return selectionTitleBase(job, language) + titlesOf(list).opening.in(language);
}

QString selectionShowTitle(SelectionList list, qint16 job, Language language, bool taggedOnly)
{
    const ListTitles &titles = titlesOf(list);
    return selectionTitleBase(job, language) + (taggedOnly ? titles.taggedOnly : titles.all).in(language);
}

// The action's enum value is the index, so the captions must stay in the order of SelectionAction:
// NextTag is 4 and gives "&Next Tag". A new action needs its caption at the same position, or
// later buttons show the wrong text.
const BilingualText &selectionActionCaption(SelectionAction action)
{
    static const BilingualText captions[] = {
        {u"&Tag"_s, u"Choisi&r"_s},
        {u"&Untag"_s, u"&Enlever"_s},
        {u"&Flip"_s, u"&Basculer"_s},
        {u"&Prev Tag"_s, u"Choix &Préc"_s},
        {u"&Next Tag"_s, u"Choix &Suiv"_s},
        {u"Tag &All"_s, u"Tout C&hoisir"_s},
        {u"Unta&g All"_s, u"Tout E&nlever"_s},
        {u"F&lip All"_s, u"Tout Basc&uler"_s},
        {u"Sho&w Tagged"_s, u"&Montrer Choix"_s},
        {u"&Continue"_s, u"&Continuer"_s},
    };
    return captions[int(action)];
}

const BilingualText &showAllCaption()
{
    static const BilingualText caption{u"Sho&w All"_s, u"&Montrer Tout"_s};
    return caption;
}

MessageRequest operatorRequiredMessage(Language language)
{
    if (language == Language::French)
        return exclamation(u"Opérateur requis"_s,
                           u"Avant de continuer,|vous devez choisir un nom d'opérateur.|"
                           u"Voir le point du menu Parcourir -- Opérateurs."_s);
    return exclamation(u"Operator Required"_s, u"Before you can proceed, you|must select an operator name.|"
                                               u"See menu item  Browse -- Operators."_s);
}

MessageRequest payerRequiredMessage(Language language)
{
    if (language == Language::French)
        return exclamation(u"Payeur requis"_s, u"Avant de continuer,|vous devez choisir un payeur.|"
                                               u"Voir le point du menu Parcourir -- Payeurs."_s);
    return exclamation(u"Payer Required"_s, u"Before you can proceed,|you must select the payer.|"
                                            u"See menu item  Browse -- Payers."_s);
}

MessageRequest noMoreTaggedMessage(SelectionList list, Language language)
{
    if (language == Language::English)
        return exclamation({}, u"There are no more tagged records!"_s);
    // The recipient window's French text has no exclamation mark.
    return exclamation({}, list == SelectionList::Payers ? u"Plus d'enregistrements choisis!"_s
                                                         : u"Plus d'enregistrements choisis"_s);
}

MessageRequest noRecordsSelectedQuestion(Language language)
{
    // Not built by exclamation(), since it needs Yes and No with a default; only the title and
    // text depend on the language.
    MessageRequest question{.title = {},
                            .text = {},
                            .icon = MessageIcon::Question,
                            .buttons = {MessageButton::Yes, MessageButton::No},
                            .defaultButton = MessageButton::No,
                            .number = {},
                            .kind = MessageKind::Question};
    if (language == Language::French) {
        question.title = u"Aucun enregistrement choisi"_s;
        question.text = u"Aucun enregistrement n'a été choisi.|Voulez-vous annuler cette opération?"_s;
    } else {
        question.title = u"No Records Selected"_s;
        question.text = u"There are no records selected.|Do you want to cancel this operation?"_s;
    }
    return question;
}

} // namespace t4e
