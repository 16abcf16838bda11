#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <initializer_list>
#include <optional>

namespace vellomark::builtin {

// An attribute; one without a value is left out, which is how optional attributes are
// written.
struct XmlAttribute
{
    QString name;
    std::optional<QString> value;
};
using XmlAttributes = std::initializer_list<XmlAttribute>;

// The value, or no attribute at all when it is empty.
inline std::optional<QString> unlessEmpty(const QString& value)
{
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

// One XML part being written: UTF-8, standalone, no indentation, attributes in the order
// given, so that the same content always gives the same bytes. Element names carry their
// prefix and namespaces are declared as plain attributes, as the package parts expect.
class XmlPart
{
public:
    // Starts the part with its XML declaration.
    XmlPart();

    // Opens an element; end() closes the innermost one still open.
    void start(const QString& name, XmlAttributes attributes = {});
    void end() { m_writer.writeEndElement(); }
    // An element without content, written as <name .../>.
    void empty(const QString& name, XmlAttributes attributes = {});
    // An element holding only the text, escaped as needed.
    void textElement(const QString& name, const QString& text, XmlAttributes attributes = {});

    // The finished part; the writer is not used after.
    QByteArray finish();

private:
    void attributes(XmlAttributes attributes);

    QByteArray m_bytes;
    QXmlStreamWriter m_writer;
};

} // namespace vellomark::builtin
