#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <utility>

class QDomElement;
class QXmlStreamAttributes;

// The attributes of one element: name to the member that holds its text.
// A handful of entries per element, so a flat list searched in order, kept
// inside the element for the common sizes, is cheaper than a tree of nodes;
// inserting a name again replaces its member.
class AttributeMap {
public:
    using Entry = std::pair<QString, QString*>;

    void insert(const QString& name, QString* member);
    // The member of the name; null when the name is not registered.
    QString* value(const QString& name) const;
    bool contains(const QString& name) const { return value(name) != nullptr; }
    int size() const { return entries.size(); }
    QStringList keys() const;

    const Entry* begin() const { return entries.cbegin(); }
    const Entry* end() const { return entries.cend(); }

private:
    QVarLengthArray<Entry, 8> entries;
};

// One element of an exam template. Each concrete class stands for one XML
// tag: it keeps one text member per attribute of its tag and converts that
// text in its typed accessors on every call. The element owns its children;
// destroying the root frees the whole tree.
class StructureElement {
public:
    StructureElement() = default;
    virtual ~StructureElement();

    // The attribute map points into the object itself, so an element can be
    // neither copied nor moved.
    StructureElement(const StructureElement&) = delete;
    StructureElement& operator=(const StructureElement&) = delete;

    // The XML tag of the class, compared exactly and case-sensitively.
    virtual QString tagName() const = 0;

    // Inserts (attribute name, address of the member holding its text) for
    // every attribute of the class.
    virtual void registerAttributes(AttributeMap& map) = 0;

    int childCount() const;
    StructureElement* child(int index) const;

    // First element of the tag in pre-order: this element first, then each
    // child's subtree in child order; null when there is none.
    StructureElement* findElement(const QString& tag);

    // Appends the child and takes ownership of it; null is ignored.
    void addChild(StructureElement* child);

    // Stores the XML element's registered attributes (an absent attribute
    // overwrites the member with an empty text) and its text content.
    void readAttributes(const QDomElement& element);

    // The same for an element read in one streaming pass: the registered
    // attributes among the reader's (an absent one again an empty text) and,
    // once the element has ended, the character data gathered over its
    // subtree.
    void readAttributes(const QXmlStreamAttributes& attributes);
    void setText(const QString& text) { elementText = text; }

    // The concatenated character data of the element and its descendants,
    // as read from the template.
    const QString& text() const { return elementText; }

    // The stored text of a registered attribute; null when the class has no
    // attribute of that name.
    QString attributeText(const QString& name) const;

    // Names of the registered attributes, sorted.
    QStringList attributeNames() const;

protected:
    AttributeMap attributes;

private:
    QList<StructureElement*> children;
    QString elementText;
};
