<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA">
<context>
    <name>t4e::CopyFoldersDialog</name>
    <message>
        <source>Transfer Data</source>
        <translation>Transférer données</translation>
    </message>
    <message>
        <source>&amp;From</source>
        <translation>  De:</translation>
    </message>
    <message>
        <source>&amp;To</source>
        <translation>  À:</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continuer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>t4e::CsvExportDialog</name>
    <message>
        <source>Export to CSV</source>
        <translation>Exporter en CSV</translation>
    </message>
    <message>
        <source>&amp;Payers</source>
        <translation>Pa&amp;yeurs</translation>
    </message>
    <message>
        <source>&amp;Slips</source>
        <translation>&amp;Feuillets</translation>
    </message>
    <message>
        <source>&amp;All payers</source>
        <translation>&amp;Tous les payeurs</translation>
    </message>
    <message>
        <source>The &amp;current payer: %1</source>
        <translation>Le payeur &amp;courant : %1</translation>
    </message>
    <message>
        <source>The &amp;current payer</source>
        <translation>Le payeur &amp;courant</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Parcourir...</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exporter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Of</source>
        <translation>De</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>Fic&amp;hier</translation>
    </message>
    <message>
        <source>UTF-8, a header of the field names, one record a line.</source>
        <translation>UTF-8, un en-tête des noms de champs, un enregistrement par ligne.</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Fichiers CSV (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>The file %1 exists already.|Do you want to replace it?</source>
        <translation>Le fichier %1 existe déjà.|Voulez-vous le remplacer?</translation>
    </message>
</context>
<context>
    <name>t4e::CsvImportWindow</name>
    <message>
        <source>Import from CSV</source>
        <translation>Importer depuis un fichier CSV</translation>
    </message>
    <message>
        <source>&amp;Payers</source>
        <translation>Pa&amp;yeurs</translation>
    </message>
    <message>
        <source>&amp;Slips</source>
        <translation>&amp;Feuillets</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Parcourir...</translation>
    </message>
    <message>
        <source>Into the current payer: %1</source>
        <translation>Dans le payeur courant : %1</translation>
    </message>
    <message>
        <source>No payer is current: each row names its payer</source>
        <translation>Aucun payeur courant : chaque ligne nomme son payeur</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Colonne</translation>
    </message>
    <message>
        <source>First value</source>
        <translation>Première valeur</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Champ</translation>
    </message>
    <message>
        <source>Check shows here what the import would do; nothing is written.</source>
        <translation>Vérifier montre ici ce que ferait l&apos;importation; rien n&apos;est écrit.</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Vérifier</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>The file holds</source>
        <translation>Le fichier contient</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>Fic&amp;hier</translation>
    </message>
    <message>
        <source>Character set</source>
        <translation>Jeu de caractères</translation>
    </message>
    <message>
        <source>Columns of the file and the fields they go into</source>
        <translation>Colonnes du fichier et champs où elles vont</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>CSV files (*.csv *.txt);;All files (*)</source>
        <translation>Fichiers CSV (*.csv *.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>(not read)</source>
        <translation>(non lue)</translation>
    </message>
    <message>
        <source>The field %1 is chosen for two columns.</source>
        <translation>Le champ %1 est choisi pour deux colonnes.</translation>
    </message>
    <message>
        <source>The import stopped on a failure of the files: the payers not written are not on file.</source>
        <translation>L&apos;importation s&apos;est arrêtée sur une erreur des fichiers : les payeurs non écrits ne sont pas au fichier.</translation>
    </message>
    <message>
        <source>The import was cancelled: the payers written stay on file, the others are not.</source>
        <translation>L&apos;importation a été annulée : les payeurs écrits restent au fichier, les autres n&apos;y sont pas.</translation>
    </message>
    <message>
        <source>... and %1 more refused rows.</source>
        <translation>... et %1 autres lignes refusées.</translation>
    </message>
</context>
<context>
    <name>t4e::FilingCheckWindow</name>
    <message>
        <source>Check T4E filing</source>
        <translation>Vérifier la déclaration T4E</translation>
    </message>
    <message>
        <source>Errors: %1    Warnings: %2 (an error stops the filing or the authority&apos;s acceptance)</source>
        <translation>Erreurs : %1    Avertissements : %2 (une erreur arrête la production ou son acceptation par l&apos;Agence)</translation>
    </message>
    <message>
        <source>The check could not run: %1</source>
        <translation>La vérification n&apos;a pu se faire : %1</translation>
    </message>
</context>
<context>
    <name>t4e::FormPrintSettingsDialog</name>
    <message>
        <source>Form data</source>
        <translation>Formulaire de données</translation>
    </message>
    <message>
        <source>Copies to print</source>
        <translation>Copies à imprimer</translation>
    </message>
    <message>
        <source>Government</source>
        <translation>Gouvernement</translation>
    </message>
    <message>
        <source>Employee</source>
        <translation>Bénéficiaire</translation>
    </message>
    <message>
        <source>Payer</source>
        <translation>Payeur</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>Autre</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continuer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>t4e::LabelAlignmentDialog</name>
    <message>
        <source>Alignment - Change in Inches</source>
        <translation>Alignement - Modification en pouces</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right (+)</source>
        <translation>Droite (+)</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>En haut</translation>
    </message>
    <message>
        <source>Down (+)</source>
        <translation>En bas (+)</translation>
    </message>
    <message>
        <source>Do not use cumulative values</source>
        <translation>Ne pas utiliser des valeurs cumulatives</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Print &amp;Xs &amp;&amp; 9s</source>
        <translation>Imprimer des &amp;X et des 9</translation>
    </message>
    <message>
        <source>Print &amp;Data</source>
        <translation>Imprimer &amp;données</translation>
    </message>
</context>
<context>
    <name>t4e::MainFrame</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Français</source>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>&amp;Datapath</source>
        <translation>&amp;Chemin de données</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Préférences</translation>
    </message>
    <message>
        <source>&amp;Copy Payer Data</source>
        <translation>&amp;Copier données - payeur </translation>
    </message>
    <message>
        <source>&amp;Import 2007 Data</source>
        <translation>&amp;Importer données - 2007</translation>
    </message>
    <message>
        <source>&amp;Print Setup ...</source>
        <translation>&amp;Configurer imprimante ...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Co&amp;ller</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Parcourir</translation>
    </message>
    <message>
        <source>&amp;Payers</source>
        <translation>&amp;Payeurs</translation>
    </message>
    <message>
        <source>T4E &amp;Employees</source>
        <translation>T4 &amp;employés</translation>
    </message>
    <message>
        <source>&amp;Operators</source>
        <translation>&amp;Opérateurs</translation>
    </message>
    <message>
        <source>&amp;Forms</source>
        <translation>&amp;Formulaires</translation>
    </message>
    <message>
        <source>Slips - Select &amp;Payers</source>
        <translation>Feuillet - choisir pa&amp;yeurs</translation>
    </message>
    <message>
        <source>Slips - Select &amp;Individuals</source>
        <translation>Feuillet - choisir &amp;particuliers</translation>
    </message>
    <message>
        <source>&amp;Mailing Labels</source>
        <translation>&amp;Étiquettes d&apos;adresse</translation>
    </message>
    <message>
        <source>Payer &amp;Address</source>
        <translation>&amp;Adresse des payeurs</translation>
    </message>
    <message>
        <source>Recipients - Select &amp;Payers</source>
        <translation>Employés - choisir &amp;payeurs</translation>
    </message>
    <message>
        <source>Recipients - Select &amp;Individuals</source>
        <translation>Employés - choisir &amp;particuliers</translation>
    </message>
    <message>
        <source>&amp;Reports</source>
        <translation>&amp;Rapports</translation>
    </message>
    <message>
        <source>&amp;Reconciliations</source>
        <translation>&amp;Réconciliations</translation>
    </message>
    <message>
        <source>Ordered by &amp;Name</source>
        <translation>En ordre &amp;nom</translation>
    </message>
    <message>
        <source>Ordered by &amp;Identifier</source>
        <translation>En ordre &amp;code de tri</translation>
    </message>
    <message>
        <source>&amp;Payer Status</source>
        <translation>Condition des &amp;payeurs</translation>
    </message>
    <message>
        <source> - Ordered by Name</source>
        <translation> - en ordre &amp;nom</translation>
    </message>
    <message>
        <source> - Ordered by Identifier</source>
        <translation> - en ordre &amp;code de tri</translation>
    </message>
    <message>
        <source>&amp;Employee List</source>
        <translation>&amp;Liste des employés</translation>
    </message>
    <message>
        <source>&amp;XML Service</source>
        <translation>&amp;Fichier sur disque</translation>
    </message>
    <message>
        <source>&amp;Transmitter</source>
        <translation>&amp;Transmetteur</translation>
    </message>
    <message>
        <source>Make RevCan &amp;T4E file</source>
        <translation>Faire la disquette &amp;T4E</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenêtre</translation>
    </message>
    <message>
        <source>T&amp;ile</source>
        <translation>&amp;Mosaique</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>&amp;Aligner icônes</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Contenu</translation>
    </message>
    <message>
        <source>&amp;Search for Help On...</source>
        <translation>&amp;Recherche dans l&apos;aide ...</translation>
    </message>
    <message>
        <source>&amp;How to Use Help</source>
        <translation>&amp;Comment utiliser l&apos;aide</translation>
    </message>
    <message>
        <source>&amp;Government Guides</source>
        <translation>&amp;Guides officiels</translation>
    </message>
    <message>
        <source>About &amp;Pemu ...</source>
        <translation>À &amp;propos de Pemu ...</translation>
    </message>
    <message>
        <source>&amp;About Tilvo ...</source>
        <translation>À &amp;propos Tilvo ...</translation>
    </message>
    <message>
        <source>Select the data directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit this application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove item to Windows Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy item to Windows Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste contents of Windows Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create and Arrange windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make all open windows visible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stack all open windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align all window icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View the contents of the help file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search for help on a subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to use Windows Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to the First Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to the Prior Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to the Prior Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locate record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to the Next Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to the Next Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to the Last Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select This Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a New Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit This Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete This Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Check T4E filing</source>
        <translation>&amp;Vérifier la déclaration T4E</translation>
    </message>
    <message>
        <source>&amp;Export to CSV...</source>
        <translation>E&amp;xporter en CSV...</translation>
    </message>
    <message>
        <source>Payers or slips into a CSV file</source>
        <translation>Payeurs ou feuillets dans un fichier CSV</translation>
    </message>
    <message>
        <source>Import from CS&amp;V...</source>
        <translation>Importer depuis CS&amp;V...</translation>
    </message>
    <message>
        <source>Payers or slips from a CSV file</source>
        <translation>Payeurs ou feuillets d&apos;un fichier CSV</translation>
    </message>
</context>
<context>
    <name>t4e::PdfFileChooser</name>
    <message>
        <source>Save as PDF</source>
        <translation>Enregistrer en PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>t4e::PrinterPanel</name>
    <message>
        <source>Printer</source>
        <translation>Imprimante</translation>
    </message>
    <message>
        <source>&amp;Select a Different One</source>
        <translation>&amp;Sélectionner une autre</translation>
    </message>
    <message>
        <source>Current selection</source>
        <translation>Sélection courante</translation>
    </message>
    <message>
        <source>Paper tray</source>
        <translation>Bac à papier</translation>
    </message>
    <message>
        <source>Paper used is</source>
        <translation>Papier est</translation>
    </message>
</context>
<context>
    <name>t4e::ProblemModel</name>
    <message>
        <source>Severity</source>
        <translation>Gravité</translation>
    </message>
    <message>
        <source>Payer</source>
        <translation>Payeur</translation>
    </message>
    <message>
        <source>Payer&apos;s name</source>
        <translation>Nom du payeur</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>Bénéficiaire</translation>
    </message>
    <message>
        <source>Recipient&apos;s name</source>
        <translation>Nom du bénéficiaire</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Champ</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Règle</translation>
    </message>
</context>
<context>
    <name>t4e::ReconColumnsDialog</name>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Case</translation>
    </message>
    <message>
        <source>Financial Data to be Reported</source>
        <translation>Données financières à imprimer</translation>
    </message>
    <message>
        <source>This report has</source>
        <translation>Ce rapport compte</translation>
    </message>
    <message>
        <source>a maximum of six</source>
        <translation>au plus six</translation>
    </message>
    <message>
        <source>columns of financial data</source>
        <translation>colonnes de données financières</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>t4e::ReportPreviewWindow</name>
    <message>
        <source>First page</source>
        <translation>Première page</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Dernière page</translation>
    </message>
    <message>
        <source>Page number</source>
        <translation>Numéro de page</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>de %1</translation>
    </message>
    <message>
        <source>&amp;Zoom:</source>
        <translation>&amp;Zoom :</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Pleine largeur</translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation>Page entière</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>C&amp;opies:</source>
        <translation>C&amp;opies :</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>Save as P&amp;DF...</source>
        <translation>Enregistrer en P&amp;DF...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Impression</translation>
    </message>
    <message>
        <source>The pages could not be printed.</source>
        <translation>Les pages n&apos;ont pas pu être imprimées.</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Enregistrer en PDF</translation>
    </message>
</context>
</TS>
