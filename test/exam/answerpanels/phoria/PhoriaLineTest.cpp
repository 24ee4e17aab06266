// The four phoria tests along one line, as one table of variants: what
// each answer index grades to and stores, the entries and names, the
// picture sent at enter, the titles, the French font, the element rules of
// the step, and that a stored answer is never restored.
#include "AnswerFixture.h"

#include "answerpanels/phoria/PhoriaLineClasses.h"

#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace answertest;
using phoria::LineVariant;

namespace {

// One row of expected values for a line variant, read by each test below. The typ is used three
// ways: as the step's Typ attribute, as the tag of the element inside the step unless a test
// overrides it, and as the tag the panel's result must carry. The position of an entry is the
// answer index that gets graded and stored.
struct VariantCase {
    LineVariant variant;
    const char* typ;
    const char* name;
    const char* picture;
    const char* panelClass;
    std::vector<const char*> entries;
};

// Rows must stay in the numeric order of LineVariant, because the grading test picks its row with
// variants()[static_cast<int>(variant)]. A row moved or inserted elsewhere would pair an answer
// with the wrong list and tag. The table is built once, on the first call, and handed out by
// reference.
const std::vector<VariantCase>& variants() {
    static const std::vector<VariantCase> cases = {
        {LineVariant::HorizontalNotes,
         "PhorieHorizontal",
         "Phorie Horizontal Noten",
         "Phorie_Horizontal_test.png",
         "PhorieHorizontalTestGUI",
         {"keine", "Note 1", "Note 2", "Note 3", "Note 4", "Note 5", "Note 6", "Note 7", "Note 8", "Note 9"}},
        {LineVariant::HorizontalLetters,
         "PhorieHorizontalT2",
         "Phorie Horizontal Buchstaben",
         "Phorie_Horizontal_testT2.png",
         "PhorieHorizontalTestGUIT2",
         {"keinen", "Buchstabe A", "Buchstabe B", "Buchstabe C", "Buchstabe D", "Buchstabe E", "links von Buchstabe A",
          "rechts von Buchstabe E"}},
        {LineVariant::VerticalNotes,
         "PhorieVertikal",
         "Phorie Vertikal Noten",
         "Phorie Vertikal_test.png",
         "PhorieVertikalTestGUI",
         {"keine", "Note 1", "Note 2", "Note 3", "Note 4", "Note 5"}},
        {LineVariant::VerticalNumbers,
         "PhorieVertikalT2",
         "Phorie Vertikal Zahlen",
         "Phorie Vertikal_testT2.png",
         "PhorieVertikalTestGUIT2",
         {"keine", "Zahl 1", "Zahl 2", "Zahl 3", "oberhalb von Zahl 1", "unterhalb von Zahl 3"}},
    };
    return cases;
}

// Each variant has a step class of its own, so the choice is made here rather than by passing the
// variant on. The caller takes ownership of the returned step; the fixture's step() wraps it at
// once.
TestStep* makeStep(LineVariant variant, StructureElement* element) {
    switch (variant) {
    case LineVariant::HorizontalNotes: return new PhorieHorizontalTestStep(element);
    case LineVariant::HorizontalLetters: return new PhorieHorizontalTestStepT2(element);
    case LineVariant::VerticalNotes: return new PhorieVertikalTestStep(element);
    case LineVariant::VerticalNumbers: return new PhorieVertikalTestStepT2(element);
    }
    // Reached only for a value that is none of the four enumerators, since the switch has no
    // default.
    return nullptr;
}

class PhoriaLineTest : public AnswerFixture {
protected:
    // Parses a step around a single element and builds the variant's step on it. The step is built
    // on tree, and each call replaces tree and frees the previous one, so finish with one step's
    // element before asking for the next.
    std::unique_ptr<TestStep> step(const VariantCase& v, const QString& attributes = QStringLiteral("Augenmodus=\"b\""),
                                   int range = 3, const char* elementTag = nullptr) {
        // Without elementTag the element is named like the step's Typ. With "Dog" the step keeps
        // its Typ but holds <Dog .../>, which lets a test separate the two.
        const QString tag = QString::fromLatin1(elementTag ? elementTag : v.typ);
        tree = parseXml(stepXml(QString::fromLatin1(v.typ), QStringLiteral("<%1 %2/>").arg(tag, attributes), range));
        return std::unique_ptr<TestStep>(makeStep(v.variant, tree.get()));
    }
    // A missing key 2 yields a null pointer that survives the cast, so callers assert on it first.
    // The cast itself is unchecked and relies on the step having built a line panel.
    static phoria::PhoriaLineTestGUI* panelOf(TestStep& s) {
        return static_cast<phoria::PhoriaLineTestGUI*>(s.panels.value(2));
    }
    // Held by the fixture and not by the test body, so it outlives the steps that the bodies keep
    // in local variables.
    std::unique_ptr<StructureElement> tree;
};

// The state does double duty: it is the expected resultState() and the index into the grading
// test's texts. The stored testOk runs on another scale: state 0 is stored as "1", state 1 as "0"
// and state 2 as "-1".
struct AnswerCase {
    LineVariant variant;
    int index;
    int state;
    const char* testOk;
};

// An answer is normal only when it names a mark on the line. Index 0 (none) and the entries beyond
// either end grade as not normal. For the letters, index 6 is "links von Buchstabe A": state 1,
// TestOK "0", TestNote "6", whereas index 5, "Buchstabe E", gives state 0 and TestOK "1".
TEST_F(PhoriaLineTest, AnswerIndexGradesAndStores) {
    // clang-format off
    const AnswerCase cases[] = {
        {LineVariant::HorizontalNotes, -1, 2, "-1"},
        {LineVariant::HorizontalNotes, 0, 1, "0"},
        {LineVariant::HorizontalNotes, 1, 0, "1"},
        {LineVariant::HorizontalNotes, 9, 0, "1"},
        {LineVariant::HorizontalLetters, 0, 1, "0"},
        {LineVariant::HorizontalLetters, 1, 0, "1"},
        {LineVariant::HorizontalLetters, 5, 0, "1"},
        {LineVariant::HorizontalLetters, 6, 1, "0"},
        {LineVariant::HorizontalLetters, 7, 1, "0"},
        {LineVariant::VerticalNotes, 0, 1, "0"},
        {LineVariant::VerticalNotes, 2, 0, "1"},
        {LineVariant::VerticalNotes, 5, 0, "1"},
        {LineVariant::VerticalNumbers, 0, 1, "0"},
        {LineVariant::VerticalNumbers, 3, 0, "1"},
        {LineVariant::VerticalNumbers, 4, 1, "0"},
        {LineVariant::VerticalNumbers, 5, 1, "0"},
        {LineVariant::VerticalNumbers, -1, 2, "-1"},
    };
    // clang-format on
    const char* const texts[] = {"regelrecht", "nicht regelrecht", "unvollständig"};
    for (const AnswerCase& c : cases) {
        const VariantCase& v = variants()[static_cast<int>(c.variant)];
        SCOPED_TRACE(testing::Message() << v.typ << " index " << c.index);
        auto s = step(v);
        auto* p = panelOf(*s);
        ASSERT_NE(p, nullptr);
        // The spy must exist before the index is set, or the signal of that choice would be
        // missed.
        QSignalSpy entered(p, &TestGUI::valueEntered);
        p->answerBox->setCurrentIndex(c.index);
        EXPECT_EQ(p->answer, c.index);
        EXPECT_EQ(p->resultState(), c.state);
        EXPECT_EQ(p->resultText(), QString::fromUtf8(texts[c.state]));
        // A new box already stands at -1, so the -1 rows choose nothing and their signal count is
        // left open.
        if (c.index != -1) {
            EXPECT_EQ(entered.count(), 1);
        }
        // The caller owns the returned element, hence the unique_ptr.
        const std::unique_ptr<StructureElement> result(p->resultData(2));
        EXPECT_EQ(result->tagName(), QString::fromLatin1(v.typ));
        EXPECT_EQ(result->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("b"));
        EXPECT_EQ(result->attributeText(QStringLiteral("TestOK")), QString::fromLatin1(c.testOk));
        // The index is stored, not the entry's text, so reordering a list would change the meaning
        // of saved results.
        EXPECT_EQ(result->attributeText(QStringLiteral("TestNote")), QString::number(c.index));
    }
}

TEST_F(PhoriaLineTest, EachVariantsListNameAndPicture) {
    for (const VariantCase& v : variants()) {
        SCOPED_TRACE(v.typ);
        auto s = step(v);
        auto* p = panelOf(*s);
        ASSERT_NE(p, nullptr);
        // The meta object reports the class of the actual object even through the base pointer, so
        // this proves that each variant has its own panel class.
        EXPECT_STREQ(p->metaObject()->className(), v.panelClass);
        // This has to stop the test on a mismatch: the loop below runs to the box's count and
        // indexes v.entries with it, so a longer box would read past the vector.
        ASSERT_EQ(p->answerBox->count(), int(v.entries.size()));
        for (int i = 0; i < p->answerBox->count(); ++i)
            EXPECT_EQ(p->answerBox->itemText(i), QString::fromUtf8(v.entries[i]));
        EXPECT_EQ(s->name(), QString::fromLatin1(v.name));
        EXPECT_EQ(s->testType(), 9);
        EXPECT_FALSE(s->icon(false).isNull());
        EXPECT_FALSE(s->icon(true).isNull());
        EXPECT_FALSE(p->questionLabel->text().isEmpty());
        EXPECT_TRUE(p->questionLabel->wordWrap());
        EXPECT_EQ(p->answerBox->size(), QSize(300, 40));
        EXPECT_EQ(p->answerBox->focusPolicy(), Qt::NoFocus);
        const auto* preview = p->preview->findChild<QLabel*>();
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(preview->pixmap().isNull()) << "the program holds a copy of the picture";
        EXPECT_EQ(p->preview->maximumSize(), QSize(624, 372));

        // The ring is lit first so that entering has something to switch off; with the ring
        // already dark no SWITCH_LIGHTS packet could be expected.
        ringOn();
        link->lastFilter = 4;  // as before any step: the filter goes out
        s->enter();
        const QStringList packets = sent();
        ASSERT_FALSE(packets.isEmpty());
        // Order matters here: the lights go off before anything else, and the picture is the last
        // packet. The filter only has to be somewhere among them.
        EXPECT_EQ(packets.first(), QStringLiteral("SWITCH_LIGHTS 00"));
        EXPECT_TRUE(packets.contains(QStringLiteral("SET_FILTER 02")));
        EXPECT_EQ(pictureOf(packets.last()), QStringLiteral("images/") + QString::fromLatin1(v.picture));

        // This is the step's own result, which carries Typ; the panel's result, checked in the
        // grading test, is an element named after it.
        const std::unique_ptr<StructureElement> result(s->resultData());
        EXPECT_EQ(result->attributeText(QStringLiteral("Typ")), QString::fromLatin1(v.typ));
    }
}

// Range 5 adds nothing to the name, while range 3 appends "Fernbereich" with a separator that
// differs between the two titles. The title has a space before its line break, which the PhorieK
// step's title does not.
TEST_F(PhoriaLineTest, TitlesUseTheSharedSeparators) {
    for (const VariantCase& v : variants()) {
        SCOPED_TRACE(v.typ);
        const QString name = QString::fromLatin1(v.name);
        auto all = step(v, QStringLiteral("Augenmodus=\"b\""), 5);
        EXPECT_EQ(all->title(), name);
        EXPECT_EQ(all->resultTitle(), name);
        auto far = step(v, QStringLiteral("Augenmodus=\"b\""), 3);
        EXPECT_EQ(far->title(), name + QStringLiteral(" \nFernbereich"));
        EXPECT_EQ(far->resultTitle(), name + QStringLiteral("   -   Fernbereich"));
    }
}

TEST_F(PhoriaLineTest, StoredAnswerIsNeverRestored) {
    for (const VariantCase& v : variants()) {
        SCOPED_TRACE(v.typ);
        // Index 3 exists in all four lists, so a restored answer would show up as a selected entry
        // and a passed state.
        auto s = step(v, QStringLiteral("Augenmodus=\"b\" Ok=\"1\" TestOK=\"1\" TestNote=\"3\""));
        auto* p = panelOf(*s);
        EXPECT_EQ(p->answerBox->currentIndex(), -1);
        EXPECT_EQ(p->resultState(), TestGUI::Incomplete);
        EXPECT_EQ(p->resultText(), QStringLiteral("unvollständig"));
    }
}

TEST_F(PhoriaLineTest, StepElementRules) {
    for (const VariantCase& v : variants()) {
        SCOPED_TRACE(v.typ);
        auto right = step(v, QStringLiteral("Augenmodus=\"r\""));
        // An element for the right eye still gives one panel. Its attribute stays "r" in the tree,
        // yet the panel's result says "b".
        ASSERT_EQ(right->panels.size(), 1);
        EXPECT_EQ(tree->child(0)->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("r"));
        const std::unique_ptr<StructureElement> result(panelOf(*right)->resultData(2));
        EXPECT_EQ(result->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("b"));

        // An element without Augenmodus reads "b" once the step has been built.
        auto unset = step(v, QString());
        EXPECT_EQ(unset->panels.size(), 1);
        EXPECT_EQ(tree->child(0)->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("b"));

        // Another variant's element, or none, gives no panel.
        const char* other = v.variant == LineVariant::HorizontalNotes ? "PhorieVertikal" : "PhorieHorizontal";
        // The step's Typ is still the variant's own here, so it is the element's tag that decides
        // whether a panel is made. The choice of other above never equals the variant's own tag.
        EXPECT_TRUE(step(v, QStringLiteral("Augenmodus=\"b\""), 3, other)->panels.isEmpty());
        EXPECT_TRUE(step(v, QStringLiteral("Augenmodus=\"b\""), 3, "Dog")->panels.isEmpty());
    }
}

TEST_F(PhoriaLineTest, ClearTakesTheAnswerBack) {
    for (const VariantCase& v : variants()) {
        SCOPED_TRACE(v.typ);
        auto s = step(v);
        auto* p = panelOf(*s);
        p->answerBox->setCurrentIndex(2);
        // Created after the choice, so the single signal counted below is the one from clear().
        QSignalSpy entered(p, &TestGUI::valueEntered);
        p->clear();
        EXPECT_EQ(p->answerBox->currentIndex(), -1);
        EXPECT_EQ(p->answer, -1);
        EXPECT_EQ(p->resultState(), TestGUI::Incomplete);
        EXPECT_EQ(entered.count(), 1);
    }
}

TEST_F(PhoriaLineTest, FrenchShrinksOnlyTheLettersAndNumbersLists) {
    struct {
        const char* language;
        // Indexed by the numeric value of LineVariant, like the rows of variants(). In the French
        // row, indexes 1 and 3 drop to 17 points and the two note lists keep 19.
        int points[4];  // notes H, letters, notes V, numbers
    } const cases[] = {
        {"Francais", {19, 17, 19, 17}},
        {"Deutsch", {19, 19, 19, 19}},
        {"English", {19, 19, 19, 19}},
    };
    for (const auto& c : cases) {
        // The language has to be set before the steps are built, because each font is read from a
        // newly built panel.
        platform.setSetting(QStringLiteral("language"), QString::fromLatin1(c.language));
        for (const VariantCase& v : variants()) {
            SCOPED_TRACE(testing::Message() << c.language << " " << v.typ);
            auto s = step(v);
            const QFont font = panelOf(*s)->answerBox->font();
            EXPECT_EQ(font.pointSize(), c.points[static_cast<int>(v.variant)]);
            EXPECT_EQ(font.family(), QStringLiteral("Arial"));
        }
    }
}

}  // namespace
