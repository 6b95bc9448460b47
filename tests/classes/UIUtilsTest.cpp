/*
 * Checks the static UI helpers on small node trees and single widgets: search by name, texts taken
 * from the language table, the check of a format against its arguments, the lifting of texts to
 * the root, and the jiggle action. Each test builds its nodes, calls a helper and reads the
 * outcome back from the nodes. The expected words come from the English table, which the fixture
 * loads before each test body runs.
 */
#include "Classes/Utils/UIUtils.h"
#include "Classes/TQLangManager.h"
#include "Classes/Utils/EffectUtils.h"
#include "ClassesFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class UIUtilsTest : public ClassesFixture {
protected:
    void SetUp() override {
        ClassesFixture::SetUp();
        // The shipped English table.
        TQLangManager::getInstance()->setLanguage(TQLangManager::LANGUAGE_ENGLISH, true);
    }
    // Attaches the new node at once when a parent is given, so nested calls build a branch from
    // the outside in: named("Title", named("A1", a)) first puts A1 under A, then Title under A1.
    static Node* named(const std::string& name, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setName(name);
        if (parent) {
            parent->addChild(node);
        }
        return node;
    }
};

TEST_F(UIUtilsTest, SeekNodeByNameIsBreadthFirst) {
    Node* root = named("Root");
    Node* a = named("A", root);
    Node* b = named("B", root);
    Node* deep = named("Title", named("A1", a)); // great-grandchild
    Node* shallow = named("Title", b);           // grandchild, added later
    // One Title lies three levels below the root, the other two. A depth-first walk would go down
    // A first and return the deeper one, so this result needs a level-by-level search.
    EXPECT_EQ(UIUtils::seekNodeByName(root, "Title"), shallow);
    EXPECT_NE(UIUtils::seekNodeByName(root, "Title"), deep);
    // The start node itself is part of the search.
    EXPECT_EQ(UIUtils::seekNodeByName(root, "Root"), root);
    EXPECT_EQ(UIUtils::seekNodeByName(root, "Missing"), nullptr);
    EXPECT_EQ(UIUtils::seekNodeByName(nullptr, "Title"), nullptr);
    // Both nodes called Title are plain nodes, so the typed search yields null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(UIUtils::seekNodeByName<ui::Text>(root, "Title"), nullptr) << "wrong type";
}

TEST_F(UIUtilsTest, TextsComeFromTheLanguageTable) {
    ui::Text* text = ui::Text::create("layout text", "", 30);
    UIUtils::setTextWithKey(text, "level_title_text");
    EXPECT_EQ(text->getString(), "LEVEL");
    EXPECT_EQ(text->getFontName(), "fonts/MergePro-Bold.ttf");

    UIUtils::setTextWithKey(text, "no_such_key");
    EXPECT_EQ(text->getString(), "LEVEL") << "a missing key leaves the widget's text";

    ui::Button* button = ui::Button::create();
    UIUtils::setButtonTextWithKey(button, "left_move_text");
    EXPECT_EQ(button->getTitleText(), "MOVES");
    UIUtils::setTextWithKey(nullptr, "level_title_text"); // no widget: nothing happens
}

TEST_F(UIUtilsTest, FormattedTextsCheckTheirPlaceholders) {
    ui::Text* text = ui::Text::create("before", "", 30);
    UIUtils::setTextWithKeyAndFormat(text, "share_content", 1200, 7);
    EXPECT_EQ(text->getString(), "I scored 1200 points on level 7. Can you beat that?");

    // Resetting the text makes a refusal visible; otherwise the sentence from the successful call
    // would still stand there.
    text->setString("before");
    // Formatting a string through %d would be undefined behaviour, so the arguments are compared
    // with the placeholders first. A refusal leaves the widget alone and logs the key.
    UIUtils::setTextWithKeyAndFormat(text, "share_content", "words", 7);
    EXPECT_EQ(text->getString(), "before") << "a string for %d is refused";
    EXPECT_TRUE(logContains("share_content"));
    UIUtils::setTextWithKeyAndFormat(text, "share_content", 1);
    EXPECT_EQ(text->getString(), "before") << "too few arguments are refused";
    UIUtils::setTextWithKeyAndFormat(text, "no_such_key", 1);
    EXPECT_EQ(text->getString(), "before");
}

TEST_F(UIUtilsTest, FormatMatchingTable) {
    using K = UIUtils::ArgKind;
    struct Case {
        const char* format;
        std::vector<K> kinds;
        bool matches;
    };
    // Kinds must agree with the placeholders in number and order, so one integer too few and one
    // too many both fail. %% takes no argument, and width and precision are accepted, as in
    // %05.2f. %ld, %n and %*d are refused even where the integers supplied would match in number.
    const Case cases[] = {
        {"plain", {}, true},
        {"100%% sure", {}, true},
        {"%d of %s", {K::INTEGER, K::STRING}, true},
        {"%05.2f", {K::REAL}, true},
        {"%d", {K::REAL}, false},
        {"%d %d", {K::INTEGER}, false},
        {"%d", {K::INTEGER, K::INTEGER}, false},
        {"%ld", {K::INTEGER}, false},
        {"%n", {K::INTEGER}, false},
        {"%*d", {K::INTEGER, K::INTEGER}, false},
        {"ends with %", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIUtils::formatMatches(c.format, c.kinds), c.matches) << c.format;
    }
}

TEST_F(UIUtilsTest, MoveTextToTopLiftsTextsAndKeepsHiddenOnesHidden) {
    Node* root = named("Root");
    Node* panel = named("Panel", root);
    panel->setPosition(100, 200);
    Node* hidden = named("Hidden", panel);
    hidden->setPosition(10, 20);
    hidden->setVisible(false);
    ui::Text* shown = ui::Text::create("shown", "", 20);
    shown->setPosition(1, 2);
    panel->addChild(shown);
    ui::Text* buried = ui::Text::create("buried", "", 20);
    buried->setPosition(3, 4);
    hidden->addChild(buried);

    // Lifting a text must keep its place on screen, so the offsets of the parents it leaves are
    // added to its own position. For the shown text that is 100 + 1 and 200 + 2.
    UIUtils::moveTextToTop(root);
    EXPECT_EQ(shown->getParent(), root);
    EXPECT_EQ(shown->getLocalZOrder(), 99);
    EXPECT_EQ(shown->getPosition(), Vec2(101, 202));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(buried->getParent(), root);
    // Two parents add up here: 100 + 10 + 3 = 113 and 200 + 20 + 4 = 224.
    EXPECT_EQ(buried->getPosition(), Vec2(113, 224));
    // Once under the root, the text no longer inherits the invisibility of its old parent, so its
    // own flag has to be cleared or it would appear.
    EXPECT_FALSE(buried->isVisible()) << "its panel was hidden";
    EXPECT_EQ(panel->getChildrenCount(), 1u);
}

TEST_F(UIUtilsTest, MoveTextToTopLeavesButtonTitlesOnTheirButtons) {
    Node* root = named("Root");
    Node* panel = named("Panel", root);
    ui::Button* button = ui::Button::create();
    button->setContentSize(Size(200, 80));
    button->setTitleText("PLAY");
    panel->addChild(button);
    ui::Text* label = ui::Text::create("inside the button", "", 20);
    button->addChild(label);

    UIUtils::moveTextToTop(root);
    // The title renderer is itself a text widget, so lifting by type alone would tear it off its
    // button.
    ui::Text* title = button->getTitleRenderer();
    EXPECT_EQ(title->getParent(), button) << "the title stays on its button";
    EXPECT_EQ(button->getTitleText(), "PLAY");
    EXPECT_EQ(label->getParent(), root) << "other texts below a button are lifted";
}

TEST_F(UIUtilsTest, JiggleScalesThroughItsStepsUnderItsTag) {
    Node* node = Node::create();
    scene()->addChild(node);
    EffectUtils::addNodeJogglingEffect(node, 77);
    EXPECT_NE(node->getActionByTag(77), nullptr);
    const float expected[] = {1.15f, 0.9f, 1.1f, 0.95f, 1.05f, 1.0f};
    for (float scale : expected) {
        step(6); // 0.1 s
        EXPECT_NEAR(node->getScale(), scale, 0.02f);
    }
    // One more frame lets the action finish and leave the node, with the scale back at exactly 1.
    step();
    EXPECT_EQ(node->getActionByTag(77), nullptr);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
}

} // namespace
