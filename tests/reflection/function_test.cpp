/*
 * Checks how reflected functions are found, bound, called and written as text. A definition is
 * looked up in a class by name and, if given, by signature; BindFunction fills a Function with a
 * caller for it, and a call then finds its target through the GUID registry. The targets record
 * what reached them, and the tests compare those records after they move, drop or replace objects
 * under a GUID. Calls from text skip Function and hand strings to the definition together with a
 * plain object pointer. The registry is shared state, so the fixture empties it around each test.
 */
#include "reflection/function.h"

#include "event_test_classes.h"
#include "reflection/function_def_impl.h"
#include "reflection/function_signature_text.h"
#include "reflection/function_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// ChangeDirectory is a free function with no target object to record into, so the path it got is
// kept here for CallWithTextConversions to read.
std::string g_cdPath;
void ChangeDirectory(const char* path) { g_cdPath = path; }

class FunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs on half-built class
        // tables. The call is repeated for each test and has to succeed again on tables that
        // already exist.
        ASSERT_TRUE(InitAllTypes());
        ClearGuidRegistry();
    }
    void TearDown() override { ClearGuidRegistry(); }
};

TEST_F(FunctionTest, SignatureTexts) {
    // This definition is built by hand and belongs to no class, so the test has to call Initialize
    // itself before it reads the signature.
    const auto cd = MakeFunctionDef("cd", &ChangeDirectory, kFunctionKindConsole);
    ASSERT_TRUE(cd->Initialize());
    EXPECT_EQ(cd->GetSignatureText(), "0.void cd(18.char)");
    EXPECT_TRUE(cd->IsFreeFunction());
    EXPECT_EQ(cd->GetArgumentCount(), 1);

    const auto& root = CRttiClass::StaticClassInfo();
    // Passing a signature picks one overload of "log". With null the name alone decides, and the
    // definition registered last is returned, which is why the look-up further down gives the char
    // variant.
    const auto logNone = root->FindFunction("log", Function<void()>::StaticFunctionType().get());
    ASSERT_NE(logNone, nullptr);
    EXPECT_EQ(logNone->GetSignatureText(), "0.void log()");
    EXPECT_EQ(logNone->GetKind(), kFunctionKindConsole);
    EXPECT_EQ(root->FindFunction("log", nullptr)->GetSignatureText(), "0.void log(18.char)")
        << "the text variant is registered last";

    const auto target = CEventTarget::StaticClassInfo();
    // Two text forms of one definition. The first puts a number before each type and leaves the
    // class out. The saved form names the class, writes a comma after each argument, even the
    // last, and marks a const method at the end. A raw pointer shows as a star there, while the
    // shared pointer of UseSource shows as the bare class name.
    const struct {
        const char* function;
        const char* text;
        const char* savedText;
    } rows[] = {
        {"PingWithInfo", "0.void PingWithInfo()", "void CEventTarget::PingWithInfo()"},
        {"SetPair", "0.void SetPair(0.int32,6.string)", "void CEventTarget::SetPair(int32,const string,)"},
        {"UseSource", "0.void UseSource(32.CEventSource)", "void CEventTarget::UseSource(CEventSource,)"},
        {"Drag", "0.void Drag(16.SDragGestureEventInfo)", "void CEventTarget::Drag(SDragGestureEventInfo*,)"},
        {"IsReady", "0.bool IsReady()", "bool CEventTarget::IsReady()"},
        {"GetLevel", "0.float GetLevel()", "float CEventTarget::GetLevel()const"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.function);
        const auto definition = target->FindFunction(row.function, nullptr);
        // A null definition ends the test here, because the checks below dereference it.
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->GetSignatureText(), row.text);
        EXPECT_EQ(FormatFunctionSignature(*definition), row.savedText);
    }
    EXPECT_EQ(target->FindFunction("PingWithInfo", nullptr)->GetArgumentCount(), 0) << "the call info is no argument";
}

// A function with fewer parameters than the Function's signature may be bound too, as Ping shows
// below. Toggle could therefore match void(bool) in two ways, and the overload that takes the bool
// has to win over the one without arguments.
TEST_F(FunctionTest, BindingPrefersTheExactSignature) {
    const auto target = MakeRegistered<CEventTarget>();
    Function<void(bool)> toggle;
    ASSERT_TRUE(target->BindFunction("Toggle", toggle));
    // The first argument of a call is the sender; the arguments from the Function's signature come
    // after it. Null means that nobody is named as sender.
    toggle(nullptr, true);
    EXPECT_EQ(target->lastCall, "ToggleFlag");
    EXPECT_TRUE(target->lastFlag);

    // Only a leading part: the extra argument travels in element 1 and is ignored.
    Function<void(bool)> ping;
    ASSERT_TRUE(target->BindFunction("Ping", ping));
    // The Function reports the registered name it was bound by, which can differ from the method
    // that runs: "Toggle" ends in ToggleFlag or ToggleNone.
    EXPECT_EQ(ping.GetFunctionName(), "Ping");
    EXPECT_EQ(ping.GetTargetGuid(), target->GetGuid());
    ping(nullptr, false);
    EXPECT_EQ(target->lastCall, "Ping");

    Function<void()> toggleNone;
    ASSERT_TRUE(target->BindFunction("Toggle", toggleNone));
    toggleNone(nullptr);
    EXPECT_EQ(target->lastCall, "ToggleNone");
}

// Binding does not convert argument types: a function registered with int refuses void(bool), and
// so does one that takes a vec2. The Function is new in each row, so a refusal has to leave it as
// if it had never been bound.
TEST_F(FunctionTest, MismatchedSignatureLeavesTheFunctionEmpty) {
    const auto target = MakeRegistered<CEventTarget>();
    const struct {
        const char* name;
        const char* function;
    } rows[] = {{"registered only with int", "UseOnObject"}, {"unknown name", "Missing"}, {"other type", "SetPoint"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Function<void(bool)> function;
        EXPECT_FALSE(target->BindFunction(row.function, function));
        EXPECT_FALSE(function.IsValid());
        // With false an empty Function gives null. With true it gives a shared empty caller
        // instead, as CopiesShareOneCaller checks.
        EXPECT_EQ(function.GetCaller(false), nullptr);
        EXPECT_EQ(function.GetFunctionName(), "");
        EXPECT_EQ(function.GetTargetGuid(), KYVE_GUID{});
    }
    // A refused binding keeps the previous caller.
    Function<void(bool)> bound;
    ASSERT_TRUE(target->BindFunction("Toggle", bound));
    EXPECT_FALSE(target->BindFunction("UseOnObject", bound));
    EXPECT_EQ(bound.GetFunctionName(), "Toggle");
}

TEST_F(FunctionTest, ArgumentsSenderAndResults) {
    const auto target = MakeRegistered<CEventTarget>();
    const auto sender = MakeRegistered<CEventSource>();

    // PingWithInfo takes the call info, but this does not count as an argument, so the signature
    // to bind with is void().
    Function<void()> info;
    ASSERT_TRUE(target->BindFunction("PingWithInfo", info));
    info(sender);
    EXPECT_EQ(target->lastSender, sender);

    Function<void(vec2)> point;
    ASSERT_TRUE(target->BindFunction("SetPoint", point));
    // The two coordinates differ in size and sign, so swapped or repeated values would fail the
    // checks.
    point(nullptr, vec2{3.0f, -4.0f});
    EXPECT_EQ(target->lastPoint.x, 3.0f);
    EXPECT_EQ(target->lastPoint.y, -4.0f);

    // The shared pointer comes from element 1, never from the call info.
    Function<void(std::shared_ptr<CEventSource>)> use;
    ASSERT_TRUE(target->BindFunction("UseSource", use));
    const auto item = MakeRegistered<CEventSource>();
    // Sender and item are two objects of the same class. If the call mixed them up, the types
    // would still fit and only this comparison would show it.
    use(sender, item);
    EXPECT_EQ(target->lastSource, item);

    Function<bool()> ready;
    ASSERT_TRUE(target->BindFunction("IsReady", ready));
    EXPECT_TRUE(ready(nullptr));
    // GetLevel is a const method, yet it binds to a plain float() signature. 2.5 has an exact
    // float value, so comparing with == is fine.
    Function<float()> level;
    ASSERT_TRUE(target->BindFunction("GetLevel", level));
    EXPECT_EQ(level(nullptr), 2.5f);
}

TEST_F(FunctionTest, TargetIsLookedUpOnEveryCall) {
    // The GUID is kept apart from the object because it has to outlive the first target and be
    // given to two later ones.
    const KYVE_GUID guid = CreateGuid();
    auto target = MakeRegistered<CEventTarget>(guid);
    Function<void()> ping;
    ASSERT_TRUE(target->BindFunction("Ping", ping));
    EXPECT_TRUE(ping.IsValid());
    // This drops the last owner. Neither the registry nor the Function keeps a target alive, so
    // the binding turns invalid, and the call below has to return without doing anything.
    target.reset();
    EXPECT_FALSE(ping.IsValid());
    ping(nullptr);

    // A new object under that GUID brings the call back.
    const auto again = MakeRegistered<CEventTarget>(guid);
    EXPECT_TRUE(ping.IsValid());
    ping(nullptr);
    // The count is 1 because the call made while no target existed was dropped, not stored for the
    // next object.
    EXPECT_EQ(again->pingCalls, 1);

    // An object of another class under the GUID does not resolve.
    UnregisterObjectGuid(guid);
    const auto other = MakeRegistered<CUnrelatedObject>(guid);
    // The look-up does find a live object here, so IsValid has to compare its class as well and
    // not just test for null.
    EXPECT_FALSE(ping.IsValid());
}

// Calls keep their last look-up only while the registry is unchanged: every
// change between two calls is seen by the second.
TEST_F(FunctionTest, RepeatedCallsSeeEveryRegistryChange) {
    const KYVE_GUID guid = CreateGuid();
    const auto first = MakeRegistered<CEventTarget>(guid);
    Function<void()> ping;
    ASSERT_TRUE(first->BindFunction("Ping", ping));
    // Nothing changes between these two calls, so the second may use the kept look-up. It still
    // has to run the method, which brings the count to 2.
    ping(nullptr);
    ping(nullptr);
    EXPECT_EQ(first->pingCalls, 2);

    // Another live object takes the GUID over.
    UnregisterObjectGuid(guid);
    // The test still owns first, so a kept pointer would look usable. The call has to notice that
    // the registry entry is gone.
    ping(nullptr);
    EXPECT_EQ(first->pingCalls, 2) << "an unregistered object is not called though alive";
    const auto second = MakeRegistered<CEventTarget>(guid);
    ping(nullptr);
    EXPECT_EQ(second->pingCalls, 1);

    // A reserved entry points at no object.
    ReserveGuid(guid);
    ping(nullptr);
    EXPECT_EQ(second->pingCalls, 1);
    // Registering over a reserved entry needs no unregistering first. The kept result "no object"
    // must be dropped as well, and the count of first goes from 2 to 3.
    RegisterObjectGuid(first);
    ping(nullptr);
    EXPECT_EQ(first->pingCalls, 3);

    // Retargeting the caller and emptying the registry.
    const auto third = MakeRegistered<CEventTarget>();
    // The old GUID still leads to first, so a caller that held on to its earlier look-up would
    // raise the wrong counter.
    ping.GetCaller(false)->SetTargetGuid(third->GetGuid());
    ping(nullptr);
    EXPECT_EQ(third->pingCalls, 1);
    ClearGuidRegistry();
    ping(nullptr);
    EXPECT_EQ(third->pingCalls, 1);
    // First was called three times and second once, so the sum stays 4 if neither the retargeted
    // call nor the one on the empty registry reached them.
    EXPECT_EQ(first->pingCalls + second->pingCalls, 4);
}

// Copying a Function adds a reference to the same caller and does not clone it. A change made
// through the caller, such as a new target GUID, therefore shows in all copies.
TEST_F(FunctionTest, CopiesShareOneCaller) {
    const auto target = MakeRegistered<CEventTarget>();
    Function<void()> original;
    ASSERT_TRUE(target->BindFunction("Ping", original));
    CallerBase* caller = original.GetCaller(false);
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->GetRefCount(), 1);
    {
        const Function<void()> copy = original;
        std::vector<Function<void()>> copies(3, original);
        EXPECT_EQ(copy.GetCaller(false), caller);
        // The original, the copy and the three vector elements make five. The block ends their
        // lives, and the count falls back to 1.
        EXPECT_EQ(caller->GetRefCount(), 5);
    }
    EXPECT_EQ(caller->GetRefCount(), 1);
    // The raw pointer in caller holds no reference, so it must not be used once the last Function
    // has let go; the checks below ask original again.
    original.Reset();
    EXPECT_EQ(original.GetCaller(false), nullptr);
    EXPECT_NE(original.GetCaller(true), nullptr) << "the empty caller";
    EXPECT_FALSE(original.IsValid());
}

TEST_F(FunctionTest, CallWithTextConversions) {
    const auto target = MakeRegistered<CEventTarget>();
    const auto derived = MakeRegistered<CEventTargetDerived>();
    const auto unrelated = MakeRegistered<CUnrelatedObject>();
    // One text call with its expected outcome. An empty call text means that no method may run,
    // and a null check means that no recorded value is compared. The object has the base type so
    // that a row can pass an unrelated object or none.
    struct Row {
        const char* name;
        const char* function;
        std::vector<const char*> texts;
        CRttiClass* object;
        bool result;
        const char* call;
        std::function<void(const CEventTarget&)> check;
    };
    // The rows show that numbers are read from the front of the text, so "-7x" gives -7, and that
    // a bool is true for "T", "true" and "1" but false for "yes". Surplus texts are ignored, while
    // a missing one refuses the call. The registered name and the method often differ: SetInt runs
    // UseInt.
    const Row rows[] = {
        {"int", "SetInt", {"42"}, target.get(), true, "UseInt", [](auto& t) { EXPECT_EQ(t.lastInt, 42); }},
        {"int with trailing text", "SetInt", {"-7x"}, target.get(), true, "UseInt",
         [](auto& t) { EXPECT_EQ(t.lastInt, -7); }},
        {"float", "SetFloat", {"2.5"}, target.get(), true, "SetFloat", [](auto& t) { EXPECT_EQ(t.lastFloat, 2.5f); }},
        {"bool T", "SetBool", {"T"}, target.get(), true, "ToggleFlag", [](auto& t) { EXPECT_TRUE(t.lastFlag); }},
        {"bool t", "SetBool", {"true"}, target.get(), true, "ToggleFlag", [](auto& t) { EXPECT_TRUE(t.lastFlag); }},
        {"bool 1", "SetBool", {"1"}, target.get(), true, "ToggleFlag", [](auto& t) { EXPECT_TRUE(t.lastFlag); }},
        {"bool yes is false", "SetBool", {"yes"}, target.get(), true, "ToggleFlag",
         [](auto& t) { EXPECT_FALSE(t.lastFlag); }},
        {"const char*", "SetText", {"hello"}, target.get(), true, "SetText",
         [](auto& t) { EXPECT_EQ(t.lastText, "hello"); }},
        {"const string&", "SetString", {"a b"}, target.get(), true, "SetString",
         [](auto& t) { EXPECT_EQ(t.lastText, "a b"); }},
        {"two parameters", "SetPair", {"5", "five"}, target.get(), true, "SetPair",
         [](auto& t) {
             EXPECT_EQ(t.lastInt, 5);
             EXPECT_EQ(t.lastText, "five");
         }},
        {"extra texts ignored", "SetInt", {"9", "10"}, target.get(), true, "UseInt",
         [](auto& t) { EXPECT_EQ(t.lastInt, 9); }},
        {"call info only", "Info", {}, target.get(), true, "PingWithInfo",
         [](auto& t) { EXPECT_EQ(t.lastSender, nullptr); }},
        {"derived target", "SetInt", {"3"}, derived.get(), true, "UseInt", nullptr},
        {"too few texts", "SetPair", {"5"}, target.get(), false, "", nullptr},
        {"pointer parameter", "Drag", {"x"}, target.get(), false, "", nullptr},
        {"shared pointer parameter", "SetSource", {"x"}, target.get(), false, "", nullptr},
        {"not console-callable", "UseOnObject", {"1"}, target.get(), false, "", nullptr},
        {"target of another class", "SetInt", {"1"}, unrelated.get(), false, "", nullptr},
        {"no target", "SetInt", {"1"}, nullptr, false, "", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // For an unrelated or null object the main target is watched, to show that a refused call
        // did not land there.
        auto* recorder = row.object == derived.get() ? derived.get() : target.get();
        // Without this a refused row would still see the method name left by the row before it.
        recorder->lastCall.clear();
        const auto definition = CEventTarget::StaticClassInfo()->FindFunction(row.function, nullptr);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->CallWithText(row.texts.data(), static_cast<int>(row.texts.size()), row.object, true),
                  row.result);
        EXPECT_EQ(recorder->lastCall, row.call);
        if (row.check)
            row.check(*recorder);
    }

    const auto cd = MakeFunctionDef("cd", &ChangeDirectory, kFunctionKindConsole);
    ASSERT_TRUE(cd->Initialize());
    const char* path[] = {"levels/one"};
    // A free function needs no object, so null is accepted here, while the "no target" row above
    // is refused for a member function.
    EXPECT_TRUE(cd->CallWithText(path, 1, nullptr, false));
    EXPECT_EQ(g_cdPath, "levels/one");
    const auto log = CRttiClass::StaticClassInfo()->FindFunction("log", nullptr);
    EXPECT_TRUE(log->CallWithText(path, 1, target.get(), false)) << "every reflected object has log";
}

TEST_F(FunctionTest, SavedSignatureTextsParse) {
    // The parser reads the saved form: the class part and a trailing const are optional, but each
    // argument needs its comma, so "Ping(int32)" fails. Ten arguments are accepted and eleven are
    // not. An unknown result type, a single colon or a missing name also fails.
    const struct {
        const char* text;
        bool parses;
        const char* className;
        const char* functionName;
        int arguments;
    } rows[] = {
        {"void CEventTarget::Ping()", true, "CEventTarget", "Ping", 0},
        {"void Ping()", true, "", "Ping", 0},
        {"void CEventTarget::SetPair(int32,const string,)", true, "CEventTarget", "SetPair", 2},
        {"void CEventTarget::Drag(SDragGestureEventInfo*,)", true, "CEventTarget", "Drag", 1},
        {"float CEventTarget::GetLevel()const", true, "CEventTarget", "GetLevel", 0},
        {"void A::f(int32,int32,int32,int32,int32,int32,int32,int32,int32,int32,)", true, "A", "f", 10},
        {"void A::f(int32,int32,int32,int32,int32,int32,int32,int32,int32,int32,int32,)", false, "", "", 0},
        {"void CEventTarget::Ping", false, "", "", 0},
        {"void CEventTarget::Ping(int32)", false, "", "", 0},
        {"void CEventTarget::Ping(int32,", false, "", "", 0},
        {"nothing CEventTarget::Ping()", false, "", "", 0},
        {"void CEventTarget:Ping()", false, "", "", 0},
        {"void ()", false, "", "", 0},
        {"", false, "", "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        ParsedFunctionSignature parsed;
        // A wrong result ends the test before parsed.type is dereferenced, since a failed parse
        // need not have set it.
        ASSERT_EQ(ParseFunctionSignature(row.text, parsed), row.parses);
        if (!row.parses)
            continue;
        EXPECT_EQ(parsed.className, row.className);
        EXPECT_EQ(parsed.functionName, row.functionName);
        EXPECT_EQ(parsed.type->GetArgumentCount(), row.arguments);
    }
    ParsedFunctionSignature constText;
    ASSERT_TRUE(ParseFunctionSignature("void A::f(const string,)", constText));
    // The word const is taken off the type name and stored as a qualifier of the argument.
    EXPECT_EQ(constText.type->GetRecord().arguments[0].qualifiers, kQualifierConst);

    // The text has to lead to the very definition that the class holds, not to an equal copy. Name
    // and signature both count: Drag with a bool gives null, and so does an unknown class.
    EXPECT_EQ(FindFunctionBySignatureText("void CEventTarget::Drag(SDragGestureEventInfo*,)"),
              CEventTarget::StaticClassInfo()->FindFunction("Drag", nullptr));
    EXPECT_EQ(FindFunctionBySignatureText("void CEventTarget::Drag(bool,)"), nullptr);
    EXPECT_EQ(FindFunctionBySignatureText("void CMissing::Drag()"), nullptr);
}

} // namespace
} // namespace Velto::Test
