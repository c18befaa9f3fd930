#pragma once

namespace t4e {

// The standard messages of the table (messagetable.cpp) by what each is
// about. Every name keeps its number of the table explicitly, so that no
// number shifts when the list changes. Number 32 does not exist.
enum class MessageId : int {
    ReadError = 1,               // a record could not be read
    AccessDenied = 2,            // no write access: opened read-only
    RecordAdded = 3,             // added; add another? (question)
    InsertError = 4,             // a record could not be created
    AddUnmatched = 5,            // no matching record; add a new one?
    CloseError = 6,              // a file could not be closed
    ChangedByOther = 7,          // not updated: another station changed the record
    ChangedByOtherShown = 8,     // the same, the other station's values now shown
    Vanished = 9,                // changed or deleted by another station
    ConfirmCancel = 10,          // changes will be lost (question)
    ConfirmDelete = 11,          // delete the highlighted record? (question)
    CreateError = 12,            // a file could not be created (fatal)
    DeleteError = 13,            // a record could not be deleted
    FormCannotDelete = 14,       // the form does not serve a delete
    DuplicateKey = 15,           // the record would duplicate a unique key
    ValueNotInFile = 16,         // a field's value must be found in another file
    ValueNotInList = 17,         // a field's value must be one of a list
    ValueOutOfRange = 18,        // a field's value must be within a range
    ValueTooHigh = 19,           // a field's value must be lower than a limit
    ValueTooLow = 20,            // a field's value must be higher than a limit
    LoadError = 21,              // a file could not be loaded
    WmfReadError = 22,           // the next record of a picture file failed (fatal)
    FormCannotInsert = 23,       // the form does not serve an insert
    TransactionError = 24,       // a transaction could not be framed
    NoRecords = 25,              // nothing to process
    OpenError = 26,              // a file could not be opened (fatal)
    ProcedureUndefined = 27,     // a procedure is not defined
    UpdateError = 28,            // a record's changes could not be written
    KeyBuildError = 29,          // a key could not be repaired (fatal)
    InvalidKey = 30,             // a file's key is invalid and must be rebuilt
    HeldByOther = 31,            // a record held by another station was met
    ReferencedNoDelete = 33,     // referenced from another file: not deleted
    ReferencedNoUpdate = 34,     // referenced from another file: linking fields reset
    AutoNumberError = 35,        // automatic numbering failed; try again? (question)
    DeleteRetry = 36,            // a delete failed; try again? (question)
    UpdateRetry = 37,            // a change failed; save again? (question)
    ConfirmSave = 38,            // save the changes? (question)
    BeginningOfFile = 39,        // start again from the end? (question)
    EndOfFile = 40,              // start again from the beginning? (question)
    FormCannotUpdate = 41,       // the form does not serve a change
    FileNotOpened = 42,          // a file used before it was opened (program error)
    ViewOpenError = 43,          // a view could not be opened: filter and range ignored
    UnsupportedQueryColumn = 44, // a saved query column is not supported
    SmtpError = 45,              // a mail error
    NntpError = 46,              // a news error
    WinsockError = 47,           // a network error
    WmfQueueError = 48,          // a picture file's record could not be queued (fatal)
    WmfInvalidFile = 49,         // not a valid picture file (fatal)
    WmfInvalidControl = 50,      // an invalid control in a picture file (fatal)
    WmfMissingId = 51,           // an id not found in a picture file (fatal)
    ReportBadComment = 52,       // a report's comment string is badly formed
    ReportUnknownProperty = 53,  // a report names an unknown property
};

} // namespace t4e
