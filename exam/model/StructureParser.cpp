#include "model/StructureParser.h"

#include "model/DataElementBuilder.h"

#include <QDomElement>
#include <QDomNode>

namespace {
// True when no element below the node, which stands at the given depth, lies
// deeper than the limit. Iterative, so that an unregistered subtree of any
// depth is measured without recursion.
bool subtreeWithin(const QDomNode& top, int depth, int limit) {
    if (depth > limit) return false;
    QDomNode node = top.firstChild();
    int level = depth + 1;
    while (!node.isNull()) {
        if (node.isElement()) {
            if (level > limit) return false;
            if (node.hasChildNodes()) {
                node = node.firstChild();
                ++level;
                continue;
            }
        }
        while (node.nextSibling().isNull()) {
            node = node.parentNode();
            if (--level == depth) return true;
        }
        node = node.nextSibling();
    }
    return true;
}
}  // namespace

StructureParser::StructureParser() { registerBuilders(); }

StructureParser::~StructureParser() = default;

void StructureParser::registerBuilders() {
    registerBuilder(std::make_unique<SequenceBuilder>());
    registerBuilder(std::make_unique<SettingsBuilder>());
    registerBuilder(std::make_unique<SettingBuilder>());
    registerBuilder(std::make_unique<TestStepBuilder>());
    registerBuilder(std::make_unique<ExamBuilder>());
    registerBuilder(std::make_unique<DeviceBuilder>());
    registerBuilder(std::make_unique<DistanceBuilder>());
    registerBuilder(std::make_unique<ExaminationBuilder>());
    registerBuilder(std::make_unique<IdentityBuilder>());
    registerBuilder(std::make_unique<NotesBuilder>());

    registerBuilder(std::make_unique<AcuityBuilder>());
    registerBuilder(std::make_unique<AkkomoBuilder>());
    registerBuilder(std::make_unique<AmslerBuilder>());
    registerBuilder(std::make_unique<AstigmatismBuilder>());
    registerBuilder(std::make_unique<ColorConfigBuilder>());
    registerBuilder(std::make_unique<ContrastBuilder>());
    registerBuilder(std::make_unique<DogBuilder>());
    registerBuilder(std::make_unique<DuochroBuilder>());
    registerBuilder(std::make_unique<FusionsBuilder>());
    registerBuilder(std::make_unique<GlareConfigBuilder>());
    registerBuilder(std::make_unique<HyperopiaConfigBuilder>());
    registerBuilder(std::make_unique<IshiharaBuilder>());
    registerBuilder(std::make_unique<PerimetrieBuilder>());
    registerBuilder(std::make_unique<PeriMonoLBuilder>());
    registerBuilder(std::make_unique<PeriMonoRBuilder>());
    registerBuilder(std::make_unique<PhoriaConfigBuilder>());
    registerBuilder(std::make_unique<PhoriaHorizontalBuilder>());
    registerBuilder(std::make_unique<PhoriaHorizontalBuilderT2>());
    registerBuilder(std::make_unique<PhoriaVertikalBuilder>());
    registerBuilder(std::make_unique<PhoriaVertikalBuilderT2>());
    registerBuilder(std::make_unique<RecoveryBuilder>());
    registerBuilder(std::make_unique<StereopsisConfigDataBuilder>());
    registerBuilder(std::make_unique<VelhagenBuilder>());

    registerBuilder(std::make_unique<PictureGroupsBuilder>());
    registerBuilder(std::make_unique<PictureGroupBuilder>());
    registerBuilder(std::make_unique<PictureBuilder>());
    registerBuilder(std::make_unique<QuotasBuilder>());
    registerBuilder(std::make_unique<QuotaBuilder>());
    registerBuilder(std::make_unique<LevelsBuilder>());
    registerBuilder(std::make_unique<LevelBuilder>());
    registerBuilder(std::make_unique<SymbolsBuilder>());
    registerBuilder(std::make_unique<SymbolBuilder>());
    registerBuilder(std::make_unique<HyperopiaBuilder>());
    registerBuilder(std::make_unique<HyperopiaStepsBuilder>());
    registerBuilder(std::make_unique<PhoriaBuilder>());
    registerBuilder(std::make_unique<ParallelBuilder>());
    registerBuilder(std::make_unique<SpotBuilder>());
    registerBuilder(std::make_unique<SquareBuilder>());
    registerBuilder(std::make_unique<StereoUpperDataBuilder>());
    registerBuilder(std::make_unique<StereoLowerDataBuilder>());
}

void StructureParser::registerBuilder(std::unique_ptr<DataElementBuilder> builder) {
    // The tag comes from the class itself, so registry and tagName cannot
    // disagree.
    const std::unique_ptr<StructureElement> probe(builder->create());
    if (!probe) return;
    registry.insert(probe->tagName(), builder.get());
    builders.push_back(std::move(builder));
}

QStringList StructureParser::registeredTags() const {
    QStringList tags = registry.keys();
    tags.sort();
    return tags;
}

StructureElement* StructureParser::createElement(const QString& tag) const {
    DataElementBuilder* builder = registry.value(tag);
    return builder ? builder->create() : nullptr;
}

StructureElement* StructureParser::createElement(const QDomElement& element) const {
    // A node that is no element has an empty tag, which is never registered.
    return createElement(element.tagName());
}

StructureElement* StructureParser::parse(const QDomNode& document) {
    if (!document.hasChildNodes()) return nullptr;

    // The root must be the document's very first node: a template that
    // starts with a declaration, a processing instruction or a comment has
    // no element there.
    const QDomElement rootElement = document.firstChild().toElement();
    StructureElement* root = createElement(rootElement);
    if (!root) return nullptr;

    if (!buildChildren(rootElement, root, 1)) {
        delete root;
        return nullptr;
    }
    root->readAttributes(rootElement);
    return root;
}

void StructureParser::buildElement(const QDomElement& element, StructureElement* parent) {
    if (!parent) return;
    buildSubtree(element, parent, 1);
}

bool StructureParser::buildChildren(const QDomElement& element, StructureElement* parent, int depth) {
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && !buildSubtree(node.toElement(), parent, depth + 1)) return false;
    }
    return true;
}

// Builds the element standing at the given depth and, when its whole
// subtree is within the depth limit, attaches it to the parent. False when
// the template nests too deep; nothing of the subtree is attached then.
bool StructureParser::buildSubtree(const QDomElement& element, StructureElement* parent, int depth) {
    if (depth > MaxDepth) return false;

    std::unique_ptr<StructureElement> created(createElement(element));
    if (!created) {
        // Left out with everything below it, but its depth still counts.
        return subtreeWithin(element, depth, MaxDepth);
    }
    if (!buildChildren(element, created.get(), depth)) return false;
    // Only once the subtree is known to be within the limit: an element's
    // text gathers that of its whole subtree, which a hostile template makes
    // as long as it likes.
    created->readAttributes(element);
    parent->addChild(created.release());
    return true;
}
