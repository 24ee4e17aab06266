/*
 * Gives code that knows only a tag one way to make the matching element: it calls create() on a
 * DataElementBuilder and gets a StructureElement back. ElementBuilder supplies the single
 * implementation, and the classes derived from it only fix the element type. Builders hold no
 * state, so one of them can make many independent elements. No tag appears here: whoever registers
 * a builder must pair it with the tag() of the same element class.
 */
#pragma once

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <new>

// A builder creates one empty element of its class; the parser keeps one
// builder per registered tag.
class DataElementBuilder {
public:
    // Lets a builder be deleted through a pointer to this base.
    virtual ~DataElementBuilder() = default;
    // A new element owned by the caller; null when no memory can be had.
    virtual StructureElement* create() = 0;
};

// Element must derive from StructureElement and have a public default constructor, else create()
// does not compile. AnswerMarkData cannot be built for that reason, as its constructor is
// protected; its subclasses can.
template <typename Element>
class ElementBuilder : public DataElementBuilder {
public:
    // Null stands only for a failed allocation of the element itself; an exception thrown inside
    // its constructor still reaches the caller.
    StructureElement* create() override { return new (std::nothrow) Element; }
};

// Sequence and step elements.
class SequenceBuilder final : public ElementBuilder<SequenceData> {};
// Makes the outer "Einstellungen", while SettingBuilder makes one "Einstellung" entry. Swapping
// the two would still compile, since both return a StructureElement.
class SettingsBuilder final : public ElementBuilder<SettingsData> {};
class SettingBuilder final : public ElementBuilder<SettingData> {};
class TestStepBuilder final : public ElementBuilder<TestStepData> {};
class ExamBuilder final : public ElementBuilder<ExamConfigData> {};
class DeviceBuilder final : public ElementBuilder<DeviceData> {};
class DistanceBuilder final : public ElementBuilder<DistanceData> {};
class ExaminationBuilder final : public ElementBuilder<ExaminationData> {};
class IdentityBuilder final : public ElementBuilder<IdentityData> {};
class NotesBuilder final : public ElementBuilder<NotesData> {};

// Test configuration elements.
class AcuityBuilder final : public ElementBuilder<AcuityConfigData> {};
class AkkomoBuilder final : public ElementBuilder<AkkomoConfigData> {};
class AmslerBuilder final : public ElementBuilder<AmslerConfigData> {};
class AstigmatismBuilder final : public ElementBuilder<AstigmatismConfigData> {};
class ColorConfigBuilder final : public ElementBuilder<ColorConfigData> {};
class ContrastBuilder final : public ElementBuilder<ContrastConfigData> {};
class DogBuilder final : public ElementBuilder<DogConfigData> {};
class DuochroBuilder final : public ElementBuilder<DuochromeConfigData> {};
class FusionsBuilder final : public ElementBuilder<FusionsConfigData> {};
class GlareConfigBuilder final : public ElementBuilder<GlareConfigData> {};
class HyperopiaConfigBuilder final : public ElementBuilder<HyperopiaConfigData> {};
class IshiharaBuilder final : public ElementBuilder<IshiharaConfigData> {};
class PerimetrieBuilder final : public ElementBuilder<PeriConfigData> {};
class PeriMonoLBuilder final : public ElementBuilder<PeriMonoLConfigData> {};
class PeriMonoRBuilder final : public ElementBuilder<PeriMonoRConfigData> {};
class PhoriaConfigBuilder final : public ElementBuilder<PhoriaConfigData> {};
class PhoriaHorizontalBuilder final : public ElementBuilder<PhorieHorizontalConfigData> {};
class PhoriaHorizontalBuilderT2 final : public ElementBuilder<PhorieHorizontalConfigDataT2> {};
class PhoriaVertikalBuilder final : public ElementBuilder<PhorieVertikalConfigData> {};
class PhoriaVertikalBuilderT2 final : public ElementBuilder<PhorieVertikalConfigDataT2> {};
class RecoveryBuilder final : public ElementBuilder<RecoveryConfigData> {};
class StereopsisConfigDataBuilder final : public ElementBuilder<StereopsisConfigData> {};
class VelhagenBuilder final : public ElementBuilder<VelhagenConfigData> {};

// Chart and answer sub-elements.
class PictureGroupsBuilder final : public ElementBuilder<PictureGroupsData> {};
class PictureGroupBuilder final : public ElementBuilder<PictureGroupData> {};
class PictureBuilder final : public ElementBuilder<PictureData> {};
class QuotasBuilder final : public ElementBuilder<QuotasData> {};
class QuotaBuilder final : public ElementBuilder<QuotaData> {};
class LevelsBuilder final : public ElementBuilder<LevelsData> {};
class LevelBuilder final : public ElementBuilder<LevelData> {};
class SymbolsBuilder final : public ElementBuilder<SymbolsData> {};
class SymbolBuilder final : public ElementBuilder<SymbolData> {};
// Makes a single "Hyperopie" step; HyperopiaStepsBuilder makes the "HyperopieSchritte" element
// that holds the steps.
class HyperopiaBuilder final : public ElementBuilder<HyperopiaData> {};
class HyperopiaStepsBuilder final : public ElementBuilder<HyperopiaStepsData> {};
class PhoriaBuilder final : public ElementBuilder<PhoriaData> {};
// This and the next four build subclasses of AnswerMarkData that differ only in their tag. A new
// one has an empty "ok" text and so reads as -1, not as 0.
class ParallelBuilder final : public ElementBuilder<ParallelData> {};
class SpotBuilder final : public ElementBuilder<SpotData> {};
class SquareBuilder final : public ElementBuilder<SquareData> {};
class StereoUpperDataBuilder final : public ElementBuilder<StereoUpperData> {};
class StereoLowerDataBuilder final : public ElementBuilder<StereoLowerData> {};
