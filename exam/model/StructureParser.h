#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class DataElementBuilder;
class QDomElement;
class QDomNode;
class StructureElement;

// Turns a parsed exam template into the tree of element objects: one object
// per XML element whose tag is registered and whose ancestors all are.
// Unregistered elements are left out with their whole subtree.
class StructureParser {
public:
    // Elements nested deeper than this refuse the whole template, so that a
    // hostile file cannot exhaust the stack of the tree's recursive walks.
    static constexpr int MaxDepth = 64;

    StructureParser();
    ~StructureParser();

    StructureParser(const StructureParser&) = delete;
    StructureParser& operator=(const StructureParser&) = delete;

    // The root of the new tree, owned by the caller; null when the document
    // is empty, its first node is no element of a registered tag, or the
    // document nests deeper than MaxDepth.
    StructureElement* parse(const QDomNode& document);

    // Builds the element's subtree below the parent. A subtree nested deeper
    // than MaxDepth below the parent is not attached.
    void buildElement(const QDomElement& element, StructureElement* parent);

    // A new empty element of the tag, owned by the caller; null when the tag
    // is not registered or no memory can be had.
    StructureElement* createElement(const QString& tag) const;
    // The builder of the tag; null when the tag is not registered.
    DataElementBuilder* builderFor(const QString& tag) const { return registry.value(tag); }

    // The registered tags, sorted.
    QStringList registeredTags() const;

private:
    void registerBuilders();
    void registerBuilder(std::unique_ptr<DataElementBuilder> builder);
    StructureElement* createElement(const QDomElement& element) const;
    bool buildChildren(const QDomElement& element, StructureElement* parent, int depth);
    bool buildSubtree(const QDomElement& element, StructureElement* parent, int depth);

    std::vector<std::unique_ptr<DataElementBuilder>> builders;
    QHash<QString, DataElementBuilder*> registry;
};
