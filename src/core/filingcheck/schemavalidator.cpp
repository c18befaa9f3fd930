#include "core/filingcheck/schemavalidator.h"

#include "core/base/cp1252.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The schema, parsed once per process from the program's resources. Its
// files include one another by relative names, so they are parsed from a
// temporary copy; the parsed schema is read-only and shared by every check.
struct LoadedSchema
{
    xmlSchemaPtr schema = nullptr;
    QString error;
};

const LoadedSchema &loadedSchema()
{
    static const LoadedSchema loaded = [] {
        LoadedSchema result;
        xmlInitParser();
        QTemporaryDir folder;
        if (!folder.isValid()) {
            result.error = folder.errorString();
            return result;
        }
        QDirIterator files(u":/cra-schema"_s, QDir::Files);
        while (files.hasNext()) {
            const QString source = files.next();
            if (!QFile::copy(source, folder.filePath(files.fileName()))) {
                result.error = u"%1 could not be copied"_s.arg(source);
                return result;
            }
        }
        const QByteArray path = QFile::encodeName(folder.filePath(u"layout-topologie.xsd"_s));
        xmlSchemaParserCtxtPtr context = xmlSchemaNewParserCtxt(path.constData());
        result.schema = context ? xmlSchemaParse(context) : nullptr;
        if (context)
            xmlSchemaFreeParserCtxt(context);
        if (!result.schema)
            result.error = u"the schema in the program's resources could not be read"_s;
        return result;
    }();
    return loaded;
}

const QRegularExpression kElement(u"Element '([^']+)'"_s);
const QRegularExpression kValue(u"The value '([^']*)'"_s);

} // namespace

struct SchemaValidator::Parser
{
    SchemaValidator *owner = nullptr;
    xmlSchemaValidCtxtPtr valid = nullptr;
    xmlSAXHandler handler{};
    xmlSAXHandlerPtr plugged = &handler;
    void *pluggedData = nullptr;
    xmlSchemaSAXPlugPtr plug = nullptr;
    xmlParserCtxtPtr parser = nullptr;

    ~Parser()
    {
        if (plug)
            xmlSchemaSAXUnplug(plug);
        if (parser)
            xmlFreeParserCtxt(parser);
        if (valid)
            xmlSchemaFreeValidCtxt(valid);
    }

    // The parser's own (well-formedness) errors come with the validator's
    // context, not ours: they find the parser that is pushing.
    static inline thread_local Parser *pushing = nullptr;
    static void onParserError(void *, xmlErrorPtr error)
    {
        if (pushing)
            onError(pushing, error);
    }
    static void onError(void *data, xmlErrorPtr error)
    {
        auto *self = static_cast<Parser *>(data);
        if (!error || error->level < XML_ERR_ERROR)
            return;
        SchemaComplaint complaint;
        complaint.line = error->line > 0 ? error->line : self->owner->nextLine();
        complaint.message = QString::fromUtf8(error->message).trimmed();
        complaint.element = kElement.match(complaint.message).captured(1);
        complaint.value = kValue.match(complaint.message).captured(1);
        self->owner->m_complain(complaint);
    }
    // The parser's line, for the schema's complaints.
    static int locate(void *data, const char **file, unsigned long *line)
    {
        auto *self = static_cast<Parser *>(data);
        if (file)
            *file = nullptr;
        if (line)
            *line = self->parser ? static_cast<unsigned long>(xmlSAX2GetLineNumber(self->parser)) : 0;
        return 0;
    }
};

SchemaValidator::SchemaValidator(std::function<void(const SchemaComplaint &)> complain)
    : m_complain(std::move(complain))
{
    const LoadedSchema &loaded = loadedSchema();
    if (!loaded.schema) {
        m_error = loaded.error;
        return;
    }
    m_parser = std::make_unique<Parser>();
    Parser &p = *m_parser;
    p.owner = this;
    p.valid = xmlSchemaNewValidCtxt(loaded.schema);
    xmlSchemaSetValidStructuredErrors(p.valid, &Parser::onError, &p);
    // No tree is built: the validator sees the SAX events and drops them.
    p.handler.initialized = XML_SAX2_MAGIC;
    p.handler.serror = &Parser::onParserError;
    p.plug = xmlSchemaSAXPlug(p.valid, &p.plugged, &p.pluggedData);
    p.parser = xmlCreatePushParserCtxt(p.plugged, p.pluggedData, nullptr, 0, "submission.xml");
    if (!p.plug || !p.parser) {
        m_error = u"the XML parser could not be started"_s;
        m_parser.reset();
        return;
    }
    // The submission is written in Windows-1252, as its declaration says;
    // it reaches the parser as UTF-8 (writeData), which the parser reads
    // without a conversion of its own, a tenth of the check's time.
    xmlCtxtUseOptions(p.parser, XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
    xmlSchemaValidateSetLocator(p.valid, &Parser::locate, &p);
    open(QIODevice::WriteOnly);
}

SchemaValidator::~SchemaValidator() = default;

bool SchemaValidator::ready() const
{
    return m_parser != nullptr;
}

QString SchemaValidator::error() const
{
    return m_error;
}

qint64 SchemaValidator::writeData(const char *data, qint64 size)
{
    if (!m_parser)
        return -1;
    m_lastChunkLine = nextLine();
    m_lines += std::count(data, data + size, '\n');
    m_utf8.clear();
    cp1252::appendUtf8(m_utf8, QByteArrayView(data, size));
    Parser::pushing = m_parser.get();
    xmlParseChunk(m_parser->parser, m_utf8.constData(), int(m_utf8.size()), 0);
    Parser::pushing = nullptr;
    return size;
}

void SchemaValidator::finish()
{
    if (!m_parser)
        return;
    Parser::pushing = m_parser.get();
    xmlParseChunk(m_parser->parser, nullptr, 0, 1);
    Parser::pushing = nullptr;
}

} // namespace t4e
