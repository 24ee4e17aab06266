// The sample template's Amsler, colour plate, Ishihara and Velhagen steps,
// built through the table exam loading uses: every eye has a panel, the
// device plates are the generator's, named as their captions are read.
#include "PlatesFixture.h"

#include "framework/steps/ExamMainWindow.h"
#include "answerpanels/plates/ColorTestGUI.h"
#include "answerpanels/plates/ColorWidget.h"
#include "shell/StepTypes.h"

#include "model/SequenceElements.h"
#include "model/TemplateReader.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace platetest;

namespace {

// One step of the sample and what the step table must make of it.
struct SampleCase {
    const char* typ;
    // Which step of that Typ in the sample, counted from 0.
    int occurrence;
    int panels;
    // The wiring that the step table lists for this Typ; in these rows just AmslerK asks for the
    // main window.
    AfterWiring after;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.typ << ' ' << c.occurrence; }

class SamplePlatesTest : public PlatesFixture, public ::testing::WithParamInterface<SampleCase> {
protected:
    // Kept as a member because sampleStep() returns a pointer into this tree; as a local it would
    // be freed on return.
    TemplateReader::Result loaded;
    // Returns null when the file does not load or has too few steps of the Typ, and the caller
    // asserts on that. The checks here are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    TestStepData* sampleStep() {
        loaded = TemplateReader::readFile(QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax"));
        EXPECT_EQ(loaded.outcome, TemplateReader::Outcome::Loaded);
        if (!loaded.root) return nullptr;
        int seen = 0;
        for (int i = 0; i < loaded.root->childCount(); ++i) {
            auto* step = dynamic_cast<TestStepData*>(loaded.root->child(i));
            // The counter moves on only after the Typ has matched, so occurrence 1 would mean the
            // second step of this Typ, whatever other steps stand between.
            if (step && step->typ() == QLatin1String(GetParam().typ) && seen++ == GetParam().occurrence) return step;
        }
        return nullptr;
    }
};

// Goes the way of exam loading: look up the Typ, create the step from its element, then enter it.
// The colour step is then checked plate by plate, and the other three Typs take the short branch
// for manual tests.
TEST_P(SamplePlatesTest, BuildsThroughTheTypTableAndEnters) {
    const StepType* type = findStepType(QString::fromLatin1(GetParam().typ));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->after, GetParam().after);
    TestStepData* element = sampleStep();
    ASSERT_NE(element, nullptr);
    std::unique_ptr<TestStep> step(type->create(element));
    EXPECT_EQ(step->panels.size(), GetParam().panels);
    QLabel counter;
    // The label is connected before entering, so the step can write its picture count there; it is
    // read after the move to the second plate.
    step->setPicCountInfoLabel(&counter);
    sent();
    step->enter();
    const QStringList commands = sent();
    const QStringList pictures = picturesIn(commands);
    // The cast decides the branch: it gives null for a panel of another class, which here means a
    // test without device pictures.
    auto* colour = qobject_cast<ColorTestGUI*>(step->currentPanel);
    if (!colour) {
        // A manual test: the screensaver, no occluder, the display left
        // where it is.
        EXPECT_TRUE(pictures.isEmpty());
        EXPECT_TRUE(commands.contains(QStringLiteral("SCREENSAVER")));
        EXPECT_TRUE(commands.contains(QStringLiteral("SET_FILTER 00")));
        EXPECT_TRUE(commands.filter(QStringLiteral("MOVE_DISPLAY")).isEmpty());
        return;
    }
    // Three plates of the pool, each drawn by the generator.
    ASSERT_EQ(colour->plates.size(), 3);
    // Three plates are drawn, but entering sends only the picture of the current one.
    ASSERT_EQ(pictures.size(), 1);
    for (int i = 0; i < 3; ++i) {
        const QString name = colour->plates[i]->pictureName;
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(QFile::exists(QStringLiteral(EXAM_DEVICE_PICTURES "/") + name));
        static const QRegularExpression caption(QStringLiteral("^(Rotgruen|Blaugelb) Tafel [1-4]$"));
        EXPECT_TRUE(caption.match(colour->plates[i]->captionLabel->text()).hasMatch())
            << colour->plates[i]->captionLabel->text().toStdString();
        // The figure is the fifth part of the name between hyphens. A name ending in Nr-2-5.png
        // has 5.png there, and dropping the last four characters leaves 5.
        EXPECT_EQ(colour->plates[i]->bigLabel->text(), name.section(QLatin1Char('-'), 4, 4).chopped(4));
    }
    // The picture sent must be that of plate 0, with the folder the device expects in front of the
    // bare file name.
    EXPECT_EQ(pictures.first(), QStringLiteral("images/") + colour->plates[0]->pictureName);
    step->setNextCurTestPic();
    EXPECT_EQ(counter.text(), QStringLiteral("Bild 2 / 3"));
}

INSTANTIATE_TEST_SUITE_P(Steps, SamplePlatesTest,
                         ::testing::Values(SampleCase{"AmslerK", 0, 2, AfterWiring::SetMainWindow},
                                           SampleCase{"ColorK", 0, 2, AfterWiring::Nothing},
                                           SampleCase{"IshiharaK", 0, 2, AfterWiring::Nothing},
                                           SampleCase{"VelhagenK", 0, 2, AfterWiring::Nothing}));

// The generator's device plates: each beside its symbol file, which names
// the figure that the picture name carries last.
TEST(SamplePlates, TheGeneratorsPlatesCarryTheirFigureInTheirName) {
    // The series differ in size: four plates for Rotgruen and one for Blaugelb.
    for (const char* series : {"Rotgruen", "Blaugelb"}) {
        for (int plate = 1; plate <= (QLatin1String(series) == QLatin1String("Rotgruen") ? 4 : 1); ++plate) {
            QStringList matches;
            // The hyphen after the number keeps plate 1 from also matching a plate 10.
            const QString prefix = QStringLiteral("Farbtafel-%1-Nr-%2-").arg(QLatin1String(series)).arg(plate);
            for (const QString& file :
                 QDir(QStringLiteral(EXAM_DEVICE_PICTURES)).entryList({prefix + QStringLiteral("*.png")}))
                matches.append(file);
            // The figure is unknown beforehand, so the file is found by wildcard. Exactly one
            // match is needed: none means a missing plate, and two would leave the figure open.
            ASSERT_EQ(matches.size(), 1) << prefix.toStdString();
            const QString figure = ColorWidget::figureOf(matches.first());
            QFile info(QStringLiteral(EXAM_DEVICE_PICTURES "/") + matches.first() + QStringLiteral("-info"));
            ASSERT_TRUE(info.open(QIODevice::ReadOnly));
            // The comma closes the figure, so a 1 in the name is not satisfied by a 12 in the
            // symbol file.
            EXPECT_TRUE(QString::fromLatin1(info.readAll()).contains(QStringLiteral("POS11=Zahl_") + figure + ','))
                << matches.first().toStdString();
        }
    }
}

}  // namespace
