#pragma once

// Our small layer over pugixml for the program's XML files: the settings, the folder tree and the
// project files. Values are element text (attributes only in the folder tree); numbers are written
// with a decimal comma, Booleans as "-1"/"0" (a few as "true"/"false"); readers accept both decimal
// separators and both Boolean forms, and leave the value alone when the child is missing.

#include "platform/SaveFile.h"
#include "platform/TDateTime.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <vector>

// Indentation of a saved document: the data module's own documents use a tab per level, the
// project files two spaces.
enum class XmlIndent
{
    Tab,
    TwoSpaces
};

class XmlDocument
{
public:
    explicit XmlDocument(XmlIndent indent = XmlIndent::Tab);
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // An active document exists (possibly empty) and may be read and written.
    bool Active() const { return FActive; }
    void SetActive(bool active) { FActive = active; }

    XmlIndent Indent() const { return FIndent; }
    void SetIndent(XmlIndent indent) { FIndent = indent; }

    // Removes every node, the declaration included.
    void Clear();

    // Empties the document, writes the declaration version "1.0", encoding "UTF-8" and adds the
    // document element `name`.
    pugi::xml_node CreateRoot(const char* name);

    // The first element at the top of the document; null when there is none.
    pugi::xml_node DocumentElement() const;
    // The top-level element named `name`; null when there is none.
    pugi::xml_node FindRoot(const char* name) const;

    // Replaces the content by the file's, parsed in place in one buffer that the document keeps. On
    // failure (missing, unreadable or not well-formed) the document is left empty, `error` tells why
    // and false is returned.
    bool LoadFromFile(const QString& path, QString* error = nullptr);
    bool LoadFromData(const QByteArray& data, QString* error = nullptr);

    // Writes the whole document to a temporary file beside `path` that replaces `path` only once
    // complete. False with the reason in `error` when the file cannot be written.
    bool SaveToFile(const QString& path, QString* error = nullptr) const;
    // The same with the cause of a failure, for a message in the user's language.
    bool SaveToFile(const QString& path, SaveFileError& error) const;
    QByteArray SaveToData() const;

    pugi::xml_document& Document() { return FDoc; }
    const pugi::xml_document& Document() const { return FDoc; }

private:
    pugi::xml_document FDoc;
    XmlIndent FIndent;
    bool FActive = true;
};

// ---- Writing in pieces -----------------------------------------------------------------------------

// Where a writer in pieces takes a child written as text (XmlRawChild).
struct XmlRawOutput
{
    QByteArray* out = nullptr;
    const char* indent = "";
    unsigned depth = 0;
};

// Writes a large document while it is built, so that it never stands whole as a tree beside its
// bytes. While the writer lives, an element that the builder marks done (XmlElementDone) is written
// at once, with whatever precedes it, and leaves the tree; Finish writes what is left. `out` then
// holds the bytes that SaveToData would have given for the whole document. The builder only
// appends; the elements opened to reach a done one hold elements only (no text of their own). A
// child may also be written as text straight away (XmlRawChild), as the tree would print it.
class XmlPieceWriter
{
public:
    XmlPieceWriter(XmlDocument& doc, QByteArray& out);
    ~XmlPieceWriter();
    XmlPieceWriter(const XmlPieceWriter&) = delete;
    XmlPieceWriter& operator=(const XmlPieceWriter&) = delete;

    void Finish();

private:
    friend void XmlElementDone(pugi::xml_node node);
    friend XmlRawOutput XmlRawChild(pugi::xml_node parent);
    // Writes what precedes `node` and opens what holds it; then writes `node` and drops it, or
    // opens it (`open`). Returns the depth of `node`.
    unsigned Reach(pugi::xml_node node, bool open);
    void Print(pugi::xml_node node, unsigned depth);
    void Open(pugi::xml_node node, unsigned depth);
    // Closes the elements opened from `depth` down, each after what it still holds.
    void CloseFrom(size_t depth);

    XmlDocument& FDoc;
    QByteArray& FOut;
    const char* FIndent;
    std::vector<pugi::xml_node> FOpened; // the element opened at each depth, the document element first
    XmlPieceWriter* FPrevious;
};

// Where the caller may write the next child of `parent` as text itself: the writer in pieces of
// `parent`'s document writes what precedes that child and opens `parent` (and what holds it), and
// gives its bytes, its indentation and the depth of the child. A null `out` when no writer in
// pieces is active for that document: the child then goes into the tree as usual.
XmlRawOutput XmlRawChild(pugi::xml_node parent);

// Tells the writer in pieces of `node`'s document, when there is one on this thread, that the
// element is complete. Nothing otherwise.
void XmlElementDone(pugi::xml_node node);

// ---- Element text ------------------------------------------------------------------------------

// Text of an element (its first text or CDATA child), "" for a null node.
QString XmlText(pugi::xml_node node);
// The first child element named `name` (exact case); null when missing or `parent` is null.
pugi::xml_node XmlChild(pugi::xml_node parent, const char* name);
// Text of the child `name`, "" when it is missing.
QString XmlChildText(pugi::xml_node parent, const char* name);

// Readers: when the child `name` exists its text is converted into `value` and true is returned;
// a missing child (or a null parent) leaves `value` unchanged. A text that does not convert reads as
// 0 or False, as the tolerant conversions do.
bool XmlReadString(pugi::xml_node parent, const char* name, QString& value);
bool XmlReadBytes(pugi::xml_node parent, const char* name, QByteArray& value);
bool XmlReadInt(pugi::xml_node parent, const char* name, int& value);
// "," and "." are both decimal separators.
bool XmlReadFloat(pugi::xml_node parent, const char* name, double& value);
bool XmlReadDate(pugi::xml_node parent, const char* name, TDateTime& value);
// "-1", any other non-zero number and "true" in any letter case are True.
bool XmlReadBool(pugi::xml_node parent, const char* name, bool& value);

// Writers: each appends one child element `name` to `parent` holding the value as text and returns
// it; nothing (a null node) when `parent` is null.
pugi::xml_node XmlAddChild(pugi::xml_node parent, const char* name);
pugi::xml_node XmlWriteString(pugi::xml_node parent, const char* name, const QString& value);
pugi::xml_node XmlWriteBytes(pugi::xml_node parent, const char* name, const QByteArray& value);
// "%d".
pugi::xml_node XmlWriteInt(pugi::xml_node parent, const char* name, int value);
// Fixed with `decimals` decimals and a decimal comma ("%.2f" -> "0,50").
pugi::xml_node XmlWriteFloat(pugi::xml_node parent, const char* name, double value, int decimals);
// The date number in the shortest general form, at most 15 significant digits, decimal comma.
pugi::xml_node XmlWriteDate(pugi::xml_node parent, const char* name, TDateTime value);
// "-1" for True, "0" for False.
pugi::xml_node XmlWriteBool(pugi::xml_node parent, const char* name, bool value);
// "true" / "false".
pugi::xml_node XmlWriteBoolWord(pugi::xml_node parent, const char* name, bool value);

// ---- Attributes (folder tree) ---------------------------------------------------------------------

// Value of the attribute, "" when it is missing.
QString XmlAttribute(pugi::xml_node node, const char* name);
bool XmlHasAttribute(pugi::xml_node node, const char* name);
void XmlSetAttribute(pugi::xml_node node, const char* name, const QString& value);

// ---- Damaged files --------------------------------------------------------------------------------

// Copies a file that could not be read to a new name beside it ("session.xml" ->
// "session.xml.damaged-20260102-153000", a number added when that name is taken) so that a later
// save cannot destroy what the user may still recover. Returns the copy's path, "" on failure.
QString XmlKeepDamagedCopy(const QString& path);
