// The phoria step and its cross of phoria kinds: restoring the five flags
// (in their order, the vertical pair crosswise), orthophoria against the
// deviations, clearing, the result element, the hidden buttons, the
// step's element search, titles and what entering it sends.
#include "AnswerFixture.h"

#include "answerpanels/phoria/PhoriaTestGUI.h"
#include "answerpanels/phoria/PhoriaTestStep.h"

#include "framework/images/ImageCache.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace answertest;

namespace {

// These paths are the keys under which the tests ask the cache for the picture button's two icons.
const QString kOkIcon = QStringLiteral(":/ZentraLocal/Resources/guiImages/phorie_ok.png");
const QString kOrthoIcon = QStringLiteral(":/ZentraLocal/Resources/guiImages/phorie_ortho.png");

class PhoriaTest : public AnswerFixture {
protected:
    // The cache is filled and published through the global pointer before a test builds a panel,
    // so the panel and the icon checks below draw on the same cache.
    PhoriaTest() {
        cache.preload();
        imageCache = &cache;
    }
    // The global pointer is cleared before the member cache is destroyed, so it does not dangle
    // into the next test.
    ~PhoriaTest() override { imageCache = nullptr; }

    // A "PhorieK" with one "Phorie" child holding `flags` (its attributes).
    std::unique_ptr<PhoriaTestGUI> panel(const QString& flags) {
        tree = parseXml(QStringLiteral("<PhorieK Augenmodus=\"b\"><Phorie %1/></PhorieK>").arg(flags));
        return std::make_unique<PhoriaTestGUI>(tree.get());
    }

    // Here children is the whole inner XML of the step, so a test can leave it empty or put
    // foreign elements in front. Each call replaces tree, as panel() does.
    std::unique_ptr<PhoriaTestStep> step(const QString& children, int range = 3) {
        tree = parseXml(stepXml(QStringLiteral("PhorieK"), children, range));
        return std::make_unique<PhoriaTestStep>(tree.get());
    }

    // Compares identity, not pixels: copies of a QIcon share one cache key, so this holds only
    // while the button carries the very icon the cache hands out.
    bool showsOk(const PhoriaTestGUI& p) { return p.orthoButton->icon().cacheKey() == cache.icon(kOkIcon)->cacheKey(); }
    bool showsOrtho(const PhoriaTestGUI& p) {
        return p.orthoButton->icon().cacheKey() == cache.icon(kOrthoIcon)->cacheKey();
    }

    ImageCache cache;
    std::unique_ptr<StructureElement> tree;
};

// Checked buttons as a word: x exo, e eso, u upper ("Hypophorie"),
// l lower ("Hyperphorie"), o orthophoria.
QString checked(const PhoriaTestGUI& p) {
    // Letters are appended in the fixed order x, e, u, l, o, whatever order the buttons were
    // pressed in, so expected words must be written that way: "el", not "le".
    QString word;
    if (p.exoButton->isChecked()) word += QLatin1Char('x');
    if (p.esoButton->isChecked()) word += QLatin1Char('e');
    if (p.hypoButton->isChecked()) word += QLatin1Char('u');
    if (p.hyperButton->isChecked()) word += QLatin1Char('l');
    if (p.orthoState->isChecked()) word += QLatin1Char('o');
    return word;
}

// The five stored flags in the order Exo, Eso, Hypo, Hyperi, Ortho.
QString storedFlags(PhoriaTestGUI& p, QString* eye = nullptr) {
    const std::unique_ptr<StructureElement> result(p.resultData(2));
    // The eye is read from the outer element; the five flags sit on its first child.
    if (eye) *eye = result->attributeText(QStringLiteral("Augenmodus"));
    StructureElement* flags = result->child(0);
    // A wrong structure returns a text that no five-digit expectation can equal, so the comparison
    // fails with a readable reason instead of dereferencing null.
    if (!flags || flags->tagName() != QStringLiteral("Phorie")) return QStringLiteral("no Phorie child");
    QString word;
    for (const char* name : {"Exo", "Eso", "Hypo", "Hyperi", "Ortho"})
        word += flags->attributeText(QString::fromLatin1(name));
    return word;
}

// One stored element and what the panel must show right after construction. Checked uses the
// letters of checked(), and okIcon says which of the two icons the picture button carries.
struct RestoreCase {
    const char* flags;
    const char* checked;
    int state;
    bool okIcon;
};

// Flags act one after another, so the last one set in a group decides. With Hypo and Hyperi both
// "1", Hypo first checks the lower button, then Hyperi checks the upper one in its place, leaving
// "u". Only a non-zero number counts as set: "7" checks exo, while "x", "no" and an empty value do
// not.
TEST_F(PhoriaTest, StoredFlagsRestoreInTheirOrder) {
    const RestoreCase cases[] = {
        {"Exo=\"0\" Eso=\"0\" Hypo=\"0\" Hyperi=\"0\" Ortho=\"0\"", "", 2, false},
        {"Exo=\"1\" Eso=\"0\" Hypo=\"0\" Hyperi=\"0\" Ortho=\"0\"", "x", 1, false},
        // The later flag of a group wins.
        {"Exo=\"1\" Eso=\"1\" Hypo=\"0\" Hyperi=\"0\" Ortho=\"0\"", "e", 1, false},
        {"Exo=\"0\" Eso=\"0\" Hypo=\"1\" Hyperi=\"1\" Ortho=\"0\"", "u", 1, false},
        // Crosswise: Hypo is the lower button, labelled "Hyperphorie".
        {"Exo=\"0\" Eso=\"0\" Hypo=\"1\" Hyperi=\"0\" Ortho=\"0\"", "l", 1, false},
        {"Exo=\"0\" Eso=\"0\" Hypo=\"0\" Hyperi=\"1\" Ortho=\"0\"", "u", 1, false},
        {"Exo=\"0\" Eso=\"1\" Hypo=\"1\" Hyperi=\"0\" Ortho=\"0\"", "el", 1, false},
        // Orthophoria wins over every deviation.
        {"Exo=\"1\" Eso=\"0\" Hypo=\"1\" Hyperi=\"0\" Ortho=\"1\"", "o", 0, true},
        {"Exo=\"0\" Eso=\"0\" Hypo=\"0\" Hyperi=\"0\" Ortho=\"1\"", "o", 0, true},
        {"Exo=\"7\" Eso=\"x\" Hypo=\"\" Hyperi=\"0\" Ortho=\"no\"", "x", 1, false},
        {"", "", 2, false},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.flags);
        auto p = panel(QString::fromLatin1(c.flags));
        EXPECT_EQ(checked(*p), QString::fromLatin1(c.checked));
        EXPECT_EQ(p->resultState(), c.state);
        EXPECT_EQ(showsOk(*p), c.okIcon);
        EXPECT_EQ(showsOrtho(*p), !c.okIcon);
        // A newly built panel without an answer has an empty result text. It differs from a
        // cleared panel, which has the same state but reads "unvollständig".
        const char* text = c.state == 0 ? "regelrecht" : c.state == 1 ? "nicht regelrecht" : "";
        EXPECT_EQ(p->resultText(), QString::fromUtf8(text));
    }
}

// A sequence of presses and what they must leave behind. Stored lists the flags in the order
// storedFlags() reads them, so its third and fourth digits are crossed against the letters u and
// l.
struct StoreCase {
    const char* name;
    std::vector<char> clicks;  // x e u l (deviations), o (the picture button)
    const char* checked;
    const char* stored;  // Exo Eso Hypo Hyperi Ortho
    int state;
};

// Tracing x, e, u, l: e replaces x, then l replaces u, so "el" stays checked. Eso gives the second
// digit and the lower button is stored as Hypo, the third, which makes "01100".
TEST_F(PhoriaTest, AnswersAreStoredWithTheVerticalPairCrosswise) {
    const StoreCase cases[] = {
        {"nothing", {}, "", "00000", 2},
        {"upper button", {'u'}, "u", "00010", 1},
        {"lower button", {'l'}, "l", "00100", 1},
        {"one of each group", {'x', 'l'}, "xl", "10100", 1},
        {"the other kind of a group replaces", {'x', 'e', 'u', 'l'}, "el", "01100", 1},
        {"orthophoria takes every deviation back", {'x', 'u', 'o'}, "o", "00001", 0},
        {"a deviation takes orthophoria back", {'o', 'e'}, "e", "01000", 1},
        {"orthophoria twice", {'o', 'o'}, "o", "00001", 0},
        {"a deviation twice", {'u', 'u'}, "u", "00010", 1},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = panel(QString());
        // Made after the panel is built, so only the presses below are counted.
        QSignalSpy entered(p.get(), &TestGUI::valueEntered);
        for (char click : c.clicks) {
            switch (click) {
            case 'x': p->exoButton->click(); break;
            case 'e': p->esoButton->click(); break;
            case 'u': p->hypoButton->click(); break;
            case 'l': p->hyperButton->click(); break;
            default: p->orthoButton->click(); break;
            }
        }
        EXPECT_EQ(checked(*p), QString::fromLatin1(c.checked));
        QString eye;
        EXPECT_EQ(storedFlags(*p, &eye), QString::fromLatin1(c.stored));
        EXPECT_EQ(eye, QStringLiteral("b"));
        EXPECT_EQ(p->resultState(), c.state);
        // A repeated press counts as well: "orthophoria twice" expects two signals although the
        // answer stays the same.
        EXPECT_EQ(entered.count(), int(c.clicks.size())) << "every press grades again";
        EXPECT_EQ(showsOk(*p), c.state == 0);

        // What was stored restores the same buttons.
        const std::unique_ptr<StructureElement> saved(p->resultData(2));
        // Storing and restoring must cross the vertical pair in the same way. The upper button is
        // saved as Hyperi, "00010", and Hyperi checks the upper button again; changing one side
        // alone would swap the two on reload.
        PhoriaTestGUI again(saved.get());
        EXPECT_EQ(checked(again), QString::fromLatin1(c.checked));
        EXPECT_EQ(again.resultState(), c.state);
    }
}

// Starts from orthophoria, from one deviation of each pair, and from nothing at all, since
// clearing must end in the same state from each.
TEST_F(PhoriaTest, ClearTakesEveryAnswerBack) {
    for (const char* flags : {"Ortho=\"1\"", "Exo=\"1\" Hypo=\"1\"", ""}) {
        SCOPED_TRACE(flags);
        auto p = panel(QString::fromLatin1(flags));
        QSignalSpy entered(p.get(), &TestGUI::valueEntered);
        p->clear();
        EXPECT_EQ(checked(*p), QString());
        // With no answer, each pair has its hidden neutral button checked. In an exclusive group
        // the checked button gives way only when another one is checked, so the neutral one stands
        // for "none".
        EXPECT_TRUE(p->horizontalNeutral->isChecked());
        EXPECT_TRUE(p->verticalNeutral->isChecked());
        EXPECT_TRUE(showsOrtho(*p));
        EXPECT_EQ(p->resultState(), TestGUI::Incomplete);
        EXPECT_EQ(p->resultText(), QStringLiteral("unvollständig"));
        EXPECT_EQ(entered.count(), 1) << "reported also when nothing was chosen";
        EXPECT_EQ(storedFlags(*p), QStringLiteral("00000"));
    }
}

// The neutral buttons and the orthophoria state belong to the panel (they
// go with it) and stay hidden when the panel is shown.
TEST_F(PhoriaTest, HiddenButtonsBelongToThePanelAndStayHidden) {
    auto p = panel(QStringLiteral("Ortho=\"1\""));
    // The panel has to be shown first: in a hidden panel no child is visible, and the checks below
    // would prove nothing.
    p->show();
    for (QRadioButton* hidden : {p->horizontalNeutral, p->verticalNeutral, p->orthoState}) {
        // The parent deletes its children, so buttons that appear in no layout still go away with
        // the panel.
        EXPECT_EQ(hidden->parentWidget(), p.get());
        EXPECT_FALSE(hidden->isVisible());
    }
    // Focus given to the panel lands on the hidden orthophoria button, and the visible choices
    // refuse focus altogether.
    EXPECT_EQ(p->focusProxy(), p->orthoState);
    EXPECT_EQ(p->orthoState->text(), QStringLiteral("Orthophorie"));
    // Radio buttons with the same parent exclude each other by default. With that left on, this
    // button would take part in the exclusion among its siblings under the panel.
    EXPECT_FALSE(p->orthoState->autoExclusive());
    for (QRadioButton* shown : {p->exoButton, p->esoButton, p->hypoButton, p->hyperButton}) {
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(p->orthoButton->size(), QSize(300, 153));
    EXPECT_TRUE(p->orthoButton->isFlat());
}

// A finger on the panel: the tap goes to whatever widget lies at `place`
// of `target` (its centre by default), as the touch panel's press would, so
// a label laid over a target takes the tap instead of it.
void tap(QWidget& panel, QWidget* target, QPoint place = QPoint(-1, -1)) {
    // A negative x stands for the target's centre. Otherwise place is in the target's own
    // coordinates, and both are converted to the panel's.
    const QPoint at = target->mapTo(&panel, place.x() < 0 ? target->rect().center() : place);
    // childAt() finds only visible children and returns the topmost one, so the panel must be
    // shown and laid out before a tap.
    QWidget* hit = panel.childAt(at);
    // A failed assertion leaves only this helper; the caller carries on with its own checks.
    ASSERT_NE(hit, nullptr) << "nothing under the tap";
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(&panel, at));
}

// Every target of the cross takes a tap on its centre, also where its
// label shares the target's grid cell; the picture button also at its
// drawn target, right of the label.
TEST_F(PhoriaTest, ATapOnEveryTargetChoosesIt) {
    auto p = panel(QString());
    // At least 600 x 400, and larger if the layout asks for it, so that no target is squeezed out
    // of place.
    p->resize(p->sizeHint().expandedTo(QSize(600, 400)));
    p->show();
    // Positions are taken from the laid-out window, so the taps wait until it is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    struct {
        const char* name;
        QWidget* target;
        // The picture button measures 300 x 153, so its centre is near x 149, y 76. The two extra
        // taps keep that height and move to x 222, right of the centre, and x 60, left of it.
        QPoint place;
        const char* checked;
    } const taps[] = {
        {"Hypophorie", p->hypoButton, {-1, -1}, "u"},
        {"Orthophorie", p->orthoButton, {-1, -1}, "o"},
        {"Exophorie", p->exoButton, {-1, -1}, "x"},
        {"Esophorie", p->esoButton, {-1, -1}, "e"},
        {"Orthophorie's drawn target", p->orthoButton, {222, 76}, "o"},
        {"Orthophorie under its label", p->orthoButton, {60, 76}, "o"},
        {"Hyperphorie", p->hyperButton, {-1, -1}, "l"},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.name);
        // Clearing before each tap makes a missed tap visible: the panel would stay Incomplete
        // instead of keeping the answer of the row before, which matters for orthophoria, tapped
        // in more than one row.
        p->clear();
        tap(*p, t.target, t.place);
        EXPECT_EQ(checked(*p), QString::fromLatin1(t.checked));
        // The first letter is enough to pick the state: "o" is the only passing answer, and the
        // other letters are deviations.
        EXPECT_EQ(p->resultState(), t.checked[0] == 'o' ? TestGUI::Passed : TestGUI::Failed);
    }
}

// A missing flags child and a null element must both be accepted by the constructor and leave the
// panel unanswered.
TEST_F(PhoriaTest, ElementsWithoutFlagsGiveAnEmptyPanel) {
    tree = parseXml(QStringLiteral("<PhorieK Augenmodus=\"b\"/>"));
    PhoriaTestGUI withoutChild(tree.get());
    EXPECT_EQ(withoutChild.resultState(), TestGUI::Incomplete);
    EXPECT_EQ(checked(withoutChild), QString());
    PhoriaTestGUI ofNoElement(nullptr);
    EXPECT_EQ(ofNoElement.resultState(), TestGUI::Incomplete);
}

// ---------------------------------------------------------------- the step

TEST_F(PhoriaTest, StepFindsItsElementAnywhereBelow) {
    // Neither the position of the PhorieK nor its Augenmodus matters: it is found behind a foreign
    // element, and with "r" or no eye at all the panel still sits under key 2.
    struct {
        const char* name;
        const char* children;
        bool panel;
        const char* checked;
    } const cases[] = {
        {"first child", "<PhorieK><Phorie Eso=\"1\"/></PhorieK>", true, "e"},
        {"behind another element", "<Dog Augenmodus=\"r\"/><PhorieK Augenmodus=\"r\"><Phorie Hyperi=\"1\"/></PhorieK>",
         true, "u"},
        {"none", "<Dog Augenmodus=\"r\"/>", false, ""},
        {"empty step", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = step(QString::fromLatin1(c.children));
        // Stops the test on a wrong count, because the rows that expect a panel go on to
        // dereference it.
        ASSERT_EQ(s->panels.size(), c.panel ? 1 : 0);
        if (!c.panel) continue;
        auto* p = static_cast<PhoriaTestGUI*>(s->panels.value(2));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(checked(*p), QString::fromLatin1(c.checked));
    }
}

// The ring is lit beforehand so the first enter has to send SWITCH_LIGHTS 00. Lights come first
// and the picture last, with the filter packet among them, hence at least three packets.
TEST_F(PhoriaTest, EnterSwitchesTheRingOffAndShowsTheCrossToBothEyes) {
    auto s = step(QStringLiteral("<PhorieK><Phorie/></PhorieK>"));
    ringOn();
    s->enter();
    const QStringList packets = sent();
    ASSERT_GE(packets.size(), 3);
    EXPECT_EQ(packets.first(), QStringLiteral("SWITCH_LIGHTS 00"));
    EXPECT_TRUE(packets.contains(QStringLiteral("SET_FILTER 02")));
    EXPECT_EQ(pictureOf(packets.last()), QStringLiteral("images/PhorieTest.png"));
    // On the second enter the ring is already off, so no switching packet may go out. The check
    // relies on sent() returning just the packets since it was last called.
    s->enter();
    EXPECT_FALSE(sent().contains(QStringLiteral("SWITCH_LIGHTS 00")));
}

TEST_F(PhoriaTest, TitlesNameAndType) {
    // The gap in the result title is 19 spaces, a dash and three spaces. For range 3 this gives
    // "Phorie", the gap, then "Fernbereich"; range 5 has neither gap nor range name.
    const QString wide = QString(19, QLatin1Char(' ')) + QStringLiteral("-   ");
    struct {
        int range;
        QString title;
        QString resultTitle;
    } const cases[] = {
        {5, QStringLiteral("Phorie"), QStringLiteral("Phorie")},
        {3, QStringLiteral("Phorie\nFernbereich"), QStringLiteral("Phorie") + wide + QStringLiteral("Fernbereich")},
        {1, QStringLiteral("Phorie\nNahbereich"), QStringLiteral("Phorie") + wide + QStringLiteral("Nahbereich")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        auto s = step(QStringLiteral("<PhorieK><Phorie/></PhorieK>"), c.range);
        EXPECT_EQ(s->title(), c.title);
        EXPECT_EQ(s->resultTitle(), c.resultTitle);
    }
    // A new step with one flag set, so the result below has an answer to carry.
    auto s = step(QStringLiteral("<PhorieK><Phorie Exo=\"1\"/></PhorieK>"));
    EXPECT_EQ(s->name(), QStringLiteral("Phorie"));
    EXPECT_EQ(s->testType(), 5);
    EXPECT_FALSE(s->icon(false).isNull());
    EXPECT_FALSE(s->icon(true).isNull());
    const std::unique_ptr<StructureElement> result(s->resultData());
    EXPECT_EQ(result->attributeText(QStringLiteral("Typ")), QStringLiteral("PhorieK"));
    ASSERT_EQ(result->childCount(), 1);
    // The source element names no eye, yet the result says "b".
    EXPECT_EQ(result->child(0)->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("b"));
    // The result nests as the input does: the step holds the PhorieK, which holds the Phorie with
    // the flags. An answer that was only restored, never pressed, is written out again.
    EXPECT_EQ(result->child(0)->child(0)->attributeText(QStringLiteral("Exo")), QStringLiteral("1"));
}

}  // namespace
