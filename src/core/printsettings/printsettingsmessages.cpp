/*
 * Builds the message requests for the print-settings windows; showing them is left to the caller.
 * One helper picks title and text for a language and sets the information icon, which the save
 * failure then replaces with a warning.
 */
#include "core/printsettings/printsettingsmessages.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

MessageRequest information(const BilingualText &title, const BilingualText &text, Language language)
{
    MessageRequest request;
    request.title = title.in(language);
    request.text = text.in(language);
    request.icon = MessageIcon::Information;
    return request;
}

const BilingualText &requiredInformationTitle()
{
    static const BilingualText title{u"Required Information Missing"_s, u"Renseignements requis manquants"_s};
    return title;
}

const BilingualText &chooseACopyText()
{
    static const BilingualText text{
        u"In order to print forms, you must|choose at least one copy to print."_s,
        u"Vous devez choisir au moins une|copie afin d'imprimer des formulaires."_s};
    return text;
}

} // namespace

MessageRequest noCopyChosenMessage(Language language)
{
    return information(requiredInformationTitle(), chooseACopyText(), language);
}

// With the language fixed here, the title comes out in English as well as the text, whatever the
// interface language is.
MessageRequest noLabelChosenMessage()
{
    return information(requiredInformationTitle(), chooseACopyText(), Language::English);
}

MessageRequest settingsNotSavedMessage(Language language, const QString &error)
{
    MessageRequest request =
        information({u"Settings Not Saved"_s, u"Paramètres non enregistrés"_s},
                    {u"The print settings could not be saved:|%1"_s, u"Les paramètres d'impression n'ont pu "
                                                                     u"être enregistrés :|%1"_s},
                    language);
    // The error goes in after the language is chosen, so both wordings must keep their %1.
    request.text = request.text.arg(error);
    request.icon = MessageIcon::Warning;
    return request;
}

} // namespace t4e
