#include "Framework/core/xml/XmlFile.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/xml/XmlNesting.h"

namespace zor {

XmlFile::XmlFile(const std::string& name) {
    const std::size_t size = readFile(m_buffer, name, FileLocation::GameData, false);
    parse(name, size);
}

XmlFile::XmlFile(const std::string& name, ByteArray bytes, std::size_t size) : m_buffer(std::move(bytes)) {
    parse(name, size);
}

void XmlFile::parse(const std::string& name, std::size_t size) {
    if (size == 0 || !m_buffer)
        throw CheckReleaseError("Could not read file " + name);
    // This parser does not recurse, but readers walking the document may: they meet no deeper
    // nesting than the property tree readers.
    const std::string_view text(reinterpret_cast<const char*>(m_buffer.get()), size);
    if (const auto refused = refusedXml(text, MaxXmlDepth))
        throw CheckReleaseError("Could not parse file " + name + ": " + refused->reason + " at offset " +
                                std::to_string(refused->offset));
    // A document that stops half-way must not pass for a complete one: loaders would
    // silently lose every definition after the fault. The bytes are parsed as the UTF-8 the
    // check read; left to guess, the parser would convert what looks like UTF-16 or UTF-32.
    pugi::xml_parse_result result =
        m_document.load_buffer_inplace(m_buffer.get(), size, pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw CheckReleaseError("Could not parse file " + name + ": " + result.description() + " at offset " +
                                std::to_string(result.offset));
    m_root = m_document.document_element();
}

} // namespace zor
