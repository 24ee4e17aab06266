/*
 * Checks how element tags become typed objects and which documents the parser turns into a tree.
 * One table pairs each tag with its builder and its class, and the registry tests walk it to
 * compare direct creation, parsing and the registered tag list. The remaining tests feed small XML
 * texts to the parser and look at what is refused, what is left out and what keeps its order.
 * Nesting is probed on both sides of the limit of 64 levels, once through a whole document and
 * once through buildElement with a given parent.
 */
#include "ModelTestSupport.h"

#include "model/ChartElements.h"
#include "model/DataElementBuilder.h"
#include "model/Eyes.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QDomDocument>
#include <QMap>

#include <functional>

using namespace modeltest;

namespace {

// One row of the registry table. The functions stand in for the two types of the row, which lets
// rows with different classes share one vector.
struct BuilderCase {
    const char* tag;
    // Makes a new builder on each call; the caller owns it and wraps it in a unique_ptr.
    std::function<DataElementBuilder*()> builder;
    // Tests by dynamic_cast, so an object of a derived class passes as well and a null pointer
    // does not.
    std::function<bool(StructureElement*)> isClass;
};

// Both types must be named at the call, since neither can be deduced from the tag. The lambdas
// capture nothing, because the types are fixed when the template is instantiated.
template <typename Builder, typename Element>
BuilderCase row(const char* tag) {
    return {tag, [] { return new Builder; }, [](StructureElement* e) { return dynamic_cast<Element*>(e) != nullptr; }};
}

// The table is built on the first call and then shared by the registry tests. A newly registered
// tag needs a row here, or the comparison with registeredTags() fails.
const std::vector<BuilderCase>& builderTable() {
    static const std::vector<BuilderCase> table = {
        row<SequenceBuilder, SequenceData>("Sequenz"),
        row<SettingsBuilder, SettingsData>("Einstellungen"),
        row<SettingBuilder, SettingData>("Einstellung"),
        row<TestStepBuilder, TestStepData>("Testschritt"),
        row<ExamBuilder, ExamConfigData>("ExamK"),
        row<DeviceBuilder, DeviceData>("Device"),
        row<DistanceBuilder, DistanceData>("Entfernungsbereiche"),
        row<ExaminationBuilder, ExaminationData>("Untersuchung"),
        row<IdentityBuilder, IdentityData>("Identitaet"),
        row<NotesBuilder, NotesData>("NotesK"),
        row<AcuityBuilder, AcuityConfigData>("SehschaerfeK"),
        row<AkkomoBuilder, AkkomoConfigData>("Akkommodation"),
        row<AmslerBuilder, AmslerConfigData>("AmslerK"),
        row<AstigmatismBuilder, AstigmatismConfigData>("Astigmatism"),
        row<ColorConfigBuilder, ColorConfigData>("ColorK"),
        row<ContrastBuilder, ContrastConfigData>("KontrastK"),
        row<DogBuilder, DogConfigData>("Dog"),
        row<DuochroBuilder, DuochromeConfigData>("Duochrom"),
        row<FusionsBuilder, FusionsConfigData>("Fusions"),
        row<GlareConfigBuilder, GlareConfigData>("BlendungK"),
        row<HyperopiaConfigBuilder, HyperopiaConfigData>("HyperopieK"),
        row<IshiharaBuilder, IshiharaConfigData>("IshiharaK"),
        row<PerimetrieBuilder, PeriConfigData>("PeriK"),
        row<PeriMonoLBuilder, PeriMonoLConfigData>("PeriMonoL"),
        row<PeriMonoRBuilder, PeriMonoRConfigData>("PeriMonoR"),
        row<PhoriaConfigBuilder, PhoriaConfigData>("PhorieK"),
        row<PhoriaHorizontalBuilder, PhorieHorizontalConfigData>("PhorieHorizontal"),
        row<PhoriaHorizontalBuilderT2, PhorieHorizontalConfigDataT2>("PhorieHorizontalT2"),
        row<PhoriaVertikalBuilder, PhorieVertikalConfigData>("PhorieVertikal"),
        row<PhoriaVertikalBuilderT2, PhorieVertikalConfigDataT2>("PhorieVertikalT2"),
        row<RecoveryBuilder, RecoveryConfigData>("Recovery"),
        row<StereopsisConfigDataBuilder, StereopsisConfigData>("StereoK"),
        row<VelhagenBuilder, VelhagenConfigData>("VelhagenK"),
        row<PictureGroupsBuilder, PictureGroupsData>("Bildgruppen"),
        row<PictureGroupBuilder, PictureGroupData>("Bildgruppe"),
        row<PictureBuilder, PictureData>("Bild"),
        row<QuotasBuilder, QuotasData>("Quoten"),
        row<QuotaBuilder, QuotaData>("Quote"),
        row<LevelsBuilder, LevelsData>("Levels"),
        row<LevelBuilder, LevelData>("Level"),
        row<SymbolsBuilder, SymbolsData>("Symbols"),
        row<SymbolBuilder, SymbolData>("Symbol"),
        row<HyperopiaBuilder, HyperopiaData>("Hyperopie"),
        row<HyperopiaStepsBuilder, HyperopiaStepsData>("HyperopieSchritte"),
        row<PhoriaBuilder, PhoriaData>("Phorie"),
        row<ParallelBuilder, ParallelData>("Parallel"),
        row<SpotBuilder, SpotData>("Spot"),
        row<SquareBuilder, SquareData>("Square"),
        row<StereoUpperDataBuilder, StereoUpperData>("ObereReihe"),
        row<StereoLowerDataBuilder, StereoLowerData>("UntereReihe"),
    };
    return table;
}

// Each class is reached in two ways: from its builder directly, and from a one-element document
// through the parser's registry. A builder registered under the wrong tag passes the first check
// and fails the second.
TEST(BuilderRegistry, EveryTagBuildsItsClass) {
    StructureParser parser;
    QStringList expectedTags;
    for (const BuilderCase& c : builderTable()) {
        const QString tag = QString::fromLatin1(c.tag);
        expectedTags.append(tag);

        std::unique_ptr<DataElementBuilder> builder(c.builder());
        // create() hands over a raw pointer that the caller has to free.
        std::unique_ptr<StructureElement> created(builder->create());
        ASSERT_TRUE(created) << c.tag;
        EXPECT_EQ(created->tagName(), tag);
        EXPECT_TRUE(c.isClass(created.get())) << c.tag;

        // The registry hands the tag to the same class.
        const std::unique_ptr<StructureElement> parsed = parseXml(QStringLiteral("<%1/>").arg(tag));
        ASSERT_TRUE(parsed) << c.tag;
        EXPECT_TRUE(c.isClass(parsed.get())) << c.tag;
    }
    // The table is ordered by topic and the registry's list is expected in sorted order. Comparing
    // the whole lists finds tags missing on either side.
    expectedTags.sort();
    EXPECT_EQ(parser.registeredTags(), expectedTags);
}

// Built in code, the classes start with these texts; every other attribute
// is a null string.
TEST(BuilderRegistry, NewElementsStartWithTheirInitialTexts) {
    const QMap<QString, QMap<QString, QString>> initialTexts = {
        {"Akkommodation", {{"GuiRange", "0"}}},
        {"Astigmatism", {{"TestOK", "-1"}, {"TestAngle", "none"}}},
        {"Dog", {{"TestOK", "0"}}},
        {"Duochrom", {{"TestOK", "-1"}}},
        {"Fusions", {{"TestOK", "-1"}}},
        {"PhorieHorizontal", {{"TestOK", "-1"}, {"TestNote", "none"}}},
        {"PhorieHorizontalT2", {{"TestOK", "-1"}, {"TestNote", "none"}}},
        {"PhorieVertikal", {{"TestOK", "-1"}, {"TestNote", "none"}}},
        {"PhorieVertikalT2", {{"TestOK", "-1"}, {"TestNote", "none"}}},
        {"Recovery", {{"TestTime", "-1"}, {"TestAge", "none"}}},
    };

    for (const BuilderCase& c : builderTable()) {
        std::unique_ptr<DataElementBuilder> builder(c.builder());
        std::unique_ptr<StructureElement> created(builder->create());
        ASSERT_TRUE(created);
        // value() returns an empty map for a tag that is not listed, so all attributes of such an
        // element have to be null.
        const QMap<QString, QString> expected = initialTexts.value(created->tagName());
        EXPECT_EQ(created->childCount(), 0);
        EXPECT_TRUE(created->text().isEmpty());
        // Null is stricter than empty: an attribute set to "" would fail here, since that is a
        // value while null means nothing was set.
        for (const QString& name : created->attributeNames()) {
            const QString text = created->attributeText(name);
            if (expected.contains(name))
                EXPECT_EQ(text, expected.value(name)) << c.tag << " " << name.toStdString();
            else
                EXPECT_TRUE(text.isNull()) << c.tag << " " << name.toStdString();
        }
        // The loop above sees only names the element has. This one goes the other way and reports
        // an expected name that the element does not know.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_TRUE(created->attributeNames().contains(it.key())) << c.tag;
    }
}

// Rows whose class does not derive from ConfigData fail the cast and are passed over. For the
// others the attribute must be present, and its unset text must read as NoEye.
TEST(BuilderRegistry, EveryConfigurationClassHasTheEyeModeFirst) {
    for (const BuilderCase& c : builderTable()) {
        std::unique_ptr<DataElementBuilder> builder(c.builder());
        std::unique_ptr<StructureElement> created(builder->create());
        if (auto* config = dynamic_cast<ConfigData*>(created.get())) {
            EXPECT_TRUE(created->attributeNames().contains("Augenmodus")) << c.tag;
            EXPECT_EQ(config->eyeMode(), Eyes::NoEye) << c.tag;
        }
    }
}

// ---- the first node ----

struct RootCase {
    // Becomes part of the test name through the lambda at the instantiation, so it may hold only
    // letters, digits and underscores and must not occur twice.
    const char* name;
    const char* xml;
    const char* rootTag;  // null: no tree
};

std::ostream& operator<<(std::ostream& os, const RootCase& c) { return os << c.name; }

class ParserRoot : public ::testing::TestWithParam<RootCase> {};

// Blanks ahead of the root and a comment after it do no harm. A comment, an instruction or a
// declaration ahead of it takes the place of the first node, and the result is null although a
// registered element follows. The parser does not look further down either: the Sequenz inside an
// unregistered root is not used.
TEST_P(ParserRoot, RootMustBeTheFirstNodeAndRegistered) {
    const std::unique_ptr<StructureElement> root = parseXml(QString::fromUtf8(GetParam().xml));
    if (!GetParam().rootTag) {
        EXPECT_EQ(root, nullptr);
        // Without a tree there is no tag to compare, and going on would dereference null.
        return;
    }
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tagName(), GetParam().rootTag);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ParserRoot,
    ::testing::Values(RootCase{"Sequence", "<Sequenz><Testschritt/></Sequenz>", "Sequenz"},
                      RootCase{"LeadingBlanks", "\n  <Sequenz/>", "Sequenz"},
                      RootCase{"TrailingComment", "<Sequenz/><!-- danach -->", "Sequenz"},
                      RootCase{"StepAsRoot", "<Testschritt Typ=\"Dog\"/>", "Testschritt"},
                      RootCase{"LeadingComment", "<!-- vorher --><Sequenz/>", nullptr},
                      RootCase{"LeadingInstruction", "<?mirelta version=\"1\"?><Sequenz/>", nullptr},
                      RootCase{"LeadingDeclaration", "<?xml version=\"1.0\"?><Sequenz/>", nullptr},
                      RootCase{"UnregisteredRoot", "<Untersuchungen><Sequenz/></Untersuchungen>", nullptr},
                      RootCase{"RootInOtherCase", "<sequenz/>", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Parser, EmptyDocumentGivesNull) {
    StructureParser parser;
    // A document without any node has no first node, and parse must answer with null.
    EXPECT_EQ(parser.parse(QDomDocument()), nullptr);
}

// ---- what is skipped ----

TEST(Parser, UnregisteredSubtreesAreSkippedAndOrderIsKept) {
    // Zusatz and the lower-case testschritt disappear with all they contain, which leaves the
    // steps A and B as children 0 and 1. Within B the Dog wrapped in an unregistered element is
    // dropped too, and only the direct one remains.
    const auto root =
        parseXml(QStringLiteral("<Sequenz>"
                                "<Testschritt Typ=\"A\"/>"
                                "<Zusatz><Testschritt Typ=\"versteckt\"/><Bild Id=\"x\"/></Zusatz>"
                                "<testschritt Typ=\"klein\"/>"
                                "<Testschritt Typ=\"B\"><Hülle><Dog/></Hülle><Dog Augenmodus=\"b\"/></Testschritt>"
                                "</Sequenz>"));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 2);
    auto* first = childAs<TestStepData>(root.get(), 0);
    auto* second = childAs<TestStepData>(root.get(), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->typ(), "A");
    EXPECT_EQ(second->typ(), "B");
    // The one Bild stood inside Zusatz, so finding it would mean that a skipped subtree had been
    // read after all.
    EXPECT_EQ(root->findElement(QStringLiteral("Bild")), nullptr);
    ASSERT_EQ(second->childCount(), 1);
    // The dropped Dog has no eye mode. Reading Both, from the "b", proves that the right one of
    // the two was kept.
    EXPECT_EQ(childAs<DogConfigData>(second, 0)->eyeMode(), Eyes::Both);
}

TEST(Parser, TextAndCommentsLeaveNoTraceButTextIsKept) {
    const auto root =
        parseXml(QStringLiteral("<Sequenz>vorne<!-- Kommentar --><Testschritt Typ=\"Dog\">innen</Testschritt>"
                                "<?pi x?>hinten</Sequenz>"));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(), "innen");
    // text() of an element joins its own text with that of its descendants in document order:
    // "vorne", then "innen" from the step, then "hinten". The comment and the instruction add
    // neither text nor children.
    EXPECT_EQ(root->text(), "vorneinnenhinten");
}

TEST(Parser, AnyRegisteredElementIsAcceptedUnderAnyParent) {
    // The parser does not check which element may stand below which. Quoten sits two levels below
    // the root, so this also relies on findElement searching beyond direct children.
    const auto root = parseXml(QStringLiteral("<Symbol><Sequenz><Quoten SLim=\"4\"/></Sequenz></Symbol>"));
    ASSERT_TRUE(root);
    auto* quotas = findAs<QuotasData>(root.get(), QStringLiteral("Quoten"));
    ASSERT_TRUE(quotas);
    EXPECT_EQ(quotas->sLim(), 4);
}

// ---- nesting ----

QString nested(int depth, const QString& tag, int unregisteredFrom = 0) {
    // Elements 1 to depth; from level unregisteredFrom on (when given) the
    // tag is one that no builder knows.
    QString open, close;
    // For depth 3, tag Bild and unregisteredFrom 3 this gives
    // <Sequenz><Bild><Fremd></Fremd></Bild></Sequenz>.
    for (int level = 1; level <= depth; ++level) {
        // Level 1 is Sequenz whatever the arguments say, so the root is registered and a refusal
        // can only come from the depth. An unregisteredFrom of 0 switches the foreign tag off.
        const QString name = level == 1                                        ? QStringLiteral("Sequenz")
                             : (unregisteredFrom && level >= unregisteredFrom) ? QStringLiteral("Fremd")
                                                                               : tag;
        open += QLatin1Char('<') + name + QLatin1Char('>');
        // Closing tags go to the front, so the innermost element is closed first and the text
        // stays well-formed.
        close.prepend(QStringLiteral("</") + name + QLatin1Char('>'));
    }
    return open + close;
}

struct NestingCase {
    const char* name;
    // Counts the root as level 1.
    int depth;
    int unregisteredFrom;
    bool builds;
};

std::ostream& operator<<(std::ostream& os, const NestingCase& c) { return os << c.name; }

class ParserNesting : public ::testing::TestWithParam<NestingCase> {};

// Skipped elements count towards the limit. With foreign tags from level 10 on, the tree would be
// just 9 levels deep, yet 65 levels in the text are refused and 64 are accepted.
TEST_P(ParserNesting, DeeperThanSixtyFourElementsIsRefused) {
    const NestingCase& c = GetParam();
    const auto root = parseXml(nested(c.depth, QStringLiteral("Bildgruppen"), c.unregisteredFrom));
    EXPECT_EQ(root != nullptr, c.builds);
}

INSTANTIATE_TEST_SUITE_P(Depths, ParserNesting,
                         ::testing::Values(NestingCase{"Registered64", 64, 0, true},
                                           NestingCase{"Registered65", 65, 0, false},
                                           NestingCase{"UnregisteredBelow64", 64, 10, true},
                                           NestingCase{"UnregisteredBelow65", 65, 10, false},
                                           NestingCase{"Registered200", 200, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParserNesting, ALaterDeepBranchRefusesTheWholeTemplate) {
    // Sequenz, Testschritt and 63 picture groups: 65 levels in the second step.
    const QString xml = QStringLiteral("<Sequenz><Testschritt/><Testschritt>") +
                        QStringLiteral("<Bildgruppe>").repeated(63) + QStringLiteral("</Bildgruppe>").repeated(63) +
                        QStringLiteral("</Testschritt></Sequenz>");
    // The first step is harmless and comes before the deep one, but no partial tree with it may be
    // returned: one branch past the limit refuses everything.
    EXPECT_EQ(parseXml(xml), nullptr);
}

TEST(ParserNesting, BuildElementAttachesNothingOfATooDeepSubtree) {
    QDomDocument document;
    // nested() names the outermost element Sequenz; the replacement makes all 65 levels Bild.
    ASSERT_TRUE(document.setContent(nested(65, QStringLiteral("Bild")).replace("Sequenz", "Bild")));
    StructureParser parser;
    // Lives outside the parser and is used for both calls, so the first one must leave it without
    // children for the later count of 1 to hold.
    SequenceData parent;
    parser.buildElement(document.documentElement(), &parent);
    EXPECT_EQ(parent.childCount(), 0);

    ASSERT_TRUE(document.setContent(nested(64, QStringLiteral("Bild")).replace("Sequenz", "Bild")));
    // Levels are counted from the element handed in, not from the parent: 64 levels are attached
    // here although parent sits above them. The same parser goes on working after a refusal.
    parser.buildElement(document.documentElement(), &parent);
    EXPECT_EQ(parent.childCount(), 1);

    // Without a parent nothing is built.
    parser.buildElement(document.documentElement(), nullptr);
}

}  // namespace
