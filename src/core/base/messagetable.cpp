/*
 * Holds the wording of the standard messages as a constant array and looks a message up by its id
 * and a language. standardMessage() scans the array, picks one of the two languages and copies the
 * texts into Qt strings; MessageService::compose() then fills in the placeholders and derives icon
 * and buttons from the kind. Nothing here is changed at run time, so lookups from several threads
 * need no lock and can come in any order. standardMessageIds() walks the same array, so a row
 * added there turns up in both functions.
 */
#include "core/base/messagetable.h"

#include <algorithm>
#include <iterator>

namespace t4e {

namespace {

// One message in one language. Both members point at string literals, which live as long as the
// program, so nothing is owned or freed here. Plain pointers also let the whole table be
// constexpr; it needs no construction at start-up and can be read even while other static objects
// are being initialised. A QString is made only when a message is asked for.
struct Texts
{
    // compose() runs the title through fillPlaceholders() just like the text, so a placeholder
    // would work here too, though no row uses one in its title at present.
    const char16_t *title;
    // May hold the placeholders that fillPlaceholders() knows (%ErrorText, %Message, %Field,
    // %File, %Key) and "|" for a line break. The names are case-sensitive, and a misspelt one
    // reaches the user as written. The two languages of a row need not use the same ones: for
    // InsertError the English text names %File and %ErrorText, the French one only %ErrorText. A
    // caller should therefore supply the values of both texts, whatever language is installed.
    const char16_t *text;
};

// One message with its behaviour and its wording. The rows below are initialised by position, so
// the order of these members is part of the table's format: if english and french changed places
// here, the code would still compile and each user would read the other language. A new message
// needs an enumerator in MessageId as well as a row; with the enumerator alone, compose() reports
// it as an unknown standard message.
struct Row
{
    // The key of the lookup, which goes by this value and never by the position in the array.
    // Position and number do not run in step because of the gap in the numbering: HeldByOther (31)
    // is at index 30, but ReferencedNoDelete (33) is at index 31. Each id must stand in one row
    // only, since the search stops at the first match and a second row would never be shown.
    MessageId id;
    // Kept outside the texts, so that a message behaves the same in both languages. The kind
    // decides more than the icon: in compose() a Question gets Yes and No with Yes as default
    // while the other kinds keep the single OK, and in show() a Fatal message runs the fatal
    // handler or ends the process. Changing the kind of a row thus changes the control flow of the
    // code that raises it.
    MessageKind kind;
    // Also the fallback: standardMessage() takes this text for any language value other than
    // French.
    Texts english;
    // Accented letters are written directly in the source, so the file must be saved in the
    // encoding the compiler expects; otherwise they come out garbled. The u prefix makes each
    // literal UTF-16, which is what QString::fromUtf16() reads.
    Texts french;
};

// The standard messages of the record store, the forms and the display
// services, word for word in both languages. Number 32 does not exist.
constexpr Row kRows[] = {
    {MessageId::ReadError,
     MessageKind::Notice,
     {u"Record Retrieval Error", u"Error: (%ErrorText) attempting to access a record from the %File file.  "
                                 u"Returning to previous window."},
     {u"Erreur d'extraction de fichier", u"Erreur: (%ErrorText) en essayant d'accéder à un enregistrement du "
                                         u"fichier %File.  Renvoi à la fenêtre précédente."}},
    {MessageId::AccessDenied,
     MessageKind::Notice,
     {u"Access Denied", u"Could not get write access to %File so trying read-only."},
     {u"Accès refusé",
      u"N'a pu obtenir le droit d'écriture au fichier %File alors essayant lecture-seulement."}},
    {MessageId::RecordAdded,
     MessageKind::Question,
     {u"Record Added", u"This record has been added to the file. Do you want to add another record?"},
     {u"Ajout d'enregistrement",
      u"Cet enregistrement a été ajouté au fichier. Voulez-vous ajouter un autre enregistrement?"}},
    {MessageId::InsertError,
     MessageKind::Notice,
     {u"Record Insert Error",
      u"An error was experienced during the creation of a record.|File: %File|Error: %ErrorText."},
     {u"Erreur d'insertion d'enregistrement",
      u"Une erreur est survenue pendant la création d'un enregistrement. Erreur: %ErrorText."}},
    {MessageId::AddUnmatched,
     MessageKind::Notice,
     {u"Add New Record?", u"Record match not found, do you wish to add a new one?"},
     {u"Ajouter nouvel enregistrement?",
      u"Enregistrement équivalent non trouvé, souhaitez-vous en rajouter un nouveau?"}},
    {MessageId::CloseError,
     MessageKind::Notice,
     {u"File Access Error", u"File %File could not be closed.  Error: %ErrorText."},
     {u"Erreur d'accès de fichier", u"Le fichier %File n'a pu être fermé.\u00A0 Erreur: %ErrorText."}},
    {MessageId::ChangedByOther,
     MessageKind::Notice,
     {u"Record Was Not Updated", u"This record was changed by another station."},
     {u"Enregistrement non actualisé", u"Cet enregistrement a été modifié par un autre poste."}},
    {MessageId::ChangedByOtherShown,
     MessageKind::Notice,
     {u"Record Was Not Updated", u"This record was changed by another station. Those changes will now be "
                                 u"displayed. Use the Ditto Button or Ctrl+H to recall your changes."},
     {u"Enregistrement non actualisé",
      u"Cet enregistrement a été modifié par un autre poste. Ces modifications-là seront maintenant "
      u"affichées. Utilisez la touche Idem ou Ctrl+' pour rappeler vos modifications."}},
    {MessageId::Vanished,
     MessageKind::Notice,
     {u"Record Retrieval Error", u"This record was changed or deleted by another station.|Error: "
                                 u"(%ErrorText) attempting to access a record from the %File file."},
     {u"Erreur de récuperation d'enregistrement",
      u"Cet enregistrement a été modifié ou supprimé par un autre poste |Erreur: (%ErrorText) en essayant "
      u"d'accéder à l'enregistrement du fichier %File "}},
    {MessageId::ConfirmCancel,
     MessageKind::Question,
     {u"Changes will be lost!", u"Are you sure you want to cancel?"},
     {u"Modifications seront perdues!", u"Etes-vous sûr de vouloir annuler?"}},
    {MessageId::ConfirmDelete,
     MessageKind::Question,
     {u"Confirm Delete", u"Are you sure you want to delete the highlighted record?"},
     {u"Confirmer suppression", u"Etes-vous sûr de vouloir supprimer l'enregistrement mis en évidence?"}},
    {MessageId::CreateError,
     MessageKind::Fatal,
     {u"File Creation Error", u"Error: (%ErrorText) creating %File."},
     {u"Erreur de création de fichier", u"Erreur: (%ErrorText) créant %File."}},
    {MessageId::DeleteError,
     MessageKind::Notice,
     {u"Record was not deleted",
      u"An error (%ErrorText) was experienced when deleting a record from the %File file."},
     {u"Enregistrement non supprimé",
      u"Une erreur (%ErrorText) est survenue en supprimant un enregistrement du fichier %File."}},
    {MessageId::FormCannotDelete,
     MessageKind::Notice,
     {u"Invalid Request", u"This form cannot be used to delete a record"},
     {u"Demande invalide", u"Ce formulaire ne peut être utilisé pour supprimer un enregistrement."}},
    {MessageId::DuplicateKey,
     MessageKind::Notice,
     {u"Duplicate Key Error", u"Adding this record creates a duplicate entry for the key: %Message"},
     {u"Erreur clé en double",
      u"L'ajout de cet enregistrement crée une entrée en double pour la clé: %Message"}},
    {MessageId::ValueNotInFile,
     MessageKind::Notice,
     {u"Field contents error", u"The value of %Field must be found in the %Message file."},
     {u"Erreur de contenu de champ", u"La valeur de %Field doit se trouver dans le fichier %Message."}},
    {MessageId::ValueNotInList,
     MessageKind::Notice,
     {u"Value Error", u"The value of %Field must be in the list : %Message."},
     {u"Valeur erronée", u"La valeur de %Field doit être dans la liste : %Message."}},
    {MessageId::ValueOutOfRange,
     MessageKind::Notice,
     {u"Range Error", u"The value of %Field must be in range %Message."},
     {u"Erreur de plage", u"La valeur de %Field doit se situer entre %Message."}},
    {MessageId::ValueTooHigh,
     MessageKind::Notice,
     {u"Range Error", u"The value of %Field must be lower than %Message."},
     {u"Erreur de plage", u"La valeur de %Field doit être inférieur à %Message."}},
    {MessageId::ValueTooLow,
     MessageKind::Notice,
     {u"Range Error", u"The value of %Field must be higher than %Message."},
     {u"Erreur de plage", u"La valeur de %Field doit être supérieur à %Message."}},
    {MessageId::LoadError,
     MessageKind::Notice,
     {u"File Load Error", u"%File File Load Error.  Error: %ErrorText."},
     {u"Erreur de chargement de fichier", u"%File Erreur de chargement de fichier.  Erreur: %ErrorText."}},
    {MessageId::WmfReadError,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"Get next record from file %File failed."},
     {u"Erreur d’analyseur WMF", u"Rappeler le prochain enregistrement du fichier %File a échoué."}},
    {MessageId::FormCannotInsert,
     MessageKind::Notice,
     {u"Invalid Request", u"This form cannot be used to insert a record"},
     {u"Demande invalide", u"Ce formulaire ne peut être utilisé pour insérer un enregistrement."}},
    {MessageId::TransactionError,
     MessageKind::Notice,
     {u"Transaction cancelled", u"Error: (%ErrorText) attempting to frame the transaction on %File."},
     {u"Opération annulée",
      u"Erreur: (%ErrorText) en essayant d'encadrer l'opération dans le fichier %File."}},
    {MessageId::NoRecords,
     MessageKind::Notice,
     {u"No Records", u"There are no records available to process."},
     {u"Aucun enregistrement", u"Il n'y a aucun enregistrement à traiter."}},
    {MessageId::OpenError,
     MessageKind::Fatal,
     {u"File Access Error", u"File %File could not be opened.  Error: %ErrorText."},
     {u"Erreur d'accès de fichier", u"Le fichier (%File) n'a pu être ouvert.  Erreur: %ErrorText."}},
    {MessageId::ProcedureUndefined,
     MessageKind::Notice,
     {u"Procedure not defined", u"The Procedure %Message has not been defined."},
     {u"Procédure non définie", u"La procédure %Message n'a pas été définie."}},
    {MessageId::UpdateError,
     MessageKind::Notice,
     {u"Record was not updated",
      u"An error (%ErrorText) was experienced when making changes to the %File file."},
     {u"Enregistrement non actualisé",
      u"Une erreur (%ErrorText) est survenue en apportant des modifications au fichier %File."}},
    {MessageId::KeyBuildError,
     MessageKind::Fatal,
     {u"Key was not built", u"Error: (%ErrorText) repairing key for %File."},
     {u"La clé n'a pas été créée", u"Erreur: (%ErrorText) refaisant la clé pour %File."}},
    {MessageId::InvalidKey,
     MessageKind::Notice,
     {u"Invalid Key", u"%File key file is invalid. Key must be rebuilt."},
     {u"Clé invalide", u"%File clé de fichier invalide. La clé doit être recréée."}},
    {MessageId::HeldByOther,
     MessageKind::Notice,
     {u"Record not read", u"A record held by another station was encountered reading from the %File file."},
     {u"Enregistrement non lu",
      u"Un enregistrement tenu par un autre poste a été aperçu en lisant du fichier %File."}},
    {MessageId::ReferencedNoDelete,
     MessageKind::Notice,
     {u"Referential Integrity Delete Error", u"This record is referenced from the file %File. This record "
                                             u"cannot be deleted while these references exist."},
     {u"Erreur de suppression d'intégrité référentielle",
      u"Cet enregistrement est invoqué du fichier %File. Cet enregistrement ne peut être supprimé tant que "
      u"ces références existent."}},
    {MessageId::ReferencedNoUpdate,
     MessageKind::Notice,
     {u"Referential Integrity Update Error",
      u"This record is referenced from the file %File. Linking field(s) have been restricted from change and "
      u"have been reset to original values."},
     {u"Erreur d'actualisation d'intégrité référentielle",
      u"Cet enregistrement est invoqué du fichier %File. Le(s) champ(s) lié(s) a(ont) été empêché de changer "
      u"et a(ont) été remis aux valeurs initiales."}},
    {MessageId::AutoNumberError,
     MessageKind::Question,
     {u"Auto Increment Error", u"Attempts to automatically number this record have failed.|File: %File|Key: "
                               u"%Key|Error: %ErrorText.|Try Again?"},
     {u"Erreur d'auto-incrémentation", u"Les essais de numérotage automatique ont échoué pour cet "
                                       u"enregistrement.  Erreur: %ErrorText. Essayer de nouveau?"}},
    {MessageId::DeleteRetry,
     MessageKind::Question,
     {u"Record Delete Error",
      u"An error was experienced deleting this record. Do you want to try to delete it again?"},
     {u"Erreur de suppression d'enregistrement", u"Une erreur est survenue en supprimant cet enregistrement. "
                                                 u"Voulez-vous essayer de le supprimer de nouveau?"}},
    {MessageId::UpdateRetry,
     MessageKind::Question,
     {u"Record Update Error",
      u"An error was experienced changing this record. Do you want to try to save again?"},
     {u"Erreur d'actualisation d'enregistrement", u"Une erreur est survenue en modifiant cet enregistrement. "
                                                  u"Voulez-vous essayer de sauvegarder de nouveau?"}},
    {MessageId::ConfirmSave,
     MessageKind::Question,
     {u"Save Record", u"Do you want to save the changes to this record?"},
     {u"Sauvegarder l'enregistrement",
      u"Voulez-vous sauvegarder les modifications apportées à cet enregistrement?"}},
    {MessageId::BeginningOfFile,
     MessageKind::Question,
     {u"Beginning of File Error", u"The beginning of the file %File was encountered. Do you want to start "
                                  u"again from the end of the file?"},
     {u"Erreur de début de fichier",
      u"Le début du fichier a été atteint. Voulez-vous recommencer à partir de la fin du fichier?"}},
    {MessageId::EndOfFile,
     MessageKind::Question,
     {u"End of File Error",
      u"The end of the file %File was encountered. Do you want to start again from the beginning?"},
     {u"Erreur de fin de fichier", u"La fin du fichier a été atteint. Voulez-vous recommencer au début?"}},
    {MessageId::FormCannotUpdate,
     MessageKind::Notice,
     {u"Invalid Request", u"This form cannot be used to update a record"},
     {u"Demande invalide", u"Ce formulaire ne peut être utilisé pour actualiser un enregistrement."}},
    {MessageId::FileNotOpened,
     MessageKind::ProgramError,
     {u"File Usage Error", u"Attempt to use file (%File) before it was opened"},
     {u"Erreur d'utilisation de fichier", u"Essai d'utiliser le fichier (%File) avant qu'il ne soit ouvert"}},
    {MessageId::ViewOpenError,
     MessageKind::Notice,
     {u"View Open Error",
      u"Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored."},
     {u"Erreur d'ouverture de visualisation",
      u"Erreur: (%ErrorText) en essayant d'ouvrir la VISUALISATION actuelle. Le filtre et les limites des "
      u"plages ne sont pas tenus en compte."}},
    {MessageId::UnsupportedQueryColumn,
     MessageKind::Notice,
     {u"Unsupported QBE Column",
      u"The saved QBE column, %Field is not supported. It will be dropped from the query."},
     {u"Colonne QBE non admise",
      u"La colonne QBE sauvegardée, %Field n'est pas admise. Elle sera omise de la requête."}},
    {MessageId::SmtpError,
     MessageKind::Notice,
     {u"SMTP Error", u"The following SMTP Error occurred: %Message "},
     {u"Erreur SMTP", u"L'erreur SMTP suivante est survenue: %Message "}},
    {MessageId::NntpError,
     MessageKind::Notice,
     {u"NNTP Error", u"%Message "},
     {u"Erreur NNTP", u"%Message "}},
    {MessageId::WinsockError,
     MessageKind::Notice,
     {u"Winsock Error", u"%Message "},
     {u"Erreur Winsock", u"%Message "}},
    {MessageId::WmfQueueError,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"Adding record to queue failed. Parsing %File."},
     {u"Erreur d'analyseur WMF",
      u"Ajout d'enregistrement à la file d'attente a échoué. Analysant le fichier %File."}},
    {MessageId::WmfInvalidFile,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"The File %File is not a valid WMF file."},
     {u"Erreur d'analyseur WMF", u"Le fichier %File n'est pas un fichier WMF valide."}},
    {MessageId::WmfInvalidControl,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"Invalid %Field control found. Parsing %File."},
     {u"Erreur d'analyseur WMF", u"Contrôle %Field invalide trouvé. Analysant le fichier %File."}},
    {MessageId::WmfMissingId,
     MessageKind::Fatal,
     {u"WMF Parser Error", u"Cannot find %Field id. Parsing %File."},
     {u"Erreur d'analyseur WMF", u" %Field introuvable id. Analysant le fichier %File."}},
    {MessageId::ReportBadComment,
     MessageKind::Notice,
     {u"Report Writer Error", u"Poorly Formed Comment String \"%Message\" at Position %Field."},
     {u"Erreur d'écriture de rapport",
      u"Chaîne de commentaire mal formée \"%Message\" à la position %Field."}},
    {MessageId::ReportUnknownProperty,
     MessageKind::Notice,
     {u"Report Writer Error", u"Unknown Property %Message."},
     {u"Erreur d'écriture de rapport", u"Propriété inconnue %Message."}},
};

} // namespace

// Finds the row of `id` and returns its kind together with the title and text in `language`,
// placeholders and "|" still in place. It returns nothing when no row has the id, and the caller
// has to test for that before using the result, as compose() does. The language is a parameter
// rather than read from MessageService, so the function takes no lock and compose() can pass the
// language it has already read under its own.
std::optional<MessageDefinition> standardMessage(MessageId id, Language language)
{
    // A linear search: the table has 52 rows and a lookup happens once per message, so an index
    // would gain little. The result points into kRows itself, or one past its end when nothing
    // matches. Since the search compares ids, the rows may be put in another order without
    // affecting it.
    const auto *row =
        std::find_if(std::begin(kRows), std::end(kRows), [id](const Row &r) { return r.id == id; });
    // Must come before any use of `row`, which points past the last element here. MessageId has
    // int as its fixed underlying type, so a cast can produce a value without an enumerator:
    // MessageId(32), or the MessageId{} (0) that marks texts from outside the table, ends up here.
    if (row == std::end(kRows))
        return std::nullopt;
    // Bound by reference to the row in the constant table, so it stays valid for the whole call
    // and beyond.
    const Texts &texts = language == Language::French ? row->french : row->english;
    // fromUtf16() without a length reads up to the terminating null and copies the characters, so
    // the returned strings are independent of the table and the caller may change them. The values
    // are given by position: id, kind, title, text.
    return MessageDefinition{row->id, row->kind, QString::fromUtf16(texts.title),
                             QString::fromUtf16(texts.text)};
}

// Lists the ids that have a row, for code that needs to go through the whole table. Built from the
// rows rather than by counting from 1 to 53, it leaves out 32 by itself, and standardMessage()
// finds an entry for each id it returns.
QList<MessageId> standardMessageIds()
{
    QList<MessageId> ids;
    // Follows the order of the rows, which at present is ascending by number: 1 to 31, then 33 to
    // 53.
    for (const Row &row : kRows)
        ids.append(row.id);
    // A new list on every call, so the caller may sort or shorten it without touching the table.
    return ids;
}

} // namespace t4e
