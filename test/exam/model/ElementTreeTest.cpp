#include "ModelTestSupport.h"

#include "model/ChartElements.h"
#include "model/TestConfigElements.h"

#include <QDomDocument>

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
    QString tagText;
};

int CountedElement::alive = 0;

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
        EXPECT_EQ(CountedElement::alive, 10);
        delete root;
    }
    EXPECT_EQ(CountedElement::alive, 0);
}

TEST(ElementTree, ChildIndexOutsideTheListGivesNull) {
    CountedElement empty;
    EXPECT_EQ(empty.childCount(), 0);
    EXPECT_EQ(empty.child(0), nullptr);

    CountedElement parent;
    auto* first = new CountedElement;
    auto* second = new CountedElement;
    parent.addChild(first);
    parent.addChild(nullptr);  // ignored
    parent.addChild(second);
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(parent.child(0), first);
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
    EXPECT_EQ(root.findElement(QStringLiteral("C")), deepC);
    EXPECT_EQ(root.findElement(QStringLiteral("B")), b);
    EXPECT_EQ(root.findElement(QStringLiteral("c")), nullptr);
    EXPECT_EQ(root.findElement(QStringLiteral("D")), nullptr);
}

TEST(ElementTree, ReadingOverwritesEveryRegisteredAttribute) {
    QDomDocument document;
    const QDomElement xml =
        firstElementOf(document, QStringLiteral("<Astigmatism Augenmodus=\"l\" testok=\"1\" Fremd=\"x\">"
                                                "eins<Inner>zwei</Inner>drei</Astigmatism>"));

    AstigmatismConfigData element;
    ASSERT_EQ(element.testAngle(), "none");
    element.readAttributes(xml);

    EXPECT_EQ(element.eyeMode(), 1);
    // Absent attributes overwrite the initial texts with empty text; names
    // are matched case-sensitively, unknown ones are ignored.
    EXPECT_EQ(element.attributeText(QStringLiteral("TestOK")), "");
    EXPECT_EQ(element.testOK(), -1);
    EXPECT_EQ(element.testAngle(), "");
    EXPECT_TRUE(element.attributeText(QStringLiteral("Fremd")).isNull());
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
    emptyMark.readAttributes(firstElementOf(marks, QStringLiteral("<Spot ok=\"\"/>")));
    SpotData absentMark;
    absentMark.readAttributes(firstElementOf(marks, QStringLiteral("<Spot/>")));
    EXPECT_EQ(emptyMark.ok(), -1);
    EXPECT_EQ(absentMark.ok(), -1);
}

TEST(ElementTree, ReadersLeaveTheStoredTextAlone) {
    QDomDocument document;
    DuochromeConfigData element;
    element.readAttributes(firstElementOf(document, QStringLiteral("<Duochrom TestOK=\"none\"/>")));
    EXPECT_EQ(element.testOK(), -1);
    EXPECT_EQ(element.testOK(), -1);
    EXPECT_EQ(element.attributeText(QStringLiteral("TestOK")), "none");
}

}  // namespace
