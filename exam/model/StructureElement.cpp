#include "StructureElement.h"

#include <QDomElement>
#include <QStringList>

StructureElement::~StructureElement()
{
    for (StructureElement *element : children)
        delete element;
    children.clear();
}

int StructureElement::childCount() const
{
    return children.size();
}

StructureElement *StructureElement::child(int index) const
{
    if (index < 0 || index >= children.size())
        return nullptr;
    return children.at(index);
}

StructureElement *StructureElement::findElement(const QString &tag)
{
    if (tagName() == tag)
        return this;
    for (StructureElement *element : children) {
        if (!element)
            continue;
        if (StructureElement *hit = element->findElement(tag))
            return hit;
    }
    return nullptr;
}

void StructureElement::addChild(StructureElement *child)
{
    if (child)
        children.append(child);
}

void StructureElement::readAttributes(const QDomElement &element)
{
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        *it.value() = element.attribute(it.key(), QString());
    elementText = element.text();
}

QString StructureElement::attributeText(const QString &name) const
{
    const auto it = attributes.constFind(name);
    return it == attributes.cend() ? QString() : *it.value();
}

QStringList StructureElement::attributeNames() const
{
    return attributes.keys();
}
