/*
 * Holds the wording of the standard messages in English and French and looks it up by number. The
 * table is a constant array private to this source, reached through the two functions at the end:
 * one finds a row and copies out its kind with the title and text in the requested language, the
 * other lists the numbers that exist. Nothing is filled in here, so placeholders such as %File and
 * the | characters leave exactly as stored. With no changing state, the calls need no particular
 * order.
 */
#include "i18n/messagetable.h"

#include <algorithm>
#include <iterator>

namespace t4e {

namespace {

// One language's half of a message. The bare pointers refer to string literals, which last as long
// as the program, so nothing here owns or frees memory; a pointer into a temporary string would
// break that rule. The u prefix makes the literals UTF-16, as the conversion to QString below
// expects.
struct Texts
{
    // No title in the table holds a placeholder. A title does not identify its message: "Range
    // Error" heads 18, 19 and 20.
    const char16_t *title;
    // The placeholders in use are %File, %ErrorText, %Message, %Field and %Key. The two languages
    // need not have the same ones: the French texts of 4, 35, 39 and 40 leave out %File, which the
    // English ones contain. Order varies as well, with %Field before %Message in 16 and after it
    // in 52, so values have to be matched by name and not by position.
    const char16_t *text;
};

// One message in full. The rows are initialized by position, so the member order is part of the
// table's format: exchanging english and french here would still compile and would swap the
// languages of all messages. A row written without its last pair would compile too, leaving null
// pointers that turn into empty French strings.
struct Row
{
    // A key, not a position. Because 32 is absent, 31 sits at index 30 but 33 at index 31, so
    // number - 1 is no valid index beyond 31. Code that raises messages keeps these values as its
    // own constants, so a number in use must keep its meaning, and no two rows may share one.
    int number;
    // Belongs to the message and not to a language, so both wordings are treated alike. Failing to
    // create or open a file (12, 26) is Fatal, while a failed delete (13) is a Notice and 42 is
    // the one ProgramError. The record store compares the answer to 11 with Yes, so that row
    // depends on being a Question.
    MessageKind kind;
    Texts english;
    Texts french;
};

// The standard messages of the record store, the forms and the display
// services, word for word in both languages. Number 32 does not exist.
constexpr Row kRows[] = {
    {1,
     MessageKind::Notice,
     {u"Record Retrieval Error", u"Error: (%ErrorText) attempting to access a record from the %File file.  "
                                 u"Returning to previous window."},
     {u"Erreur d'extraction de fichier", u"Erreur: (%ErrorText) en essayant d'accéder à un enregistrement du "
                                         u"fichier %File.  Renvoi à la fenêtre précédente."}},
    {2,
     MessageKind::Notice,
     {u"Access Denied", u"Could not get write access to %File so trying read-only."},
     {u"Accès refusé",
      u"N'a pu obtenir le droit d'écriture au fichier %File alors essayant lecture-seulement."}},
    {3,
     MessageKind::Question,
     {u"Record Added", u"This record has been added to the file. Do you want to add another record?"},
     {u"Ajout d'enregistrement",
      u"Cet enregistrement a été ajouté au fichier. Voulez-vous ajouter un autre enregistrement?"}},
    {4,
     MessageKind::Notice,
     {u"Record Insert Error",
      u"An error was experienced during the creation of a record.|File: %File|Error: %ErrorText."},
     {u"Erreur d'insertion d'enregistrement",
      u"Une erreur est survenue pendant la création d'un enregistrement. Erreur: %ErrorText."}},
    {5,
     MessageKind::Notice,
     {u"Add New Record?", u"Record match not found, do you wish to add a new one?"},
     {u"Ajouter nouvel enregistrement?",
      u"Enregistrement équivalent non trouvé, souhaitez-vous en rajouter un nouveau?"}},
    {6,
     MessageKind::Notice,
     {u"File Access Error", u"File %File could not be closed.  Error: %ErrorText."},
     {u"Erreur d'accès de fichier", u"Le fichier %File n'a pu être fermé.\u00A0 Erreur: %ErrorText."}},
    {7,
     MessageKind::Notice,
     {u"Record Was Not Updated", u"This record was changed by another station."},
     {u"Enregistrement non actualisé", u"Cet enregistrement a été modifié par un autre poste."}},
    {8,
     MessageKind::Notice,
     {u"Record Was Not Updated", u"This record was changed by another station. Those changes will now be "
                                 u"displayed. Use the Ditto Button or Ctrl+H to recall your changes."},
     {u"Enregistrement non actualisé",
      u"Cet enregistrement a été modifié par un autre poste. Ces modifications-là seront maintenant "
      u"affichées. Utilisez la touche Idem ou Ctrl+' pour rappeler vos modifications."}},
    {9,
     MessageKind::Notice,
     {u"Record Retrieval Error", u"This record was changed or deleted by another station.|Error: "
                                 u"(%ErrorText) attempting to access a record from the %File file."},
     {u"Erreur de récuperation d'enregistrement",
      u"Cet enregistrement a été modifié ou supprimé par un autre poste |Erreur: (%ErrorText) en essayant "
      u"d'accéder à l'enregistrement du fichier %File "}},
    {10,
     MessageKind::Question,
     {u"Changes will be lost!", u"Are you sure you want to cancel?"},
     {u"Modifications seront perdues!", u"Etes-vous sûr de vouloir annuler?"}},
    {11,
     MessageKind::Question,
     {u"Confirm Delete", u"Are you sure you want to delete the highlighted record?"},
     {u"Confirmer suppression", u"Etes-vous sûr de vouloir supprimer l'enregistrement mis en évidence?"}},
    {12,
     MessageKind::Fatal,
     {u"File Creation Error", u"Error: (%ErrorText) creating %File."},
     {u"Erreur de création de fichier", u"Erreur: (%ErrorText) créant %File."}},
    {13,
     MessageKind::Notice,
     {u"Record was not deleted",
      u"An error (%ErrorText) was experienced when deleting a record from the %File file."},
     {u"Enregistrement non supprimé",
      u"Une erreur (%ErrorText) est survenue en supprimant un enregistrement du fichier %File."}},
    {14,
     MessageKind::Notice,
     {u"Invalid Request", u"This form cannot be used to delete a record"},
     {u"Demande invalide", u"Ce formulaire ne peut être utilisé pour supprimer un enregistrement."}},
    {15,
     MessageKind::Notice,
     {u"Duplicate Key Error", u"Adding this record creates a duplicate entry for the key: %Message"},
     {u"Erreur clé en double",
      u"L'ajout de cet enregistrement crée une entrée en double pour la clé: %Message"}},
    {16,
     MessageKind::Notice,
     {u"Field contents error", u"The value of %Field must be found in the %Message file."},
     {u"Erreur de contenu de champ", u"La valeur de %Field doit se trouver dans le fichier %Message."}},
    {17,
     MessageKind::Notice,
     {u"Value Error", u"The value of %Field must be in the list : %Message."},
     {u"Valeur erronée", u"La valeur de %Field doit être dans la liste : %Message."}},
    {18,
     MessageKind::Notice,
     {u"Range Error", u"The value of %Field must be in range %Message."},
     {u"Erreur de plage", u"La valeur de %Field doit se situer entre %Message."}},
    {19,
     MessageKind::Notice,
     {u"Range Error", u"The value of %Field must be lower than %Message."},
     {u"Erreur de plage", u"La valeur de %Field doit être inférieur à %Message."}},
    {20,
     MessageKind::Notice,
     {u"Range Error", u"The value of %Field must be higher than %Message."},
     {u"Erreur de plage", u"La valeur de %Field doit être supérieur à %Message."}},
    {21,
     MessageKind::Notice,
     {u"File Load Error", u"%File File Load Error.  Error: %ErrorText."},
     {u"Erreur de chargement de fichier", u"%File Erreur de chargement de fichier.  Erreur: %ErrorText."}},
    {22,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"Get next record from file %File failed."},
     {u"Erreur d’analyseur WMF", u"Rappeler le prochain enregistrement du fichier %File a échoué."}},
    {23,
     MessageKind::Notice,
     {u"Invalid Request", u"This form cannot be used to insert a record"},
     {u"Demande invalide", u"Ce formulaire ne peut être utilisé pour insérer un enregistrement."}},
    {24,
     MessageKind::Notice,
     {u"Transaction cancelled", u"Error: (%ErrorText) attempting to frame the transaction on %File."},
     {u"Opération annulée",
      u"Erreur: (%ErrorText) en essayant d'encadrer l'opération dans le fichier %File."}},
    {25,
     MessageKind::Notice,
     {u"No Records", u"There are no records available to process."},
     {u"Aucun enregistrement", u"Il n'y a aucun enregistrement à traiter."}},
    {26,
     MessageKind::Fatal,
     {u"File Access Error", u"File %File could not be opened.  Error: %ErrorText."},
     {u"Erreur d'accès de fichier", u"Le fichier (%File) n'a pu être ouvert.  Erreur: %ErrorText."}},
    {27,
     MessageKind::Notice,
     {u"Procedure not defined", u"The Procedure %Message has not been defined."},
     {u"Procédure non définie", u"La procédure %Message n'a pas été définie."}},
    {28,
     MessageKind::Notice,
     {u"Record was not updated",
      u"An error (%ErrorText) was experienced when making changes to the %File file."},
     {u"Enregistrement non actualisé",
      u"Une erreur (%ErrorText) est survenue en apportant des modifications au fichier %File."}},
    {29,
     MessageKind::Fatal,
     {u"Key was not built", u"Error: (%ErrorText) repairing key for %File."},
     {u"La clé n'a pas été créée", u"Erreur: (%ErrorText) refaisant la clé pour %File."}},
    {30,
     MessageKind::Notice,
     {u"Invalid Key", u"%File key file is invalid. Key must be rebuilt."},
     {u"Clé invalide", u"%File clé de fichier invalide. La clé doit être recréée."}},
    {31,
     MessageKind::Notice,
     {u"Record not read", u"A record held by another station was encountered reading from the %File file."},
     {u"Enregistrement non lu",
      u"Un enregistrement tenu par un autre poste a été aperçu en lisant du fichier %File."}},
    {33,
     MessageKind::Notice,
     {u"Referential Integrity Delete Error", u"This record is referenced from the file %File. This record "
                                             u"cannot be deleted while these references exist."},
     {u"Erreur de suppression d'intégrité référentielle",
      u"Cet enregistrement est invoqué du fichier %File. Cet enregistrement ne peut être supprimé tant que "
      u"ces références existent."}},
    {34,
     MessageKind::Notice,
     {u"Referential Integrity Update Error",
      u"This record is referenced from the file %File. Linking field(s) have been restricted from change and "
      u"have been reset to original values."},
     {u"Erreur d'actualisation d'intégrité référentielle",
      u"Cet enregistrement est invoqué du fichier %File. Le(s) champ(s) lié(s) a(ont) été empêché de changer "
      u"et a(ont) été remis aux valeurs initiales."}},
    {35,
     MessageKind::Question,
     {u"Auto Increment Error", u"Attempts to automatically number this record have failed.|File: %File|Key: "
                               u"%Key|Error: %ErrorText.|Try Again?"},
     {u"Erreur d'auto-incrémentation", u"Les essais de numérotage automatique ont échoué pour cet "
                                       u"enregistrement.  Erreur: %ErrorText. Essayer de nouveau?"}},
    {36,
     MessageKind::Question,
     {u"Record Delete Error",
      u"An error was experienced deleting this record. Do you want to try to delete it again?"},
     {u"Erreur de suppression d'enregistrement", u"Une erreur est survenue en supprimant cet enregistrement. "
                                                 u"Voulez-vous essayer de le supprimer de nouveau?"}},
    {37,
     MessageKind::Question,
     {u"Record Update Error",
      u"An error was experienced changing this record. Do you want to try to save again?"},
     {u"Erreur d'actualisation d'enregistrement", u"Une erreur est survenue en modifiant cet enregistrement. "
                                                  u"Voulez-vous essayer de sauvegarder de nouveau?"}},
    {38,
     MessageKind::Question,
     {u"Save Record", u"Do you want to save the changes to this record?"},
     {u"Sauvegarder l'enregistrement",
      u"Voulez-vous sauvegarder les modifications apportées à cet enregistrement?"}},
    {39,
     MessageKind::Question,
     {u"Beginning of File Error", u"The beginning of the file %File was encountered. Do you want to start "
                                  u"again from the end of the file?"},
     {u"Erreur de début de fichier",
      u"Le début du fichier a été atteint. Voulez-vous recommencer à partir de la fin du fichier?"}},
    {40,
     MessageKind::Question,
     {u"End of File Error",
      u"The end of the file %File was encountered. Do you want to start again from the beginning?"},
     {u"Erreur de fin de fichier", u"La fin du fichier a été atteint. Voulez-vous recommencer au début?"}},
    {41,
     MessageKind::Notice,
     {u"Invalid Request", u"This form cannot be used to update a record"},
     {u"Demande invalide", u"Ce formulaire ne peut être utilisé pour actualiser un enregistrement."}},
    {42,
     MessageKind::ProgramError,
     {u"File Usage Error", u"Attempt to use file (%File) before it was opened"},
     {u"Erreur d'utilisation de fichier", u"Essai d'utiliser le fichier (%File) avant qu'il ne soit ouvert"}},
    {43,
     MessageKind::Notice,
     {u"View Open Error",
      u"Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored."},
     {u"Erreur d'ouverture de visualisation",
      u"Erreur: (%ErrorText) en essayant d'ouvrir la VISUALISATION actuelle. Le filtre et les limites des "
      u"plages ne sont pas tenus en compte."}},
    {44,
     MessageKind::Notice,
     {u"Unsupported QBE Column",
      u"The saved QBE column, %Field is not supported. It will be dropped from the query."},
     {u"Colonne QBE non admise",
      u"La colonne QBE sauvegardée, %Field n'est pas admise. Elle sera omise de la requête."}},
    {45,
     MessageKind::Notice,
     {u"SMTP Error", u"The following SMTP Error occurred: %Message "},
     {u"Erreur SMTP", u"L'erreur SMTP suivante est survenue: %Message "}},
    {46, MessageKind::Notice, {u"NNTP Error", u"%Message "}, {u"Erreur NNTP", u"%Message "}},
    {47, MessageKind::Notice, {u"Winsock Error", u"%Message "}, {u"Erreur Winsock", u"%Message "}},
    {48,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"Adding record to queue failed. Parsing %File."},
     {u"Erreur d'analyseur WMF",
      u"Ajout d'enregistrement à la file d'attente a échoué. Analysant le fichier %File."}},
    {49,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"The File %File is not a valid WMF file."},
     {u"Erreur d'analyseur WMF", u"Le fichier %File n'est pas un fichier WMF valide."}},
    {50,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"Invalid %Field control found. Parsing %File."},
     {u"Erreur d'analyseur WMF", u"Contrôle %Field invalide trouvé. Analysant le fichier %File."}},
    {51,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"Cannot find %Field id. Parsing %File."},
     {u"Erreur d'analyseur WMF", u" %Field introuvable id. Analysant le fichier %File."}},
    {52,
     MessageKind::Notice,
     {u"Report Writer Error", u"Poorly Formed Comment String \"%Message\" at Position %Field."},
     {u"Erreur d'écriture de rapport",
      u"Chaîne de commentaire mal formée \"%Message\" à la position %Field."}},
    {53,
     MessageKind::Notice,
     {u"Report Writer Error", u"Unknown Property %Message."},
     {u"Erreur d'écriture de rapport", u"Propriété inconnue %Message."}},
};

} // namespace

// Returns an empty optional for a number without a row, such as 0, 32 or 54, so the caller must
// test the result before using it. For 26 in French the search stops at index 25 and the result is
// Fatal, with the title "Erreur d'accès de fichier" and a text that still contains %File and
// %ErrorText.
std::optional<MessageDefinition> standardMessage(int number, Language language)
{
    // A linear search, so the rows need not be sorted. The first match wins: a second row with the
    // same number would never be found here, yet standardMessageNumbers would list it.
    const auto *row = std::find_if(std::begin(kRows), std::end(kRows),
                                   [number](const Row &r) { return r.number == number; });
    // The end position is not a row, so this test has to come before row is dereferenced.
    if (row == std::end(kRows))
        return std::nullopt;
    // Every value other than French gives English. A further language would need its own member in
    // Row and a branch here, otherwise it would appear in English without any sign of the gap.
    const Texts &texts = language == Language::French ? row->french : row->english;
    // fromUtf16 measures each literal up to its terminating zero and copies it, so the returned
    // definition owns its strings and does not depend on the table.
    return MessageDefinition{row->number, row->kind, QString::fromUtf16(texts.title),
                             QString::fromUtf16(texts.text)};
}

// The list follows table order, now 1 to 31 and then 33 to 53, which makes 52 entries. It is built
// anew for each call and belongs to the caller. Each number in it has a definition in both
// languages, so a loop over the list meets no empty result from standardMessage.
QList<int> standardMessageNumbers()
{
    QList<int> numbers;
    // Taking the numbers from the rows, instead of counting from 1 to 53, leaves out 32 without a
    // special case and picks up added rows by itself.
    for (const Row &row : kRows)
        numbers.append(row.number);
    return numbers;
}

} // namespace t4e
