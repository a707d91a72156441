/*
 * Keeps an XML document as a pugixml tree, loads it from a file or from bytes with extra checks,
 * and saves it as UTF-8. The functions below the class read and write child elements and
 * attributes with the program's own text conversions. A large document can instead be streamed: a
 * piece writer registers itself for the thread, XmlElementDone and XmlRawChild find it there, and
 * Reach writes finished nodes and removes them from the tree. Finish must be called before the
 * writer goes, because its destructor writes nothing.
 */
#include "platform/XmlDocument.h"

#include "platform/NumberRoutines.h"
#include "platform/NumberFormat.h"
#include "platform/SaveFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

QString FromUtf8(const char* s)
{
    return QString::fromUtf8(s ? s : "");
}

// pugixml writes into any std::ostream-like writer; this one appends to a QByteArray.
class ByteArrayWriter : public pugi::xml_writer
{
public:
    explicit ByteArrayWriter(QByteArray& out) : FOut(out) {}
    void write(const void* data, size_t size) override
    {
        FOut.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& FOut;
};

} // namespace

XmlDocument::XmlDocument(XmlIndent indent) : FIndent(indent) {}

void XmlDocument::Clear()
{
    FDoc.reset();
}

pugi::xml_node XmlDocument::CreateRoot(const char* name)
{
    // The old content goes first, and the declaration is appended before the root: nodes are saved
    // in the order they stand in, and a declaration is valid only at the very start.
    FDoc.reset();
    pugi::xml_node decl = FDoc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    return FDoc.append_child(name);
}

pugi::xml_node XmlDocument::DocumentElement() const
{
    return FDoc.document_element();
}

pugi::xml_node XmlDocument::FindRoot(const char* name) const
{
    return FDoc.child(name);
}

namespace {

// The default options drop the declaration, so it is asked for here to survive a load and a save.
// The whitespace option keeps blanks only when they are all that an element holds: "<a> </a>"
// reads as one space, while the indentation between elements makes no nodes.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// What a parse gave, checked as a document of ours: one document element, declared UTF-8.
bool CheckParsed(pugi::xml_document& doc, const pugi::xml_parse_result& res, QString* error)
{
    // A failed parse can leave the nodes read up to the error, so the tree is emptied before
    // reporting.
    if (!res) {
        doc.reset();
        if (error)
            *error = QStringLiteral("%1 (offset %2)").arg(FromUtf8(res.description())).arg(res.offset);
        return false;
    }
    int elements = 0;
    // Only top-level elements count, not the declaration or comments. pugixml accepts "<a/><b/>"
    // as well-formed; here it counts 2 and is refused.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            ++elements;
    if (elements != 1) {
        // Blanks, a lone declaration or a fragment of several elements are no document either.
        doc.reset();
        if (error)
            *error = elements == 0 ? QStringLiteral("no document element")
                                   : QStringLiteral("more than one document element");
        return false;
    }
    // The text is UTF-8 once read, and a save writes it so: the declaration must say the same.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration && n.attribute("encoding"))
            n.attribute("encoding").set_value("UTF-8");
    return true;
}

} // namespace

bool XmlDocument::LoadFromData(const QByteArray& data, QString* error)
{
    FDoc.reset();
    // load_buffer parses a copy of its own, so `data` may go away afterwards. The encoding is
    // detected from the bytes, and the tree holds UTF-8 whatever the source was.
    const pugi::xml_parse_result res =
        FDoc.load_buffer(data.constData(), static_cast<size_t>(data.size()), kParseOptions, pugi::encoding_auto);
    return CheckParsed(FDoc, res, error);
}

bool XmlDocument::LoadFromFile(const QString& path, QString* error)
{
    // Emptied before the open, so that the early returns below also leave no trace of the previous
    // document.
    FDoc.reset();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    QString why;
    bool ok = false;
    // A pipe or similar device has no size to allocate for, so it is read to its end and takes the
    // path through a copy.
    if (f.isSequential()) {
        ok = LoadFromData(f.readAll(), &why);
    } else {
        // Read straight into a buffer that the document parses in place and keeps: a large file is
        // held once, not as our bytes and as the parser's copy of them.
        const qint64 size = f.size();
        // The buffer must come from pugixml's own allocator, since the document later frees it
        // with the matching function. The extra byte keeps the request above zero for an empty
        // file: an allocation of 0 bytes may return null and would pass for a lack of memory.
        char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(static_cast<size_t>(size) + 1));
        if (!buffer) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, QStringLiteral("out of memory"));
            return false;
        }
        qint64 read = 0;
        while (read < size) {
            const qint64 n = f.read(buffer + read, size - read);
            if (n < 0) {
                // The document has not taken the buffer yet, so this exit must free it.
                pugi::get_memory_deallocation_function()(buffer);
                if (error)
                    *error = QStringLiteral("%1: %2").arg(path, f.errorString());
                return false;
            }
            if (n == 0)
                break; // cut meanwhile: what the file holds now is parsed
            read += n;
        }
        // The document owns the buffer from here, parsed or not.
        ok = CheckParsed(FDoc, FDoc.load_buffer_inplace_own(buffer, static_cast<size_t>(read), kParseOptions,
                                                             pugi::encoding_auto),
                         &why);
    }
    if (!ok && error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return ok;
}

QByteArray XmlDocument::SaveToData() const
{
    QByteArray out;
    ByteArrayWriter writer(out);
    const char* indent = FIndent == XmlIndent::Tab ? "\t" : "  ";
    FDoc.save(writer, indent, pugi::format_indent, pugi::encoding_utf8);
    return out;
}

bool XmlDocument::SaveToFile(const QString& path, QString* error) const
{
    return SaveFileWhole(path, SaveToData(), error);
}

bool XmlDocument::SaveToFile(const QString& path, SaveFileError& error) const
{
    return SaveFileWhole(path, SaveToData(), error);
}

// ---- Writing in pieces -----------------------------------------------------------------------------

namespace {
// The innermost writer alive on this thread. Being thread-local, it lets builders on other threads
// work without seeing this one.
thread_local XmlPieceWriter* tActivePieceWriter = nullptr;
} // namespace

// Writers nest: each remembers the one it hides and its destructor puts that one back, so they
// must be destroyed in the reverse order of their creation. The indentation is fixed here, and a
// later SetIndent on the document does not reach a writer already made. Both `doc` and `out` are
// held by reference and must outlive it.
XmlPieceWriter::XmlPieceWriter(XmlDocument& doc, QByteArray& out)
    : FDoc(doc), FOut(out), FIndent(doc.Indent() == XmlIndent::Tab ? "\t" : "  "), FPrevious(tActivePieceWriter)
{
    tActivePieceWriter = this;
}

XmlPieceWriter::~XmlPieceWriter()
{
    tActivePieceWriter = FPrevious;
}

// Writes the whole subtree, then deletes it. The node's handle, and those of its descendants, must
// not be used afterwards, here or in the builder.
void XmlPieceWriter::Print(pugi::xml_node node, unsigned depth)
{
    ByteArrayWriter writer(FOut);
    node.print(writer, FIndent, pugi::format_indent, pugi::encoding_utf8, depth);
    node.parent().remove_child(node);
}

// Writes the start tag only and leaves the node in the tree, where it goes on serving as parent
// for what the builder appends. Its attributes must be complete by now, since a later change would
// not reach the output.
void XmlPieceWriter::Open(pugi::xml_node node, unsigned depth)
{
    if (!node.first_attribute()) {
        for (unsigned i = 0; i < depth; ++i)
            FOut += FIndent;
        FOut += '<';
        FOut += node.name();
        FOut += ">\n";
    } else {
        // The start tag as the parser writes it: that of the element alone, "<name a="v" />", opened.
        pugi::xml_document seul;
        // The attributes are copied to an element without children, so printing it gives just the
        // tag with pugixml's own escaping. At depth 1 with tabs, "\t<b a="1" />\n" loses its last
        // four characters and gets ">\n", which makes "\t<b a="1">\n".
        pugi::xml_node copie = seul.append_child(node.name());
        for (pugi::xml_attribute a : node.attributes())
            copie.append_copy(a);
        QByteArray tag;
        ByteArrayWriter writer(tag);
        copie.print(writer, FIndent, pugi::format_indent, pugi::encoding_utf8, depth);
        tag.chop(4); // " />\n"
        FOut += tag;
        FOut += ">\n";
    }
    // The index in FOpened is the depth of the element, and each entry is the parent of the next.
    // Reach and CloseFrom both rely on it.
    FOpened.push_back(node);
}

// Works from the deepest element outwards, so end tags nest properly. With three elements open,
// CloseFrom(1) closes depth 2, then depth 1, and leaves the document element open.
void XmlPieceWriter::CloseFrom(size_t depth)
{
    while (FOpened.size() > depth) {
        const pugi::xml_node node = FOpened.back();
        const unsigned d = static_cast<unsigned>(FOpened.size() - 1);
        FOpened.pop_back();
        // Once the deeper element is closed and removed, the children still here are those that
        // followed it, so they belong just before this end tag.
        while (pugi::xml_node c = node.first_child())
            Print(c, d + 1);
        for (unsigned i = 0; i < d; ++i)
            FOut += FIndent;
        FOut += "</";
        FOut += node.name();
        FOut += ">\n";
        node.parent().remove_child(node);
    }
}

// Walks down from the document to `node`, bringing the output up to date at each level. Say B
// inside A inside the root is done first: the declaration is printed, root and A are opened, B is
// printed. If C in A follows, only C is printed. If D, a sibling of A, comes next, A is closed
// before D is written. The node must belong to FDoc, as both callers check, or the sibling loop
// would never meet its target.
unsigned XmlPieceWriter::Reach(pugi::xml_node node, bool open)
{
    std::vector<pugi::xml_node> path; // from the document element down to `node`
    for (pugi::xml_node n = node; n && n.type() != pugi::node_document; n = n.parent())
        path.push_back(n);
    std::reverse(path.begin(), path.end());
    pugi::xml_node parent = FDoc.Document();
    for (size_t d = 0; d < path.size(); ++d) {
        const pugi::xml_node target = path[d];
        const unsigned depth = static_cast<unsigned>(d);
        // What precedes it is complete: the builder only appends.
        for (pugi::xml_node c = parent.first_child(); c != target; c = parent.first_child()) {
            // An opened sibling already has its start tag in the output: it needs only its
            // remaining children and its end tag. Printing it would write the tag twice.
            if (d < FOpened.size() && c == FOpened[d])
                CloseFrom(d);
            else
                Print(c, depth);
        }
        const bool opened = d < FOpened.size() && FOpened[d] == target;
        if (d + 1 == path.size() && !open) {
            // The finished element may have been opened earlier to receive children; then only its
            // end is missing.
            if (opened)
                CloseFrom(d);
            else
                Print(target, depth);
        } else if (!opened) {
            Open(target, depth);
        }
        parent = target;
    }
    return path.empty() ? 0 : static_cast<unsigned>(path.size() - 1);
}

// Empties the tree from the top: the document element is closed if it was opened, and other
// top-level nodes are printed whole.
void XmlPieceWriter::Finish()
{
    const pugi::xml_node document = FDoc.Document();
    while (pugi::xml_node c = document.first_child()) {
        if (!FOpened.empty() && c == FOpened.front())
            CloseFrom(0);
        else
            Print(c, 0);
    }
}

// When a writer takes the element it is deleted from the tree, so the caller must not use `node`
// after this call. A null node, a node that is no element or one from another document is ignored.
void XmlElementDone(pugi::xml_node node)
{
    XmlPieceWriter* w = tActivePieceWriter;
    if (w && node && node.type() == pugi::node_element && node.root() == w->FDoc.Document())
        w->Reach(node, false);
}

XmlRawOutput XmlRawChild(pugi::xml_node parent)
{
    XmlPieceWriter* w = tActivePieceWriter;
    if (!w || !parent || parent.type() != pugi::node_element)
        return {};
    // The element that took the last child and still holds nothing unwritten: nothing to write
    // before the next one.
    if (!w->FOpened.empty() && w->FOpened.back() == parent && !parent.first_child())
        return {&w->FOut, w->FIndent, static_cast<unsigned>(w->FOpened.size())};
    if (parent.root() != w->FDoc.Document())
        return {};
    return {&w->FOut, w->FIndent, w->Reach(parent, true) + 1};
}

// ---- Element text ------------------------------------------------------------------------------

QString XmlText(pugi::xml_node node)
{
    return FromUtf8(node.text().get());
}

pugi::xml_node XmlChild(pugi::xml_node parent, const char* name)
{
    if (!parent)
        return pugi::xml_node();
    return parent.child(name);
}

QString XmlChildText(pugi::xml_node parent, const char* name)
{
    return XmlText(XmlChild(parent, name));
}

bool XmlReadString(pugi::xml_node parent, const char* name, QString& value)
{
    const pugi::xml_node n = XmlChild(parent, name);
    if (!n)
        return false;
    value = XmlText(n);
    return true;
}

bool XmlReadBytes(pugi::xml_node parent, const char* name, QByteArray& value)
{
    const pugi::xml_node n = XmlChild(parent, name);
    if (!n)
        return false;
    // The bytes are taken as they stand in the tree, in UTF-8, without passing through a QString.
    value = QByteArray(n.text().get());
    return true;
}

bool XmlReadInt(pugi::xml_node parent, const char* name, int& value)
{
    const pugi::xml_node n = XmlChild(parent, name);
    if (!n)
        return false;
    value = StrToIntSecurise(XmlText(n));
    return true;
}

bool XmlReadFloat(pugi::xml_node parent, const char* name, double& value)
{
    const pugi::xml_node n = XmlChild(parent, name);
    if (!n)
        return false;
    value = StrToFloatSecurise(XmlText(n));
    return true;
}

bool XmlReadDate(pugi::xml_node parent, const char* name, TDateTime& value)
{
    return XmlReadFloat(parent, name, value);
}

bool XmlReadBool(pugi::xml_node parent, const char* name, bool& value)
{
    const pugi::xml_node n = XmlChild(parent, name);
    if (!n)
        return false;
    value = StrToBoolSecurise(XmlText(n));
    return true;
}

pugi::xml_node XmlAddChild(pugi::xml_node parent, const char* name)
{
    if (!parent)
        return pugi::xml_node();
    return parent.append_child(name);
}

pugi::xml_node XmlWriteString(pugi::xml_node parent, const char* name, const QString& value)
{
    pugi::xml_node n = XmlAddChild(parent, name);
    if (n)
        n.text().set(value.toUtf8().constData());
    return n;
}

pugi::xml_node XmlWriteBytes(pugi::xml_node parent, const char* name, const QByteArray& value)
{
    pugi::xml_node n = XmlAddChild(parent, name);
    // The bytes are copied up to the first zero byte and without conversion, so they must already
    // be UTF-8, as the saved declaration says.
    if (n)
        n.text().set(value.constData());
    return n;
}

pugi::xml_node XmlWriteInt(pugi::xml_node parent, const char* name, int value)
{
    return XmlWriteString(parent, name, FormatInt(value));
}

pugi::xml_node XmlWriteFloat(pugi::xml_node parent, const char* name, double value, int decimals)
{
    return XmlWriteString(parent, name, FormatFixed(value, decimals));
}

pugi::xml_node XmlWriteDate(pugi::xml_node parent, const char* name, TDateTime value)
{
    return XmlWriteString(parent, name, FormatGeneral(value, 15));
}

pugi::xml_node XmlWriteBool(pugi::xml_node parent, const char* name, bool value)
{
    return XmlWriteString(parent, name, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

pugi::xml_node XmlWriteBoolWord(pugi::xml_node parent, const char* name, bool value)
{
    return XmlWriteString(parent, name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// ---- Attributes -----------------------------------------------------------------------------------

QString XmlAttribute(pugi::xml_node node, const char* name)
{
    return FromUtf8(node.attribute(name).value());
}

bool XmlHasAttribute(pugi::xml_node node, const char* name)
{
    return static_cast<bool>(node.attribute(name));
}

void XmlSetAttribute(pugi::xml_node node, const char* name, const QString& value)
{
    if (!node)
        return;
    // An existing attribute is changed in place and keeps its position; a second one of the same
    // name would make the XML ill-formed.
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}

// ---- Damaged files --------------------------------------------------------------------------------

QString XmlKeepDamagedCopy(const QString& path)
{
    if (!QFileInfo::exists(path))
        return QString();
    const QString base =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // The time stamp stops at the second, so a second copy within the same second gets "-2", the
    // next "-3".
    QString target = base;
    for (int i = 2; QFileInfo::exists(target); ++i)
        target = base + QStringLiteral("-%1").arg(i);
    // QFile::copy refuses to overwrite, so a target that appears after the test above makes this
    // fail rather than lose an earlier copy.
    return QFile::copy(path, target) ? target : QString();
}
