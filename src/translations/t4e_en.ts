<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_CA">
<context>
    <name>t4e::CopyFoldersDialog</name>
    <message>
        <source>Transfer Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>t4e::CsvExportDialog</name>
    <message>
        <source>Export to CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Payers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Slips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;All payers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &amp;current payer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &amp;current payer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Of</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-8, a header of the field names, one record a line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 exists already.|Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>t4e::CsvImportWindow</name>
    <message>
        <source>Import from CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Payers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Slips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Into the current payer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No payer is current: each row names its payer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check shows here what the import would do; nothing is written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns of the file and the fields they go into</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv *.txt);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(not read)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The field %1 is chosen for two columns.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The import stopped on a failure of the files: the payers not written are not on file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The import was cancelled: the payers written stay on file, the others are not.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>... and %1 more refused rows.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>t4e::FilingCheckWindow</name>
    <message>
        <source>Check T4E filing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors: %1    Warnings: %2 (an error stops the filing or the authority&apos;s acceptance)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check could not run: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>t4e::FormPrintSettingsDialog</name>
    <message>
        <source>Form data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copies to print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Government</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Employee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>t4e::LabelAlignmentDialog</name>
    <message>
        <source>Alignment - Change in Inches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right (+)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down (+)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not use cumulative values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print &amp;Xs &amp;&amp; 9s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print &amp;Data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>t4e::MainFrame</name>
    <message>
        <source>&amp;Preferences</source>
        <translation>P&amp;references</translation>
    </message>
    <message>
        <source>T4E &amp;Employees</source>
        <translation>T4 &amp;Employees</translation>
    </message>
    <message>
        <source>Recipients - Select &amp;Payers</source>
        <translation>Employees - Select &amp;Payers</translation>
    </message>
    <message>
        <source>Recipients - Select &amp;Individuals</source>
        <translation>Employees - Select &amp;Individuals</translation>
    </message>
    <message>
        <source>&amp;XML Service</source>
        <translation>&amp;Disk file</translation>
    </message>
    <message>
        <source>Make RevCan &amp;T4E file</source>
        <translation>Make RevCan &amp;T4E disk</translation>
    </message>
    <message>
        <source>&amp;Search for Help On...</source>
        <translation>&amp;Search for Help On ...</translation>
    </message>
    <message>
        <source>&amp;About Tilvo ...</source>
        <translation>About &amp;Tilvo ...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Français</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Datapath</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the data directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy Payer Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import 2007 Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print Setup ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit this application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove item to Windows Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy item to Windows Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste contents of Windows Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Payers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Operators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slips - Select &amp;Payers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slips - Select &amp;Individuals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Mailing Labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payer &amp;Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reconciliations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordered by &amp;Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordered by &amp;Identifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Payer Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Ordered by Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Ordered by Identifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Employee List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Transmitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create and Arrange windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T&amp;ile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make all open windows visible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stack all open windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align all window icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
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
        <source>&amp;How to Use Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to use Windows Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Government Guides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &amp;Pemu ...</source>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export to CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payers or slips into a CSV file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from CS&amp;V...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payers or slips from a CSV file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>t4e::PdfFileChooser</name>
    <message>
        <source>Save as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>t4e::PrinterPanel</name>
    <message>
        <source>Printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Select a Different One</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper used is</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>t4e::ProblemModel</name>
    <message>
        <source>Severity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payer&apos;s name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recipient&apos;s name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>t4e::ReconColumnsDialog</name>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Financial Data to be Reported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This report has</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a maximum of six</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>columns of financial data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>t4e::ReportPreviewWindow</name>
    <message>
        <source>First page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Zoom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;opies:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as P&amp;DF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pages could not be printed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
