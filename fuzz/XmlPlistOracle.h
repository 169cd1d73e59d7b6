#pragma once

// The fuzzers' independent reading of an XML property list: Qt's
// QXmlStreamReader, a parser that shares no code with the program's own
// rewriting and reading. The tree it gives is compared with the tree the
// property-list store reads, in the form the store keeps values:
// - a string with line ends (LF, or CR from a reference) is kept with each of
//   its lines followed by a CR, but for an empty last line;
// - numbers and dates without the blanks around them, data without blanks;
// - Booleans as "true" and "false".
// Array elements are compared in order.
#include "plist/plistDict.h"

#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xmloracle {

struct Value {
    std::string type; // as the store names it: "dict", "array", "string", "boolean", ...
    std::string text;
    std::vector<std::string> keys; // empty in an array
    std::vector<Value> elements;
};

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline std::string trimmed(const std::string& text)
{
    std::size_t from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

// The text of a string as the store keeps it.
inline std::string storedString(std::string text)
{
    for (char& c : text) {
        if (c == '\r')
            c = '\n';
    }
    if (text.find('\n') == std::string::npos)
        return text;
    std::string stored;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        stored += line;
        if (end == std::string::npos) {
            if (!line.empty())
                stored += '\r';
            return stored;
        }
        stored += '\r';
        start = end + 1;
    }
}

class Reader {
public:
    explicit Reader(const std::string& bytes)
        : m_xml(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
    {
    }

    // The root value inside the plist element; false, with why(), when the
    // text is no well-formed property list.
    bool read(Value& root)
    {
        bool inPlist = false, done = false;
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (!inPlist && !done && m_xml.name() == QStringLiteral("plist")) {
                    inPlist = true;
                    continue;
                }
                if (!inPlist || done)
                    return fail("an element outside the plist element");
                if (!readValue(root, 0))
                    return false;
                done = true;
            } else if (token == QXmlStreamReader::EndElement) {
                if (!done)
                    return fail("a plist element without a value");
                inPlist = false;
            } else if (token == QXmlStreamReader::Characters) {
                if (!m_xml.isWhitespace())
                    return fail("text outside the elements");
            }
        }
        if (m_xml.hasError())
            return fail(m_xml.errorString().toStdString());
        return done || fail("no value");
    }

    const std::string& why() const { return m_why; }

private:
    bool fail(const std::string& why)
    {
        if (m_why.empty())
            m_why = why;
        return false;
    }

    // The element text up to its end tag; nothing else may stand in it.
    bool readText(std::string& text)
    {
        text.clear();
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::Characters)
                text += m_xml.text().toString().toStdString();
            else if (token == QXmlStreamReader::EndElement)
                return true;
            else if (token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction)
                continue;
            else
                return fail(m_xml.hasError() ? m_xml.errorString().toStdString() : "markup inside a value");
        }
    }

    bool readValue(Value& value, int depth)
    {
        if (depth > 300)
            return fail("nested too deep");
        const QString name = m_xml.name().toString();
        if (name == QStringLiteral("dict") || name == QStringLiteral("array")) {
            const bool dict = name == QStringLiteral("dict");
            value.type = name.toStdString();
            std::string key;
            bool haveKey = false;
            for (;;) {
                const QXmlStreamReader::TokenType token = m_xml.readNext();
                if (token == QXmlStreamReader::EndElement)
                    return !haveKey || fail("a key without its value");
                if (token == QXmlStreamReader::Characters) {
                    if (!m_xml.isWhitespace())
                        return fail("text between elements");
                    continue;
                }
                if (token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction)
                    continue;
                if (token != QXmlStreamReader::StartElement)
                    return fail(m_xml.hasError() ? m_xml.errorString().toStdString() : "unexpected markup");
                if (dict && !haveKey) {
                    if (m_xml.name() != QStringLiteral("key") || !readText(key))
                        return fail("a value where a key belongs");
                    haveKey = true;
                    continue;
                }
                Value element;
                if (!readValue(element, depth + 1))
                    return false;
                value.keys.push_back(dict ? key : std::string());
                value.elements.push_back(std::move(element));
                haveKey = false;
            }
        }
        std::string text;
        if (!readText(text))
            return false;
        if (name == QStringLiteral("true") || name == QStringLiteral("false")) {
            value.type = "boolean";
            value.text = name.toStdString();
            return trimmed(text).empty() || fail("text in a Boolean");
        }
        value.type = name.toStdString();
        if (name == QStringLiteral("string")) {
            value.text = storedString(text);
        } else if (name == QStringLiteral("data")) {
            for (char c : text) {
                if (!isBlank(c))
                    value.text.push_back(c);
            }
        } else if (name == QStringLiteral("integer") || name == QStringLiteral("real") ||
                   name == QStringLiteral("date")) {
            value.text = trimmed(text);
        } else {
            return fail("an element the format does not have");
        }
        return true;
    }

    QXmlStreamReader m_xml;
    std::string m_why;
};

// The first difference between the store's node and the oracle's value;
// empty when there is none.
inline std::string difference(plistDict& node, const Value& value, const std::string& path = ":")
{
    const bool array = value.type == "array";
    if (node.isArray() != array)
        return path + " is " + (node.isArray() ? "an array" : "a dict") + " in the store";
    if (node.count() != static_cast<int32_t>(value.elements.size()))
        return path + " holds " + std::to_string(node.count()) + " entries in the store, " +
               std::to_string(value.elements.size()) + " in the XML";
    node.MoveFirst();
    for (std::size_t i = 0; i < value.elements.size(); ++i) {
        const std::string& key = value.keys[i];
        const Value& element = value.elements[i];
        const std::string storeKey = node.CurrentKey();
        node.MoveNext();
        if (!array && storeKey != key)
            return path + " has the key \"" + storeKey + "\" in the store where the XML has \"" + key + "\"";
        const std::string at = path + (array ? storeKey : key) + ":";
        const std::string type = node.GetType(storeKey);
        if (type != element.type)
            return at + " is a " + type + " in the store, a " + element.type + " in the XML";
        if (type == "dict" || type == "array") {
            const std::shared_ptr<plistDict> child = node.findChild(storeKey);
            if (!child)
                return at + " has no node in the store";
            if (std::string found = difference(*child, element, at); !found.empty())
                return found;
            continue;
        }
        const std::string stored = node.GetValue(storeKey);
        if (stored != element.text)
            return at + " holds \"" + stored + "\" in the store, \"" + element.text + "\" in the XML";
    }
    return {};
}

} // namespace xmloracle
