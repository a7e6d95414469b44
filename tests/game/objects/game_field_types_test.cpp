// The field types of the game classes: integer-vector fields in their "|" text form and
// their binary form, their element insertion and moves, reference fields' empty default,
// and the delegates the inventory keeps its callbacks in.
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/function_type.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"
#include "reflection/typed_field.h"
#include "reflection/value.h"
#include "reflection/variant.h"
#include "support/game_kit.h"
#include "widgets/widget.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Ints = std::vector<std::int32_t>;

// An object with one field of each kind, and a float answer to bind a delegate to.
class CFieldTypesHolder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The fields are reached by their offset from the object's address, so the pointer handed to a
    // field must be that of a CFieldTypesHolder. Tests find fields and the function by the names
    // given here.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CFieldTypesHolder;
        classInfo->AddField(CreateIntVectorField("", "Numbers", VELTO_FIELD_OFFSET(C, numbers)));
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Target", VELTO_FIELD_OFFSET(C, target)));
        classInfo->AddField(CreateReferenceVectorField<CWidget>("", "Widgets", VELTO_FIELD_OFFSET(C, widgets)));
        // Registered under the name that BindFunction looks up in the Delegates test.
        classInfo->AddFunction(MakeFunctionDef("GetReach", &C::GetReach));
        return true;
    }

    float GetReach() { return reach; }

    Ints numbers;
    reference_ptr<CHierarchyObject> target;
    std::vector<reference_ptr<CWidget>> widgets;
    // A plain member without a registered field; the Delegates test changes it directly to see
    // whether a bound call reads the live object.
    float reach = 2.5f;
};

VELTO_RTTI_CLASS(CFieldTypesHolder, CHierarchyObject, "CTestFieldTypesHolder", 0);

class GameFieldTypesTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        holder = Make<CFieldTypesHolder>("Holder");
        ASSERT_TRUE(holder);
        // The field describes the class and not one object, so this single pointer serves holder
        // and the copies the tests make; each call names the object to work on.
        numbers = CFieldTypesHolder::StaticClassInfo()->FindOwnField("Numbers");
        ASSERT_TRUE(numbers);
    }

    std::shared_ptr<CFieldTypesHolder> holder;
    std::shared_ptr<CClassField> numbers;
};

// Empty parts are skipped, so "|1||2|" gives two numbers. A part is read up to its first character
// that is not a digit: "12x" gives 12, "+4" gives 4, and "a", with no digits at all, gives 0 and
// still counts as an element. Empty text is accepted and leaves an empty vector.
TEST_F(GameFieldTypesTest, IntegerVectorTextForm) {
    const struct {
        const char* text;
        Ints values;
    } cases[] = {
        {"1|2|3", {1, 2, 3}}, {"|1||2|", {1, 2}},  {"a|5", {0, 5}},
        {"-3|+4", {-3, 4}},   {"", {}},            {"12x|7", {12, 7}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        // The vector is cleared first.
        holder->numbers = {9, 9, 9, 9};
        ASSERT_TRUE(numbers->SetFromString(holder.get(), row.text, 0));
        EXPECT_EQ(holder->numbers, row.values);
        // A detached value reads the same text.
        CVectorValue<std::int32_t> value(Ints{9});
        // The value starts with one element, so a reading that appended would show up here as well
        // as on the field.
        ASSERT_TRUE(value.FromString(row.text, 0));
        EXPECT_EQ(value.Get(), row.values);
    }
    // Writing puts the separator between elements only, with none at either end, and keeps the
    // zero.
    holder->numbers = {-3, 0, 12};
    std::string text;
    ASSERT_TRUE(numbers->ToString(holder.get(), text));
    EXPECT_EQ(text, "-3|0|12");
}

TEST_F(GameFieldTypesTest, IntegerVectorBinaryForm) {
    holder->numbers = {1, -2, 0x01020304};
    CMemoryStreamWriter writer;
    // Four bytes for the count and four for each of the three integers: 4 + 3 * 4 = 16.
    EXPECT_EQ(numbers->WriteBinary(holder.get(), writer), 16u);
    // The count 3 comes first. -2 is stored in two's complement as FE FF FF FF, and 0x01020304 has
    // a different value in each byte, so a wrong byte order cannot pass unnoticed.
    const std::vector<std::uint8_t> expected = {3, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1};
    EXPECT_EQ(writer.GetBytes(), expected) << "the count, then the integers, little-endian";

    const auto copy = Make<CFieldTypesHolder>("Copy");
    CMemoryStreamReader reader(writer.GetBytes());
    // The result is the number of bytes consumed and must match what was written, or whatever
    // follows in a stream would be read from the wrong place.
    EXPECT_EQ(numbers->ReadBinary(copy.get(), reader), 16u);
    EXPECT_EQ(copy->numbers, holder->numbers);

    // A count the rest cannot hold: the vector keeps what it had.
    const std::vector<std::uint8_t> truncated(expected.begin(), expected.end() - 4);
    // Twelve bytes remain: the count still says 3, but the 8 bytes after it hold two integers. The
    // old content {5} must survive whole, with no partly read vector in its place.
    copy->numbers = {5};
    CMemoryStreamReader shortReader(truncated);
    numbers->ReadBinary(copy.get(), shortReader);
    EXPECT_EQ(copy->numbers, (Ints{5}));

    // One element appended from a stream.
    const std::vector<std::uint8_t> one = {7, 0, 0, 0};
    CMemoryStreamReader elementReader(one);
    // An element has no count in front, so four bytes are consumed and the 7 joins the 5 left from
    // the failed reading.
    EXPECT_EQ(numbers->ReadElement(copy.get(), elementReader), 4u);
    EXPECT_EQ(copy->numbers, (Ints{5, 7}));
}

// An index may equal the size for insertion, which then appends, but not for moves. Moving forward
// swaps an element with the one after it, moving backward with the one before: from {1, 2, 3},
// forward at 0 gives {2, 1, 3} and backward at 2 gives {1, 3, 2}. A refused operation returns
// false and changes nothing.
TEST_F(GameFieldTypesTest, IntegerVectorInsertionAndMoves) {
    enum Operation { Insert, Forward, Backward };
    const struct {
        const char* name;
        Operation operation;
        std::size_t index;
        bool accepted;
        Ints after;
    } cases[] = {
        {"insert in the middle", Insert, 1, true, {1, 9, 2, 3}},
        {"insert at the front", Insert, 0, true, {9, 1, 2, 3}},
        {"insert at the end appends", Insert, 3, true, {1, 2, 3, 9}},
        {"insert past the end", Insert, 4, false, {1, 2, 3}},
        {"forward from the front", Forward, 0, true, {2, 1, 3}},
        {"forward from the last", Forward, 2, false, {1, 2, 3}},
        {"forward past the end", Forward, 3, false, {1, 2, 3}},
        {"backward from the last", Backward, 2, true, {1, 3, 2}},
        {"backward from the front", Backward, 0, false, {1, 2, 3}},
        {"backward past the end", Backward, 3, false, {1, 2, 3}},
    };
    // Every row runs on the registered field and on a detached value, which must agree in both
    // answer and content.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Both sides are refilled for each row, as an accepted operation leaves a changed vector
        // behind.
        holder->numbers = {1, 2, 3};
        CVectorValue<std::int32_t> value(Ints{1, 2, 3});
        bool onField = false;
        bool onValue = false;
        switch (row.operation) {
        case Insert:
            onField = numbers->InsertFromString(holder.get(), row.index, "9");
            onValue = value.InsertFromString(row.index, "9");
            break;
        case Forward:
            onField = numbers->MoveElementForward(holder.get(), row.index);
            onValue = value.MoveElementForward(row.index);
            break;
        case Backward:
            onField = numbers->MoveElementBackward(holder.get(), row.index);
            onValue = value.MoveElementBackward(row.index);
            break;
        }
        EXPECT_EQ(onField, row.accepted);
        EXPECT_EQ(onValue, row.accepted);
        EXPECT_EQ(holder->numbers, row.after);
        EXPECT_EQ(value.Get(), row.after);
        EXPECT_EQ(numbers->GetCount(holder.get()), row.after.size());
    }
    // A copy of a detached value is its own.
    CVectorValue<std::int32_t> original(Ints{4, 5});
    // Clone returns a base pointer; the static cast is valid because a clone has the type of its
    // original.
    const auto copy = std::static_pointer_cast<CVectorValue<std::int32_t>>(original.Clone());
    // The original grows to {4, 5, 6}; if the clone shared its storage, the 6 would appear in the
    // copy too.
    original.AppendFromString("6");
    EXPECT_EQ(copy->Get(), (Ints{4, 5}));
}

TEST_F(GameFieldTypesTest, ReferenceFieldsDefaultToTheEmptyReference) {
    const auto field = CFieldTypesHolder::StaticClassInfo()->FindOwnField("Target");
    ASSERT_TRUE(field);
    // A new holder sets no target, and its empty reference has to count as the default: GUID
    // empty, Lock returning null.
    EXPECT_TRUE(field->IsDefault(holder.get()));
    EXPECT_EQ(holder->target.GetGuid(), KYVE_GUID{});
    EXPECT_FALSE(holder->target.Lock());
    // The dynamic cast gives null for a value of another type, so the assertion that follows
    // checks the type as well as the creation.
    const auto value = std::dynamic_pointer_cast<CSimpleValue<reference_ptr<CHierarchyObject>>>(field->CreateValue());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Get().GetGuid(), KYVE_GUID{});

    // Set from a variant of another holder's field, it takes the GUID and resolves.
    const auto other = Make<CFieldTypesHolder>("Other");
    // A reference built from an object takes on its GUID. The variant below reads this field and
    // carries that GUID over to third, whose Lock then finds the same object.
    other->target = reference_ptr<CHierarchyObject>(holder);
    const std::unique_ptr<IVariant> variant = field->CreateVariant(other.get());
    ASSERT_TRUE(variant);
    const auto third = Make<CFieldTypesHolder>("Third");
    EXPECT_TRUE(field->SetFromVariant(third.get(), *variant, 0));
    EXPECT_EQ(third->target.GetGuid(), holder->GetGuid());
    EXPECT_EQ(third->target.Lock(), holder);
    EXPECT_FALSE(field->IsDefault(third.get()));
    // A variant that holds no reference is refused.
    const std::int32_t number = 7;
    // The types are compared before anything is taken over: an integer is not read as a reference,
    // and the call answers false.
    EXPECT_FALSE(field->SetFromVariant(third.get(), CVariantImpl<std::int32_t>(&number), 0));

    const auto widgets = CFieldTypesHolder::StaticClassInfo()->FindOwnField("Widgets");
    ASSERT_TRUE(widgets);
    // A vector of references is at its default while it is empty.
    EXPECT_TRUE(widgets->IsVector());
    EXPECT_TRUE(widgets->IsDefault(holder.get()));
}

TEST_F(GameFieldTypesTest, Delegates) {
    // The call takes a pointer in front that is not part of the signature; the record of float()
    // at the end of this test counts no arguments. Unbound, the delegate returns the zero of its
    // result type, so a caller that must tell "unbound" from a real 0 has to ask IsValid.
    Function<float()> reach;
    EXPECT_FALSE(reach.IsValid());
    EXPECT_EQ(reach(nullptr), 0.0f) << "an empty delegate calls nothing";
    // The function is found by its registered name on this object, and its signature is the
    // delegate's own.
    ASSERT_TRUE(holder->BindFunction("GetReach", reach));
    EXPECT_TRUE(reach.IsValid());
    EXPECT_EQ(reach(nullptr), 2.5f);
    // Changed after binding: the next call must return the new value, which shows that the
    // delegate calls the object each time and keeps no earlier result.
    holder->reach = -1.0f;
    EXPECT_EQ(reach(nullptr), -1.0f);
    reach.Reset();
    EXPECT_FALSE(reach.IsValid());
    EXPECT_EQ(reach(nullptr), 0.0f);

    // The grab widget's drop callback: built once, two arguments.
    using DropCallback = Function<void(SDragGestureEventInfo*, std::shared_ptr<CWidget>)>;
    const std::shared_ptr<CFunctionType>& type = DropCallback::StaticFunctionType();
    ASSERT_TRUE(type);
    // Compares pointers, so the static function and a fresh delegate must hand out the very same
    // type object, not merely an equal one.
    EXPECT_EQ(type, DropCallback().GetFunctionType());
    const FunctionSignatureRecord& record = type->GetRecord();
    EXPECT_EQ(record.argumentCount, 2u);
    // The unused argument records stay empty: they stand for no type.
    for (int index = 2; index < kMaxFunctionArguments; ++index)
        EXPECT_EQ(record.arguments[index], FunctionSignatureRecord::Pair{}) << index;
    // The way an argument is passed is kept in its qualifiers, apart from its type: the first is a
    // raw pointer and the second a shared pointer, so the second's type id is simply that of
    // CWidget.
    EXPECT_NE(record.arguments[0].qualifiers & kQualifierPointer, 0u);
    EXPECT_NE(record.arguments[1].qualifiers & kQualifierSharedPointer, 0u);
    EXPECT_EQ(record.arguments[1].typeId, CWidget::StaticClassInfo()->GetTypeId());
    const auto floatType = Function<float()>::StaticFunctionType();
    ASSERT_TRUE(floatType);
    EXPECT_EQ(floatType->GetRecord().argumentCount, 0u);
    // A built-in result type is recorded under the same id that a search by name finds.
    EXPECT_EQ(floatType->GetRecord().result.typeId, FindType("float")->GetTypeId());
}

} // namespace
} // namespace Velto::Test
