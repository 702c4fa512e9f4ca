#pragma once

#include "common/TextValues.h"

#include <QDomElement>
#include <QString>

#include <span>
#include <variant>

// One XML attribute of a definition: its name, the text used when it is absent, and the
// record field it fills. The readers and the tools' exports walk the same list, so a value
// can never be read under one name and shown under another.
template <class Record>
struct AttributeField {
    using Member = std::variant<QString Record::*, int Record::*, unsigned Record::*, float Record::*, bool Record::*>;

    const char *name;
    // nullptr: an absent attribute keeps what the reader put into the record beforehand
    // (for defaults that depend on the definition, such as its number).
    const char *defaultText;
    Member member;
};

template <class Record>
using AttributeList = std::span<const AttributeField<Record>>;

inline void assignAttributeText(QString &field, const QString &text)
{
    field = text;
}
inline void assignAttributeText(int &field, const QString &text)
{
    field = parseInt(text);
}
inline void assignAttributeText(unsigned &field, const QString &text)
{
    field = parseUnsigned(text);
}
inline void assignAttributeText(float &field, const QString &text)
{
    field = parseFloat(text);
}
inline void assignAttributeText(bool &field, const QString &text)
{
    field = parseFlag(text);
}

template <class Record>
void readAttributes(const QDomElement &element, AttributeList<Record> fields, Record &record)
{
    for (const AttributeField<Record> &field : fields) {
        const QString name = QLatin1String(field.name);
        if (!field.defaultText && !element.hasAttribute(name))
            continue;
        const QString text = element.attribute(name, QString::fromUtf8(field.defaultText));
        std::visit([&](auto member) { assignAttributeText(record.*member, text); }, field.member);
    }
}
