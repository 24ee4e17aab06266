/*
 * Fills an element's text members from XML attributes and keeps its tree of children. Each
 * AttributeMap holds only a pointer to a shared layout; every insert moves that pointer one edge
 * along a process-wide tree of layouts, adding an edge when none fits. Attributes must be
 * registered before readAttributes runs, since it visits just the entries of the current layout.
 * Finding an edge takes no lock, adding one takes a single global mutex.
 */
#include "model/StructureElement.h"

#include "model/SharedTexts.h"

#include <QDomElement>
#include <QXmlStreamAttributes>

#include <mutex>
#include <utility>

namespace {
// Attribute names are a few letters, many of the same length: size, first
// and last letter tell most of them apart before a full comparison.
bool sameName(QStringView a, QStringView b) {
    return a.size() == b.size() && (a.isEmpty() || (a.front() == b.front() && a.back() == b.back())) && a == b;
}

std::mutex& layoutMutex() {
    static std::mutex mutex;
    return mutex;
}

// Never freed, like every layout reached from it, so that elements made
// during the program's shut-down still find theirs.
AttributeLayout* emptyLayout() {
    static AttributeLayout* const layout = new AttributeLayout;
    return layout;
}

const AttributeLayout* nextLayout(const AttributeLayout* layout, const QString& name, std::ptrdiff_t offset) {
    // The acquire load pairs with the release store in insert, so a layout found here without the
    // lock is seen completely filled in.
    for (const AttributeLayout* next = layout->firstNext.load(std::memory_order_acquire); next; next = next->sibling) {
        // The classes register their names from string constants: the same
        // characters at the same address, as a rule.
        if (next->edgeOffset == offset && next->edgeName.size() == name.size() &&
            (next->edgeName.constData() == name.constData() || sameName(next->edgeName, name)))
            return next;
    }
    return nullptr;
}
}  // namespace

AttributeMap::AttributeMap() : layout(emptyLayout()) {}

void AttributeMap::insert(const QString& name, QString* member) {
    // Measured from the map, not from the element, because memberAt adds it back to the map's own
    // address. The distance may be negative.
    const std::ptrdiff_t offset =
        std::ptrdiff_t(reinterpret_cast<std::uintptr_t>(member) - reinterpret_cast<std::uintptr_t>(this));
    if (const AttributeLayout* next = nextLayout(layout, name, offset)) {
        layout = next;
        return;
    }
    // The first element of its class, or a map filled in code: the layout
    // one insert further is made once and then shared.
    const std::lock_guard<std::mutex> lock(layoutMutex());
    // Another thread may have added the same edge between the unlocked search and the lock;
    // without this second search the layout would be made twice.
    if (const AttributeLayout* next = nextLayout(layout, name, offset)) {
        layout = next;
        return;
    }
    auto* created = new AttributeLayout;
    created->entries = layout->entries;
    bool replaced = false;
    // A name inserted again keeps its place and takes the new offset: a at 8, then a at 40, leaves
    // one entry, a at 40, in a further layout.
    for (AttributeLayout::Entry& entry : created->entries) {
        if (sameName(entry.name, name)) {
            entry.offset = offset;
            replaced = true;
            break;
        }
    }
    if (!replaced) created->entries.push_back({name, offset});
    created->edgeName = name;
    created->edgeOffset = offset;
    // Relaxed is enough here, as the mutex orders all writers. The sibling link must be set before
    // the store below publishes the layout.
    created->sibling = layout->firstNext.load(std::memory_order_relaxed);
    // After publication only firstNext still changes, so other maps can go on reading the entries
    // of this layout meanwhile.
    const_cast<AttributeLayout*>(layout)->firstNext.store(created, std::memory_order_release);
    layout = created;
}

QString* AttributeMap::value(const QString& name) const {
    for (const AttributeLayout::Entry& entry : layout->entries) {
        if (entry.name == name) return memberAt(entry.offset);
    }
    return nullptr;
}

QStringList AttributeMap::keys() const {
    QStringList names;
    names.reserve(int(layout->entries.size()));
    for (const AttributeLayout::Entry& entry : layout->entries) names.append(entry.name);
    names.sort();
    return names;
}

StructureElement::~StructureElement() {
    // Each delete runs this destructor for the child in turn, so the recursion goes as deep as the
    // tree.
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

void StructureElement::addChildren(StructureElement* const* first, qsizetype count) {
    children.reserve(children.size() + count);
    for (qsizetype i = 0; i < count; ++i) addChild(first[i]);
}

void StructureElement::readAttributes(const QDomElement& element) {
    attributes.forEach(
        [&element](const QString& name, QString* member) { *member = element.attribute(name, QString()); });
    elementText = element.text();
}

void StructureElement::readAttributes(const QXmlStreamAttributes& xmlAttributes, SharedTexts* shared) {
    attributes.forEach([&xmlAttributes, shared](const QString& name, QString* member) {
        // Stays null when no attribute matches, so text from an earlier read does not survive.
        QString value;
        for (const QXmlStreamAttribute& attribute : xmlAttributes) {
            if (sameName(attribute.qualifiedName(), name)) {
                value = shared ? shared->take(attribute.value()) : attribute.value().toString();
                break;
            }
        }
        *member = std::move(value);
    });
}

QString StructureElement::attributeText(const QString& name) const {
    const QString* member = attributes.value(name);
    // A null text may also come from a registered attribute that was absent in the XML.
    return member ? *member : QString();
}

QStringList StructureElement::attributeNames() const { return attributes.keys(); }
