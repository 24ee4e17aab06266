/*
 * Tests the element tree itself: who frees the children, how they are found, how attribute names
 * lead to member texts, and how XML is read into them. One small class counts its living
 * instances, for the ownership and search tests. Another ties chosen names to its own text slots,
 * so that a name leading to the wrong member shows up as a wrong slot number. Both register from
 * their own constructor, since a virtual call made in the base constructor would not reach their
 * override. The later tests use real elements to fix how absent, empty and unreadable attributes
 * read.
 */
#include "ModelTestSupport.h"

#include "model/ChartElements.h"
#include "model/TestConfigElements.h"

#include <QDomDocument>

#include <atomic>
#include <cctype>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace modeltest;

namespace {

// An element that counts its living instances, to see that a tree frees
// each of its elements exactly once.
class CountedElement : public StructureElement {
public:
    explicit CountedElement(const QString& tag = QStringLiteral("Zaehler")) : tagText(tag) {
        ++alive;
        registerAttributes(attributes);
    }
    ~CountedElement() override { --alive; }
    QString tagName() const override { return tagText; }
    void registerAttributes(AttributeMap&) override {}

    static int alive;

private:
    // Chosen per instance, so the search test can build a tree of different tags from this one
    // class.
    QString tagText;
};

// A plain int is enough, as these elements are made and freed in one thread only.
int CountedElement::alive = 0;

// An element that registers the names it is given, each for one of its
// slots, in the order given.
class ListedElement : public StructureElement {
public:
    using Registration = std::pair<const char*, int>;

    // The member list must be filled before the body runs, because registerAttributes() loops over
    // it. Inside the initializer the name means the parameter, which is empty after the move.
    explicit ListedElement(std::vector<Registration> registrations) : registrations(std::move(registrations)) {
        for (int i = 0; i < SlotCount; ++i) texts[i] = QStringLiteral("slot %1").arg(i);
        registerAttributes(attributes);
    }
    QString tagName() const override { return QStringLiteral("Liste"); }
    void registerAttributes(AttributeMap& map) override {
        // The map keeps addresses of slots inside this very object, so the object must stay where
        // it was built. A slot number has to be from 0 to 2.
        for (const Registration& r : registrations) map.insert(QString::fromLatin1(r.first), &texts[r.second]);
    }

    static constexpr int SlotCount = 3;

private:
    std::vector<Registration> registrations;
    QString texts[SlotCount];
};

// The caller supplies the document so that it outlives the element returned. EXPECT is used
// because GoogleTest's ASSERT macros cannot stand in a function that returns a value.
QDomElement firstElementOf(QDomDocument& document, const QString& xml) {
    EXPECT_TRUE(document.setContent(xml)) << xml.toStdString();
    return document.documentElement();
}

TEST(ElementTree, DestroyingTheRootFreesEveryElementOnce) {
    {
        auto* root = new CountedElement;
        for (int i = 0; i < 3; ++i) {
            auto* branch = new CountedElement;
            branch->addChild(new CountedElement);
            branch->addChild(new CountedElement);
            root->addChild(branch);
        }
        // One root, three branches and two leaves on each branch: 1 + 3 + 6 = 10.
        EXPECT_EQ(CountedElement::alive, 10);
        delete root;
    }
    // A leaked element would leave the count above zero, and one freed twice would push it below.
    EXPECT_EQ(CountedElement::alive, 0);
}

TEST(ElementTree, ChildIndexOutsideTheListGivesNull) {
    CountedElement empty;
    EXPECT_EQ(empty.childCount(), 0);
    EXPECT_EQ(empty.child(0), nullptr);

    CountedElement parent;
    // Children are made with new because the parent deletes them, even when the parent itself is
    // on the stack.
    auto* first = new CountedElement;
    auto* second = new CountedElement;
    parent.addChild(first);
    parent.addChild(nullptr);  // ignored
    parent.addChild(second);
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(parent.child(0), first);
    // The null added in between takes no place, so the second element has index 1 and not 2.
    EXPECT_EQ(parent.child(1), second);
    EXPECT_EQ(parent.child(-1), nullptr);
    EXPECT_EQ(parent.child(2), nullptr);
}

TEST(ElementTree, FindElementSearchesInPreOrderStartingWithItself) {
    CountedElement root(QStringLiteral("A"));
    auto* b = new CountedElement(QStringLiteral("B"));
    auto* deepC = new CountedElement(QStringLiteral("C"));
    auto* laterC = new CountedElement(QStringLiteral("C"));
    auto* innerA = new CountedElement(QStringLiteral("A"));
    b->addChild(deepC);
    root.addChild(b);
    root.addChild(laterC);
    root.addChild(innerA);

    EXPECT_EQ(root.findElement(QStringLiteral("A")), &root);
    // The tree is A with children B, C and A, and B holds another C. Going depth first meets the C
    // inside B before the C directly under the root; a level by level search would return the
    // other one.
    EXPECT_EQ(root.findElement(QStringLiteral("C")), deepC);
    EXPECT_EQ(root.findElement(QStringLiteral("B")), b);
    // Tags are compared with regard to case, so "c" finds nothing although two elements are called
    // "C".
    EXPECT_EQ(root.findElement(QStringLiteral("c")), nullptr);
    EXPECT_EQ(root.findElement(QStringLiteral("D")), nullptr);
}

struct RegistrationCase {
    const char* what;
    std::vector<ListedElement::Registration> registrations;
    // Each registered name, sorted, with the slot whose text it reads.
    std::vector<std::pair<const char*, int>> expected;
};

// GoogleTest prints this text for a failing case; without the operator it would print the bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const RegistrationCase& c) { return os << c.what; }

class Registrations : public ::testing::TestWithParam<RegistrationCase> {};

// Classes that register the same first names and then differ must each find
// their own members, however many elements of them there are.
TEST_P(Registrations, EveryNameReadsItsOwnMember) {
    const RegistrationCase& c = GetParam();
    // Each case builds two elements, so the second is made when a layout for the same
    // registrations may already exist.
    for (int copy = 0; copy < 2; ++copy) {
        ListedElement element(c.registrations);
        QStringList names;
        for (const auto& [name, slot] : c.expected) {
            names.append(QString::fromLatin1(name));
            EXPECT_EQ(element.attributeText(QString::fromLatin1(name)), QStringLiteral("slot %1").arg(slot))
                << name << " of copy " << copy;
        }
        // The whole list is compared, so a name that is missing, left over or listed twice fails
        // as well. The expected names have to be given in sorted order for this.
        EXPECT_EQ(element.attributeNames(), names) << "copy " << copy;
        // An unregistered name gives a null string. isNull() is used because a comparison with ""
        // would also accept an empty one.
        EXPECT_TRUE(element.attributeText(QStringLiteral("Z")).isNull());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Orders, Registrations,
    ::testing::Values(RegistrationCase{"none", {}, {}},
                      RegistrationCase{"one", {{"A", 0}}, {{"A", 0}}},
                      RegistrationCase{"two", {{"A", 0}, {"B", 1}}, {{"A", 0}, {"B", 1}}},
                      RegistrationCase{"same start, other name", {{"A", 0}, {"C", 1}}, {{"A", 0}, {"C", 1}}},
                      RegistrationCase{"same start, other member", {{"A", 0}, {"B", 2}}, {{"A", 0}, {"B", 2}}},
                      RegistrationCase{"other order", {{"B", 1}, {"A", 0}}, {{"A", 0}, {"B", 1}}},
                      RegistrationCase{"again for another member", {{"A", 0}, {"B", 1}, {"A", 2}}, {{"A", 2}, {"B", 1}}},
                      RegistrationCase{"again for the same member", {{"A", 0}, {"A", 0}}, {{"A", 0}}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "same start,
        // other name" becomes "same_start__other_name". The results must also stay distinct. The
        // cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });
// clang-format on

// The first elements of a class may be made in several threads at once;
// each must still read its own texts.
TEST(ElementTree, ElementsMadeInSeveralThreadsAtOnceReadTheirOwnTexts) {
    constexpr int Threads = 8;
    constexpr int ElementsPerThread = 50;
    // Holds every thread in a spin loop until all are started, so that their first elements are
    // built as close together as possible.
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&go, &wrong] {
            while (!go.load()) std::this_thread::yield();
            // A registration order of this test only, so that its layout
            // is made while the threads run.
            const std::vector<ListedElement::Registration> order{{"Faden", 1}, {"Garn", 2}, {"Faser", 0}};
            // All fifty elements are kept and checked only after the last is made, so damage done
            // to earlier ones by later ones is noticed too.
            std::vector<std::unique_ptr<ListedElement>> made;
            for (int i = 0; i < ElementsPerThread; ++i) made.push_back(std::make_unique<ListedElement>(order));
            for (const auto& element : made) {
                if (element->attributeText(QStringLiteral("Garn")) != QStringLiteral("slot 2") ||
                    element->attributeText(QStringLiteral("Faser")) != QStringLiteral("slot 0") ||
                    element->attributeNames().size() != 3)
                    ++wrong;
            }
        });
    }
    go = true;
    // Joining comes before the result is read and before go and wrong, which the threads use by
    // reference, go out of scope.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ElementTree, ReadingOverwritesEveryRegisteredAttribute) {
    QDomDocument document;
    const QDomElement xml =
        firstElementOf(document, QStringLiteral("<Astigmatism Augenmodus=\"l\" testok=\"1\" Fremd=\"x\">"
                                                "eins<Inner>zwei</Inner>drei</Astigmatism>"));

    AstigmatismConfigData element;
    // Makes sure there is an initial text to overwrite; otherwise the empty text expected below
    // would prove nothing.
    ASSERT_EQ(element.testAngle(), "none");
    element.readAttributes(xml);

    EXPECT_EQ(element.eyeMode(), 1);
    // Absent attributes overwrite the initial texts with empty text; names
    // are matched case-sensitively, unknown ones are ignored.
    EXPECT_EQ(element.attributeText(QStringLiteral("TestOK")), "");
    EXPECT_EQ(element.testOK(), -1);
    EXPECT_EQ(element.testAngle(), "");
    EXPECT_TRUE(element.attributeText(QStringLiteral("Fremd")).isNull());
    // The text of nested elements is included in document order: "eins", then "zwei" from Inner,
    // then "drei".
    EXPECT_EQ(element.text(), "einszweidrei");
}

TEST(ElementTree, EmptyAndAbsentAttributesReadAlike) {
    QDomDocument document;
    const QDomElement xml = firstElementOf(document, QStringLiteral("<Symbol Pos=\"\" Vis=\"\" ok=\"\"/>"));
    SymbolData symbol;
    symbol.readAttributes(xml);
    // Deg, Kon and nok are absent; Pos, Vis and ok are empty.
    EXPECT_EQ(symbol.attributeText(QStringLiteral("Vis")), symbol.attributeText(QStringLiteral("Kon")));
    EXPECT_EQ(symbol.deg(), 0);
    EXPECT_EQ(symbol.posX(), 0);
    EXPECT_FALSE(symbol.isOk());
    EXPECT_FALSE(symbol.isNok());

    QDomDocument marks;
    SpotData emptyMark;
    // The document is filled again two lines down, which is possible because the first element has
    // been read completely by then.
    emptyMark.readAttributes(firstElementOf(marks, QStringLiteral("<Spot ok=\"\"/>")));
    SpotData absentMark;
    absentMark.readAttributes(firstElementOf(marks, QStringLiteral("<Spot/>")));
    // An empty mark counts as absent and gives -1, unlike unreadable text, which gives 0.
    EXPECT_EQ(emptyMark.ok(), -1);
    EXPECT_EQ(absentMark.ok(), -1);
}

TEST(ElementTree, ReadersLeaveTheStoredTextAlone) {
    QDomDocument document;
    DuochromeConfigData element;
    element.readAttributes(firstElementOf(document, QStringLiteral("<Duochrom TestOK=\"none\"/>")));
    // Asked twice on purpose: a getter that replaced "none" with its own fallback would change
    // what is later saved.
    EXPECT_EQ(element.testOK(), -1);
    EXPECT_EQ(element.testOK(), -1);
    EXPECT_EQ(element.attributeText(QStringLiteral("TestOK")), "none");
}

}  // namespace
