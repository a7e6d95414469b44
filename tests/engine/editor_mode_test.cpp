// The engine core's editor-mode operations over its dispatcher, and the "Missing class"
// message that the hierarchy sends through it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/editor_mode_listener.h"
#include "engine/kyve.h"

namespace Velto {
namespace {

class MessageListener final : public IEditorModeListner {
public:
    void OnObjectDeleted(const Object&) override {}
    void OnObjectCreated(const Object&) override {}
    void OnPropertyChanged(const Object&, const std::shared_ptr<IProperty>&) override {}
    void OnObjectReparented(const Object&, const Object&, const std::shared_ptr<IHierarchy>&) override {}
    void OnObjectMovedBackward(const Object&) override {}
    void OnObjectMovedForward(const Object&) override {}
    void OnObjectRenamed(const Object&) override { ++renames; }
    void ShowMessage(std::int32_t kind, const std::string& title, const std::string& text) override {
        messages.push_back(std::to_string(kind) + "|" + title + "|" + text);
    }

    int renames = 0;
    std::vector<std::string> messages;
};

TEST(EditorModeCoreTest, ListenersFlagAndSuppressionGoThroughTheDispatcher) {
    CKyve core(nullptr, false);
    ASSERT_NE(core.GetEditorModeListener(), nullptr);
    EXPECT_FALSE(core.HasEditorModeListeners());
    EXPECT_FALSE(core.GetCoreFlag());

    auto listener = std::make_shared<MessageListener>();
    core.AddEditorModeListener(listener);
    EXPECT_TRUE(core.HasEditorModeListeners());
    core.GetEditorModeListener()->OnObjectRenamed(nullptr);
    EXPECT_EQ(listener->renames, 1);

    core.SetCoreFlag(true);
    EXPECT_TRUE(core.GetCoreFlag());
    core.GetEditorModeListener()->OnObjectRenamed(nullptr);
    EXPECT_EQ(listener->renames, 1);
    core.SetCoreFlag(false);

    // Removing the last listener leaves the flag that one was seen.
    core.RemoveEditorModeListener(listener);
    core.GetEditorModeListener()->OnObjectRenamed(nullptr);
    EXPECT_EQ(listener->renames, 1);
    EXPECT_TRUE(core.HasEditorModeListeners());
}

TEST(EditorModeCoreTest, MissingClassMessageReachesTheCoresListeners) {
    // Without a core the message has nowhere to go.
    ASSERT_EQ(GetEditorModeListener(), nullptr);
    ShowMissingClassMessage("CGone", "Gone");

    auto listener = std::make_shared<MessageListener>();
    {
        CKyve core(nullptr, false);
        EXPECT_EQ(GetEditorModeListener(), core.GetEditorModeListener());
        // With nobody listening, as during play, nothing is shown.
        ShowMissingClassMessage("CGone", "Gone");
        core.AddEditorModeListener(listener);
        // Suppression holds back changes, not messages.
        core.SetCoreFlag(true);
        ShowMissingClassMessage("CStatue", "Statue_2");
    }
    EXPECT_EQ(GetEditorModeListener(), nullptr);
    ShowMissingClassMessage("CGone", "Gone");
    EXPECT_EQ(listener->messages,
              (std::vector<std::string>{"1|Missing class|Class: CStatuedoesn't exist.Object: Statue_2 would be "
                                        "deleted from map.\nProbably you have old program build."}));
}

} // namespace
} // namespace Velto
