#include "platform/XmlDocument.h"

#include "platform/NumberRoutines.h"
#include "platform/NumberFormat.h"
#include "platform/SaveFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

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

bool XmlDocument::LoadFromData(const QByteArray& data, QString* error)
{
    FDoc.reset();
    const pugi::xml_parse_result res =
        FDoc.load_buffer(data.constData(), static_cast<size_t>(data.size()),
                         pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single,
                         pugi::encoding_auto);
    if (!res) {
        FDoc.reset();
        if (error)
            *error = QStringLiteral("%1 (offset %2)").arg(FromUtf8(res.description())).arg(res.offset);
        return false;
    }
    int elements = 0;
    for (pugi::xml_node n = FDoc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            ++elements;
    if (elements != 1) {
        // Blanks, a lone declaration or a fragment of several elements are no document either.
        FDoc.reset();
        if (error)
            *error = elements == 0 ? QStringLiteral("no document element")
                                   : QStringLiteral("more than one document element");
        return false;
    }
    // The text is UTF-8 once read, and a save writes it so: the declaration must say the same.
    for (pugi::xml_node n = FDoc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration && n.attribute("encoding"))
            n.attribute("encoding").set_value("UTF-8");
    return true;
}

bool XmlDocument::LoadFromFile(const QString& path, QString* error)
{
    FDoc.reset();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    QString why;
    if (!LoadFromData(f.readAll(), &why)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return true;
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
    QString target = base;
    for (int i = 2; QFileInfo::exists(target); ++i)
        target = base + QStringLiteral("-%1").arg(i);
    return QFile::copy(path, target) ? target : QString();
}
