// Exam templates from any bytes: every public entry of the template reader,
// then every typed accessor of every element of the tree it builds. A value
// read through an accessor and written back through its setter must read
// back the same (decimals after their one rounding to six digits). The reader
// must also agree, in outcome, message and tree, with the reference below,
// which reads the template through a whole DOM first.
#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <cmath>
#include <memory>
#include <string>

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "FuzzCheck.h"
#include "FuzzTempDir.h"
#include "model/GlobalRanges.h"
#include "model/SequenceElements.h"
#include "model/StructureElement.h"
#include "model/StructureParser.h"
#include "model/TemplateReader.h"
#include "model/TemplateText.h"
#include "model/TestConfigElements.h"

namespace {

// Runs use on the element only when its dynamic type is Element or derives from it, and does
// nothing otherwise. This lets a caller try one element against a whole list of types without
// first asking for its tag.
template <typename Element, typename Use>
void as(StructureElement& element, Use use) {
    if (auto* typed = dynamic_cast<Element*>(&element)) use(*typed);
}

// Reads a value, writes it back and reads it again, for getters that return by value; the two
// readings must be exactly equal. The setter has a template type of its own, so its parameter need
// not match the getter's return type. Getters returning double or const QString& go to the more
// specialised overloads below.
template <typename Element, typename Value, typename Setter>
void sameAfterWrite(Element& e, Value (Element::*get)() const, Setter set, const char* what) {
    const Value value = (e.*get)();
    (e.*set)(value);
    FUZZ_CHECK((e.*get)() == value, "%s changed when written back", what);
}

// Decimals may change on the first write, because the setter rounds, so the first reading is not
// compared. The value after one write must then survive a second one: if 0.12345678 comes back as
// 0.123457, writing 0.123457 must give 0.123457 again.
template <typename Element, typename Setter>
void sameAfterWrite(Element& e, double (Element::*get)() const, Setter set, const char* what) {
    (e.*set)((e.*get)());
    const double rounded = (e.*get)();
    (e.*set)(rounded);
    const double again = (e.*get)();
    // NaN never equals itself, so a plain comparison would report a NaN that came back as NaN.
    FUZZ_CHECK(again == rounded || (std::isnan(again) && std::isnan(rounded)), "%s: %g became %g", what, rounded,
               again);
}

// Needed beside the general overload, where Value would be deduced as const QString& and the saved
// value would be a mere reference. A setter that changed the string behind it would then change
// both sides of the comparison. Here value is a QString of its own.
template <typename Element, typename Setter>
void sameAfterWrite(Element& e, const QString& (Element::*get)() const, Setter set, const char* what) {
    const QString value = (e.*get)();
    (e.*set)(value);
    FUZZ_CHECK((e.*get)() == value, "%s changed when written back", what);
}

// Offers the element to each type in turn; the lambdas whose type does not fit are skipped. The
// write-backs change the element itself, so anything that compares the tree as it was read has to
// run earlier.
void useSequenceElements(StructureElement& element) {
    as<SettingsData>(element, [](SettingsData& e) {
        sameAfterWrite(e, &SettingsData::visualAid, &SettingsData::setVisualAid, "Sehhilfe");
    });
    // Range and distance share the single setter setValues, so sameAfterWrite cannot be used and
    // its steps are spelled out here.
    as<SettingData>(element, [](SettingData& e) {
        // This number goes into the range lookup as it is, and the result is dereferenced at once,
        // so range() has to yield a number that has a range whatever the attribute says.
        const int range = e.range();
        (void)GlobalRanges::range(range)->selectNearest(e.distance());
        // The first write brings the distance to its rounded form; only the second, made with that
        // rounded value, has to leave it unchanged. The range is a whole number and must survive
        // both writes.
        e.setValues(range, e.distance());
        const double rounded = e.distance();
        e.setValues(range, rounded);
        FUZZ_CHECK(e.range() == range, "Bereich changed when written back");
        FUZZ_CHECK(e.distance() == rounded || std::isnan(rounded), "Distanz changed when written back");
    });
    // Unlike a setting's range, the step's range passes through validRange before the lookup,
    // while the raw number is still what must survive being written back.
    as<TestStepData>(element, [](TestStepData& e) {
        (void)GlobalRanges::range(GlobalRanges::validRange(e.range()))->selectNearest(e.distance());
        sameAfterWrite(e, &TestStepData::distance, &TestStepData::setDistance, "Distanz");
        sameAfterWrite(e, &TestStepData::visualAid, &TestStepData::setVisualAid, "Sehhilfe");
        sameAfterWrite(e, &TestStepData::range, &TestStepData::setRange, "Bereich");
        sameAfterWrite(e, &TestStepData::typ, &TestStepData::setTyp, "Typ");
        sameAfterWrite(e, &TestStepData::isMod, &TestStepData::setMod, "Mod");
    });
    // These distances are only read. The results are dropped, so what is exercised is that reading
    // them copes with any attribute text.
    as<ExamConfigData>(element, [](ExamConfigData& e) {
        (void)e.nearDistance();
        (void)e.middleDistance();
        (void)e.farDistance();
    });
}

void useConfigElements(StructureElement& element) {
    as<ConfigData>(element, [](ConfigData& e) {
        const int eye = e.eyeMode();
        // The mode has to lie between Right and NoEye whatever the template says, since the calls
        // below take it as it is.
        FUZZ_CHECK(eye >= Eyes::Right && eye <= Eyes::NoEye, "eye mode %d", eye);
        // Starts one below zero and ends on OrderCount itself, so positionOfEye also gets an order
        // number just outside each end of the count.
        for (int order = -1; order <= Eyes::OrderCount; ++order) (void)Eyes::positionOfEye(order, eye);
        (void)Eyes::eyeName(eye);
        sameAfterWrite(e, &ConfigData::eyeMode, &ConfigData::setEyeMode, "Augenmodus");
    });
    as<AkkomoConfigData>(element, [](AkkomoConfigData& e) {
        sameAfterWrite(e, &AkkomoConfigData::guiRange, &AkkomoConfigData::setGuiRange, "GuiRange");
    });
    as<AstigmatismConfigData>(element, [](AstigmatismConfigData& e) {
        sameAfterWrite(e, &AstigmatismConfigData::testOK, &AstigmatismConfigData::setTestOK, "TestOK");
        sameAfterWrite(e, &AstigmatismConfigData::testAngle, &AstigmatismConfigData::setTestAngle, "TestAngle");
    });
    as<DogConfigData>(element, [](DogConfigData& e) {
        sameAfterWrite(e, &DogConfigData::testOK, &DogConfigData::setTestOK, "TestOK");
    });
    as<DuochromeConfigData>(element, [](DuochromeConfigData& e) {
        sameAfterWrite(e, &DuochromeConfigData::testOK, &DuochromeConfigData::setTestOK, "TestOK");
    });
    as<FusionsConfigData>(element, [](FusionsConfigData& e) {
        sameAfterWrite(e, &FusionsConfigData::testOK, &FusionsConfigData::setTestOK, "TestOK");
    });
    as<PlateSetConfigData>(element, [](PlateSetConfigData& e) {
        sameAfterWrite(e, &PlateSetConfigData::isOk, &PlateSetConfigData::setOk, "Ok");
        sameAfterWrite(e, &PlateSetConfigData::isNok, &PlateSetConfigData::setNok, "Nok");
    });
    as<PeriLedConfigData>(element, [](PeriLedConfigData& e) {
        sameAfterWrite(e, &PeriLedConfigData::ok, &PeriLedConfigData::setOk, "Ok");
        const QList<int> states = e.ledStates();
        // The list must have LedCount entries even when the attribute is missing, short or too
        // long. The cast gives the size the type that %lld expects.
        FUZZ_CHECK(states.size() == PeriLedConfigData::LedCount, "%lld LED states",
                   static_cast<long long>(states.size()));
        e.setLedStates(states);
        FUZZ_CHECK(e.ledStates() == states, "LED states changed when written back");
    });
    as<RecoveryConfigData>(element, [](RecoveryConfigData& e) {
        sameAfterWrite(e, &RecoveryConfigData::testTime, &RecoveryConfigData::setTestTime, "TestTime");
        sameAfterWrite(e, &RecoveryConfigData::testAge, &RecoveryConfigData::setTestAge, "TestAge");
    });
}

void useChartElements(StructureElement& element) {
    as<PictureGroupsData>(element, [](PictureGroupsData& e) {
        sameAfterWrite(e, &PictureGroupsData::index, &PictureGroupsData::setIndex, "Index");
    });
    as<PictureGroupData>(element, [](PictureGroupData& e) {
        sameAfterWrite(e, &PictureGroupData::selectionCount, &PictureGroupData::setSelectionCount, "Auswahlmenge");
        sameAfterWrite(e, &PictureGroupData::index, &PictureGroupData::setIndex, "Index");
        sameAfterWrite(e, &PictureGroupData::isSorted, &PictureGroupData::setSorted, "Sortiert");
        sameAfterWrite(e, &PictureGroupData::isOk, &PictureGroupData::setOk, "Ok");
    });
    as<PictureData>(element, [](PictureData& e) {
        sameAfterWrite(e, &PictureData::id, &PictureData::setId, "Id");
        sameAfterWrite(e, &PictureData::isOk, &PictureData::setOk, "Ok");
        sameAfterWrite(e, &PictureData::isNok, &PictureData::setNok, "Nok");
        sameAfterWrite(e, &PictureData::isMarked, &PictureData::setMarked, "marked");
    });
    as<QuotasData>(element, [](QuotasData& e) {
        sameAfterWrite(e, &QuotasData::sLim, &QuotasData::setSLim, "SLim");
        sameAfterWrite(e, &QuotasData::vLim, &QuotasData::setVLim, "VLim");
        sameAfterWrite(e, &QuotasData::kLim, &QuotasData::setKLim, "KLim");
    });
    as<QuotaData>(element, [](QuotaData& e) {
        sameAfterWrite(e, &QuotaData::vis, &QuotaData::setVis, "Vis");
        sameAfterWrite(e, &QuotaData::kon, &QuotaData::setKon, "Kon");
        sameAfterWrite(e, &QuotaData::quo, &QuotaData::setQuo, "Quo");
    });
    as<SymbolData>(element, [](SymbolData& e) {
        // Both coordinates are read before setPos writes them together, so the check also notices
        // a swap or one coordinate spoiling the other.
        const int x = e.posX();
        const int y = e.posY();
        e.setPos(x, y);
        FUZZ_CHECK(e.posX() == x && e.posY() == y, "Pos changed when written back");
        sameAfterWrite(e, &SymbolData::typ, &SymbolData::setTyp, "Typ");
        sameAfterWrite(e, &SymbolData::var, &SymbolData::setVar, "Var");
        sameAfterWrite(e, &SymbolData::vis, &SymbolData::setVis, "Vis");
        sameAfterWrite(e, &SymbolData::deg, &SymbolData::setDeg, "Deg");
        sameAfterWrite(e, &SymbolData::kon, &SymbolData::setKon, "Kon");
        sameAfterWrite(e, &SymbolData::isOk, &SymbolData::setOk, "Ok");
        sameAfterWrite(e, &SymbolData::isNok, &SymbolData::setNok, "Nok");
    });
    as<LevelData>(element, [](LevelData& e) {
        sameAfterWrite(e, &LevelData::vis, &LevelData::setVis, "Vis");
        sameAfterWrite(e, &LevelData::isOk, &LevelData::setOk, "Ok");
    });
    as<HyperopiaStepsData>(element, [](HyperopiaStepsData& e) {
        sameAfterWrite(e, &HyperopiaStepsData::index, &HyperopiaStepsData::setIndex, "Index");
    });
    as<HyperopiaData>(element, [](HyperopiaData& e) {
        sameAfterWrite(e, &HyperopiaData::dpt, &HyperopiaData::setDpt, "Dpt");
        sameAfterWrite(e, &HyperopiaData::isBetter, &HyperopiaData::setBetter, "Besser");
        sameAfterWrite(e, &HyperopiaData::isWorse, &HyperopiaData::setWorse, "Schlechter");
    });
    as<PhoriaData>(element, [](PhoriaData& e) {
        sameAfterWrite(e, &PhoriaData::isExo, &PhoriaData::setExo, "Exo");
        sameAfterWrite(e, &PhoriaData::isEso, &PhoriaData::setEso, "Eso");
        sameAfterWrite(e, &PhoriaData::isHypo, &PhoriaData::setHypo, "Hypo");
        sameAfterWrite(e, &PhoriaData::isHyperi, &PhoriaData::setHyperi, "Hyperi");
        sameAfterWrite(e, &PhoriaData::isOrtho, &PhoriaData::setOrtho, "Ortho");
    });
    as<AnswerMarkData>(element, [](AnswerMarkData& e) {
        // Marks are written as results: only -1, 0 and 1 come back.
        const int mark = e.ok();
        e.setOk(mark);
        const int written = e.ok();
        // A mark other than 0 and 1 may come back as itself or as -1: a 5 read back as -1 passes.
        // A 0 or 1 that turns into -1 fails, as does any mark that turns into a different number
        // other than -1.
        FUZZ_CHECK(written == mark || (written == -1 && mark != 0 && mark != 1), "mark %d read back as %d", mark,
                   written);
    });
}

// Walks the tree below element, which stands at depth; the generic view of
// each element first, then its typed accessors.
void useTree(StructureElement& element, const QStringList& tags, int depth) {
    // The root counts as depth 1, so a tree of exactly MaxDepth levels passes. The check stands
    // before the recursion and so bounds it as well.
    FUZZ_CHECK(depth <= StructureParser::MaxDepth, "tree deeper than %d", StructureParser::MaxDepth);
    FUZZ_CHECK(tags.contains(element.tagName()), "element of an unregistered tag");
    (void)element.text();
    // Names and texts are read before the typed accessors run, because their setters write to this
    // element and could alter what the generic view shows.
    for (const QString& name : element.attributeNames()) {
        (void)element.attributeText(name);
    }
    (void)element.attributeText(QStringLiteral("NoSuchAttribute"));
    useSequenceElements(element);
    useConfigElements(element);
    useChartElements(element);
    // Asks for the places just before the first and just after the last child. For an element
    // without children the second is child(0), which must be null too.
    FUZZ_CHECK(element.child(-1) == nullptr && element.child(element.childCount()) == nullptr,
               "child outside the range");
    for (int i = 0; i < element.childCount(); ++i) {
        StructureElement* child = element.child(i);
        FUZZ_CHECK(child != nullptr, "null child %d", i);
        useTree(*child, tags, depth + 1);
    }
}

// The template read by way of a DOM document: the nesting scanned on the
// text, then the DOM, then the parser over it. The streaming reader must
// come to the very same result.
TemplateReader::Result referenceRead(const QByteArray& bytes) {
    TemplateReader::Result result;
    // The order of the checks decides which outcome wins when several apply: bytes that are both
    // too many and too deeply nested count as TooLarge, and text both too deep and malformed as
    // TooDeep.
    if (bytes.size() > TemplateReader::MaxBytes) {
        result.outcome = TemplateReader::Outcome::TooLarge;
        return result;
    }
    const QString text = TemplateText::decode(bytes);
    // Scanned on the text before any DOM exists, so that no document nested beyond the limit is
    // ever built.
    if (TemplateText::nestsDeeperThan(text, StructureParser::MaxDepth)) {
        result.outcome = TemplateReader::Outcome::TooDeep;
        return result;
    }
    QDomDocument document;
    // The message lands in result.error and is later compared with the reader's, so the reader
    // must word its errors just as QDomDocument does. The false turns namespace processing off.
    if (!document.setContent(text, false, &result.error)) {
        result.outcome = TemplateReader::Outcome::NotReadable;
        return result;
    }
    // Asked only after the DOM has accepted the text, so malformed text that also lacks a leading
    // element is NotReadable and not NoRoot.
    if (!TemplateText::startsWithElement(text)) {
        result.outcome = TemplateReader::Outcome::NoRoot;
        return result;
    }
    StructureParser parser;
    // parse hands over a raw pointer that result.root takes into its ownership. A null pointer
    // means the parser made no tree, which counts as NoRoot although the XML was well formed.
    result.root.reset(parser.parse(document));
    result.outcome = result.root ? TemplateReader::Outcome::Loaded : TemplateReader::Outcome::NoRoot;
    return result;
}

// Compares tag, text, attributes and children, then descends in step through both trees. It must
// see them before useTree runs, as that writes to the elements.
void sameTree(const StructureElement& read, const StructureElement& reference) {
    FUZZ_CHECK(read.tagName() == reference.tagName(), "element %s where the reference has %s",
               qPrintable(read.tagName()), qPrintable(reference.tagName()));
    FUZZ_CHECK(read.text() == reference.text(), "text of %s differs", qPrintable(read.tagName()));
    for (const QString& name : reference.attributeNames()) {
        const QString value = read.attributeText(name);
        const QString expected = reference.attributeText(name);
        FUZZ_CHECK(value == expected, "attribute %s of %s differs", qPrintable(name), qPrintable(read.tagName()));
    }
    // Equal counts are settled before the loop, which dereferences child(i) on both sides by the
    // reference's count.
    FUZZ_CHECK(read.childCount() == reference.childCount(), "%d children of %s where the reference has %d",
               read.childCount(), qPrintable(read.tagName()), reference.childCount());
    for (int i = 0; i < reference.childCount(); ++i) sameTree(*read.child(i), *reference.child(i));
}

}  // namespace

// Computes the facts about the text separately first, then reads the bytes and holds the result
// against the reference, those facts, the same bytes in a file and the bare parser. The walk that
// writes to the tree comes last.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the folder and the list of tags are made once per process and shared by every
    // run; each run writes its template under the same name.
    static const fuzz::TempDir dir;
    static const QStringList tags = StructureParser().registeredTags();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString text = TemplateText::decode(bytes);
    const bool startsWithElement = TemplateText::startsWithElement(text);
    const bool tooDeep = TemplateText::nestsDeeperThan(text, StructureParser::MaxDepth);
    (void)TemplateText::nestsDeeperThan(text, 0);
    // The DOM only of text within the depth limit, as the reader does.
    QDomDocument document;
    QString error;
    // For text that is too deep the DOM is never tried and wellFormed stays false. False therefore
    // means either malformed or too deep, which is why the NotReadable case below also asks for
    // !tooDeep.
    const bool wellFormed = !tooDeep && document.setContent(text, false, &error);

    TemplateReader::Result result = TemplateReader::read(bytes);
    {
        // The reference tree lives only within this block and is freed before the later steps.
        const TemplateReader::Result reference = referenceRead(bytes);
        FUZZ_CHECK(result.outcome == reference.outcome, "outcome %d where the reference has %d",
                   static_cast<int>(result.outcome), static_cast<int>(reference.outcome));
        FUZZ_CHECK(result.error == reference.error, "message \"%s\" where the reference has \"%s\"",
                   qPrintable(result.error), qPrintable(reference.error));
        FUZZ_CHECK((result.root != nullptr) == (reference.root != nullptr), "a tree only on one side");
        if (result.root && reference.root) sameTree(*result.root, *reference.root);
    }
    switch (result.outcome) {
    case TemplateReader::Outcome::Loaded:
        FUZZ_CHECK(result.root && wellFormed && startsWithElement && !tooDeep, "loaded a template it should refuse");
        break;
    case TemplateReader::Outcome::NotReadable:
        FUZZ_CHECK(!result.root && !wellFormed && !tooDeep, "refused a readable template as not readable");
        break;
    // NoRoot does not depend on startsWithElement here, since it also arises when the text does
    // start with an element but the parser builds nothing from it.
    case TemplateReader::Outcome::NoRoot: FUZZ_CHECK(!result.root && !tooDeep, "a tree without its outcome"); break;
    case TemplateReader::Outcome::TooDeep:
        FUZZ_CHECK(!result.root && tooDeep, "refused as too deep a template within the limit");
        break;
    case TemplateReader::Outcome::TooLarge:
        // Says nothing about depth, because the size is judged first and an oversized template may
        // be nested to any depth.
        FUZZ_CHECK(!result.root && bytes.size() > TemplateReader::MaxBytes, "refused as too large a small template");
        break;
    // This outcome can only concern a file, and read() was given bytes already in memory.
    case TemplateReader::Outcome::NotOpened: FUZZ_CHECK(false, "bytes in memory not opened"); break;
    }

    const std::string path = dir.write("template.vax", data, size);
    const TemplateReader::Result fromFile = TemplateReader::readFile(QString::fromStdString(path));
    // Comparing the outcome is enough here, as the tree from the same bytes has already been
    // checked against the reference.
    FUZZ_CHECK(fromFile.outcome == result.outcome, "the file reads otherwise than its bytes");

    if (wellFormed && !tooDeep) {
        // The parser straight from the document, as the reader uses it.
        StructureParser parser;
        const std::unique_ptr<StructureElement> parsed(parser.parse(document));
        // Without a leading element the reader reports NoRoot whatever the parser makes of the
        // document, so the two are comparable only when there is one.
        if (startsWithElement)
            FUZZ_CHECK((parsed != nullptr) == (result.root != nullptr), "parser and reader disagree");
    }

    if (result.root) {
        // Depth starts at 1 for the root, matching the limit check in useTree.
        useTree(*result.root, tags, 1);
        for (const QString& tag : tags) {
            // Tags that do not occur in this tree may give null; an element that is found must
            // carry the tag asked for.
            StructureElement* found = result.root->findElement(tag);
            FUZZ_CHECK(!found || found->tagName() == tag, "findElement gave another tag");
        }
    }
    return 0;
}
