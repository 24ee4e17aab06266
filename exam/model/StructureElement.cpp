#include "model/StructureElement.h"

#include <QDomElement>
#include <QXmlStreamAttributes>

#include <utility>

namespace {
// Attribute names are a few letters, many of the same length: size, first
// and last letter tell most of them apart before a full comparison.
bool sameName(QStringView a, QStringView b) {
    return a.size() == b.size() && (a.isEmpty() || (a.front() == b.front() && a.back() == b.back())) && a == b;
}
}  // namespace

void AttributeMap::insert(const QString& name, QString* member) {
    for (Entry& entry : entries) {
        if (sameName(entry.first, name)) {
            entry.second = member;
            return;
        }
    }
    entries.append({name, member});
}

QString* AttributeMap::value(const QString& name) const {
    for (const Entry& entry : entries) {
        if (entry.first == name) return entry.second;
    }
    return nullptr;
}

QStringList AttributeMap::keys() const {
    QStringList names;
    names.reserve(entries.size());
    for (const Entry& entry : entries) names.append(entry.first);
    names.sort();
    return names;
}

StructureElement::~StructureElement() {
    for (StructureElement* element : children) delete element;
    children.clear();
}

int StructureElement::childCount() const { return children.size(); }

StructureElement* StructureElement::child(int index) const {
    if (index < 0 || index >= children.size()) return nullptr;
    return children.at(index);
}

StructureElement* StructureElement::findElement(const QString& tag) {
    if (tagName() == tag) return this;
    for (StructureElement* element : children) {
        if (!element) continue;
        if (StructureElement* hit = element->findElement(tag)) return hit;
    }
    return nullptr;
}

void StructureElement::addChild(StructureElement* child) {
    if (child) children.append(child);
}

void StructureElement::readAttributes(const QDomElement& element) {
    for (const AttributeMap::Entry& entry : attributes) *entry.second = element.attribute(entry.first, QString());
    elementText = element.text();
}

void StructureElement::readAttributes(const QXmlStreamAttributes& xmlAttributes) {
    for (const AttributeMap::Entry& entry : attributes) {
        QString value;
        for (const QXmlStreamAttribute& attribute : xmlAttributes) {
            if (sameName(attribute.qualifiedName(), entry.first)) {
                value = attribute.value().toString();
                break;
            }
        }
        *entry.second = std::move(value);
    }
}

QString StructureElement::attributeText(const QString& name) const {
    const QString* member = attributes.value(name);
    return member ? *member : QString();
}

QStringList StructureElement::attributeNames() const { return attributes.keys(); }
