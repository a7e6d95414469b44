// The particle-effect document's objects: a loaded document links its system to the instance
// of its name and keeps one record per emitter through edits, additions, removals and moves;
// emitters and parameter sets write their properties through; curves are made, stored and
// named; the editor's relevance hints; the registered defaults and descriptions.
#include "game/effects/particle_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "hierarchy/hierarchy.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "scene/curve.h"
#include "core/path_utils.h"
#include "support/fake_data_files.h"
#include "support/game_kit.h"
#include "support/null_engine_core.h"

namespace Velto::Test {
namespace {

// A property view that only records the hints it is given.
class HintRecorder final : public cFieldPropertyBase {
public:
    HintRecorder(const CRttiClass& object, const std::shared_ptr<CClassField>& field,
                 std::map<std::string, bool>& hints, std::string key)
        : cFieldPropertyBase(object, field), hints_(hints), key_(std::move(key)) {}
    // The key enters the map only when a hint is given, so the map also shows which properties
    // were never touched. A repeated hint replaces the earlier one.
    void SetInactive(bool inactive) override { hints_[key_] = inactive; }

private:
    // The map belongs to the test and is shared by all recorders, so it has to outlive them.
    std::map<std::string, bool>& hints_;
    std::string key_;
};

// Loads particle documents and compares them with the effect instance they are linked to.
// Documents are built apart from the kit's own hierarchy and kept in a list for teardown, while
// one effect manager serves both the documents and the checks.
class ParticleDocumentTest : public GameKit {
protected:
    ParticleDocumentTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        GameKit::SetUp();
        // The documents must find the same manager that the tests query, otherwise edits would
        // land in an instance the tests never see.
        core.effectManager = manager_;
    }
    void TearDown() override {
        // The list keeps the documents alive until the fixture itself is destroyed, so their
        // objects are released here, while the kit is still up.
        for (const std::shared_ptr<CHierarchy>& document : documents_)
            document->Clear();
        GameKit::TearDown();
    }

    // A document of emitters with Max Particles 10, 20, ... loaded as the manager's fallback
    // would: built, written to its XML form and read back, which links it to "fx".
    std::shared_ptr<CHierarchy> LoadDocument(std::size_t emitters, const std::string& name = "fx") {
        const std::shared_ptr<CHierarchy> source = CreateHierarchy(true, false);
        const std::shared_ptr<CHierarchyObject> root = source->NewObject(name, "CParticleSystem", nullptr);
        for (std::size_t k = 0; k < emitters; ++k) {
            // The emitter and its parameter set share a name in the source too, so the names are
            // already in agreement when the document is read back.
            const std::string emitterName = "e" + std::to_string(k + 1);
            const std::shared_ptr<CHierarchyObject> emitter = source->NewObject(emitterName, "CEmitter2D", root);
            // The caps serve as identity marks: emitter e2 gets 20, so a list of caps tells later
            // which record stands where.
            emitter->FindProperty("Max Particles", "")->SetInt(static_cast<std::int32_t>(10 * (k + 1)));
            source->NewObject(emitterName, "CParticle2D", emitter);
        }
        const std::shared_ptr<IXMLNode> node = CreateXMLNode();
        source->SaveToXml(*node);
        // Everything the loaded document holds must come from the XML node, not from the source
        // objects.
        source->Clear();
        const std::shared_ptr<CHierarchy> document = CreateHierarchy(true, false);
        // The name is set before loading, because the link to the instance is made while the
        // document is read.
        document->SetName(name);
        EXPECT_TRUE(document->LoadFromXml(*node));
        // Keeps the document alive for the test even if the caller drops it, and lets teardown
        // clear it.
        documents_.push_back(document);
        return document;
    }

    // Asks with false, unlike the fallback test, which passes true where it wants the document to
    // be loaded.
    std::shared_ptr<CEffectInstance2D> Instance() { return manager_->GetEffect("fx", false); }

    // Reduces the records to their caps in record order, so that removals and swaps can be read
    // from a short list of numbers.
    std::vector<std::int32_t> Caps() {
        std::vector<std::int32_t> caps;
        for (const SEmitterData& record : Instance()->GetEmitters())
            caps.push_back(record.maxParticles);
        return caps;
    }

    // Child order and record order are meant to agree, so the same index serves for an emitter and
    // for its record.
    static std::shared_ptr<CHierarchyObject> Emitter(const std::shared_ptr<CHierarchy>& document, std::size_t index) {
        return document->GetRoot()->GetChild(index);
    }

    // The parameter set is the emitter's first child; the cast gives null if that child is of
    // another class.
    static std::shared_ptr<CParticle2D> Particle(const std::shared_ptr<CHierarchy>& document, std::size_t index) {
        return DynamicCast<CParticle2D>(Emitter(document, index)->GetChild(0));
    }

    std::shared_ptr<CEffectManager> manager_ = std::make_shared<CEffectManager>();
    std::vector<std::shared_ptr<CHierarchy>> documents_;
};

TEST_F(ParticleDocumentTest, ALoadedDocumentGivesTheInstanceOneRecordPerEmitterInChildOrder) {
    const std::shared_ptr<CHierarchy> document = LoadDocument(3);
    ASSERT_TRUE(CParticleSystem::From(document->GetRoot()));
    EXPECT_EQ(CParticleSystem::From(document->GetRoot())->GetInstance(), Instance());
    EXPECT_EQ(Caps(), (std::vector<std::int32_t>{10, 20, 30}));
    // Only a lower bound is checked, so extra revisions raised during loading do no harm.
    EXPECT_GE(Instance()->GetRevision(), 4);
    // The parameter sets bear their emitters' names and stay out of the editor's tree.
    EXPECT_EQ(Particle(document, 1)->GetName(), "e2");
    EXPECT_TRUE(Particle(document, 1)->IsHidden());
}

TEST_F(ParticleDocumentTest, TheManagersFallbackFillsTheInstanceItAskedFor) {
    // The engine core names a loaded document after its file's bare name, without the folder.
    manager_->SetFileSource(std::make_shared<FakeDataFiles>());
    core.loadEffectDocument = [this](const std::string& fileName) {
        // For "fx/blaze.kyve_effect" the document is named "blaze". A link made by that name alone
        // would miss the instance being filled, which was asked for under the full path.
        const std::shared_ptr<CHierarchy> document = LoadDocument(3, GetFileBaseName(fileName));
        return std::static_pointer_cast<IHierarchy>(document);
    };
    const std::shared_ptr<CEffectInstance2D> instance = manager_->GetEffect("fx/blaze.kyve_effect", true);
    ASSERT_TRUE(instance);
    EXPECT_EQ(core.effectDocumentsAsked, (std::vector<std::string>{"fx/blaze.kyve_effect"}));
    ASSERT_EQ(instance->GetEmitters().size(), 3u);
    EXPECT_EQ(instance->GetEmitters()[2].maxParticles, 30);
    // A second instance here would mean that the document had filled one called "blaze" instead of
    // the one requested.
    EXPECT_EQ(manager_->GetEffectCount(), 1u) << "no instance of the bare name";
    // The manager dropped the document; a later load by name finds no instance handed to it.
    EXPECT_FALSE(manager_->TakePendingInstance());
    // The records belong to the instance, so they remain after the document that filled them is
    // gone.
    EXPECT_EQ(instance->GetEmitters().size(), 3u);
}

TEST_F(ParticleDocumentTest, PropertyEditsWriteTheRecordAndRaiseTheRevisionByOne) {
    const std::shared_ptr<CHierarchy> document = LoadDocument(3);
    const std::shared_ptr<CEffectInstance2D> instance = Instance();
    // The edit and its check are stored as functions so that the loop can read the revision just
    // before each edit runs.
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<bool()> written;
    };
    // The middle emitter is edited, so a write to either neighbour's record would show in the
    // final checks.
    const std::shared_ptr<CHierarchyObject> emitter = Emitter(document, 1);
    const std::shared_ptr<CParticle2D> particle = Particle(document, 1);
    const std::shared_ptr<CHierarchyObject> root = document->GetRoot();
    // Fetches the record anew on each call and returns a copy, so every check sees the state after
    // the edit and holds no reference into the list.
    const auto record = [&] { return instance->GetEmitters()[1]; };
    // The first argument of FindProperty is the name and the second the group. Emitter and
    // parameter-set edits go to the same record, while the three edits on the root go to the
    // instance itself.
    const Case cases[] = {
        {"Max Particles", [&] { emitter->FindProperty("Max Particles", "")->SetInt(77); },
         [&] { return record().maxParticles == 77; }},
        {"Initial Speed group", [&] { emitter->FindProperty("Max", "Initial Speed")->SetFloat(9.0f); },
         [&] { return record().initialSpeed.max == 9.0f && record().initialSpeed.value == 1.0f; }},
        {"Field Size", [&] { emitter->FindProperty("Field Size", "")->SetVec2(vec2{3.0f, 4.0f}); },
         [&] { return record().fieldSize.y == 4.0f; }},
        {"Size group", [&] { particle->FindProperty("Min", "Size")->SetVec2(vec2{2.0f, 5.0f}); },
         [&] { return record().size.min.y == 5.0f; }},
        {"Per Axis", [&] { particle->FindProperty("Per Axis", "Dump Force")->SetBool(false); },
         [&] { return !record().perAxis; }},
        {"Life Time group", [&] { particle->FindProperty("Use Random", "Life Time")->SetBool(true); },
         [&] { return record().lifeTime.useRandom; }},
        {"GenMap size", [&] { root->FindProperty("Particles GenMap size", "")->SetVec2(vec2{8.0f, 6.0f}); },
         [&] { return instance->GetGenMapSize().x == 8.0f; }},
        {"GenMap", [&] { root->FindProperty("Particles GenMap", "")->SetString("map.png"); },
         [&] { return instance->GetGenMapName() == "map.png"; }},
        {"Offset Start Time", [&] { root->FindProperty("Offset Start Time", "")->SetFloat(0.75f); },
         [&] { return instance->GetStartOffset() == 0.75f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t before = instance->GetRevision();
        c.edit();
        EXPECT_TRUE(c.written());
        // Exactly one step per edit: none would leave users of the instance unaware of the change,
        // and two would mean that it was written twice.
        EXPECT_EQ(instance->GetRevision(), before + 1);
    }
    // The other records are left alone.
    EXPECT_EQ(instance->GetEmitters()[0].maxParticles, 10);
    EXPECT_EQ(instance->GetEmitters()[2].maxParticles, 30);
}

TEST_F(ParticleDocumentTest, RemovingAddingAndMovingEmittersKeepTheRecordsInStep) {
    const std::shared_ptr<CHierarchy> document = LoadDocument(3);
    // Removing the middle emitter tells a removal by position from one that merely drops the last
    // record, which would leave 10, 20.
    document->DeleteObject(Emitter(document, 1));
    EXPECT_EQ(Caps(), (std::vector<std::int32_t>{10, 30}));

    // A new emitter gets a default record and takes its values from it.
    const std::int32_t before = Instance()->GetRevision();
    const std::shared_ptr<CHierarchyObject> added = document->NewObject("e4", "CEmitter2D", document->GetRoot());
    ASSERT_TRUE(added);
    // The new record goes to the end with the default cap of 100, in line with the emitter's place
    // as the last child.
    EXPECT_EQ(Caps(), (std::vector<std::int32_t>{10, 30, 100}));
    EXPECT_EQ(Instance()->GetRevision(), before + 1);
    const std::shared_ptr<CHierarchyObject> particle = document->NewObject("p", "CParticle2D", added);
    // The name "p" given at creation is replaced by that of the emitter.
    EXPECT_EQ(particle->GetName(), "e4");
    // Gives the new record a mark of its own, so the moves below can be followed.
    added->FindProperty("Max Particles", "")->SetInt(40);
    EXPECT_EQ(Caps(), (std::vector<std::int32_t>{10, 30, 40}));

    // The last emitter one place towards the front swaps the last two records.
    ASSERT_TRUE(added->MoveBackward());
    EXPECT_EQ(Caps(), (std::vector<std::int32_t>{10, 40, 30}));
    // The first one place towards the end swaps the first two.
    ASSERT_TRUE(Emitter(document, 0)->MoveForward());
    EXPECT_EQ(Caps(), (std::vector<std::int32_t>{40, 10, 30}));
    // A move that cannot happen changes nothing.
    const std::int32_t settled = Instance()->GetRevision();
    EXPECT_FALSE(Emitter(document, 0)->MoveBackward());
    EXPECT_EQ(Instance()->GetRevision(), settled);
}

TEST_F(ParticleDocumentTest, TearingTheDocumentDownLeavesTheRecords) {
    const std::shared_ptr<CHierarchy> document = LoadDocument(3);
    // Clearing a whole document differs from deleting one emitter: the records must survive, and
    // the revision must not move either.
    const std::int32_t revision = Instance()->GetRevision();
    document->Clear();
    EXPECT_EQ(Caps(), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(Instance()->GetRevision(), revision);
}

TEST_F(ParticleDocumentTest, RenamingAnEmitterRenamesItsParameterSet) {
    const std::shared_ptr<CHierarchy> document = LoadDocument(2);
    // The parameter set has to follow its emitter's name on every successful rename, not only when
    // it is created.
    ASSERT_TRUE(Emitter(document, 0)->Rename("comet"));
    EXPECT_EQ(Particle(document, 0)->GetName(), "comet");
    // A name a sibling holds is refused, and the parameter set keeps its name.
    EXPECT_FALSE(Emitter(document, 0)->Rename("e2"));
    EXPECT_EQ(Particle(document, 0)->GetName(), "comet");
}

TEST_F(ParticleDocumentTest, EnsureCurvesFillsEveryEmptySlotOnceWithACurveOfOne) {
    const std::shared_ptr<CHierarchy> document = LoadDocument(1);
    const std::shared_ptr<CParticle2D> particle = Particle(document, 0);
    // Life Time is the one parameter group without curves, so it is absent from the names below.
    ASSERT_EQ(particle->GetCurveParamCount(), 5);
    std::vector<std::string> names;
    for (std::int32_t k = 0; k < particle->GetCurveParamCount(); ++k)
        names.push_back(particle->GetCurveParamName(k));
    EXPECT_EQ(names, (std::vector<std::string>{"Color", "Size", "Rotation Speed", "Gravity", "Dump Force"}));

    particle->EnsureCurves();
    std::vector<std::shared_ptr<ICurve>> made;
    for (const std::string& name : names) {
        // Curves are gathered group by group in the order of the names, which fixes their indices:
        // Color holds 0 to 3, Size 4 and 5, and Dump Force the last two, 9 and 10.
        for (const std::shared_ptr<ICurve>& curve : particle->GetCurves(name)) {
            ASSERT_TRUE(curve) << name;
            // Times outside 0 to 1 are sampled too, since the curve must stay at 1 beyond its
            // ends.
            for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f})
                EXPECT_FLOAT_EQ(curve->Evaluate(t), 1.0f) << name;
            made.push_back(curve);
        }
    }
    EXPECT_EQ(made.size(), 11u);
    const SEmitterData& record = Instance()->GetEmitters()[0];
    // The pointers are compared, not the values: the record must hold the very curves that the
    // parameter set returns.
    EXPECT_EQ(record.color.curves[3], made[3]);
    EXPECT_EQ(record.dumpForce.curves[1], made[10]);

    particle->EnsureCurves();
    std::vector<std::shared_ptr<ICurve>> again;
    for (const std::string& name : names) {
        for (const std::shared_ptr<ICurve>& curve : particle->GetCurves(name))
            again.push_back(curve);
    }
    // Equal pointers show that filled slots are left alone, so a second call cannot discard curves
    // the user has edited.
    EXPECT_EQ(again, made) << "a second call makes none";
    EXPECT_TRUE(particle->GetCurves("Life Time").empty());
}

TEST_F(ParticleDocumentTest, SetCurvesStoresEmptySlotsForAShortList) {
    const std::shared_ptr<CHierarchy> document = LoadDocument(1);
    const std::shared_ptr<CParticle2D> particle = Particle(document, 0);
    // All four colour slots are filled first, so the empty ones found afterwards must come from
    // the short list and not from a fresh record.
    particle->EnsureCurves();
    const std::shared_ptr<ICurve> red = std::make_shared<CCatmulRomSpline>("", "");
    particle->SetCurves("Color", {red});
    const std::vector<std::shared_ptr<ICurve>> colour = particle->GetCurves("Color");
    // The slot count of the group stays fixed at 4: a list of one curve fills slot 0 and empties
    // the other three.
    ASSERT_EQ(colour.size(), 4u);
    EXPECT_EQ(colour[0], red);
    EXPECT_FALSE(colour[1]);
    EXPECT_FALSE(colour[3]);
    // An unknown group stores nothing; the emitter has no curve groups at all.
    particle->SetCurves("Life Time", {red, red});
    EXPECT_EQ(particle->GetCurves("Size").size(), 2u);
    EXPECT_TRUE(particle->GetCurves("Size")[0]);
    const std::shared_ptr<CEmitter2D> emitter = DynamicCast<CEmitter2D>(Emitter(document, 0));
    EXPECT_EQ(emitter->GetCurveParamCount(), 0);
    EXPECT_TRUE(emitter->GetCurves("Color").empty());
}

TEST_F(ParticleDocumentTest, UpdatePropertyStatesSetsTheRelevanceHints) {
    const std::shared_ptr<CHierarchy> document = LoadDocument(1);
    const std::shared_ptr<CEmitter2D> emitter = DynamicCast<CEmitter2D>(Emitter(document, 0));
    std::map<std::string, bool> hints;
    // Builds the lookup that UpdatePropertyStates calls. It takes the group before the name, the
    // reverse of FindProperty, and wraps the real field in a recorder. Keys read "group.name", so
    // a property without a group starts with a dot. The object is held by reference and must
    // outlive the lookup.
    const auto views = [&](const CRttiClass& object) {
        return [&hints, &object](const std::string& group, const std::string& name) -> std::shared_ptr<IProperty> {
            const std::shared_ptr<IProperty> real = object.FindProperty(name, group);
            return real ? std::make_shared<HintRecorder>(object, real->GetField(), hints, group + "." + name) : nullptr;
        };
    };
    // (key, inactive) for Shape 0, then for Shape 4 with type 2.
    emitter->UpdatePropertyStates(views(*emitter));
    EXPECT_EQ(hints["Initial Speed.Value"], false);
    EXPECT_EQ(hints["Initial Speed.Min"], true);
    EXPECT_EQ(hints["Initial Speed.Proportional Random"], true);
    EXPECT_EQ(hints[".Initial Direction Type"], true);
    for (const char* name : {"Value", "Min", "Max", "Use Random", "Proportional Random"})
        EXPECT_EQ(hints[std::string("Initial Direction.") + name], true) << name;

    emitter->FindProperty("Shape", "")->SetUInt(4);
    // Cleared before each new round, so hints from the previous state cannot satisfy the checks.
    hints.clear();
    emitter->UpdatePropertyStates(views(*emitter));
    EXPECT_EQ(hints[".Initial Direction Type"], false);
    EXPECT_EQ(hints["Initial Direction.Value"], true) << "type 0 keeps the direction group out";

    emitter->FindProperty("Initial Direction Type", "")->SetUInt(2);
    emitter->FindProperty("Use Random", "Initial Speed")->SetBool(true);
    hints.clear();
    emitter->UpdatePropertyStates(views(*emitter));
    // With type 2 the direction group counts, but its own Use Random is still off, so Value is
    // active and Min is not. Initial Speed, now random, shows the opposite.
    EXPECT_EQ(hints["Initial Direction.Value"], false);
    EXPECT_EQ(hints["Initial Direction.Min"], true);
    EXPECT_EQ(hints["Initial Direction.Use Random"], false);
    EXPECT_EQ(hints["Initial Direction.Proportional Random"], true);
    EXPECT_EQ(hints["Initial Speed.Value"], true);
    EXPECT_EQ(hints["Initial Speed.Max"], false);

    // Parameter sets: Proportional Random follows Min for groups of several components.
    const std::shared_ptr<CParticle2D> particle = Particle(document, 0);
    // Only Size is made random; the other groups keep their fixed values and so show the inactive
    // side of the same rule.
    particle->FindProperty("Use Random", "Size")->SetBool(true);
    hints.clear();
    particle->UpdatePropertyStates(views(*particle));
    EXPECT_EQ(hints["Size.Value"], true);
    EXPECT_EQ(hints["Size.Min"], false);
    EXPECT_EQ(hints["Size.Proportional Random"], false);
    EXPECT_EQ(hints["Color.Proportional Random"], true);
    EXPECT_EQ(hints["Life Time.Proportional Random"], true);
    EXPECT_EQ(hints["Rotation Speed.Min"], true);
    // Checked with count, because reading through the index operator would insert the key and
    // change the total below.
    EXPECT_EQ(hints.count("Size.Use Curve"), 0u);
    EXPECT_EQ(hints.count("Dump Force.Per Axis"), 0u);
    // Pins the total, so a hint given to any further property of the parameter set is noticed
    // here.
    EXPECT_EQ(hints.size(), 24u);
}

TEST_F(ParticleDocumentTest, FreshObjectsHoldTheDefaultsAndTheRegisteredTexts) {
    const std::shared_ptr<CHierarchy> document = CreateHierarchy(true, false);
    documents_.push_back(document);
    // With a null parent the emitter becomes the root itself. There is no particle system above
    // it, so neither object is linked to an instance.
    const std::shared_ptr<CHierarchyObject> emitter = document->NewObject("e", "CEmitter2D", nullptr);
    const std::shared_ptr<CHierarchyObject> particle = document->NewObject("p", "CParticle2D", emitter);
    ASSERT_TRUE(emitter && particle);
    struct Case {
        const CHierarchyObject* object;
        const char* group;
        const char* name;
        const char* text;
        const char* description;
    };
    // Texts are compared in their stored form: vector components are joined by colons and booleans
    // appear as 1 or 0. Descriptions must match to the last character, including whether a closing
    // full stop is present, which differs between properties.
    const Case cases[] = {
        {emitter.get(), "", "Max Particles", "100", "Maksymalna ilosc czasteczek"},
        {emitter.get(), "", "Emit On Edge", "1", "Tworzenie czasteczek tylko na krawedzie obszaru"},
        {emitter.get(), "", "Alpha Blend Mode", "1", "Tryb blendingu"},
        {emitter.get(), "", "Field Size", "20:20", "Rozmiar pola emitera"},
        {emitter.get(), "", "Particle Frequency", "10", "Ilosc czasteczek na sekunde"},
        {emitter.get(), "", "Duration", "1", "Czas trwania"},
        {emitter.get(), "Initial Speed", "Value", "1", "Fixed value of the effect parameter"},
        {emitter.get(), "Initial Direction", "Value", "0", "Fixed value of the effect parameter."},
        {particle.get(), "Color", "Value", "1:1:1:1", "Fixed value of the effect parameter."},
        {particle.get(), "Size", "Max", "10:10", "Upper bound of the random value."},
        {particle.get(), "Gravity", "Value", "0:0", "Fixed value of the effect parameter."},
        {particle.get(), "Dump Force", "Per Axis", "1", "Define damping force separately for every axis."},
        {particle.get(), "Rotation Speed", "Use Curve", "0",
         "Use curves to determine the value for each particle over time."},
        {particle.get(), "Life Time", "Value", "1", "Fixed value of the effect parameter"},
        {particle.get(), "Life Time", "Min", "1", "Lower bound of the random value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "." + c.name);
        const std::shared_ptr<IProperty> property = c.object->FindProperty(c.name, c.group);
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetText(), c.text);
        EXPECT_EQ(property->GetDescription(), c.description);
    }
    EXPECT_EQ(particle->GetName(), "e") << "named after its emitter";
    // Adding or removing a registered field of one of these classes means changing its count here.
    EXPECT_EQ(ClassInfoOf<CParticle2D>()->GetOwnFieldCount(), 36u);
    EXPECT_EQ(ClassInfoOf<CEmitter2D>()->GetOwnFieldCount(), 24u);
    EXPECT_EQ(ClassInfoOf<CParticleSystem>()->GetOwnFieldCount(), 3u);

    const std::shared_ptr<IProperty> rotation = emitter->FindProperty("Rotation", "");
    EXPECT_TRUE(rotation->HasFlags(kFieldFlagAngle));
    EXPECT_EQ(rotation->GetPrecision(), 2);
    // Rotation and Initial Direction are both angles but step differently: 0.01 here and 1 for the
    // direction checked below.
    EXPECT_FLOAT_EQ(rotation->GetStep(), 0.01f);
    const std::shared_ptr<IProperty> texture = emitter->FindProperty("Texture", "");
    EXPECT_TRUE(texture->IsStringWithFlag4());
    EXPECT_EQ(texture->GetSecondText(), kImageFileFilter);
    EXPECT_TRUE(emitter->FindProperty("Shape", "")->HasFlags(kFieldFlag40));
    EXPECT_EQ(emitter->FindProperty("Position", "")->GetPrecision(), 0);
    const std::shared_ptr<IProperty> direction = emitter->FindProperty("Min", "Initial Direction");
    EXPECT_TRUE(direction->HasFlags(kFieldFlagAngle));
    EXPECT_FLOAT_EQ(direction->GetStep(), 1.0f);

    // Unlinked objects find no record: edits change only the object.
    EXPECT_EQ(DynamicCast<CEmitter2D>(emitter)->GetData(), nullptr);
    emitter->FindProperty("Max Particles", "")->SetInt(5);
    EXPECT_EQ(emitter->FindProperty("Max Particles", "")->GetIntValue(), 5);
    // Without a record the curve list is empty, whereas a linked set returns four slots for Color
    // even when some hold no curve.
    EXPECT_TRUE(DynamicCast<CParticle2D>(particle)->GetCurves("Color").empty());
}

} // namespace
} // namespace Velto::Test
