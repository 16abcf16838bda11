#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <initializer_list>
#include <utility>

namespace vellomark::builtin {

using XmlAttributes = std::initializer_list<std::pair<QString, QString>>;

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
