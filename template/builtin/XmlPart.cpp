#include "template/builtin/XmlPart.h"

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

XmlPart::XmlPart()
    : m_writer(&m_bytes)
{
    m_writer.writeStartDocument(u"1.0"_s, true);
}

void XmlPart::start(const QString& name, XmlAttributes list)
{
    m_writer.writeStartElement(name);
    attributes(list);
}

void XmlPart::empty(const QString& name, XmlAttributes list)
{
    m_writer.writeEmptyElement(name);
    attributes(list);
}

void XmlPart::textElement(const QString& name, const QString& text, XmlAttributes list)
{
    m_writer.writeStartElement(name);
    attributes(list);
    m_writer.writeCharacters(text);
    m_writer.writeEndElement();
}

QByteArray XmlPart::finish()
{
    m_writer.writeEndDocument();
    return m_bytes;
}

void XmlPart::attributes(XmlAttributes list)
{
    for (const auto& [name, value] : list) {
        if (value)
            m_writer.writeAttribute(name, *value);
    }
}

} // namespace vellomark::builtin
