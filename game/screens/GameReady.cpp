#include "game/screens/GameReady.h"

#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"

#include <vector>

namespace {

// Hidden, small and transparent until its turn.
void prepare(engine::Node* mark) {
    mark->setVisible(false);
    mark->setScale(0.5f);
    mark->setOpacity(0);
}

// Wait, show, grow in with a back-out easing while fading in.
std::vector<engine::FiniteTimeAction*> entrance(float wait) {
    return {engine::DelayTime::create(wait), engine::Show::create(),
            engine::Spawn::create(
                {engine::EaseBackOut::create(engine::ScaleTo::create(GameReady::GROW_TIME, 1.0f)),
                 engine::FadeIn::create(GameReady::GROW_TIME)})};
}

} // namespace

GameReady* GameReady::create(GAMEMODE_TYPE mode) {
    auto* window = new GameReady();
    if (!window->init(mode)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool GameReady::init(GAMEMODE_TYPE mode) {
    if (!TQWindow::init() || !loadContentFromLayout("GameReady.csb")) {
        return false;
    }
    Play(mode);
    return true;
}

void GameReady::Play(GAMEMODE_TYPE mode) {
    engine::Node* panel = m_contentNode.get();
    const struct {
        const char* name;
        float wait;
    } numbers[] = {{"3Sprite", THREE_AT}, {"2Sprite", TWO_AT}, {"1Sprite", ONE_AT}};
    engine::Node* go = UIUtils::seekNodeByName(panel, "GoSprite");
    for (const auto& number : numbers) {
        if (engine::Node* mark = UIUtils::seekNodeByName(panel, number.name)) {
            prepare(mark);
            if (mode == READY_COUNTDOWN) {
                std::vector<engine::FiniteTimeAction*> steps = entrance(number.wait);
                steps.push_back(engine::DelayTime::create(NUMBER_HOLD));
                steps.push_back(engine::FadeOut::create(NUMBER_FADE));
                steps.push_back(engine::Hide::create());
                mark->runAction(engine::Sequence::create(steps));
            }
        }
    }
    if (!go) {
        return;
    }
    prepare(go);
    // Without the numbers only Go shows, at once.
    std::vector<engine::FiniteTimeAction*> steps = entrance(mode == READY_COUNTDOWN ? GO_AT : 0.0f);
    steps.push_back(engine::DelayTime::create(GO_HOLD));
    steps.push_back(engine::FadeOut::create(GO_FADE));
    steps.push_back(engine::CallFunc::create([this] { closeWindow(); }));
    go->runAction(engine::Sequence::create(steps));
}
