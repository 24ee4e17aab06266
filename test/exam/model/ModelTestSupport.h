#pragma once

#include "../support/ExamTestSupport.h"

#include "model/Eyes.h"
#include "model/StructureElement.h"
#include "model/StructureParser.h"
#include "model/TemplateReader.h"

#include <QDomDocument>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace modeltest {

inline QString templatePath(const QString& name) { return QStringLiteral(EXAM_TEMPLATE_DIR "/") + name; }

inline QByteArray templateBytes(const QString& name) {
    QFile file(templatePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open sample template " << name.toStdString();
        return {};
    }
    return file.readAll();
}

using examtest::parseXml;

// Loads a sample template through the reader; fails the test when it does
// not load.
inline std::unique_ptr<StructureElement> loadSample(const QString& name) {
    TemplateReader::Result result = TemplateReader::readFile(templatePath(name));
    EXPECT_EQ(result.outcome, TemplateReader::Outcome::Loaded) << name.toStdString();
    return std::move(result.root);
}

// The child as the expected class; fails the test when it is not.
template <typename Element>
Element* childAs(StructureElement* parent, int index) {
    if (!parent) {
        ADD_FAILURE() << "no parent";
        return nullptr;
    }
    auto* element = dynamic_cast<Element*>(parent->child(index));
    EXPECT_NE(element, nullptr) << "child " << index << " of " << parent->tagName().toStdString();
    return element;
}

template <typename Element>
Element* findAs(StructureElement* from, const QString& tag) {
    if (!from) {
        ADD_FAILURE() << "nothing to search";
        return nullptr;
    }
    auto* element = dynamic_cast<Element*>(from->findElement(tag));
    EXPECT_NE(element, nullptr) << tag.toStdString() << " below " << from->tagName().toStdString();
    return element;
}

}  // namespace modeltest

#include "model/SequenceElements.h"

namespace modeltest {

// The first "Testschritt" child of the root whose Typ is the given one.
inline TestStepData* stepOfTyp(StructureElement* root, const QString& typ) {
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        auto* step = dynamic_cast<TestStepData*>(root->child(i));
        if (step && step->typ() == typ) return step;
    }
    ADD_FAILURE() << "no step of Typ " << typ.toStdString();
    return nullptr;
}

}  // namespace modeltest
