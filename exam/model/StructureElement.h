#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class QDomElement;
class QXmlStreamAttributes;
class SharedTexts;

// Where the attributes of one kind of element live: for each name, in the
// order registered, the distance from the map to the member that holds its
// text. Every element of a class registers the same names at the same
// distances, so all of them share one layout, built once for the process;
// an element keeps a pointer to it instead of a copy of every name.
struct AttributeLayout {
    struct Entry {
        QString name;
        std::ptrdiff_t offset;
    };
    std::vector<Entry> entries;

    // The layouts that one more insert leads to, found by that insert's name
    // and offset. Only ever added to, and never freed.
    QString edgeName;
    std::ptrdiff_t edgeOffset = 0;
    std::atomic<const AttributeLayout*> firstNext{nullptr};
    const AttributeLayout* sibling = nullptr;
};

// The attributes of one element: name to the member that holds its text.
// Inserting a name again replaces its member. A map stays at its element's
// address: it can be neither copied nor moved.
class AttributeMap {
public:
    AttributeMap();
    AttributeMap(const AttributeMap&) = delete;
    AttributeMap& operator=(const AttributeMap&) = delete;

    void insert(const QString& name, QString* member);
    // The member of the name; null when the name is not registered.
    QString* value(const QString& name) const;
    bool contains(const QString& name) const { return value(name) != nullptr; }
    int size() const { return int(layout->entries.size()); }
    QStringList keys() const;

    // Calls use(name, member) for every entry, in the order registered.
    template <typename Use>
    void forEach(Use use) const {
        for (const AttributeLayout::Entry& entry : layout->entries) use(entry.name, memberAt(entry.offset));
    }

private:
    QString* memberAt(std::ptrdiff_t offset) const {
        return reinterpret_cast<QString*>(reinterpret_cast<std::uintptr_t>(this) + std::uintptr_t(offset));
    }

    const AttributeLayout* layout;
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
    // Appends the children in their order, with one allocation for all of
    // them: a reader that gathers an element's children first gives the
    // list its final size at once. Nulls are ignored.
    void addChildren(StructureElement* const* first, qsizetype count);

    // Stores the XML element's registered attributes (an absent attribute
    // overwrites the member with an empty text) and its text content.
    void readAttributes(const QDomElement& element);

    // The same for an element read in one streaming pass: the registered
    // attributes among the reader's (an absent one again an empty text) and,
    // once the element has ended, the character data gathered over its
    // subtree. With shared texts, equal values share one string.
    void readAttributes(const QXmlStreamAttributes& attributes, SharedTexts* shared = nullptr);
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
