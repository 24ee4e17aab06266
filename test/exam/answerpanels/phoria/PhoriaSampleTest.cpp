// The sample template's phoria steps built through the Typ table,
// as exam loading builds them: one both-eyes panel each, and entering shows
// a picture the generator drew.
#include "AnswerFixture.h"

#include "shell/StepTypes.h"

#include "model/SequenceElements.h"
#include "model/TemplateReader.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace answertest;

namespace {

// The parameter is the Typ string, used both to find the step in the template and to look up its
// entry in the table.
class PhoriaSampleTest : public AnswerFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PhoriaSampleTest, BuildsFromTheTableAndShowsTheGeneratorsPicture) {
    // Keep loaded alive for the whole test: element points into its tree and the step is built on
    // that element.
    TemplateReader::Result loaded = TemplateReader::readFile(QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax"));
    ASSERT_EQ(loaded.outcome, TemplateReader::Outcome::Loaded);
    const QString typ = QString::fromLatin1(GetParam());
    TestStepData* element = nullptr;
    // Stops at the first match. A child with the right Typ that is not a TestStepData leaves
    // element null, so the search goes on.
    for (int i = 0; i < loaded.root->childCount() && !element; ++i)
        if (loaded.root->child(i)->attributeText(QStringLiteral("Typ")) == typ)
            element = dynamic_cast<TestStepData*>(loaded.root->child(i));
    ASSERT_NE(element, nullptr);
    const StepType* type = findStepType(typ);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->after, AfterWiring::Nothing);
    std::unique_ptr<TestStep> s(type->create(element));
    ASSERT_EQ(s->panels.keys(), QList<int>{2});
    s->show();
    s->enter();
    const QStringList packets = sent();
    ASSERT_FALSE(packets.isEmpty());
    const QString picture = pictureOf(packets.last());
    ASSERT_TRUE(picture.startsWith(QStringLiteral("images/")));
    // mid(7) cuts off "images/", which is seven characters, leaving the file name. A file that is
    // missing or unreadable gives a null image of size 0 x 0, which fails the size check.
    const QImage drawn(QStringLiteral(EXAM_DEVICE_PICTURES "/") + picture.mid(7));
    EXPECT_EQ(drawn.size(), QSize(800, 600)) << picture.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, PhoriaSampleTest,
                         ::testing::Values("PhorieK", "PhorieHorizontal", "PhorieHorizontalT2", "PhorieVertikal",
                                           "PhorieVertikalT2"));

}  // namespace
